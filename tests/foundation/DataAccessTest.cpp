#include "Clock.h"
#include "DataAccess.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace rvh {
namespace {

// A scratch table with one column of every type, created as the schema creates tables.
const TableDef kScratch{"Scratch",
                        {
                            {"Id", ColumnType::Counter},
                            {"Code", ColumnType::Text, 50},
                            {"Notes", ColumnType::Memo},
                            {"Qty", ColumnType::Integer},
                            {"Number", ColumnType::Long},
                            {"Flag", ColumnType::Boolean},
                            {"Day", ColumnType::Date},
                            {"At", ColumnType::Time},
                            {"Stamp", ColumnType::DateTime},
                            {"Amount", ColumnType::Money},
                            {"Ratio", ColumnType::Double},
                            {"Colour", ColumnType::Colour},
                        },
                        {},
                        {{"Scratch_Code", {"Code"}, true}}};

class DataAccess : public DatabaseTest {
protected:
    const TableDef* scratchTable() const override { return &kScratch; }

    void insertCode(const QString& code, int number = 0)
    {
        connection().ExecuteSql(QStringLiteral("INSERT INTO Scratch (Code, Number) VALUES (?, ?)"), {code, number});
    }

    QStringList codes(const QString& where = QString(), const QVariantList& params = {})
    {
        QStringList found;
        Recordset rs =
            connection().OpenRecordset(QStringLiteral("SELECT Code FROM Scratch %1 ORDER BY Id").arg(where), params);
        for (; !rs.eof(); rs.moveNext())
            found << rs.field(QStringLiteral("Code")).toString();
        return found;
    }
};

TEST_P(DataAccess, EveryColumnTypeReadsBackAsWritten)
{
    const QDate day(2024, 3, 31);  // a zone change weekend in some places
    const QTime at(23, 59, 58);
    const QDateTime stamp(QDate(2024, 10, 6), QTime(2, 30, 0));
    const Money amount = *Money::parse(QStringLiteral("-98765432.1234"));
    connection().ExecuteSql(
        QStringLiteral(
            "INSERT INTO Scratch (Code, Notes, Qty, [Number], Flag, [Day], [At], Stamp, Amount, Ratio, Colour) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("  AB-1  "), QStringLiteral("line 1\nline 'two'"), 7, 2147483647, true, day, at, stamp,
         QVariant::fromValue(amount), 0.125, 0x00FF80});
    connection().ExecuteSql(QStringLiteral("INSERT INTO Scratch (Code) VALUES (?)"), {QStringLiteral("NULLS")});

    Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT * FROM Scratch ORDER BY Id"), {}, adOpenStatic);
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs[QStringLiteral("code")].toString(), QStringLiteral("AB-1"));  // names in any case; trimmed
    EXPECT_EQ(rs[QStringLiteral("Notes")].toString(), QStringLiteral("line 1\nline 'two'"));
    EXPECT_EQ(rs[QStringLiteral("Qty")].toInt(), 7);
    EXPECT_EQ(rs[QStringLiteral("Number")].toLong(), 2147483647);
    EXPECT_TRUE(rs[QStringLiteral("Flag")].toBool());
    EXPECT_EQ(rs[QStringLiteral("Day")].toDate(), day);
    EXPECT_EQ(rs[QStringLiteral("At")].toTime(), at);
    EXPECT_EQ(rs[QStringLiteral("Stamp")].toDateTime(), stamp);
    EXPECT_EQ(rs[QStringLiteral("Amount")].toMoney(), amount);
    EXPECT_DOUBLE_EQ(rs[QStringLiteral("Ratio")].toDouble(), 0.125);
    EXPECT_EQ(rs[QStringLiteral("Colour")].toColour(), 0x00FF80);

    rs.moveNext();
    FixedClock clock(QDateTime(QDate(2025, 1, 2), QTime(8, 0)));
    connection().setClock(&clock);
    Recordset nulls =
        connection().OpenRecordset(QStringLiteral("SELECT * FROM Scratch WHERE Code = ?"), {QStringLiteral("NULLS")});
    EXPECT_TRUE(nulls[QStringLiteral("Notes")].isNull());
    EXPECT_EQ(nulls[QStringLiteral("Notes")].toString(), QString());
    EXPECT_EQ(nulls[QStringLiteral("Qty")].toInt(), 0);
    EXPECT_FALSE(nulls[QStringLiteral("Flag")].toBool());  // booleans are never null
    EXPECT_EQ(nulls[QStringLiteral("Day")].toDate(), QDate(2025, 1, 2));
    EXPECT_EQ(nulls[QStringLiteral("At")].toTime(), QTime(0, 0));
    EXPECT_EQ(nulls[QStringLiteral("Amount")].toMoney(), Money());
    EXPECT_EQ(nulls.get(QStringLiteral("Amount"), QStringLiteral("CURRENCY")), QVariant(QStringLiteral("0.00")));
    EXPECT_EQ(nulls[QStringLiteral("Colour")].toColour(), kLightGrey);
    connection().setClock(nullptr);
}

TEST_P(DataAccess, RecordsetsMoveForwardAndStaticOnesKnowTheirCount)
{
    for (int i = 1; i <= 3; ++i)
        insertCode(QStringLiteral("C%1").arg(i), i);
    Recordset forward = connection().OpenRecordset(QStringLiteral("SELECT Number FROM Scratch ORDER BY Number"));
    EXPECT_EQ(forward.recordCount(), -1);
    int seen = 0;
    for (; !forward.eof(); forward.moveNext())
        seen += forward.field(0).toInt();
    EXPECT_EQ(seen, 6);
    EXPECT_THROW(forward.moveNext(), DatabaseError);
    EXPECT_THROW(forward.moveFirst(), DatabaseError);

    Recordset fixed =
        connection().OpenRecordset(QStringLiteral("SELECT Number FROM Scratch ORDER BY Number"), {}, adOpenStatic);
    EXPECT_EQ(fixed.recordCount(), 3);
    fixed.moveNext();
    fixed.moveNext();
    EXPECT_EQ(fixed.field(0).toInt(), 3);
    fixed.moveFirst();
    EXPECT_EQ(fixed.field(0).toInt(), 1);
    EXPECT_THROW(fixed.field(QStringLiteral("NoSuchField")), DatabaseError);

    Recordset none =
        connection().OpenRecordset(QStringLiteral("SELECT Number FROM Scratch WHERE Number > ?"), {9}, adOpenStatic);
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.recordCount(), 0);
}

TEST_P(DataAccess, ExecuteSqlCountsRowsAndGetMaxValueIsZeroOnAnEmptyTable)
{
    EXPECT_EQ(connection().GetMaxValue(QStringLiteral("Scratch"), QStringLiteral("Number")), 0);
    insertCode(QStringLiteral("A"), 5);
    insertCode(QStringLiteral("B"), 12);
    insertCode(QStringLiteral("C"), 9);
    EXPECT_EQ(connection().GetMaxValue(QStringLiteral("Scratch"), QStringLiteral("Number")), 12);
    EXPECT_EQ(connection().ExecuteSql(QStringLiteral("UPDATE Scratch SET Qty = 1 WHERE Number > ?"), {6}), 2);
    EXPECT_EQ(connection().ExecuteSql(QStringLiteral("DELETE * FROM Scratch WHERE Number = ?"), {99}), 0);
    EXPECT_THROW(connection().GetMaxValue(QStringLiteral("Scratch; DROP TABLE Scratch"), QStringLiteral("Number")),
                 DatabaseError);
}

TEST_P(DataAccess, GetMaxValueSkipsNulls)
{
    struct Case {
        const char* name;
        std::vector<std::optional<int>> numbers;
        qint64 expected;
    };
    const Case cases[] = {
        {"NullAmongNumbers", {1500, std::nullopt, 400}, 1500}, {"NullFirstAndLast", {std::nullopt, 7, std::nullopt}, 7},
        {"OnlyNulls", {std::nullopt, std::nullopt}, 0},        {"Empty", {}, 0},
        {"AllNegative", {-5, std::nullopt, -9}, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection().ExecuteSql(QStringLiteral("DELETE FROM Scratch"));
        for (const std::optional<int>& n : c.numbers)
            connection().ExecuteSql(QStringLiteral("INSERT INTO Scratch ([Number]) VALUES (?)"),
                                    {n ? QVariant(*n) : QVariant()});
        EXPECT_EQ(connection().GetMaxValue(QStringLiteral("Scratch"), QStringLiteral("Number")), c.expected);
    }
}

TEST_P(DataAccess, CodesAreComparedExactlyWithoutRegardToCase)
{
    const QStringList all{QStringLiteral("AB%"), QStringLiteral("ABC"),    QStringLiteral("A_C"),
                          QStringLiteral("AXC"), QStringLiteral("O'Neil"), QStringLiteral("Mixed")};
    for (const QString& c : all)
        insertCode(c);
    EXPECT_EQ(codes(QStringLiteral("WHERE Code LIKE ?"), {QStringLiteral("ab%")}), QStringList{QStringLiteral("AB%")});
    EXPECT_EQ(codes(QStringLiteral("WHERE Code LIKE ?"), {QStringLiteral("a_c")}), QStringList{QStringLiteral("A_C")});
    EXPECT_EQ(codes(QStringLiteral("WHERE Code = ?"), {QStringLiteral("o'neil")}),
              QStringList{QStringLiteral("O'Neil")});
    EXPECT_EQ(codes(QStringLiteral("WHERE Code NOT LIKE ?"), {QStringLiteral("MIXED")}).size(), 5);

    EXPECT_EQ(connection().ExecuteSql(QStringLiteral("UPDATE Scratch SET Qty = 3 WHERE Code LIKE ?"),
                                      {QStringLiteral("mIxEd")}),
              1);
    EXPECT_EQ(connection().ExecuteSql(QStringLiteral("DELETE FROM Scratch WHERE Code LIKE ?"), {QStringLiteral("a_c")}),
              1);
    EXPECT_EQ(codes().size(), 5);
    EXPECT_TRUE(codes().contains(QStringLiteral("AXC")));
    // A code is one code whatever its case, so a unique code refuses another spelling of it.
    EXPECT_THROW(insertCode(QStringLiteral("abc")), DatabaseError);
    // A true pattern search, for search windows.
    EXPECT_EQ(codes(QStringLiteral("WHERE Code ALIKE ?"), {QStringLiteral("a%c")}),
              (QStringList{QStringLiteral("ABC"), QStringLiteral("AXC")}));
}

TEST_P(DataAccess, AccessConstructsRunOnTheEngine)
{
    insertCode(QStringLiteral("  pad  "), 1);
    insertCode(QStringLiteral("B"), 2);
    insertCode(QStringLiteral("C"), 3);
    connection().ExecuteSql(
        QStringLiteral("UPDATE Scratch SET [Day] = #5 January 2024#, Stamp = #1/31/2024 10:30:00#"));
    Recordset rs = connection().OpenRecordset(QStringLiteral(
        "SELECT TOP 1 Number, IIF(Number > 2, 'big, really', 'small') AS Size, UCase(Trim(Code)) & '!' AS Shout, "
        "LCase(Code) AS Low, DateDiff('d', [Day], Stamp) AS Days, Flag = TRUE AS IsSet "
        "FROM Scratch WHERE Number IN (SELECT TOP 2 Number FROM Scratch ORDER BY Number DESC) ORDER BY Number"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs[QStringLiteral("Number")].toInt(), 2);
    EXPECT_EQ(rs[QStringLiteral("Size")].toString(), QStringLiteral("small"));
    EXPECT_EQ(rs[QStringLiteral("Shout")].toString(), QStringLiteral("B!"));
    EXPECT_EQ(rs[QStringLiteral("Low")].toString(), QStringLiteral("b"));
    EXPECT_EQ(rs[QStringLiteral("Days")].toInt(), 26);
    EXPECT_FALSE(rs[QStringLiteral("IsSet")].toBool());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());

    Recordset padded = connection().OpenRecordset(
        QStringLiteral("SELECT UCase(Trim(Code)) & '!' AS Shout FROM Scratch WHERE Number = ?"), {1});
    EXPECT_EQ(padded.field(0).value().toString(), QStringLiteral("PAD!"));
    EXPECT_EQ(
        connection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Scratch WHERE Stamp < NOW()")).field(0).toInt(),
        3);
}

TEST_P(DataAccess, ErrorsCarryTheDriverTextAndTheStatement)
{
    try {
        connection().ExecuteSql(QStringLiteral("UPDATE NoSuchTable SET X = ?"), {1});
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.statement().contains(QStringLiteral("NoSuchTable"), Qt::CaseInsensitive));
        EXPECT_TRUE(e.message().contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive));
    }
}

TEST_P(DataAccess, MoneySumsAreExactOverAMillionRows)
{
    // Amounts 0.0001 .. 99.9999 in a fixed pattern; the exact sum is known.
    const qint64 rows = 1000000;
    connection().ExecuteSql(
        QStringLiteral("INSERT INTO Scratch (Amount) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 1000000) "
                       "SELECT (i % 1000000) * 0.0001 + 0.0033 FROM n"));
    std::int64_t expected = 0;
    for (qint64 i = 1; i <= rows; ++i)
        expected += (i % 1000000) + 33;
    Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT SUM(Amount) AS Total, COUNT(*) FROM Scratch"));
    EXPECT_EQ(rs.field(1).toLong(), rows);
    EXPECT_EQ(rs[QStringLiteral("Total")].toMoney().units(), expected);
}

RVH_INSTANTIATE_DATABASE_TEST(DataAccess);

class Transactions : public DataAccess {};

TEST_P(Transactions, AFailedOperationLeavesNoRow)
{
    auto threeStatements = [&] {
        TransactionGuard guard(connection());
        insertCode(QStringLiteral("T1"));
        insertCode(QStringLiteral("T2"));
        insertCode(QStringLiteral("t1"));  // duplicate code: the third statement fails
    };
    EXPECT_THROW(threeStatements(), DatabaseError);
    EXPECT_EQ(connection().transactionDepth(), 0);
    EXPECT_TRUE(codes().isEmpty());

    {
        TransactionGuard guard(connection());
        insertCode(QStringLiteral("K1"));
        {
            TransactionGuard inner(connection());
            insertCode(QStringLiteral("K2"));
        }
    }
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));
}

TEST_P(Transactions, AnInnerFailureCaughtInsideStillRollsBackTheWhole)
{
    auto operation = [&] {
        TransactionGuard guard(connection());
        insertCode(QStringLiteral("OUTER"));
        try {
            TransactionGuard inner(connection());
            insertCode(QStringLiteral("INNER"));
            throw Error(QStringLiteral("refused"));
        } catch (const Error&) {
        }
    };
    EXPECT_THROW(operation(), DatabaseError);
    EXPECT_TRUE(codes().isEmpty());
}

TEST_P(Transactions, TwoWorkstationsDrawingNumbersAtOnceNeverDrawTheSame)
{
    const QString location = database().location();
    constexpr int kDraws = 20;
    auto workstation = [&](QList<qint64>* drawn, QString* failure) {
        try {
            Connection c(location);
            c.open();
            for (int i = 0; i < kDraws; ++i) {
                drawn->append(runInTransaction(c, [&] {
                    const qint64 next = c.GetMaxValue(QStringLiteral("Scratch"), QStringLiteral("Number")) + 1;
                    c.ExecuteSql(QStringLiteral("INSERT INTO Scratch (Code, Number) VALUES (?, ?)"),
                                 {QStringLiteral("N%1").arg(next), next});
                    return next;
                }));
            }
        } catch (const Error& e) {
            *failure = e.message();
        }
    };
    QList<qint64> a, b;
    QString failureA, failureB;
    std::thread first(workstation, &a, &failureA);
    std::thread second(workstation, &b, &failureB);
    first.join();
    second.join();
    EXPECT_EQ(failureA, QString());
    EXPECT_EQ(failureB, QString());
    QList<qint64> all = a + b;
    std::sort(all.begin(), all.end());
    QList<qint64> expected;
    for (int i = 1; i <= 2 * kDraws; ++i)
        expected << i;
    EXPECT_EQ(all, expected);
}

RVH_INSTANTIATE_DATABASE_TEST(Transactions);

}  // namespace
}  // namespace rvh
