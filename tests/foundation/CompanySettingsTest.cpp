#include "CompanySettings.h"
#include "UsersTestSupport.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

class CompanySettings : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        context->loadCaptionsAndParameters(*context->gConnection);
    }

    // Another workstation's fresh view of the stored settings.
    std::unique_ptr<Context> freshWorkstation()
    {
        auto other = makeWorkstation(keyDir.filePath(QStringLiteral("other.key")));
        other->loadCaptionsAndParameters(*other->gConnection);
        return other;
    }
};

TEST_P(CompanySettings, SavedBehindUsersSetupAndReloadedByEveryWorkstation)
{
    clsParameters edited = *context->gParameters;
    edited.CompanyName = QStringLiteral("O'Brien Car Hire");
    edited.setAddress(2, QStringLiteral("12 Harbour Road"));
    edited.TaxAllow = true;
    edited.TaxPercentage = Money::fromUnits(150000);
    edited.OdometerUnit = QStringLiteral("Miles");
    edited.GracePeriod = 2;
    edited.SelectBranchAtLogin = true;
    edited.DefaultTimeStart = QTime(8, 0);
    edited.DefaultTimeEnd = QTime(17, 30);

    actAs(1, kAdministratorMask & ~qint64(kUsersSetup));
    try {
        SaveCompanySettings(*context, edited);
        ADD_FAILURE() << "saved without the right";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("You do not have the rights to change the company settings."));
    }
    EXPECT_EQ(freshWorkstation()->gParameters->CompanyName, QString());

    actAs(1, kUsersSetup);
    SaveCompanySettings(*context, edited);
    // This workstation follows at once.
    EXPECT_EQ(context->gParameters->CompanyName, edited.CompanyName);
    EXPECT_EQ(context->gCaptions->OdometerUnit(), QStringLiteral("Miles"));
    EXPECT_EQ(context->gGracePeriod, 2);

    const auto other = freshWorkstation();
    const clsParameters& stored = *other->gParameters;
    EXPECT_EQ(stored.CompanyName, QStringLiteral("O'Brien Car Hire"));
    EXPECT_EQ(stored.Address(2), QStringLiteral("12 Harbour Road"));
    EXPECT_TRUE(stored.TaxAllow);
    EXPECT_EQ(stored.TaxPercentage, Money::fromUnits(150000));
    EXPECT_TRUE(stored.SelectBranchAtLogin);
    EXPECT_EQ(stored.DefaultTimeStart, QTime(8, 0));
    EXPECT_EQ(stored.DefaultTimeEnd, QTime(17, 30));
    EXPECT_EQ(other->gCaptions->OdometerUnit(), QStringLiteral("Miles"));

    // Switching tax off and on again keeps what was chosen last.
    edited.TaxAllow = false;
    SaveCompanySettings(*context, edited);
    edited.TaxAllow = true;
    SaveCompanySettings(*context, edited);
    EXPECT_TRUE(freshWorkstation()->gParameters->TaxAllow);
}

TEST_P(CompanySettings, CaptionsLeftEmptyReadAsTheirDefaults)
{
    actAs(1, kUsersSetup);
    clsParameters edited = *context->gParameters;
    edited.OdometerUnit = QStringLiteral("   ");
    edited.setUDFDesc(2, QStringLiteral("  "));
    edited.setItemUDFReminderDesc(0, QString());
    SaveCompanySettings(*context, edited);
    EXPECT_EQ(context->gCaptions->OdometerUnit(), QStringLiteral("KM"));
    const auto other = freshWorkstation();
    EXPECT_EQ(other->gCaptions->OdometerUnit(), QStringLiteral("KM"));
    EXPECT_EQ(other->gParameters->UDFDesc(2), QStringLiteral("User Defined Field 3"));
    EXPECT_EQ(other->gParameters->ItemUDFReminderDesc(0), QStringLiteral("Vehicle User Defined Reminder 1"));
}

TEST_P(CompanySettings, ValuesNoSettingTakesAreRefusedNamingTheField)
{
    actAs(1, kUsersSetup);
    struct Case {
        const char* field;
        std::function<void(clsParameters&)> spoil;
    };
    const Case cases[] = {
        {"TaxPercentage", [](clsParameters& p) { p.TaxPercentage = Money::fromUnits(1000001); }},
        {"TaxPercentage", [](clsParameters& p) { p.TaxPercentage = Money::fromUnits(-1); }},
        {"GracePeriod", [](clsParameters& p) { p.GracePeriod = -1; }},
        {"YearsFuture", [](clsParameters& p) { p.YearsFuture = -3; }},
        {"DefaultTimeStart", [](clsParameters& p) { p.DefaultTimeEnd = QTime(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        clsParameters edited = *context->gParameters;
        edited.CompanyName = QStringLiteral("Not saved");
        c.spoil(edited);
        try {
            SaveCompanySettings(*context, edited);
            ADD_FAILURE() << "saved";
        } catch (const Refusal& e) {
            EXPECT_EQ(e.field(), QLatin1String(c.field));
        }
        EXPECT_EQ(freshWorkstation()->gParameters->CompanyName, QString());
    }
}

RVH_INSTANTIATE_DATABASE_TEST(CompanySettings);

}  // namespace
}  // namespace rvh
