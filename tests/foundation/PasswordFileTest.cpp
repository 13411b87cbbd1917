#include "Connection.h"
#include "PasswordFile.h"
#include "QtPrinters.h"
#include "SettingsTestSupport.h"
#include "TestCases.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>

namespace rvh {
namespace {

struct StripCase {
    const char* name;
    const char* location;
    const char* stored;  // what remains to be kept in the settings
    const char* line;    // the password file's line, "" when none is written
};
// The file's access bits, as libpq checks them.
unsigned accessBits(const QString& file)
{
    struct stat info {};
    return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

void PrintTo(const StripCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasswordStripping : public TempWorkstation, public testing::WithParamInterface<StripCase> {};

TEST_P(PasswordStripping, MovesThePasswordIntoThePasswordFile)
{
    const StripCase& c = GetParam();
    EXPECT_EQ(storeConnectionPassword(QString::fromUtf8(c.location)), QString::fromUtf8(c.stored));
    if (*c.line) {
        EXPECT_EQ(readFile(passwordFile()), QByteArray(c.line) + '\n');
        EXPECT_EQ(accessBits(passwordFile()), 0600u);
    } else {
        EXPECT_FALSE(QFileInfo::exists(passwordFile()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    PasswordFile, PasswordStripping,
    testing::Values(StripCase{"Uri", "postgresql://desk:s3cret@db.example:5433/fleet",
                              "postgresql://desk@db.example:5433/fleet", "db.example:5433:fleet:desk:s3cret"},
                    StripCase{"UriQueryPassword", "postgresql://desk@db/fleet?password=p%3Aw&sslmode=require",
                              "postgresql://desk@db/fleet?sslmode=require", "db:5432:fleet:desk:p\\:w"},
                    StripCase{"KeyValue", "host=db port=5433 dbname=fleet user=desk password=s3cret",
                              "host=db port=5433 dbname=fleet user=desk", "db:5433:fleet:desk:s3cret"},
                    StripCase{"QuotedWithEscapes",
                              "host=db dbname='fleet data' user=desk password='a b:c\\\\d\\'e' sslmode=require",
                              "host=db port=5432 dbname='fleet data' user=desk sslmode=require",
                              "db:5432:fleet data:desk:a b\\:c\\\\d'e"},
                    StripCase{"NoDatabaseMeansTheUsersDatabase", "host=db user=desk password=pw",
                              "host=db port=5432 user=desk", "db:5432:desk:desk:pw"},
                    StripCase{"NoPassword", "host=db dbname=fleet user=desk", "host=db dbname=fleet user=desk", ""},
                    StripCase{"DatabaseFile", "/srv/fleet.db", "/srv/fleet.db", ""}),
    caseName<StripCase>);

class PasswordFile : public TempWorkstation {};

TEST_F(PasswordFile, ReplacesTheSameConnectionsLineAndKeepsTheRest)
{
    writeFile(passwordFile(), "# own notes\nother:5432:*:desk:keep\ndb:5433:fleet:desk:old\nbroken line\n");
    ::chmod(QFile::encodeName(passwordFile()).constData(), 0644);

    storeConnectionPassword(QStringLiteral("postgresql://desk:new@db:5433/fleet"));
    storeConnectionPassword(QStringLiteral("postgresql://clerk:second@db:5433/fleet"));

    EXPECT_EQ(readFile(passwordFile()), QByteArray("# own notes\nother:5432:*:desk:keep\ndb:5433:fleet:desk:new\n"
                                                   "broken line\ndb:5433:fleet:clerk:second\n"));
    EXPECT_EQ(accessBits(passwordFile()), 0600u);
}

TEST_F(PasswordFile, FollowsPgPassFileElseTheHomeFolder)
{
    EXPECT_EQ(passwordFilePath(), passwordFile());
    qunsetenv("PGPASSFILE");
    EXPECT_EQ(passwordFilePath(), QDir::home().filePath(QStringLiteral(".pgpass")));
}

TEST_F(PasswordFile, PathNeverHoldsThePassword)
{
    settings.setPath(QStringLiteral("postgresql://desk:s3cret@db/fleet"));
    EXPECT_EQ(settings.Path(), QStringLiteral("postgresql://desk@db/fleet"));
    EXPECT_FALSE(readFile(registry.fileName(RegistryRoot::CurrentUser)).contains("s3cret"));
}

TEST_F(PasswordFile, TheStrippedLocationOpensTheServer)
{
    const QString server = qEnvironmentVariable("RVH_TEST_PG");
    if (server.isEmpty())
        GTEST_SKIP() << "no PostgreSQL test server (set RVH_TEST_PG)";
    const QString stored = storeConnectionPassword(server + QStringLiteral(" password=s3cret"));
    EXPECT_EQ(DatabaseLocation::parse(stored).password, QString());
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret")));
    Connection connection(stored);
    EXPECT_NO_THROW(connection.open());
    EXPECT_TRUE(readFile(passwordFile()).endsWith(":s3cret\n"));
}

}  // namespace
}  // namespace rvh
