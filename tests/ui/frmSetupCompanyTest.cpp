#include "IniFiler.h"
#include "UsersTestSupport.h"
#include "WindowTestSupport.h"
#include "ctlNumericEdit.h"
#include "frmSetupCompany.h"

#include <QCheckBox>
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
        if (IsSkipped() || HasFatalFailure())
            return;
        context->loadCaptionsAndParameters(*context->gConnection);
    }

    clsParameters stored()
    {
        clsCaptions captions(*context->gConnection);
        return clsParameters(*context->gConnection, captions);
    }

    static void retype(QWidget* field, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr);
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
    for (const ColumnMap<clsParameters>& c : clsParameters::columns())
        EXPECT_EQ(form.field(QString::fromLatin1(c.column)) != nullptr, bool(c.use & Updated)) << c.column;
    // An empty caption shows its default, so the clerk sees what will be printed.
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.field(QStringLiteral("UDFDesc3")))->text(),
              QStringLiteral("User Defined Field 3"));

    retype(form.field(QStringLiteral("CompanyName")), QStringLiteral("Ravlon Hire"));
    retype(form.field(QStringLiteral("OdometerUnit")), QStringLiteral("Miles"));
    retype(form.field(QStringLiteral("UDFDesc3")), QString());
    qobject_cast<QCheckBox*>(form.field(QStringLiteral("TaxAllow")))->setChecked(true);
    auto* percentage = qobject_cast<ctlNumericEdit*>(form.field(QStringLiteral("TaxPercentage")));
    ASSERT_NE(percentage, nullptr);
    percentage->selectAll();
    QTest::keyClicks(percentage, QStringLiteral("15"));
    QTest::mouseClick(form.cmdSave, Qt::LeftButton);

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(interaction.messages().isEmpty()) << interaction.messages().join(QLatin1Char('\n')).toStdString();
    const clsParameters back = stored();
    EXPECT_EQ(back.CompanyName, QStringLiteral("Ravlon Hire"));
    EXPECT_TRUE(back.TaxAllow);
    EXPECT_EQ(back.TaxPercentage, Money::fromUnits(150000));
    EXPECT_EQ(back.OdometerUnit, QStringLiteral("Miles"));
    EXPECT_EQ(back.UDFDesc(2), QStringLiteral("User Defined Field 3"));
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
    QTest::keyClicks(percentage, QStringLiteral("150"));
    QTest::mouseClick(form.cmdSave, Qt::LeftButton);

    EXPECT_EQ(interaction.messages(), QStringList{QStringLiteral("The tax percentage must be between 0 and 100.")});
    EXPECT_EQ(form.tabCompany->currentIndex(), 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(stored().CompanyName, QString());
}

TEST_P(frmSetupCompanyWindow, WithoutUsersSetupTheSettingsAreOnlyShown)
{
    actAs(1, kAdministratorMask & ~qint64(kUsersSetup));
    frmSetupCompany form(*context);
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
        context->setService<clsINIFiler>(ini);
    }
    {
        frmSetupCompany form(*context);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_EQ(child<QLineEdit>(form, "iniLocation")->text(), QStringLiteral("Front desk"));
        // Reached from the first page by its own key.
        EXPECT_EQ(clashingMnemonics(form).filter(QStringLiteral("Wor&kstation")), QStringList());
        QTest::keyClick(&form, Qt::Key_K, Qt::AltModifier);
        EXPECT_EQ(form.tabCompany->tabText(form.tabCompany->currentIndex()), QStringLiteral("Wor&kstation"));
        EXPECT_EQ(clashingMnemonics(form), QStringList());
        retype(child<QLineEdit>(form, "iniDefaultEmail"), QStringLiteral("desk@hire.example"));
        child<QCheckBox>(form, "iniDemoPrint")->setChecked(true);
        QTest::mouseClick(form.cmdSave, Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    const clsINIFiler reread(file);
    EXPECT_EQ(reread.ReadValue(QStringLiteral("General"), QStringLiteral("DefaultEmail")),
              QStringLiteral("desk@hire.example"));
    EXPECT_EQ(reread.ReadValue(QStringLiteral("General"), QStringLiteral("DemoPrint")), QStringLiteral("True"));
    EXPECT_EQ(reread.ReadValue(QStringLiteral("General"), QStringLiteral("Location")), QStringLiteral("Front desk"));
    EXPECT_EQ(reread.ReadValue(QStringLiteral("Customers"), QStringLiteral("SearchIndex")), QStringLiteral("2"));
    // Untouched keys are not written.
    EXPECT_EQ(reread.ReadValue(QStringLiteral("General"), QStringLiteral("PhotoPath")), QString());
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_FALSE(text.readAll().contains("PhotoPath"));
}

RVH_INSTANTIATE_DATABASE_TEST(frmSetupCompanyWindow);

}  // namespace
}  // namespace rvh
