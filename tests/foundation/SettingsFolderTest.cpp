#include "SettingsTestSupport.h"
#include "TestCases.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

constexpr auto kUser = RegistryRoot::CurrentUser;

struct FolderCase {
    const char* name;
    bool newExists;
    bool oldNameExists;    // data/Ravlon Reservations/Settings
    bool programExists;    // program/Settings
    const char* expected;  // content of the marker file in the new folder, "" when none
};
void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsFolderCopy : public TempWorkstation, public testing::WithParamInterface<FolderCase> {};

TEST_P(SettingsFolderCopy, CopiesTheFirstOldFolderOnlyWhenTheNewOneIsMissing)
{
    const FolderCase& c = GetParam();
    if (c.newExists)
        writeFile(path(QStringLiteral("data/Ravlon Vehicle Hire/Settings/marker")), "new");
    if (c.oldNameExists)
        writeFile(path(QStringLiteral("data/Ravlon Reservations/Settings/sub/marker")), "old name");
    if (c.programExists)
        writeFile(path(QStringLiteral("program/Settings/sub/marker")), "program");

    const QString folder = SettingsFolder(settings, folders());

    EXPECT_EQ(folder, path(QStringLiteral("data/Ravlon Vehicle Hire/Settings")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    const QString marker = c.newExists ? QStringLiteral("/marker") : QStringLiteral("/sub/marker");
    EXPECT_EQ(readFile(folder + marker), QByteArray(c.expected));
    EXPECT_EQ(settings.SettingsPath(), folder);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral(".partial")));
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsFolderCopy,
                         testing::Values(FolderCase{"NoneCreated", false, false, false, ""},
                                         FolderCase{"FromProgramFolder", false, false, true, "program"},
                                         FolderCase{"FromOldName", false, true, false, "old name"},
                                         FolderCase{"OldNameFirst", false, true, true, "old name"},
                                         FolderCase{"ExistingKept", true, true, true, "new"}),
                         caseName<FolderCase>);

class SettingsFolderSetting : public TempWorkstation {};

TEST_F(SettingsFolderSetting, IsTheFolderWhenSet)
{
    const QString custom = path(QStringLiteral("elsewhere/Settings"));
    settings.Write(QStringLiteral("SettingsPath"), custom);
    EXPECT_EQ(SettingsFolder(settings, folders()), custom);
    EXPECT_TRUE(QFileInfo(custom).isDir());
}

class Migration : public TempWorkstation {
protected:
    void writeOld(const char* name, const char* value)
    {
        registry.WriteRegistry(kUser, kOldSettingsKey, QString::fromUtf8(name), QString::fromUtf8(value));
    }
};

TEST_F(Migration, CopiesTheListedValuesOfTheOldName)
{
    writeOld("Path", "/srv/fleet.db");
    writeOld("AutoCustomer", "/opt/Ravlon Reservations/auto");
    writeOld("Third Party Interface", "Xero");
    writeOld("MonthlyBilling", "True");
    writeOld("DefaultGridOpen", "1");  // not one of the carried values

    MigrateFromOldName(settings, folders());

    EXPECT_EQ(settings.Path(), QStringLiteral("/srv/fleet.db"));
    EXPECT_EQ(settings.AutoCustomer(), QStringLiteral("/opt/Ravlon Vehicle Hire/auto"));
    EXPECT_EQ(settings.ThirdPartyInterface(), QStringLiteral("Xero"));
    EXPECT_TRUE(settings.MonthlyBilling());
    EXPECT_FALSE(registry.ValueExists(kUser, kSettingsKey, QStringLiteral("DefaultGridOpen")));
    EXPECT_EQ(settings.Overlap(), 1);  // missing stays missing
}

TEST_F(Migration, LeavesAWorkstationWithSettingsAlone)
{
    writeOld("Path", "/srv/old.db");
    writeOld("GridWidth", "900");
    settings.Write(QStringLiteral("Path"), QStringLiteral("/srv/new.db"));

    MigrateFromOldName(settings, folders());

    EXPECT_EQ(settings.Path(), QStringLiteral("/srv/new.db"));
    EXPECT_EQ(settings.GridWidth(), QStringLiteral("0"));
}

TEST_F(Migration, KeepsAnOldServerPasswordOutOfTheSettings)
{
    writeOld("Path", "postgresql://desk:s3cret@db.example/fleet");
    MigrateFromOldName(settings, folders());
    EXPECT_EQ(settings.Path(), QStringLiteral("postgresql://desk@db.example/fleet"));
    EXPECT_EQ(readFile(passwordFile()), QByteArray("db.example:5432:fleet:desk:s3cret\n"));
}

TEST_F(Migration, CopiesTheOldDataFolderWhenTheNewOneIsMissing)
{
    writeFile(path(QStringLiteral("data/Ravlon Reservations/Ravlon Vehicle Hire.ini")), "[General]\n");
    writeFile(path(QStringLiteral("data/Ravlon Reservations/Settings/Database Sets.xml")), "<DatabaseSets/>");

    const QString folder = MigrateFromOldName(settings, folders());

    EXPECT_EQ(readFile(path(QStringLiteral("data/Ravlon Vehicle Hire/Ravlon Vehicle Hire.ini"))),
              QByteArray("[General]\n"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/Database Sets.xml")), QByteArray("<DatabaseSets/>"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("data/Ravlon Reservations/Ravlon Vehicle Hire.ini"))));
}

TEST_F(Migration, NeverCopiesOverAnExistingDataFolder)
{
    writeFile(path(QStringLiteral("data/Ravlon Reservations/old.txt")), "old");
    QDir().mkpath(path(QStringLiteral("data/Ravlon Vehicle Hire")));
    MigrateFromOldName(settings, folders());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data/Ravlon Vehicle Hire/old.txt"))));
}

}  // namespace
}  // namespace rvh
