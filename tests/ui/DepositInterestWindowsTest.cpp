/*
 * Tests the deposit windows against a database through the PricingWindowTest fixture, which
 * supplies the context, the scripted interaction and helpers to find children, click buttons and
 * count rows. The rates window refuses a start date not written as dd/mm/yyyy, moves to the
 * offending row, and on a valid save replaces the stored list, which reads back in the same form.
 * The roll window explains why it is disabled until deposit interest rates are enabled, then rolls
 * one month, advancing its labels and progress bar. The deposit settings window loads and saves
 * its fields and its forfeit-cost grid. The contracts menu enables its actions from the user's
 * permission mask and session state.
 */
#include "ContractsMenu.h"
#include "PricingWindowTest.h"
#include "contracts/InterestRates.h"
#include "frmDepositInterestRates.h"
#include "frmDepositParameter.h"
#include "frmInterestRoll.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

namespace rvh {
namespace {

// The empty subclass gives these tests their own fixture name for the instantiation at the end of
// the file; every helper comes from PricingWindowTest.
class DepositInterestWindows : public PricingWindowTest {};

TEST_P(DepositInterestWindows, TheRatesAreTypedAsDatesAndSavedAsAWhole)
{
    frmDepositInterestRates form(*context);
    auto* grid = child<QTableWidget>(form, "grdRates");
    EXPECT_EQ(grid->rowCount(), 0);
    click(form, "cmdAdd");
    click(form, "cmdAdd");
    ASSERT_EQ(grid->rowCount(), 2);
    // Row 0 is complete. Row 1 has its start date in ISO form, which the save refuses, and it has
    // no end date.
    grid->item(0, 0)->setText(QStringLiteral("7.25"));
    grid->item(0, 1)->setText(QStringLiteral("01/01/2023"));
    grid->item(0, 2)->setText(QStringLiteral("31/12/2023"));
    grid->item(1, 0)->setText(QStringLiteral("8"));
    grid->item(1, 1)->setText(QStringLiteral("2024-01-01"));
    click(form, "cmdSave");
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Please enter the start date as dd/mm/yyyy."));
    // After the refusal, the grid's current row is the row that failed, so the user lands on the
    // bad cell.
    EXPECT_EQ(grid->currentRow(), 1);

    grid->item(1, 1)->setText(QStringLiteral("01/01/2024"));
    click(form, "cmdSave");
    // The dialog is accepted only once every row passes, and the two rows are then stored
    // together.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    collInterestRates stored;
    stored.Load(*context);
    ASSERT_EQ(stored.Count(), 2);
    EXPECT_EQ(stored.Item(0).Percentage, money("7.25"));
    EXPECT_EQ(stored.Item(0).EndDate, QDate(2023, 12, 31));
    // A blank end cell is stored as a null date.
    EXPECT_TRUE(stored.Item(1).EndDate.isNull());

    frmDepositInterestRates again(*context);
    // A fresh window reads the stored rates back with dates in dd/mm/yyyy and the missing end date
    // as an empty cell.
    EXPECT_EQ(cell(child<QTableWidget>(again, "grdRates"), 0, 1), QStringLiteral("01/01/2023"));
    EXPECT_EQ(cell(child<QTableWidget>(again, "grdRates"), 1, 2), QString());
}

TEST_P(DepositInterestWindows, TheRollWindowSaysWhyItWaitsAndRollsAMonthWithProgress)
{
    // A raised deposit of 100 on contract 5, plus a type-3 transaction on the same contract paid
    // 10 January 2024. January 2024 is the month the roll is expected to offer next.
    db().ExecuteSql(QStringLiteral("INSERT INTO ContractDeposits (ContractId, Amount, Raised) VALUES (5, 100, TRUE)"));
    db().ExecuteSql(QStringLiteral("INSERT INTO TransactionHeader (ContractNum, TransactionType, PaymentDate, Price1) "
                                   "VALUES (5, 3, ?, 1000)"),
                    {QDateTime(QDate(2024, 1, 10), QTime(12, 0))});
    {
        frmInterestRoll form(*context);
        EXPECT_EQ(child<QLabel>(form, "lblStatus")->text(),
                  QStringLiteral("The use of deposit interest rates has not been enabled."));
        EXPECT_FALSE(child<QAbstractButton>(form, "cmdRoll")->isEnabled());
    }
    // Both the enabling flag and a rate starting 1 January 2023 are set before the second form is
    // constructed.
    context->gParameters->UseDepInterestRates = true;
    collInterestRates rates;
    rates.Add(money("5"), QDate(2023, 1, 1));
    rates.Save(*context);

    frmInterestRoll form(*context);
    EXPECT_EQ(child<QLabel>(form, "lblNextRoll")->text(), QStringLiteral("January 2024"));
    EXPECT_EQ(child<QLabel>(form, "lblLastRoll")->text(), QStringLiteral("(none)"));
    click(form, "cmdRoll");
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("The interest of January 2024 was rolled for 1 deposit(s)."));
    // The progress bar ends at 1, the number of deposits rolled, and the next roll moves on one
    // month to February.
    EXPECT_EQ(child<QProgressBar>(form, "prgRoll")->value(), 1);
    EXPECT_EQ(child<QLabel>(form, "lblLastRoll")->text(), QStringLiteral("January 2024"));
    EXPECT_EQ(child<QLabel>(form, "lblNextRoll")->text(), QStringLiteral("February 2024"));
    // Exactly one interest row is written for the single deposit.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractDepositInterest")), 1);
}

TEST_P(DepositInterestWindows, TheDepositSettingsWindowShowsAndSavesEveryField)
{
    // Only ControlAcc and ETRaised are seeded. The test then checks that saving keeps ETRaised
    // while storing the newly typed ETRefund.
    db().ExecuteSql(QStringLiteral("INSERT INTO DepositParameter (ControlAcc, ETRaised) VALUES ('8400/000', 'DR')"));
    frmDepositParameter form(*context);
    EXPECT_EQ(child<QLineEdit>(form, "txtControlAcc")->text(), QStringLiteral("8400/000"));
    child<QLineEdit>(form, "txtETRefund")->setText(QStringLiteral("RF"));
    click(form, "cmdSave");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    clsDepositParameter stored(*context);
    stored.Load();
    EXPECT_EQ(stored.ETRaised, QStringLiteral("DR"));
    EXPECT_EQ(stored.ETRefund, QStringLiteral("RF"));
}

TEST_P(DepositInterestWindows, TheForfeitCostsAreEditedWithTheDepositSettings)
{
    // The rates CLEAN and ADMIN must exist so that the forfeit-cost rows can name them.
    addRate(QStringLiteral("CLEAN"), QStringLiteral("150"));
    addRate(QStringLiteral("ADMIN"), QStringLiteral("20"));
    {
        frmDepositParameter form(*context);
        EXPECT_EQ(form.grdForfeitCosts->rowCount(), 0);
        click(form, "cmdAddForfeitCost");
        click(form, "cmdAddForfeitCost");
        ASSERT_EQ(form.grdForfeitCosts->rowCount(), 2);
        // The rate is typed in lower case with an amount of 150. On reload it shows as CLEAN with
        // 150.00.
        form.grdForfeitCosts->item(0, 0)->setText(QStringLiteral("clean"));
        form.grdForfeitCosts->item(0, 2)->setText(QStringLiteral("150"));
        form.grdForfeitCosts->item(1, 0)->setText(QStringLiteral("ADMIN"));
        // A quantity of "two" in column 1 makes the save refuse with a message and select row 1.
        form.grdForfeitCosts->item(1, 1)->setText(QStringLiteral("two"));
        click(form, "cmdSave");
        EXPECT_EQ(interaction.log().last().message,
                  QStringLiteral("Please enter the quantity of the forfeit cost as a number."));
        EXPECT_EQ(form.grdForfeitCosts->currentRow(), 1);
        form.grdForfeitCosts->item(1, 1)->setText(QStringLiteral("2"));
        click(form, "cmdSave");
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    frmDepositParameter again(*context);
    ASSERT_EQ(again.grdForfeitCosts->rowCount(), 2);
    EXPECT_EQ(again.grdForfeitCosts->item(0, 0)->text(), QStringLiteral("CLEAN"));
    EXPECT_EQ(again.grdForfeitCosts->item(0, 2)->text(), QStringLiteral("150.00"));
    // Removing row 0 (CLEAN) and saving leaves only ADMIN with quantity 2 in storage.
    again.grdForfeitCosts->setCurrentCell(0, 0);
    click(again, "cmdRemoveForfeitCost");
    click(again, "cmdSave");
    clsDepositParameter stored(*context);
    stored.Load();
    ASSERT_EQ(stored.ForfeitCosts.Count(), 1);
    EXPECT_EQ(stored.ForfeitCosts.Item(0).Rate, QStringLiteral("ADMIN"));
    EXPECT_EQ(stored.ForfeitCosts.Item(0).Qty, *Money::parse(QStringLiteral("2")));
}

TEST_P(DepositInterestWindows, TheContractsMenuOffersWhatTheUsersRightsAllow)
{
    QMainWindow window;
    ContractsMenu menu(*context, window.menuBar(), &window);
    // The lambda emits aboutToShow so the menu recomputes which actions are enabled. It returns
    // one character per action, 1 if enabled and 0 if not, in the listed order.
    const auto enabled = [&] {
        emit menu.menu()->aboutToShow();
        QString shown;
        for (const char* name :
             {"mnuNewContract", "mnuOpenContract", "mnuDepositInterestRates", "mnuInterestRoll", "mnuDepositSettings"})
            shown += menu.menu()->findChild<QAction*>(QString::fromLatin1(name))->isEnabled() ? '1' : '0';
        return shown;
    };
    EXPECT_EQ(enabled(), QStringLiteral("11111"));
    // Taking kUpdateInvoices and kItemGrid out of the default mask disables the four contract and
    // interest actions, leaving only Deposit Settings enabled.
    context->gUser->Permission = kDefaultUserMask & ~qint64(kUpdateInvoices | kItemGrid);
    EXPECT_EQ(enabled(), QStringLiteral("00001"));
    // With no active session, all five actions are disabled whatever the permissions.
    context->gUser->ActiveSession = false;
    EXPECT_EQ(enabled(), QStringLiteral("00000"));
}

RVH_INSTANTIATE_DATABASE_TEST(DepositInterestWindows);

}  // namespace
}  // namespace rvh
