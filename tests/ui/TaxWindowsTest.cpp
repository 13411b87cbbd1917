/*
 * Exercises the tax type setup window, the tax adjustment window and the startup code that opens
 * them, on the PricingWindowTest fixture. Tests set global parameters on the context directly and
 * seed rows with SQL. They then drive the windows through children looked up by object name and
 * the click helper, and check the interaction log, the parameters and the database. Windows that
 * startup code opens modally are driven by whenModal callbacks registered before the call that
 * opens them.
 */
#include "AppStartupWindows.h"
#include "PricingWindowTest.h"
#include "RegEdit.h"
#include "frmSetupTaxTypes.h"
#include "frmTaxAdjustment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace rvh {
namespace {

class TaxWindows : public PricingWindowTest {};

TEST_P(TaxWindows, TheFirstTaxTypeSetupProposesTheCompanysTaxAndAppliesTheDefault)
{
    // With tax allowed at 15 percent and no tax types yet, the window proposes type 1 at the
    // company's rate, shown with four decimals, and ticks Apply Default.
    context->gParameters->TaxAllow = true;
    context->gParameters->TaxPercentage = money("15");
    // An item that allows tax, so that applying the default has a row to update when saving.
    db().ExecuteSql(QStringLiteral("INSERT INTO Item (Code, AllowTax) VALUES ('CAR1', True)"));
    frmSetupTaxTypes form(*context);
    auto* grid = child<QTableWidget>(form, "grdTaxTypes");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(grid, 0, 2), QStringLiteral("15.0000"));
    EXPECT_TRUE(child<QCheckBox>(form, "chkApplyDefault")->isChecked());

    click(form, "cmdAdd");
    ASSERT_EQ(grid->rowCount(), 2);
    grid->item(1, 1)->setText(QStringLiteral("Zero"));
    // A non-numeric percentage must stop the save with an Invalid Input message and leave
    // DefaultTaxTypesSet false.
    grid->item(1, 2)->setText(QStringLiteral("none"));
    click(form, "cmdSave");
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Only numeric values can be entered into this field"));
    EXPECT_EQ(interaction.log().last().title, QStringLiteral("Invalid Input"));
    EXPECT_FALSE(context->gParameters->DefaultTaxTypesSet);

    grid->item(1, 2)->setText(QStringLiteral("0"));
    // The default combo lists each row as "code - description", so the new row appears second as
    // "2 - Zero".
    auto* defaults = child<QComboBox>(form, "cboDefaultTaxType");
    ASSERT_EQ(defaults->count(), 2);
    EXPECT_EQ(defaults->itemText(1), QStringLiteral("2 - Zero"));
    click(form, "cmdSave");
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Saved Successfully."));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(context->gParameters->DefaultTaxTypesSet);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RavlonTaxTypes")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT TaxCode FROM Item")), 1);
}

TEST_P(TaxWindows, TheAdjustmentAsksThenChangesThePercentageAndPrices)
{
    // With tax at 14 percent, the rate of 114 holds 100 before tax; adjusting to 15 percent must
    // give 100 x 1.15 = 115.
    taxOn();
    db().ExecuteSql(QStringLiteral("UPDATE RavlonTaxTypes SET TaxPercentage = 14"));
    addRate(QStringLiteral("INS"), "114");
    frmTaxAdjustment form(*context);
    EXPECT_EQ(child<QLabel>(form, "lblCurrentPercentage")->text(), QStringLiteral("14.0000 %"));

    // A non-numeric new percentage is refused with Invalid Input before any question is asked, so
    // no answer is queued for it.
    child<QLineEdit>(form, "txtNewPercentage")->setText(QStringLiteral("fifteen"));
    click(form, "cmdAdjust");
    EXPECT_EQ(interaction.log().last().title, QStringLiteral("Invalid Input"));

    child<QLineEdit>(form, "txtNewPercentage")->setText(QStringLiteral("15"));
    // The "yes" confirms the adjustment; the window then accepts, sets ZATaxAdjusted and reprices
    // the rates.
    interaction.answer(true);
    click(form, "cmdAdjust");
    EXPECT_TRUE(interaction.log().last().message.startsWith(QStringLiteral("Changes made successfully.")));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(context->gParameters->ZATaxAdjusted);
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT Rate FROM Rates")).field(0).toMoney(), money("115"));
}

TEST_P(TaxWindows, StartUpOpensThemAndNoAdjustmentNeededStopsTheAsking)
{
    context->gParameters->TaxAllow = true;
    // The temporary directory gives the registry a throwaway path, so workstation settings are
    // written only inside the test.
    QTemporaryDir config;
    clsRegEdit registry(config.path());
    WorkstationSettings settings(registry);
    AppStartupWindows windows(*context, settings, [] { return QString(); });
    bool adjustmentShown = false;
    // openTaxAdjustment blocks in the modal window, so the callback must be registered first; Not
    // Needed must still store ZATaxAdjusted as true in Parameter.
    whenModal<frmTaxAdjustment>([&](frmTaxAdjustment& w) {
        adjustmentShown = true;
        click(w, "cmdNotNeeded");
    });
    windows.openTaxAdjustment();
    EXPECT_TRUE(adjustmentShown);
    EXPECT_TRUE(db().OpenRecordset(QStringLiteral("SELECT ZATaxAdjusted FROM Parameter")).field(0).toBool());

    bool setupShown = false;
    // Cancelling the setup window must leave DefaultTaxTypesSet false.
    whenModal<frmSetupTaxTypes>([&](frmSetupTaxTypes& w) {
        setupShown = true;
        click(w, "cmdCancel");
    });
    windows.openTaxTypeSetup();
    EXPECT_TRUE(setupShown);
    EXPECT_FALSE(context->gParameters->DefaultTaxTypesSet);
}

RVH_INSTANTIATE_DATABASE_TEST(TaxWindows);

}  // namespace
}  // namespace rvh
