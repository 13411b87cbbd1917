#include "DatabaseSets.h"
#include "Errors.h"
#include "QtPrinters.h"
#include "SettingsTestSupport.h"
#include "TestCases.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

clsDatabaseSet makeSet(const QString& name, const QString& location = QStringLiteral("/srv/fleet.db"))
{
    return {name, location, QStringLiteral("/pastel/trust"), QStringLiteral("/pastel/business"), false};
}

class DatabaseSets : public TempWorkstation {
protected:
    QString folder() const { return path(QStringLiteral("settings")); }

    QStringList names(const collDatabaseSets& sets) const
    {
        QStringList all;
        for (const clsDatabaseSet& set : sets)
            all << set.DBSetName;
        return all;
    }
};

TEST_F(DatabaseSets, SaveAndLoadKeepEveryFieldSortedByName)
{
    collDatabaseSets sets(folder());
    sets.Add(makeSet(QStringLiteral("beta")));
    sets.Add({QStringLiteral("Alpha & <Co>"), QStringLiteral("/srv/a \"b\".db"), QStringLiteral("T:\\trust"),
              QStringLiteral("B:\\bus"), false});
    sets.Add(makeSet(QStringLiteral("charlie"), QStringLiteral("host=db port=5432 dbname=fleet user=desk")));
    sets.Save();

    collDatabaseSets loaded(folder());
    loaded.Load();
    EXPECT_EQ(names(loaded),
              (QStringList{QStringLiteral("Alpha & <Co>"), QStringLiteral("beta"), QStringLiteral("charlie")}));
    const clsDatabaseSet& first = loaded.Item(0);
    EXPECT_EQ(first.RavlonDBPath, QStringLiteral("/srv/a \"b\".db"));
    EXPECT_EQ(first.PastelTrustPath, QStringLiteral("T:\\trust"));
    EXPECT_EQ(first.PastelBusinessPath, QStringLiteral("B:\\bus"));
    EXPECT_EQ(loaded.Item(2).RavlonDBPath, QStringLiteral("host=db port=5432 dbname=fleet user=desk"));
    EXPECT_TRUE(readFile(sets.fileName()).contains("<SetDescription>beta</SetDescription>"));
}

TEST_F(DatabaseSets, NoFileIsNoSetsAndABrokenFileIsReported)
{
    collDatabaseSets sets(folder());
    sets.Load();
    EXPECT_EQ(sets.Count(), 0);

    writeFile(sets.fileName(), "<DatabaseSets><DatabaseSet><SetDescription>x</Set");
    EXPECT_THROW(sets.Load(), Error);
    writeFile(sets.fileName(), "<Other/>");
    EXPECT_THROW(sets.Load(), Error);
    EXPECT_EQ(sets.Count(), 0);
}

struct RefusalCase {
    const char* name;
    clsDatabaseSet set;
    const char* message;
};
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class DatabaseSetRefusal : public DatabaseSets, public testing::WithParamInterface<RefusalCase> {};

TEST_P(DatabaseSetRefusal, RefusesAndKeepsTheSetsAsTheyWere)
{
    collDatabaseSets sets(folder());
    sets.Add(makeSet(QStringLiteral("Head Office")));
    try {
        sets.Add(GetParam().set);
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().message));
    }
    EXPECT_EQ(names(sets), QStringList{QStringLiteral("Head Office")});
}

const char* const kPopulate = "All fields must be populated.";
const char* const kDuplicate = "A Database Set with this description already exists.";

INSTANTIATE_TEST_SUITE_P(
    DatabaseSets, DatabaseSetRefusal,
    testing::Values(RefusalCase{"NoName", makeSet(QStringLiteral("  ")), kPopulate},
                    RefusalCase{"NoLocation", makeSet(QStringLiteral("Branch"), QString()), kPopulate},
                    RefusalCase{
                        "NoTrustPath",
                        {QStringLiteral("Branch"), QStringLiteral("/a.db"), QString(), QStringLiteral("/b"), false},
                        kPopulate},
                    RefusalCase{"NoBusinessPath",
                                {QStringLiteral("Branch"), QStringLiteral("/a.db"), QStringLiteral("/t"),
                                 QStringLiteral(" "), false},
                                kPopulate},
                    RefusalCase{"SameName", makeSet(QStringLiteral("Head Office")), kDuplicate},
                    RefusalCase{"SameNameOtherCaseAndBlanks", makeSet(QStringLiteral(" head office ")), kDuplicate},
                    RefusalCase{"UnopenableLocation",
                                makeSet(QStringLiteral("Branch"), QStringLiteral("Provider=SQLOLEDB;Data Source=SRV")),
                                "SQL Server databases are not supported on this platform. "
                                "Choose a SQLite database file or a PostgreSQL server."}),
    caseName<RefusalCase>);

TEST_F(DatabaseSets, EditAndRemove)
{
    collDatabaseSets sets(folder());
    sets.Add(makeSet(QStringLiteral("Alpha")));
    sets.Add(makeSet(QStringLiteral("Beta")));

    sets.Edit(QStringLiteral("Alpha"), makeSet(QStringLiteral("Alpha"), QStringLiteral("/srv/other.db")));
    EXPECT_EQ(sets.Find(QStringLiteral("alpha"))->RavlonDBPath, QStringLiteral("/srv/other.db"));
    EXPECT_THROW(sets.Edit(QStringLiteral("Alpha"), makeSet(QStringLiteral("Beta"))), Error);

    sets.Edit(QStringLiteral("Alpha"), makeSet(QStringLiteral("Gamma")));
    EXPECT_EQ(names(sets), (QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma")}));

    sets.Remove(QStringLiteral("Beta"));
    EXPECT_EQ(names(sets), QStringList{QStringLiteral("Gamma")});
    EXPECT_THROW(sets.Remove(QStringLiteral("Beta")), Error);
}

TEST_F(DatabaseSets, ChoosingASetWritesItsLocationTypeAndPaths)
{
    collDatabaseSets sets(folder());
    sets.Add(makeSet(QStringLiteral("Embedded")));
    sets.Add({QStringLiteral("Server"), QStringLiteral("postgresql://desk@db/fleet"), QStringLiteral("/p/trust"),
              QStringLiteral("/p/business"), false});

    sets.Choose(QStringLiteral("Server"), settings);
    EXPECT_EQ(settings.Path(), QStringLiteral("postgresql://desk@db/fleet"));
    EXPECT_EQ(settings.DatabaseType(), 1);
    EXPECT_EQ(settings.PastelPath(), QStringLiteral("/p/trust"));
    EXPECT_EQ(settings.PastelPathBusinessCompany(), QStringLiteral("/p/business"));
    EXPECT_TRUE(sets.Find(QStringLiteral("Server"))->Selected);
    EXPECT_FALSE(sets.Find(QStringLiteral("Embedded"))->Selected);

    sets.Choose(QStringLiteral("Embedded"), settings);
    EXPECT_EQ(settings.Path(), QStringLiteral("/srv/fleet.db"));
    EXPECT_EQ(settings.DatabaseType(), 0);
    EXPECT_FALSE(sets.Find(QStringLiteral("Server"))->Selected);
}

TEST_F(DatabaseSets, AServerPasswordGoesToThePasswordFileNotTheSets)
{
    collDatabaseSets sets(folder());
    sets.Add(makeSet(QStringLiteral("Server"), QStringLiteral("postgresql://desk:s3cret@db:5433/fleet")));
    sets.Save();
    EXPECT_EQ(sets.Find(QStringLiteral("Server"))->RavlonDBPath, QStringLiteral("postgresql://desk@db:5433/fleet"));
    EXPECT_FALSE(readFile(sets.fileName()).contains("s3cret"));
    EXPECT_EQ(readFile(passwordFile()), QByteArray("db:5433:fleet:desk:s3cret\n"));
}

}  // namespace
}  // namespace rvh
