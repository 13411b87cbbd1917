/*
 * Drives the company setup dialog through simulated keys and clicks, against a database, once for
 * each parameter the fixture is instantiated with. The fixture loads captions and parameters
 * before any form is built. Its stored helper rebuilds the parameters from the connection, so
 * checks see what a save wrote rather than what the form still holds. The tests cover saving typed
 * values, refusing an out-of-range tax percentage, Alt-letter mnemonics on every page, read-only
 * access without the setup right, and workstation settings kept in a temporary INI file.
 */
#include "CashieringPrinting.h"
#include "IniFiler.h"
#include "UsersTestSupport.h"
#include "WindowTestSupport.h"
#include "ctlNumericEdit.h"
#include "frmSetupCompany.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace rvh {
namespace {

class frmSetupCompanyWindow : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // Stops when the base setup skipped or failed, so the context is not used half built.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The form reads captions and parameters from the context, so they must be loaded before
        // any test builds one.
        context->loadCaptionsAndParameters(*context->gConnection);
    }

    // Builds fresh captions and parameters from the connection, so results come from the database
    // and not from the context's cached copies.
    clsParameters stored()
    {
        clsCaptions captions(*context->gConnection);
        return clsParameters(*context->gConnection, captions);
    }

    // ASSERT_NE only returns from this helper; a field that is not a QLineEdit fails the test and
    // is left untyped.
    static void retype(QWidget* field, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr);
        // Selecting all and deleting first makes the typed text replace the old value; an empty
        // text leaves the field empty.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
};

TEST_P(frmSetupCompanyWindow, EverySavedColumnHasAFieldAndSaveStoresWhatWasTyped)
{
    actAs(1, kUsersSetup);
    frmSetupCompany form(*context);
    form.show();
    // A field exists exactly when its column carries the Updated flag, so every saved column can
    // be edited and no other can.
    for (const ColumnMap<clsParameters>& c : clsParameters::columns())
        EXPECT_EQ(form.field(QString::fromLatin1(c.column)) != nullptr, bool(c.use & Updated)) << c.column;
    // An empty caption shows its default, so the clerk sees what will be printed.
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.field(QStringLiteral("UDFDesc3")))->text(),
              QStringLiteral("User Defined Field 3"));
    // Unlike the caption above, the odometer unit shows its default only as placeholder text.
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.field(QStringLiteral("OdometerUnit")))->placeholderText(),
              QStringLiteral("KM"));

    retype(form.field(QStringLiteral("CompanyName")), QStringLiteral("Ravlon Hire"));
    retype(form.field(QStringLiteral("OdometerUnit")), QStringLiteral("Miles"));
    // Cleared here, yet the caption is expected back as the default text, read as UDFDesc(2).
    retype(form.field(QStringLiteral("UDFDesc3")), QString());
    qobject_cast<QCheckBox*>(form.field(QStringLiteral("TaxAllow")))->setChecked(true);
    auto* percentage = qobject_cast<ctlNumericEdit*>(form.field(QStringLiteral("TaxPercentage")));
    ASSERT_NE(percentage, nullptr);
    percentage->selectAll();
    // Typing over the selection replaces the whole value with 15.
    QTest::keyClicks(percentage, QStringLiteral("15"));
    QTest::mouseClick(form.cmdSave, Qt::LeftButton);

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(interaction.messages().isEmpty()) << interaction.messages().join(QLatin1Char('\n')).toStdString();
    const clsParameters back = stored();
    EXPECT_EQ(back.CompanyName, QStringLiteral("Ravlon Hire"));
    EXPECT_TRUE(back.TaxAllow);
    // A typed 15 is stored as 150000 units, so one whole percent is 10000 units.
    EXPECT_EQ(back.TaxPercentage, Money::fromUnits(150000));
    EXPECT_EQ(back.OdometerUnit, QStringLiteral("Miles"));
    EXPECT_EQ(back.UDFDesc(2), QStringLiteral("User Defined Field 3"));
    // Saving also refreshes the context's captions, so the new unit is visible without reloading.
    EXPECT_EQ(context->gCaptions->OdometerUnit(), QStringLiteral("Miles"));
}

TEST_P(frmSetupCompanyWindow, ARefusedValueGoesToItsFieldAndNothingIsSaved)
{
    actAs(1, kUsersSetup);
    frmSetupCompany form(*context);
    form.show();
    retype(form.field(QStringLiteral("CompanyName")), QStringLiteral("Not saved"));
    auto* percentage = qobject_cast<ctlNumericEdit*>(form.field(QStringLiteral("TaxPercentage")));
    percentage->selectAll();
    // 150 is above the 0 to 100 range the save enforces.
    QTest::keyClicks(percentage, QStringLiteral("150"));
    QTest::mouseClick(form.cmdSave, Qt::LeftButton);

    EXPECT_EQ(interaction.messages(), QStringList{QStringLiteral("The tax percentage must be between 0 and 100.")});
    // The refusal switches to page 1, the page holding the tax percentage.
    EXPECT_EQ(form.tabCompany->currentIndex(), 1);
    EXPECT_TRUE(form.isVisible());
    // Even the valid company name was not written, so a refusal saves nothing.
    EXPECT_EQ(stored().CompanyName, QString());
}

// Each page, together with the tab bar and the buttons, answers every Alt+letter once; a field
// whose letter a tab takes gets another one.
TEST_P(frmSetupCompanyWindow, EveryPageAnswersEachAltLetterOnce)
{
    actAs(1, kAdministratorMask);
    QTemporaryDir folder;
    // Points the workstation settings at a temporary file so the form never touches a real one.
    context->setService<clsINIFiler>(
        std::make_shared<clsINIFiler>(folder.filePath(QStringLiteral("Ravlon Vehicle Hire.ini"))));
    frmSetupCompany form(*context);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The last tab is Workstation on K, a letter the later checks rely on.
    ASSERT_EQ(form.tabCompany->tabText(form.tabCompany->count() - 1), QStringLiteral("Wor&kstation"));
    for (int t = 0; t < form.tabCompany->count(); ++t) {
        form.tabCompany->setCurrentIndex(t);
        EXPECT_EQ(clashingMnemonics(form), QStringList()) << form.tabCompany->tabText(t).toStdString();
    }

    // Alt+D reaches the Documents tab; "Default Tax Type", which asked for D, answers to another
    // letter of its words.
    form.tabCompany->setCurrentIndex(1);
    // Alt+E focuses Default Tax Type, which gave up D to the Documents tab.
    QTest::keyClick(&form, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(form.field(QStringLiteral("DefaultTaxType"))->hasFocus());
    QTest::keyClick(&form, Qt::Key_D, Qt::AltModifier);
    // Index 3 is the Documents tab.
    EXPECT_EQ(form.tabCompany->currentIndex(), 3);
    // A field whose letter was free keeps it.
    form.tabCompany->setCurrentIndex(0);
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(form.field(QStringLiteral("CompanyName"))->hasFocus());
}

TEST_P(frmSetupCompanyWindow, WithoutUsersSetupTheSettingsAreOnlyShown)
{
    // Every administrator right except users setup.
    actAs(1, kAdministratorMask & ~qint64(kUsersSetup));
    frmSetupCompany form(*context);
    // No show is needed; the buttons are disabled when the form is built.
    EXPECT_FALSE(form.cmdSave->isEnabled());
    EXPECT_FALSE(form.cmdTaxTypes->isEnabled());
}

// The workstation's settings live in its INI file, not in the database.
TEST_P(frmSetupCompanyWindow, WorkstationSettingsAreReadAndWrittenThroughTheIniFile)
{
    actAs(1, kAdministratorMask);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Ravlon Vehicle Hire.ini"));
    {
        auto ini = std::make_shared<clsINIFiler>(file);
        ini->WriteValue(QStringLiteral("General"), QStringLiteral("Location"), QStringLiteral("Front desk"));
        ini->WriteValue(QStringLiteral("Customers"), QStringLiteral("SearchIndex"), QStringLiteral("2"));
        // The context keeps the shared filer after this scope ends, so the form reads these
        // values.
        context->setService<clsINIFiler>(ini);
    }
    {
        // Scoped so this form is gone before the reopened one reads the same filer.
        frmSetupCompany form(*context);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_EQ(child<QLineEdit>(form, "iniLocation")->text(), QStringLiteral("Front desk"));
        // Reached from the first page by its own key.
        EXPECT_EQ(clashingMnemonics(form).filter(QStringLiteral("Wor&kstation")), QStringList());
        // Alt+K must reach the Workstation tab from page 0.
        QTest::keyClick(&form, Qt::Key_K, Qt::AltModifier);
        EXPECT_EQ(form.tabCompany->tabText(form.tabCompany->currentIndex()), QStringLiteral("Wor&kstation"));
        EXPECT_EQ(clashingMnemonics(form), QStringList());
        retype(child<QLineEdit>(form, "iniDefaultEmail"), QStringLiteral("desk@hire.example"));
        child<QCheckBox>(form, "iniDemoPrint")->setChecked(true);
        child<QComboBox>(form, "iniFrontDeskPrinter")->setCurrentText(QStringLiteral("Counter Laser"));
        QTest::mouseClick(form.cmdSave, Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    {
        // A new form must show the saved printer through the same filer.
        frmSetupCompany reopened(*context);
        EXPECT_EQ(child<QComboBox>(reopened, "iniFrontDeskPrinter")->currentText(), QStringLiteral("Counter Laser"));
        // The supervisor printer was never set, so it stays empty.
        EXPECT_EQ(child<QComboBox>(reopened, "iniSupervisorPrinter")->currentText(), QString());
        // The receipts this workstation prints offer its front-desk printer.
        frmCashieringReport receipt(interaction, QStringLiteral("Receipt"), QStringLiteral("<p>x</p>"));
        // The receipt takes its printer from the workstation's front-desk setting.
        receipt.usePrinterOf(*context, kFrontDeskPrinter);
        EXPECT_EQ(receipt.printerName(), QStringLiteral("Counter Laser"));
    }
    // A separate filer on the same path, so the values must have reached the file.
    const clsINIFiler reread(file);
    EXPECT_EQ(reread.ReadValue(QStringLiteral("General"), QStringLiteral("DefaultEmail")),
              QStringLiteral("desk@hire.example"));
    // The checked box is written as the text True.
    EXPECT_EQ(reread.ReadValue(QStringLiteral("General"), QStringLiteral("DemoPrint")), QStringLiteral("True"));
    EXPECT_EQ(reread.ReadValue(QStringLiteral("General"), QStringLiteral("FrontDeskPrinter")),
              QStringLiteral("Counter Laser"));
    EXPECT_EQ(reread.ReadValue(QStringLiteral("General"), QStringLiteral("Location")), QStringLiteral("Front desk"));
    EXPECT_EQ(reread.ReadValue(QStringLiteral("Customers"), QStringLiteral("SearchIndex")), QStringLiteral("2"));
    // Untouched keys are not written.
    EXPECT_EQ(reread.ReadValue(QStringLiteral("General"), QStringLiteral("PhotoPath")), QString());
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Checks the raw file text, so the key is absent rather than merely empty.
    EXPECT_FALSE(text.readAll().contains("PhotoPath"));
}

// Registers the fixture's tests for each database parameter the macro supplies.
RVH_INSTANTIATE_DATABASE_TEST(frmSetupCompanyWindow);

}  // namespace
}  // namespace rvh
