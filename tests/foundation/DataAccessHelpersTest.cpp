#include "DataAccess.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

TEST(NullToDefault, NullsBecomeTheDefaultOfTheirTypeWord)
{
    const QDate today(2024, 3, 15);
    const QVariant null;
    EXPECT_EQ(NullToDefault(null, QStringLiteral("STRING"), today), QVariant(QString()));
    EXPECT_EQ(NullToDefault(null, QStringLiteral("integer"), today), QVariant(0));
    EXPECT_EQ(NullToDefault(null, QStringLiteral("LONG"), today), QVariant(0));
    EXPECT_EQ(NullToDefault(null, QStringLiteral("BOOLEAN"), today), QVariant(false));
    EXPECT_EQ(NullToDefault(null, QStringLiteral("DATE"), today), QVariant(today));
    EXPECT_EQ(NullToDefault(null, QStringLiteral("TIME"), today), QVariant(QStringLiteral("00:00:00")));
    // The text "0.00", not a number.
    EXPECT_EQ(NullToDefault(null, QStringLiteral("CURRENCY"), today), QVariant(QStringLiteral("0.00")));
    EXPECT_EQ(NullToDefault(null, QStringLiteral("COLOUR"), today), QVariant(0xC0C0C0));
    EXPECT_EQ(NullToDefault(null, QStringLiteral("OTHER"), today), QVariant(QString()));
    EXPECT_EQ(NullToDefault(QVariant(QMetaType::fromType<int>()), QStringLiteral("LONG"), today), QVariant(0));
}

TEST(NullToDefault, ValuesPassExceptStringsTrimmedAndBooleansFromText)
{
    EXPECT_EQ(NullToDefault(QStringLiteral("  abc  "), QStringLiteral("STRING")), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(NullToDefault(QString(""), QStringLiteral("BOOLEAN")), QVariant(false));
    EXPECT_EQ(NullToDefault(QStringLiteral("True"), QStringLiteral("BOOLEAN")), QVariant(true));
    EXPECT_EQ(NullToDefault(QStringLiteral("-1"), QStringLiteral("BOOLEAN")), QVariant(true));
    EXPECT_EQ(NullToDefault(QVariant(0), QStringLiteral("BOOLEAN")), QVariant(false));
    EXPECT_EQ(NullToDefault(QVariant(42), QStringLiteral("CURRENCY")), QVariant(42));
    EXPECT_TRUE(IsNullOrEmpty(QVariant()));
    EXPECT_FALSE(IsNullOrEmpty(QVariant(QString())));  // an empty text is a value
}

TEST(SqlFormatting, QuotesDatesAndTimes)
{
    EXPECT_EQ(SqlQuote(QStringLiteral("O'Neil")), QStringLiteral("O''Neil"));
    EXPECT_EQ(SqlQuote(QStringLiteral("''")), QStringLiteral("''''"));
    EXPECT_EQ(SqlDate(QDate(2024, 1, 5)), QStringLiteral("5 January 2024"));
    EXPECT_EQ(SqlDate(QDate(2024, 5, 5), true), QStringLiteral("5 May 2024"));
    EXPECT_EQ(SqlDate(QDate(2024, 9, 30), true), QStringLiteral("30 Sep 2024"));
    EXPECT_EQ(SqlTime(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    EXPECT_EQ(SqlTime(QTime(21, 0)), QStringLiteral("21:00:00"));
}

TEST(ConnectionStrings, PiecesAreFoundByKey)
{
    const QString jet = QStringLiteral(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Data\\Ravlon.mdb;Jet OLEDB:Database Password=x");
    EXPECT_EQ(GetMdbPath(jet), QStringLiteral("C:\\Data\\Ravlon.mdb"));
    EXPECT_EQ(GetMdbPath(QStringLiteral("Provider=X")), QString());
    const QString server = QStringLiteral("Provider=SQLOLEDB;SERVER=srv1;Database=\"rv\";User ID=sa;Password=p;x");
    EXPECT_EQ(GetConnectionValue(server, QStringLiteral("SERVER")), QStringLiteral("srv1"));
    EXPECT_EQ(GetConnectionValue(server, QStringLiteral("Password")), QStringLiteral("p"));
    EXPECT_EQ(GetConnectionValue(server, QStringLiteral("User ID")), QStringLiteral("sa"));
    EXPECT_EQ(GetConnectionValue(server, QStringLiteral("User Id")), QString());  // keys are case-sensitive
    EXPECT_EQ(GetConnectionValue(server, QStringLiteral("ID")), QString());       // whole keys only
}

TEST(DatabaseLocation, EngineFollowsTheFormNotTheLettersSql)
{
    const auto file = DatabaseLocation::parse(QStringLiteral("/srv/MySQL data/Ravlon.db"));
    EXPECT_EQ(file.engine, Engine::SQLite);
    EXPECT_EQ(file.path, QStringLiteral("/srv/MySQL data/Ravlon.db"));

    const auto uri =
        DatabaseLocation::parse(QStringLiteral("postgresql://clerk:s%40cret@db.local:5433/hire?sslmode=require"));
    EXPECT_EQ(uri.engine, Engine::PostgreSQL);
    EXPECT_EQ(uri.host, QStringLiteral("db.local"));
    EXPECT_EQ(uri.port, 5433);
    EXPECT_EQ(uri.database, QStringLiteral("hire"));
    EXPECT_EQ(uri.password, QStringLiteral("s@cret"));
    EXPECT_EQ(uri.options, QStringLiteral("sslmode=require"));
    EXPECT_FALSE(uri.display().contains(QStringLiteral("cret")));

    const auto kv =
        DatabaseLocation::parse(QStringLiteral("host=10.0.0.5 port=5499 dbname=hire user=u password='a b'"));
    EXPECT_EQ(kv.engine, Engine::PostgreSQL);
    EXPECT_EQ(kv.port, 5499);
    EXPECT_EQ(kv.password, QStringLiteral("a b"));
    EXPECT_FALSE(kv.display().contains(QStringLiteral("a b")));

    try {
        DatabaseLocation::parse(QStringLiteral("Provider=SQLOLEDB.1;Data Source=SRV;Initial Catalog=Ravlon"));
        FAIL() << "a SQL Server connection string was accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("not supported on this platform")));
    }
}

}  // namespace
}  // namespace rvh
