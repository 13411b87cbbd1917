#include "DataAccess.h"
#include "DataFolders.h"
#include "DatabaseUpdater.h"
#include "QtPrinters.h"
#include "ScriptedInteraction.h"
#include "SettingsTestSupport.h"
#include "Startup.h"
#include "TestDatabase.h"
#include "Users.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

namespace rvh {
namespace {

// Stands for the demonstration data of the layers above: names the company, or fails.
class NamedCompanyDemo : public DemoDataBuilder {
public:
    void Fill(Context& context, const QDate&) override
    {
        if (fail)
            throw Error(demoDataMissingText());
        context.gParameters->CompanyName = QStringLiteral("Ravlon Demonstration Hire");
        context.gParameters->Save();
        context.connection().ExecuteSql(QStringLiteral("INSERT INTO Item (Code) VALUES (?)"), {QStringLiteral("D1")});
    }
    bool fail = false;
};

// Start-up's windows, scripted: what they were asked to do is recorded.
class ScriptedWindows : public StartupWindows {
public:
    void showDateCheck() override { opened << QStringLiteral("date check"); }
    int screenHeight() const override { return height; }
    std::optional<QString> selectDatabase() override
    {
        opened << QStringLiteral("select database");
        return picks.isEmpty() ? std::nullopt : std::optional(picks.takeFirst());
    }
    bool setupDatabaseSet(bool) override
    {
        opened << QStringLiteral("database sets");
        return false;
    }
    void openItemSetup() override { opened << QStringLiteral("item setup"); }
    void openTaxAdjustment() override { opened << QStringLiteral("tax adjustment"); }
    void openTaxTypeSetup() override { opened << QStringLiteral("tax types"); }

    int height = 768;
    QStringList picks;
    QStringList opened;
};

class StartupSequence : public TempWorkstation {
protected:
    void SetUp() override
    {
        TempWorkstation::SetUp();
        context.setInteraction(&interaction);
        context.credentialKey().setPath(path(QStringLiteral("credentials.key")));
    }

    StartupPaths paths() const { return {folders(), path(QStringLiteral("documents"))}; }

    Startup makeStartup()
    {
        return Startup(context, settings, windows, paths(), [this](const QString& location) {
            updaterRuns << location;
            Connection connection(location);
            connection.open();
            updateDatabase(connection);
        });
    }

    QString makeDatabase(const QString& name, const QString& version)
    {
        QString file = path(name);
        Connection connection(file);
        connection.open();
        updateDatabase(connection);
        if (!version.isEmpty())
            connection.ExecuteSql(QStringLiteral("UPDATE Parameter SET Version = ?"), {version});
        return file;
    }

    // After a refusal that offers another database: Yes, then another picked, and that one opens.
    void expectAnotherDatabaseOpensAfterYes()
    {
        const QString other = makeDatabase(QStringLiteral("other.db"), QString());
        interaction.answer(true);
        windows.picks << other;
        Startup again = makeStartup();
        ASSERT_TRUE(again.Main());
        EXPECT_EQ(context.gDatabasePath, other);
        EXPECT_EQ(settings.Path(), other);
    }

    Context context{std::make_unique<FixedClock>(QDateTime(QDate(2025, 6, 10), QTime(9, 0)))};
    ScriptedInteraction interaction;
    ScriptedWindows windows;
    QStringList updaterRuns;
};

TEST_F(StartupSequence, AFreshWorkstationStartsOnANewLiveDatabase)
{
    Startup startup = makeStartup();
    ASSERT_TRUE(startup.Main());
    const QString live = liveDatabasePath(path(QStringLiteral("documents")));
    EXPECT_EQ(updaterRuns, QStringList{live});
    EXPECT_EQ(context.gDatabasePath, live);
    EXPECT_EQ(settings.Path(), live);
    EXPECT_EQ(interaction.messages(),
              QStringList{QStringLiteral("To make a reservation you must add a vehicle to rent out.")});
    EXPECT_EQ(windows.opened, (QStringList{QStringLiteral("date check"), QStringLiteral("item setup"),
                                           QStringLiteral("tax adjustment")}));
    // Without tax, the default tax types are settled once and for all.
    EXPECT_TRUE(context.gParameters->DefaultTaxTypesSet);
    EXPECT_TRUE(context.gConnection->OpenRecordset(QStringLiteral("SELECT DefaultTaxTypesSet FROM Parameter"))
                    .field(0)
                    .toBool());
    EXPECT_EQ(context.gOverlapMode, 1);
    EXPECT_EQ(context.gAccessItems.Count(), 18);

    startup.Shutdown();
    EXPECT_FALSE(context.gConnection);
}

TEST_F(StartupSequence, TheDemoDatabaseIsCreatedFilledAndOpened)
{
    auto demoData = std::make_shared<NamedCompanyDemo>();
    context.setService<DemoDataBuilder>(demoData);
    Startup startup = makeStartup();
    startup.setUseDemo(true);
    // A demonstration database that could not be filled is not left behind empty.
    demoData->fail = true;
    EXPECT_THROW(startup.Main(), Error);
    EXPECT_FALSE(QFileInfo::exists(demoDatabasePath(path(QStringLiteral("documents")))));

    demoData->fail = false;
    ASSERT_TRUE(startup.Main());
    EXPECT_EQ(context.gDatabasePath, demoDatabasePath(path(QStringLiteral("documents"))));
    EXPECT_EQ(context.gParameters->CompanyName, QStringLiteral("Ravlon Demonstration Hire"));
    EXPECT_FALSE(
        interaction.messages().contains(QStringLiteral("To make a reservation you must add a vehicle to rent out.")));

    // Its users log in with the passwords the README gives, each with their own rights.
    ASSERT_EQ(demoUsers().size(), 3u);
    for (const DemoUser& demo : demoUsers()) {
        SCOPED_TRACE(demo.UserName.toStdString());
        clsUser user(context);
        ASSERT_TRUE(user.TryLogin({LoginAttempt::Kind::Password, demo.Password}).valid);
        EXPECT_EQ(user.UserName, demo.UserName);
        EXPECT_EQ(user.Permission, demo.Permission);
    }
    clsUser admin(context);
    admin.TryLogin({LoginAttempt::Kind::Password, QStringLiteral("demo-admin")});
    EXPECT_TRUE(admin.IsAdministrator());
    clsUser super(context);
    super.TryLogin({LoginAttempt::Kind::Password, QStringLiteral("demo-super")});
    EXPECT_TRUE(IsSupervisorMask(super.Permission));
    clsUser clerk(context);
    clerk.TryLogin({LoginAttempt::Kind::Password, QStringLiteral("demo-clerk")});
    EXPECT_FALSE(clerk.CheckPermission(kEditItems | kEditBranches | kEditCategories | kSelectDatabase | kUsersSetup));
}

TEST_F(StartupSequence, AMissingStoredDatabaseAsksForAnotherOrEnds)
{
    settings.setPath(path(QStringLiteral("gone/Ravlon.db")));
    interaction.answer(false);
    Startup startup = makeStartup();
    EXPECT_FALSE(startup.Main());
    ASSERT_FALSE(interaction.log().isEmpty());
    EXPECT_TRUE(interaction.log().last().message.startsWith(
        QStringLiteral("The Ravlon Vehicle Hire database could not be found at the stored location.")));

    expectAnotherDatabaseOpensAfterYes();
}

TEST_F(StartupSequence, AnIncompatibleDatabaseIsRefused)
{
    const QString foreign = path(QStringLiteral("foreign.db"));
    {
        Connection connection(foreign);
        connection.open();
        connection.executeNative(QStringLiteral("CREATE TABLE Invoices (Id integer)"));
    }
    settings.setPath(foreign);
    interaction.answer(false);  // Cancel
    Startup startup = makeStartup();
    EXPECT_FALSE(startup.Main());
    EXPECT_TRUE(interaction.log().last().message.startsWith(
        QStringLiteral("You have selected a database that is incompatible with Ravlon Vehicle Hire.")));
    EXPECT_TRUE(updaterRuns.isEmpty());
}

TEST_F(StartupSequence, OlderDatabasesAreUpdatedAndVeryOldOnesAskFirst)
{
    const QString older = makeDatabase(QStringLiteral("older.db"), QStringLiteral("4.0.0.25"));
    settings.setPath(older);
    Startup startup = makeStartup();
    ASSERT_TRUE(startup.Main());
    EXPECT_EQ(updaterRuns, QStringList{older});
    EXPECT_EQ(
        versionNumber(
            context.gConnection->OpenRecordset(QStringLiteral("SELECT Version FROM Parameter")).field(0).toString()),
        versionNumber(updaterVersion()));
    startup.Shutdown();

    const QString ancient = makeDatabase(QStringLiteral("ancient.db"), QStringLiteral("3.9"));
    settings.setPath(ancient);
    updaterRuns.clear();
    interaction.answer(true);
    Startup again = makeStartup();
    ASSERT_TRUE(again.Main());
    EXPECT_TRUE(interaction.messages().contains(QStringLiteral(
        "The database selected was created for earlier versions of Ravlon. \n\nIt can be upgraded to be compatible "
        "with Ravlon Vehicle Hire however once this action is done it cannot be reversed and used in other Ravlon "
        "packages.")));
    EXPECT_EQ(updaterRuns, QStringList{ancient});
}

TEST_F(StartupSequence, ACurrentDatabaseOpensWithoutTheUpdaterAndASmallScreenIsWarned)
{
    const QString current = makeDatabase(QStringLiteral("current.db"), QString());
    settings.setPath(current);
    settings.Write(QStringLiteral("Overlap"), QStringLiteral("none"));  // garbled: no tolerance
    windows.height = 599;
    Startup startup = makeStartup();
    ASSERT_TRUE(startup.Main());
    EXPECT_TRUE(updaterRuns.isEmpty());
    EXPECT_EQ(context.gOverlapMode, 0);
    ASSERT_FALSE(interaction.log().isEmpty());
    EXPECT_EQ(interaction.log().first().title, QStringLiteral("Incorrect Screen Resolution"));
}

TEST_F(StartupSequence, AFileThatDoesNotOpenIsReportedByItsCauseAndAnotherOffered)
{
    const QString garbled = path(QStringLiteral("garbled.db"));
    {
        QFile file(garbled);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    settings.setPath(garbled);
    interaction.answer(false);
    Startup startup = makeStartup();
    EXPECT_FALSE(startup.Main());
    ASSERT_EQ(interaction.log().size(), 1);
    const QString said = interaction.log().last().message;
    EXPECT_EQ(interaction.log().last().title, QStringLiteral("Unable To Connect"));
    EXPECT_TRUE(said.startsWith(
        QStringLiteral("A connection to the Ravlon Vehicle Hire database could not be established. The error was: ")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("not a database"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("exclusively")));
    EXPECT_TRUE(said.endsWith(QStringLiteral("Do you wish to select a different database ?")));

    expectAnotherDatabaseOpensAfterYes();
}

TEST_F(StartupSequence, TheDatabaseGivenToTheProgramIsOpenedAndKept)
{
    const QString stored = makeDatabase(QStringLiteral("stored.db"), QString());
    const QString given = makeDatabase(QStringLiteral("given.db"), QString());
    settings.setPath(stored);
    Startup startup = makeStartup();
    startup.setLocation(given);
    ASSERT_TRUE(startup.Main());
    EXPECT_EQ(context.gDatabasePath, given);
    EXPECT_EQ(settings.Path(), given);
    // A later choice (a database set, the live button) is not overruled by it.
    settings.setPath(stored);
    ASSERT_TRUE(startup.SwitchDatabase());
    EXPECT_EQ(context.gDatabasePath, stored);
}

TEST_F(StartupSequence, TheLiveDatabaseIsCreatedWhenChosenBeforeItExists)
{
    const QString current = makeDatabase(QStringLiteral("current.db"), QString());
    settings.setPath(current);
    Startup startup = makeStartup();
    ASSERT_TRUE(startup.Main());
    const qsizetype before = interaction.log().size();

    const QString live = liveDatabasePath(path(QStringLiteral("documents")));
    settings.setPath(live);
    ASSERT_TRUE(startup.SwitchDatabase());
    EXPECT_EQ(context.gDatabasePath, live);
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_EQ(updaterRuns, QStringList{live});
    EXPECT_EQ(interaction.log().size(), before);
    ASSERT_TRUE(context.gParameters);
}

TEST_F(StartupSequence, AFailedSwitchKeepsThePreviousDatabaseOpen)
{
    const QString current = makeDatabase(QStringLiteral("current.db"), QString());
    settings.setPath(current);
    Startup startup = makeStartup();
    ASSERT_TRUE(startup.Main());
    const qsizetype before = interaction.log().size();

    settings.setPath(path(QStringLiteral("gone/Ravlon.db")));
    interaction.answer(false);  // no other database
    EXPECT_FALSE(startup.SwitchDatabase());
    EXPECT_EQ(context.gDatabasePath, current);
    EXPECT_EQ(settings.Path(), current);
    ASSERT_TRUE(context.gConnection);
    ASSERT_TRUE(context.gParameters);
    ASSERT_TRUE(context.gCaptions);
    EXPECT_EQ(context.gConnection->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Parameter")).field(0).toInt(), 1);
    ASSERT_EQ(interaction.log().size(), before + 2);
    EXPECT_TRUE(interaction.log().last().message.startsWith(
        QStringLiteral("The database was not changed. The program goes on with ")));
}

TEST(GetDatabaseVersion, NoParameterRowReadsAsVersion9999)
{
    QTemporaryDir dir;
    Connection connection(dir.filePath(QStringLiteral("v.db")));
    connection.open();
    updateDatabase(connection);
    connection.ExecuteSql(QStringLiteral("DELETE FROM Parameter"));
    EXPECT_EQ(Startup::GetDatabaseVersion(connection), Money::fromUnits(99990000));
}

// Start-up against a database on the engine at hand, the server's password kept out of the settings.
class StartupOnEngine : public DatabaseTest {};

TEST_P(StartupOnEngine, OpensTheStoredDatabase)
{
    QTemporaryDir dir;
    clsRegEdit registry(dir.filePath(QStringLiteral("config")));
    WorkstationSettings settings(registry);
    qputenv("PGPASSFILE", dir.filePath(QStringLiteral(".pgpass")).toUtf8());
    const bool server = engine() == Engine::PostgreSQL;
    settings.setPath(database().location() + (server ? QStringLiteral(" password=not-shown") : QString()));
    EXPECT_FALSE(settings.Path().contains(QStringLiteral("not-shown")));

    Context context;
    ScriptedInteraction interaction;
    context.setInteraction(&interaction);
    ScriptedWindows windows;
    Startup startup(context, settings, windows,
                    {BaseFolders{dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("program")),
                                 dir.filePath(QStringLiteral("config"))},
                     dir.filePath(QStringLiteral("documents"))},
                    [](const QString&) { FAIL() << "the updater ran on a current database"; });
    ASSERT_TRUE(startup.Main());
    EXPECT_EQ(context.gConnection->engine(), engine());
    EXPECT_EQ(context.gDatabaseType, engine() == Engine::PostgreSQL ? 1 : 0);
    startup.Shutdown();
    qunsetenv("PGPASSFILE");
}

RVH_INSTANTIATE_DATABASE_TEST(StartupOnEngine);

}  // namespace
}  // namespace rvh
