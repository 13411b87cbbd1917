/*
 * Tests the contract window: saving a contract that becomes one reservation per period, reporting
 * refusals from the booking core, locking the start date once reservations are invoiced, giving
 * notice, and raising and refunding a deposit. The ReservationTest fixture supplies the context, a
 * fixed today of 15 March 2024, items and saved bookings. fillIn enters the same contract into
 * each new window. Checks read the window's widgets, the interaction log and the Bookings and
 * TransactionHeader tables.
 */
#include "ReservationTestSupport.h"
#include "WindowTestSupport.h"
#include "frmAddContract.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace rvh {
namespace {

class ContractWindow : public ReservationTest {
protected:
    // Customer, six months from today (15 March 2024), one vehicle at 1000.00 a month.
    void fillIn(frmAddContract& form)
    {
        // keyClicks types the code as a user would, so the line edit's text-change handlers run.
        QTest::keyClicks(child<QLineEdit>(form, "txtCustomer"), QStringLiteral("CUST"));
        child<QSpinBox>(form, "txtMonths")->setValue(6);
        auto* items = child<QComboBox>(form, "cboItem");
        // findData looks the vehicle up by its item data V1, not by the text shown.
        items->setCurrentIndex(items->findData(QStringLiteral("V1")));
        QTest::mouseClick(child<QPushButton>(form, "cmdAddItem"), Qt::LeftButton);
        // Add Item creates row 0, and its column 1 takes the monthly amount.
        child<QTableWidget>(form, "grdItems")->item(0, 1)->setText(QStringLiteral("1000"));
    }
};

TEST_P(ContractWindow, SavesANewContractWithAReservationPerMonth)
{
    addItem(QStringLiteral("V1"));
    frmAddContract form(*context);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Add Contract"));
    fillIn(form);
    // Six months from 15 March end the day before 15 September.
    EXPECT_EQ(child<QDateEdit>(form, "dtpEnd")->date(), QDate(2024, 9, 14));
    // 15 - 31 March, five whole months, 1 - 14 September.
    EXPECT_EQ(child<QTableWidget>(form, "grdPeriods")->rowCount(), 7);

    QTest::mouseClick(child<QPushButton>(form, "cmdSave"), Qt::LeftButton);
    // An empty log means the save raised no message at all; the streamed text shows any that
    // appeared.
    EXPECT_TRUE(interaction.log().isEmpty()) << interaction.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ContractID = 1")), 7);
    // Only the five whole months carry the full 1000 price; the partial periods of 15-31 March and
    // 1-14 September do not.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ItemPrice = ?"),
                    {QVariant::fromValue(*Money::parse(QStringLiteral("1000")))}),
              5);
}

TEST_P(ContractWindow, ShowsTheCoresRefusalsAndKeepsTheDates)
{
    addItem(QStringLiteral("V1"));
    // A saved booking of V1 on 2-3 May overlaps the six-month contract, so the first save is
    // refused; one month, ending 14 April, no longer overlaps and saves.
    saved(QStringLiteral("V1"), QDate(2024, 5, 2), QDate(2024, 5, 3));
    {
        frmAddContract form(*context);
        form.show();
        fillIn(form);
        QTest::mouseClick(child<QPushButton>(form, "cmdSave"), Qt::LeftButton);
        ASSERT_EQ(interaction.log().size(), 1);
        EXPECT_TRUE(interaction.log()[0].message.startsWith(
            QStringLiteral("Contract cannot be saved. Some Vehicles are no longer available.")));
        EXPECT_EQ(interaction.log()[0].title, QStringLiteral("Vehicles No Longer Available"));
        EXPECT_TRUE(form.isVisible());
        child<QSpinBox>(form, "txtMonths")->setValue(1);
        QTest::mouseClick(child<QPushButton>(form, "cmdSave"), Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // Marking contract 1's bookings invoiced is what locks the start date in the reopened window.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET Invoiced = ? WHERE ContractID = 1"), {true});

    frmAddContract form(*context, 1);
    form.show();
    EXPECT_EQ(child<QLineEdit>(form, "txtNumber")->text(), QStringLiteral("1"));
    auto* start = child<QDateEdit>(form, "dtpStart");
    // Moving the start to 16 March must raise the second message and put the date edit back to 15
    // March.
    start->setDate(QDate(2024, 3, 16));
    ASSERT_EQ(interaction.log().size(), 2);
    EXPECT_EQ(interaction.log()[1].message, QStringLiteral("The contract start date cannot be altered due to \n"
                                                           " reservations already being invoiced on this contract."));
    EXPECT_EQ(start->date(), QDate(2024, 3, 15));
}

TEST_P(ContractWindow, GiveNoticeEndsTheContractWithTheChosenPeriod)
{
    addItem(QStringLiteral("V1"));
    clsContract c(*context);
    c.CustomerCode = QStringLiteral("CUST");
    // April to September gives six monthly periods, so Item(2), the third, is June.
    c.setDateStart(QDate(2024, 4, 1));
    c.setDateEnd(QDate(2024, 9, 30));
    c.AddContractItem(QStringLiteral("V1")).InitialAmount = *Money::parse(QStringLiteral("1000"));
    c.Save();
    const clsReservation june = *c.ContractItems().Find(QStringLiteral("V1"))->Periods().Item(2).Reservation;

    // The "no" leaves the contract as it was and GiveNotice returns false; the "yes" ends it on 30
    // June, and July, August and September become cancelled, status C.
    interaction.answer(false);
    EXPECT_FALSE(frmAddContract::GiveNotice(*context, june, nullptr));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("End contract 1 on 30/06/2024?\nIts reservations after that day will be cancelled."));
    interaction.answer(true);
    EXPECT_TRUE(frmAddContract::GiveNotice(*context, june, nullptr));
    clsContract again(*context);
    ASSERT_TRUE(again.LoadFromId(1));
    EXPECT_EQ(again.DateEnd(), QDate(2024, 6, 30));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ContractID = 1 AND Status = 'C'")), 3);
}

TEST_P(ContractWindow, RaisesADepositWithTheContractAndRefundsItOncePaid)
{
    addItem(QStringLiteral("V1"));
    cashierWithShift();
    // A 10 percent default deposit gives the 100.00 the window proposes for the 1000.00 monthly
    // amount.
    db().ExecuteSql(QStringLiteral("INSERT INTO DepositParameter (DepositDefaultPerc) VALUES (10)"));
    {
        frmAddContract form(*context);
        form.show();
        fillIn(form);
        EXPECT_EQ(child<QLineEdit>(form, "txtDepositAmount")->text(), QStringLiteral("100.00"));
        // Refund stays disabled while nothing has been raised or paid.
        EXPECT_FALSE(child<QPushButton>(form, "cmdRefundDeposit")->isEnabled());
        QTest::mouseClick(child<QPushButton>(form, "cmdRaiseDeposit"), Qt::LeftButton);
        EXPECT_EQ(child<QLabel>(form, "lblDepositState")->text(),
                  QStringLiteral("Raised on 15/03/2024 (not yet saved)"));
        QTest::mouseClick(child<QPushButton>(form, "cmdSave"), Qt::LeftButton);
        ASSERT_EQ(form.result(), QDialog::Accepted) << interaction.messages().join(QLatin1Char('\n')).toStdString();
    }
    // Counts contract 1's TransactionHeader rows with the given type and the two prices.
    const auto posted = [&](int type, const char* price1, const char* price2) {
        return count(QStringLiteral("SELECT COUNT(*) FROM TransactionHeader WHERE ContractNum = 1 AND "
                                    "TransactionType = ? AND Price1 = ? AND Price2 = ?"),
                     {type, QVariant::fromValue(*Money::parse(QLatin1String(price1))),
                      QVariant::fromValue(*Money::parse(QLatin1String(price2)))});
    };
    // Saving the raised deposit posts a single type 4 row of 100 and 0.
    EXPECT_EQ(posted(4, "100", "0"), 1);

    // Paid at the cash desk.
    db().ExecuteSql(QStringLiteral("INSERT INTO TransactionHeader (ContractNum, TransactionType, Price1, PaymentDate) "
                                   "VALUES (1, 3, 100, ?)"),
                    {QDateTime(today(), QTime(10, 0))});
    // Recording the payment on the deposit row is what makes the reopened window treat it as paid.
    db().ExecuteSql(QStringLiteral("UPDATE ContractDeposits SET AmountPaid = 100"));

    frmAddContract form(*context, 1);
    form.show();
    EXPECT_TRUE(child<QLineEdit>(form, "txtDepositAmount")->isReadOnly());
    EXPECT_FALSE(child<QPushButton>(form, "cmdRaiseDeposit")->isEnabled());
    EXPECT_EQ(child<QLabel>(form, "lblDepositPaid")->text(), QStringLiteral("100.00"));
    // Forfeiting 10 percent of the 100 paid refunds 90 and keeps 10, posted below as one type 6
    // row while the type 4 row stays single.
    child<QDoubleSpinBox>(form, "txtForfeitPerc")->setValue(10);
    interaction.answer(true);
    QTest::mouseClick(child<QPushButton>(form, "cmdRefundDeposit"), Qt::LeftButton);
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Do you want to refund the deposit?"));
    // After a refund the deposit can no longer be applied.
    EXPECT_FALSE(child<QPushButton>(form, "cmdApplyDeposit")->isEnabled());
    EXPECT_EQ(child<QLabel>(form, "lblDepositState")->text(),
              QStringLiteral("Refunded on 15/03/2024, 10.00 % forfeited (not yet saved)"));
    QTest::mouseClick(child<QPushButton>(form, "cmdSave"), Qt::LeftButton);
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(posted(6, "90", "10"), 1);
    EXPECT_EQ(posted(4, "100", "0"), 1);
}

RVH_INSTANTIATE_DATABASE_TEST(ContractWindow);

}  // namespace
}  // namespace rvh
