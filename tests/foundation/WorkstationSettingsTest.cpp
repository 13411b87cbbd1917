/*
 * Tests the workstation's key-value store (clsRegEdit) and the typed settings read through it,
 * using the TempWorkstation fixture, which supplies `registry`, `settings` and `path()`. The
 * RegEdit tests show three things: an absent key or value reads as the text "0", written text
 * comes back unchanged through a second instance, and a write that cannot reach storage throws
 * Error. The Settings tests fix each getter's default and how it parses stored text.
 * databaseTypeOf is checked separately: it picks an engine number from the form of a location.
 */
#include "Errors.h"
#include "QtPrinters.h"
#include "SettingsTestSupport.h"
#include "TestCases.h"
#include "WorkstationSettings.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

constexpr auto kUser = RegistryRoot::CurrentUser;

class RegEdit : public TempWorkstation {};

TEST_F(RegEdit, MissingKeyOrValueReadsZero)
{
    // An absent value reads as the text "0", not as an empty string, so a stored "0" and no value
    // at all look the same to every reader.
    EXPECT_EQ(registry.ReadRegistry(kUser, kSettingsKey, QStringLiteral("Path")), QStringLiteral("0"));
    // A value written under kOldSettingsKey must not show up under kSettingsKey, so the two keys
    // are stored apart.
    registry.WriteRegistry(kUser, kOldSettingsKey, QStringLiteral("Path"), QStringLiteral("/old.db"));
    EXPECT_EQ(registry.ReadRegistry(kUser, kSettingsKey, QStringLiteral("Path")), QStringLiteral("0"));
    EXPECT_FALSE(registry.KeyHasValues(kUser, kSettingsKey));
    EXPECT_TRUE(registry.KeyHasValues(kUser, kOldSettingsKey));
}

TEST_F(RegEdit, KeepsAnyTextAsWrittenAcrossInstances)
{
    // Covers separators, quotes, backslashes, surrounding blanks, text shaped like a serialized
    // variant, non-ASCII letters and a null QString. Each must read back as written; the null one
    // reads back empty rather than as the "0" of an absent value.
    const QStringList values = {
        QStringLiteral("a, b"),
        QStringLiteral("host=db port=5432 dbname='fleet data' user=desk;x"),
        QStringLiteral("C:\\Program Files\\Ravlon \"quoted\""),
        QStringLiteral("  blanks kept  "),
        QStringLiteral("@Variant(not a variant)"),
        QStringLiteral("Zürich ünïcode"),
        QString(),
    };
    for (int i = 0; i < values.size(); ++i)
        registry.WriteRegistry(kUser, kSettingsKey, QStringLiteral("Value %1").arg(i), values[i]);
    // A separate instance opened on the config folder finds every value, so the writes must reach
    // storage and not stay only in `registry`.
    const clsRegEdit other(path(QStringLiteral("config")));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(other.ReadRegistry(kUser, kSettingsKey, QStringLiteral("Value %1").arg(i)), values[i]);
}

TEST_F(RegEdit, AFailedWriteIsReported)
{
    // A plain file stands where the store needs a folder, so the write cannot succeed, and the
    // failure must surface as Error.
    writeFile(path(QStringLiteral("blocker")), "a file where a folder should be");
    clsRegEdit blocked(path(QStringLiteral("blocker")));
    EXPECT_THROW(blocked.WriteRegistry(kUser, kSettingsKey, QStringLiteral("Path"), QStringLiteral("x")), Error);
}

class Settings : public TempWorkstation {};

TEST_F(Settings, DefaultsOfAFreshWorkstation)
{
    EXPECT_EQ(settings.databaseLocation(), std::nullopt);
    EXPECT_EQ(settings.DatabaseType(), 0);
    EXPECT_EQ(settings.Overlap(), 1);
    EXPECT_FALSE(settings.MonthlyBilling());
    EXPECT_EQ(settings.SettingsPath(), std::nullopt);
    EXPECT_EQ(settings.INIFilePath(), std::nullopt);
    EXPECT_EQ(settings.DefaultGridOpen(), 0);
    EXPECT_EQ(settings.PastelInterfaceOn(), std::nullopt);
    // The text getters pass the store's "0" through unchanged for absent values, unlike
    // databaseLocation, SettingsPath and INIFilePath, which report nullopt.
    EXPECT_EQ(settings.ThirdPartyInterface(), QStringLiteral("0"));
    EXPECT_EQ(settings.PastelPath(), QStringLiteral("0"));
    EXPECT_EQ(settings.PastelPathBusinessCompany(), QStringLiteral("0"));
    EXPECT_EQ(settings.DatabasePassword(), QStringLiteral("Quarb7"));
    EXPECT_FALSE(registry.KeyHasValues(kUser, kSettingsKey));  // reading writes nothing
}

TEST_F(Settings, PathZeroOneOrBlankIsNotSet)
{
    // "0", "1", a null string and a blank-only string all mean no location, so any of them leaves
    // databaseLocation empty.
    for (const QString& unset : {QStringLiteral("0"), QStringLiteral("1"), QString(), QStringLiteral("  ")}) {
        settings.Write(QStringLiteral("Path"), unset);
        EXPECT_EQ(settings.databaseLocation(), std::nullopt) << unset.toStdString();
    }
    settings.Write(QStringLiteral("Path"), QStringLiteral("/data/fleet.db"));
    EXPECT_EQ(settings.databaseLocation(), QStringLiteral("/data/fleet.db"));
}

// One row of the Overlap table; `name` becomes the test name through PrintTo and caseName.
struct OverlapCase {
    const char* name;
    const char* stored;  // null: no value
    int expected;
};
void PrintTo(const OverlapCase& c, std::ostream* os)
{
    *os << c.name;
}

class OverlapSetting : public TempWorkstation, public testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapSetting, IsOneWhenMissingTheNumberWhenNumericElseZero)
{
    // A null `stored` leaves the value absent, which exercises the default of 1.
    if (GetParam().stored)
        settings.Write(QStringLiteral("Overlap"), QString::fromUtf8(GetParam().stored));
    EXPECT_EQ(settings.Overlap(), GetParam().expected);
}

// Text is read as a 16-bit integer after trimming blanks, so -32768..32767 pass through while
// 32768 and 1e12 give 0. "2.5" gives 2, which shows rounding half to even. Empty, blank and
// non-numeric text, including a number followed by words, give 0.
INSTANTIATE_TEST_SUITE_P(
    Settings, OverlapSetting,
    testing::Values(OverlapCase{"Missing", nullptr, 1}, OverlapCase{"Zero", "0", 0}, OverlapCase{"Number", "3", 3},
                    OverlapCase{"Two", "2", 2}, OverlapCase{"LeadingBlank", " 3", 3}, OverlapCase{"Blanks", " 2 ", 2},
                    OverlapCase{"HalfToEven", "2.5", 2}, OverlapCase{"Negative", "-1", -1},
                    OverlapCase{"Largest", "32767", 32767}, OverlapCase{"Smallest", "-32768", -32768},
                    OverlapCase{"Garbled", "none", 0}, OverlapCase{"Text", "abc", 0}, OverlapCase{"Empty", "", 0},
                    OverlapCase{"Blank", " ", 0}, OverlapCase{"NumberThenText", "2 days", 0},
                    OverlapCase{"BeyondSixteenBits", "32768", 0}, OverlapCase{"TooLarge", "1e12", 0}),
    caseName<OverlapCase>);

TEST_F(Settings, DefaultGridOpenIsRewrittenAsZeroWhenNotNumeric)
{
    // A non-numeric value reads as 0, and the getter also writes "0" back over the stored text.
    settings.Write(QStringLiteral("DefaultGridOpen"), QStringLiteral("yes"));
    EXPECT_EQ(settings.DefaultGridOpen(), 0);
    EXPECT_EQ(settings.Read(QStringLiteral("DefaultGridOpen")), QStringLiteral("0"));

    settings.Write(QStringLiteral("DefaultGridOpen"), QStringLiteral("2"));
    EXPECT_EQ(settings.DefaultGridOpen(), 2);
    EXPECT_EQ(settings.Read(QStringLiteral("DefaultGridOpen")), QStringLiteral("2"));
}

TEST_F(Settings, BooleansAcceptWordsAndNumbers)
{
    // "True" and "true" are true, as are the numbers -1 and 1. "False", "0", other text and empty
    // text are false.
    const std::pair<const char*, bool> cases[] = {{"True", true},   {"true", true}, {"-1", true},   {"1", true},
                                                  {"False", false}, {"0", false},   {"abc", false}, {"", false}};
    for (const auto& [text, expected] : cases) {
        settings.Write(QStringLiteral("MonthlyBilling"), QString::fromUtf8(text));
        EXPECT_EQ(settings.MonthlyBilling(), expected) << text;
    }
    // Unlike MonthlyBilling, PastelInterfaceOn keeps absence (nullopt) apart from a stored false.
    settings.Write(QStringLiteral("PastelInterface"), QStringLiteral("False"));
    EXPECT_EQ(settings.PastelInterfaceOn(), false);
    settings.Write(QStringLiteral("PastelInterface"), QStringLiteral("True"));
    EXPECT_EQ(settings.PastelInterfaceOn(), true);
}

TEST_F(Settings, DatabasePasswordCanBeChanged)
{
    settings.Write(QStringLiteral("DatabasePassword"), QStringLiteral("other"));
    EXPECT_EQ(settings.DatabasePassword(), QStringLiteral("other"));
}

TEST(DatabaseType, FollowsTheEngineNotTheTextOfTheLocation)
{
    // The type follows the form of the location, not words inside it. A file path gives 0 even
    // though it contains "SQL". A key=value connection string or a postgresql URI gives 1. A
    // Provider= string throws Error.
    EXPECT_EQ(databaseTypeOf(QStringLiteral("/srv/SQL Data/fleet.db")), 0);
    EXPECT_EQ(databaseTypeOf(QStringLiteral("host=db dbname=fleet user=desk")), 1);
    EXPECT_EQ(databaseTypeOf(QStringLiteral("postgresql://desk@db/fleet")), 1);
    EXPECT_THROW(databaseTypeOf(QStringLiteral("Provider=SQLOLEDB;Data Source=SERVER")), Error);
}

}  // namespace
}  // namespace rvh
