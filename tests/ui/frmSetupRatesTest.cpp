/*
 * Drives the rate setup window and its add dialog through a shared pricing-window fixture. The
 * tests open forms on the test database, find fields by object name with child, press buttons with
 * click, and check grid cells, logged messages and rows counted by SQL. A dialog opened modally is
 * handled by a whenModal callback, registered before the click that opens it. Whether tax is
 * switched on changes the rate column's header and the add dialog's labels.
 */
#include "PricingWindowTest.h"
#include "frmAddRate.h"
#include "frmSetupRates.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace rvh {
namespace {

class RateWindows : public PricingWindowTest {};

TEST_P(RateWindows, AddingARateKeepsTheWindowOpenUntilTheRulesAreMet)
{
    // Tax on is what makes the third column read "Rate Incl" here, while the delete test without
    // taxOn sees "Rate".
    taxOn();
    frmSetupRates form(*context);
    form.show();
    auto* grid = child<QTableWidget>(form, "grdRates");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Rate Incl"));

    QString label;
    QStringList told;
    // The callback is registered first and runs once the cmdAdd click at the end of this block
    // opens the dialog; all of the dialog's steps happen inside it.
    whenModal<frmAddRate>([&](frmAddRate& add) {
        label = child<QLabel>(add, "lblRate")->text();
        QTest::keyClicks(child<QLineEdit>(add, "txtCode"), QStringLiteral("12A"));
        QTest::keyClicks(child<QLineEdit>(add, "txtDescription"), QStringLiteral("Flour by weight"));
        // An inclusive 11.5 shows 10.00 excluding tax, which is 11.5 / 1.15, so the tax in effect
        // works out at 15%.
        child<QLineEdit>(add, "txtRate")->setText(QStringLiteral("11.5"));
        child<QCheckBox>(add, "chkScaleItem")->setChecked(true);
        EXPECT_EQ(child<QLineEdit>(add, "txtRateExcl")->text(), QStringLiteral("10.00"));
        // Refused: a scale item needs a numeric code and "12A" holds a letter, so the dialog stays
        // open and the message is captured just after.
        click(add, "cmdSave");
        told = interaction.messages();
        // An all-digit code makes the second save pass, which closes the dialog and returns
        // control to the cmdAdd click.
        child<QLineEdit>(add, "txtCode")->setText(QStringLiteral("1234"));
        click(add, "cmdSave");
    });
    click(form, "cmdAdd");
    // The ampersand is the label's keyboard mnemonic, which is why the text read from the dialog
    // carries it.
    EXPECT_EQ(label, QStringLiteral("&Rate Incl"));
    EXPECT_EQ(told, QStringList{QStringLiteral("Scale Items can only contain a numeric code.")});
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral("1234"));
    // The grid shows the inclusive rate to two decimals, so 11.5 becomes "11.50".
    EXPECT_EQ(cell(grid, 0, 2), QStringLiteral("11.50"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Rates WHERE Code = '1234' AND ScaleItem = True")), 1);

    // Editing keeps the code and changes the rest.
    whenModal<frmAddRate>([&](frmAddRate& edit) {
        // On edit the code field is disabled, so only description, rate and flags can change for
        // an existing rate.
        EXPECT_FALSE(child<QLineEdit>(edit, "txtCode")->isEnabled());
        child<QLineEdit>(edit, "txtRate")->setText(QStringLiteral("12"));
        click(edit, "cmdSave");
    });
    click(form, "cmdEdit");
    EXPECT_EQ(cell(grid, 0, 2), QStringLiteral("12.00"));
}

TEST_P(RateWindows, TheSearchKeepsTheRatesWhoseCodeOrDescriptionHoldsTheText)
{
    // Each added rate gets a description "<code> charge", which the search below relies on.
    addRate(QStringLiteral("INS"), "50");
    addRate(QStringLiteral("KM"), "2");
    addRate(QStringLiteral("GPS"), "25");
    frmSetupRates form(*context);
    form.show();
    auto* grid = child<QTableWidget>(form, "grdRates");
    const auto shown = [&] {
        QStringList codes;
        for (int row = 0; row < grid->rowCount(); ++row)
            if (!grid->isRowHidden(row))
                codes << cell(grid, row, 0);
        return codes;
    };
    QTest::keyClicks(form.txtSearch, QStringLiteral("charge"));  // every description: "<code> charge"
    // Every rate matches "charge", and the rows come in code order, not in the order they were
    // added.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("GPS"), QStringLiteral("INS"), QStringLiteral("KM")}));
    // Lower-case "km" still finds "KM", so the match ignores case.
    form.txtSearch->setText(QStringLiteral("km"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("KM")});
    // Filtering hides rows rather than removing them, so KM keeps its row index 2 and becomes the
    // current row.
    EXPECT_EQ(grid->currentRow(), 2);
    // A reload keeps the search text applied to the fresh rows.
    form.Refresh();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("KM")});
}

TEST_P(RateWindows, DeletingTellsTheRefusalOrAsksFirst)
{
    addRate(QStringLiteral("INS"), "50");
    addRate(QStringLiteral("KM"), "2");
    // A damage that names the rate in lower case still counts as using it.
    db().ExecuteSql(QStringLiteral("INSERT INTO Damages (Number, Rate) VALUES (1, 'ins')"));
    frmSetupRates form(*context);
    auto* grid = child<QTableWidget>(form, "grdRates");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Rate"));
    ASSERT_EQ(grid->rowCount(), 2);

    // Row 0 is INS in code order, the rate in use; the refusal is the only interaction, so no
    // confirmation is asked first.
    grid->selectRow(0);
    click(form, "cmdDelete");
    ASSERT_EQ(interaction.log().size(), 1);
    EXPECT_EQ(interaction.log()[0].message,
              QStringLiteral("This Rate cannot be deleted because it is currently in use."));
    EXPECT_EQ(interaction.log()[0].title, QStringLiteral("Cannot Delete Rate"));

    grid->selectRow(1);
    // The queued yes answers the confirmation that deleting KM asks for.
    interaction.answer(true);
    click(form, "cmdDelete");
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Are you sure you want to delete this entry ?"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral("INS"));
}

TEST_P(RateWindows, TheAddFormShowsItsFieldsWholeAndAnswersEachShortcutOnce)
{
    taxOn();
    frmAddRate add(*context);
    add.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&add));
    // No two controls on the dialog share the same Alt shortcut letter.
    EXPECT_EQ(clashingMnemonics(add), QStringList());
    // Each of these fields must be at least 220 pixels wide once shown, so its text isn't cut off.
    for (const char* name : {"txtCode", "txtDescription", "txtBarcode"})
        EXPECT_GE(child<QLineEdit>(add, name)->width(), 220) << name;
}

// Each TEST_P above runs only for the parameter sets this macro instantiates.
RVH_INSTANTIATE_DATABASE_TEST(RateWindows);

}  // namespace
}  // namespace rvh
