#include "SqlDialect.h"
#include "TestCases.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace rvh {
namespace {

// Every construct the translators rewrite, inside one literal: none of it may change.
const char* const kEveryKeywordLiteral =
    "'TRUE FALSE #5 January 2024# DateDiff(''d'', a, b) DELETE * FROM NOW() "
    "IIF(a, b, c) Trim(x) LCase(x) UCase(x) SELECT TOP 1 [N] & LIKE ALIKE'";

struct ServerCase {
    const char* name;
    const char* access;
    const char* expected;
};

void PrintTo(const ServerCase& c, std::ostream* os)
{
    *os << c.name << ": " << c.access;
}

class ToSqlServer : public testing::TestWithParam<ServerCase> {};

TEST_P(ToSqlServer, Rewrites)
{
    const ServerCase& c = GetParam();
    EXPECT_EQ(TranslateToSqlServer(QString::fromUtf8(c.access)).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Dialect, ToSqlServer,
    testing::Values(
        ServerCase{"Booleans", "WHERE Status = TRUE AND Closed = false", "WHERE Status = 1 AND Closed = 0"},
        ServerCase{"TrueInsideNamesAndTextKept", "WHERE Name = 'Trueman' AND IsTrueValue = True",
                   "WHERE Name = 'Trueman' AND IsTrueValue = 1"},
        ServerCase{"LongDate", "WHERE D = #5 January 2024#", "WHERE D = CAST('20240105 00:00:00' As datetime)"},
        ServerCase{"ShortMonthWithMinutes", "#5 Jan 2024 10:30#", "CAST('20240105 10:30:00' As datetime)"},
        ServerCase{"UsDateWithSeconds", "#1/5/2024 08:15:30#", "CAST('20240105 08:15:30' As datetime)"},
        ServerCase{"InvalidDatesKept", "#abc# OR #31 February 2024# OR #5 January 2024 25:00#",
                   "#abc# OR #31 February 2024# OR #5 January 2024 25:00#"},
        ServerCase{"DateDiffDay", "datediff('D', A, B)", "datediff(day, A, B)"},
        ServerCase{"DateAddDay", "DateAdd('d', 3, A)", "DateAdd(day, 3, A)"},
        ServerCase{"DeleteUpperCase", "DELETE * FROM X", "DELETE FROM X"},
        ServerCase{"DeleteLowerCaseKept", "delete * from X", "delete * from X"},
        ServerCase{"Now", "WHERE D < now()", "WHERE D < GETDATE()"},
        ServerCase{"Iif", "IIF(A > 0, 'Y', 'N')", "CASE WHEN A > 0 THEN 'Y' ELSE 'N' END"},
        ServerCase{"IifNestedWithCommaInText", "IIF(Len(Code) > 2, IIF(B = TRUE, 'a, b', 'c'), 'd')",
                   "CASE WHEN Len(Code) > 2 THEN CASE WHEN B = 1 THEN 'a, b' ELSE 'c' END ELSE 'd' END"},
        ServerCase{"IifMalformedKept", "IIF(A, B) + IIF(A, B, C", "IIF(A, B) + IIF(A, B, C"},
        ServerCase{"IifLowerCaseKept", "iif(A, B, C)", "iif(A, B, C)"},
        ServerCase{"Trim", "Trim(Name)", "LTRIM(RTRIM(Name))"},
        ServerCase{"TrimNested", "Trim( UCase(Left(Name, 3)) )", "LTRIM(RTRIM(UPPER(Left(Name, 3))))"},
        ServerCase{"LCaseUCase", "LCase(A) = ucase(?) AND MyLCaseField = 1",
                   "LOWER(A) = UPPER(?) AND MyLCaseField = 1"},
        ServerCase{"QuotedNamesUntouched", "SELECT [TRUE], \"Now()\" FROM T", "SELECT [TRUE], \"Now()\" FROM T"},
        ServerCase{"EveryKeywordInsideText", kEveryKeywordLiteral, kEveryKeywordLiteral}),
    caseName<ServerCase>);

struct EngineCase {
    const char* name;
    const char* access;
    const char* sqlite;
    const char* postgres;
};

void PrintTo(const EngineCase& c, std::ostream* os)
{
    *os << c.name << ": " << c.access;
}

class ForEngine : public testing::TestWithParam<EngineCase> {};

TEST_P(ForEngine, RewritesForBothEngines)
{
    const EngineCase& c = GetParam();
    const QString access = QString::fromUtf8(c.access);
    EXPECT_EQ(translateForEngine(access, Engine::SQLite).toStdString(), c.sqlite);
    EXPECT_EQ(translateForEngine(access, Engine::PostgreSQL).toStdString(), c.postgres);
}

INSTANTIATE_TEST_SUITE_P(
    Dialect, ForEngine,
    testing::Values(
        EngineCase{"Top", "SELECT TOP 1 Id FROM T ORDER BY Id DESC", "SELECT Id FROM T ORDER BY Id DESC LIMIT 1",
                   "SELECT Id FROM T ORDER BY Id DESC LIMIT 1"},
        EngineCase{"DistinctTopBeforeSemicolon", "select distinct top 10 A from T ;",
                   "select distinct A from T LIMIT 10 ;", "select distinct A from T LIMIT 10 ;"},
        EngineCase{"TopInSubQuery", "SELECT A FROM T WHERE B = (SELECT TOP 1 B FROM U ORDER BY B ) AND C = ?",
                   "SELECT A FROM T WHERE B = (SELECT B FROM U ORDER BY B LIMIT 1 ) AND C = ?",
                   "SELECT A FROM T WHERE B = (SELECT B FROM U ORDER BY B LIMIT 1 ) AND C = ?"},
        EngineCase{"BooleansKept", "WHERE A = TRUE OR B = False", "WHERE A = TRUE OR B = False",
                   "WHERE A = TRUE OR B = False"},
        EngineCase{"Dates", "#5 January 2024# #1/5/2024 10:30# #abc#", "'2024-01-05' '2024-01-05 10:30:00' #abc#",
                   "'2024-01-05' '2024-01-05 10:30:00' #abc#"},
        EngineCase{"DeleteAnyCase", "delete * from T", "delete from T", "delete from T"},
        EngineCase{"Now", "WHERE D < Now()", "WHERE D < strftime('%Y-%m-%d %H:%M:%S','now','localtime')",
                   "WHERE D < LOCALTIMESTAMP(0)"},
        EngineCase{"DateDiffDays", "DateDiff('d', ?, Max(B)) > 3",
                   "CAST(julianday(date(Max(B))) - julianday(date(?)) AS INTEGER) > 3",
                   "(CAST(Max(B) AS date) - CAST(? AS date)) > 3"},
        EngineCase{"DateAddDays", "D <= DateAdd('d', (SELECT N FROM T), ?)",
                   "D <= date(julianday(date(?)) + ((SELECT N FROM T)))",
                   "D <= (CAST(? AS date) + ((SELECT N FROM T)))"},
        EngineCase{"DateAddOtherUnitKept", "DateAdd('m', 1, A)", "DateAdd('m', 1, A)", "DateAdd('m', 1, A)"},
        EngineCase{"DateDiffOtherUnitKept", "DateDiff('m', A, B)", "DateDiff('m', A, B)", "DateDiff('m', A, B)"},
        EngineCase{"IifNestedWithCommaInText", "iif(A > 0, IIF(B, 'x, y', Trim(C)), 'n')",
                   "CASE WHEN A > 0 THEN CASE WHEN B THEN 'x, y' ELSE TRIM(C) END ELSE 'n' END",
                   "CASE WHEN A > 0 THEN CASE WHEN B THEN 'x, y' ELSE TRIM(C) END ELSE 'n' END"},
        EngineCase{"IifMalformedKept", "IIF(A, B)", "IIF(A, B)", "IIF(A, B)"},
        EngineCase{"StringFunctions", "lcase(A) = UCase(?) AND MyLCaseField = 1",
                   "LOWER(A) = UPPER(?) AND MyLCaseField = 1", "LOWER(A) = UPPER(?) AND MyLCaseField = 1"},
        EngineCase{"QuotedNames", "SELECT [Vehicle Code], \"Rate\" FROM [Items]",
                   "SELECT \"Vehicle Code\", \"Rate\" FROM \"Items\"",
                   "SELECT \"vehicle code\", \"rate\" FROM \"items\""},
        EngineCase{"Concatenation", "A & ' ' & B", "A || ' ' || B", "A || ' ' || B"},
        EngineCase{"LikeIsExact", "Code LIKE ? AND Name NOT  LIKE ?", "Code = ? AND Name <> ?",
                   "Code = ? AND Name <> ?"},
        EngineCase{"Alike", "Name ALIKE ? AND Code NOT ALIKE ?", "Name LIKE ? AND Code NOT LIKE ?",
                   "Name ILIKE ? AND Code NOT ILIKE ?"},
        EngineCase{"EveryKeywordInsideText", kEveryKeywordLiteral, kEveryKeywordLiteral, kEveryKeywordLiteral}),
    caseName<EngineCase>);

TEST(StatementParameters, NameTheColumnEachParameterGoesTo)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"INSERT INTO T (A, [B C], \"D\") VALUES (?, ?, ?)",
         {QStringLiteral("A"), QStringLiteral("B C"), QStringLiteral("D")}},
        {"INSERT INTO T (A, B, C) VALUES (?, 'x', ?)", {QStringLiteral("A"), QStringLiteral("C")}},
        {"INSERT INTO T (A, B) VALUES (Trim(?), ?)", {QString(), QStringLiteral("B")}},
        {"UPDATE T SET A = ?, T.B=? WHERE C LIKE ? AND D NOT LIKE ? AND E >= ?",
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}},
        {"DELETE FROM T WHERE ? = Code OR Id IN (?)", {QStringLiteral("Code"), QString()}},
        {"SELECT ?, 'a = ?' FROM T", {QString()}},
        {"INSERT INTO T (A) SELECT ? FROM U", {QString()}},
    };
    for (const auto& [sql, columns] : cases)
        EXPECT_EQ(parameterColumns(QString::fromUtf8(sql)), columns) << sql;
}

TEST(ForEngineCache, SameTextGivesSameResultPerEngine)
{
    const QString sql = QStringLiteral("SELECT TOP 2 [Code] FROM T WHERE D < NOW()");
    const QString sqlite = translateForEngine(sql, Engine::SQLite);
    const QString postgres = translateForEngine(sql, Engine::PostgreSQL);
    EXPECT_NE(sqlite, postgres);  // the cache key includes the engine
    EXPECT_EQ(translateForEngine(sql, Engine::SQLite), sqlite);
    EXPECT_EQ(translateForEngine(sql, Engine::PostgreSQL), postgres);
}

}  // namespace
}  // namespace rvh
