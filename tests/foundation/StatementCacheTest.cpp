/*
 * Checks that statements the connection prepares and reuses by their SQL text give each run only
 * its own rows and values, on each engine the suite is instantiated for. StatementReuse builds its
 * own five-row table Reused without the shared schema. HotStatements adds HotValues and compares
 * HotStatement and RunAlone results, value by value, with those of the ordinary OpenRecordset
 * path. Tests run one text repeatedly or interleave its runs. They also change the table between
 * runs, abandon transactions, reconnect or bind too few values, then read the outcome back through
 * amountOf, codes or allCodes.
 */
#include "DataAccess.h"
#include "HotStatement.h"
#include "Money.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// Statements are prepared once per connection and reused; reuse must never show one
// caller another's rows, stale columns or a half-read result.
class StatementReuse : public DatabaseTest {
protected:
    // No shared schema: the tables these fixtures create themselves are all the tests use.
    bool withSchema() const override { return false; }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Stops before creating tables when the base SetUp skipped this engine or failed fatally.
        if (IsSkipped() || HasFatalFailure())
            return;
        connection().executeNative(QStringLiteral("CREATE TABLE Reused (Code VARCHAR(10), Amount INTEGER)"));
        // Rows C1 to C5 get amounts 10 to 50, so amount order follows code order, which the reuse
        // test below relies on.
        for (int i = 1; i <= 5; ++i)
            connection().ExecuteSql(QStringLiteral("INSERT INTO Reused (Code, Amount) VALUES (?, ?)"),
                                    {QStringLiteral("C%1").arg(i), i * 10});
    }
    // Every call runs the same SQL text, so each one reuses one statement; -1 means no row. The
    // field is asked for as "amount" while the column is Amount, so this relies on field names
    // matching without regard to case.
    qint64 amountOf(const QString& code)
    {
        Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT Amount FROM Reused WHERE Code = ?"), {code});
        return rs.eof() ? -1 : rs.field(QStringLiteral("amount")).toLong();
    }
};

TEST_P(StatementReuse, TheSameStatementRunsWhileAnEarlierResultIsStillBeingRead)
{
    const QString sql = QStringLiteral("SELECT Code, Amount FROM Reused WHERE Amount >= ? ORDER BY Code");
    // PostgreSQL's driver streams a forward-only result and ends it when another statement
    // runs, so a loop that queries inside reads its rows at once there.
    Recordset outer =
        connection().OpenRecordset(sql, {20}, engine() == Engine::SQLite ? adOpenForwardOnly : adOpenStatic);
    QStringList seen;
    for (; !outer.eof(); outer.moveNext()) {
        // The inner run of the same text must not disturb the outer one's rows.
        Recordset inner = connection().OpenRecordset(sql, {outer.field(QStringLiteral("Amount")).toLong()});
        // The inner run's first row is the outer row itself: at C3 (30) the inner run finds C3, C4
        // and C5 and reads C3, giving "C3:C3".
        seen << outer.field(0).toString() + QLatin1Char(':') + inner.field(0).toString();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("C2:C2"), QStringLiteral("C3:C3"), QStringLiteral("C4:C4"),
                                 QStringLiteral("C5:C5")}));
    // Values bound on one run never leak into the next.
    EXPECT_EQ(amountOf(QStringLiteral("C3")), 30);
    // A code with no row must come back empty, not with the row of the run before.
    EXPECT_EQ(amountOf(QStringLiteral("C9")), -1);
    EXPECT_EQ(amountOf(QStringLiteral("C1")), 10);
}

TEST_P(StatementReuse, AHalfReadResultIsReleasedAndItsStatementReused)
{
    {
        // Only the first row is read before the block ends and destroys this recordset.
        Recordset partly = connection().OpenRecordset(QStringLiteral("SELECT Code FROM Reused ORDER BY Code"));
        EXPECT_EQ(partly.field(0).toString(), QStringLiteral("C1"));
    }
    // The abandoned read holds nothing open: a change commits and the reused statement
    // reads from the start.
    runInTransaction(connection(), [&] {
        connection().ExecuteSql(QStringLiteral("UPDATE Reused SET Amount = Amount + 1 WHERE Code = ?"),
                                {QStringLiteral("C1")});
    });
    // The same text as the abandoned read, so it reuses that statement and must start again at C1.
    Recordset again = connection().OpenRecordset(QStringLiteral("SELECT Code FROM Reused ORDER BY Code"));
    EXPECT_EQ(again.field(0).toString(), QStringLiteral("C1"));
    // The committed update is seen: 10 plus 1.
    EXPECT_EQ(amountOf(QStringLiteral("C1")), 11);
}

TEST_P(StatementReuse, AStatementPreparedBeforeATableChangesSeesItsNewColumns)
{
    const QString sql = QStringLiteral("SELECT * FROM Reused WHERE Code = ?");
    // Two columns before the change; the same text must afterwards report the added Note column,
    // and its value, as well.
    EXPECT_EQ(connection().OpenRecordset(sql, {QStringLiteral("C1")}).fieldCount(), 2);
    connection().executeNative(QStringLiteral("ALTER TABLE Reused ADD COLUMN Note VARCHAR(20)"));
    connection().ExecuteSql(QStringLiteral("UPDATE Reused SET Note = 'x'"));
    Recordset rs = connection().OpenRecordset(sql, {QStringLiteral("C1")});
    EXPECT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.field(QStringLiteral("Note")).toString(), QStringLiteral("x"));
}

TEST_P(StatementReuse, AStatementFirstPreparedInARolledBackTransactionStillWorks)
{
    try {
        // amountOf's statement runs inside a transaction that the thrown Error abandons; the empty
        // catch takes the Error if runInTransaction passes it on, so the test goes on.
        runInTransaction(connection(), [&] {
            EXPECT_EQ(amountOf(QStringLiteral("C2")), 20);
            connection().ExecuteSql(QStringLiteral("INSERT INTO Reused (Code, Amount) VALUES (?, ?)"),
                                    {QStringLiteral("C6"), 60});
            throw Error(QStringLiteral("abandoned"));
        });
    } catch (const Error&) {
    }
    // The insert of C6 was undone, and the statement used inside the abandoned transaction still
    // answers afterwards.
    EXPECT_EQ(amountOf(QStringLiteral("C6")), -1);
    EXPECT_EQ(amountOf(QStringLiteral("C2")), 20);
}

TEST_P(StatementReuse, ARunWithTooFewValuesFailsRatherThanTakingTheLastRunsValues)
{
    const QString sql = QStringLiteral("SELECT Code FROM Reused WHERE Amount = ? OR Code = ?");
    // With both values bound the query finds C2 by its amount and C5 by its code.
    EXPECT_FALSE(connection().OpenRecordset(sql, {20, QStringLiteral("C5")}, adOpenStatic).eof());
    // One value for two markers must throw rather than reuse C5 from the run before.
    EXPECT_THROW(connection().OpenRecordset(sql, {20}, adOpenStatic), DatabaseError);
    const QString update = QStringLiteral("UPDATE Reused SET Amount = ? WHERE Code = ?");
    // C1 already holds 10, so this changes one row without changing its amount, and the check at
    // the end shows whether the bad run wrote 1.
    EXPECT_EQ(connection().ExecuteSql(update, {10, QStringLiteral("C1")}), 1);
    // Taking the code from the run before would change C1.
    EXPECT_THROW(connection().ExecuteSql(update, {1}), DatabaseError);
    EXPECT_EQ(amountOf(QStringLiteral("C1")), 10);
}

// Instantiates StatementReuse for the database engines the macro covers.
RVH_INSTANTIATE_DATABASE_TEST(StatementReuse);

// A hot path's statement reads through SQLite's own client: it must give the values the
// driver gives, see its own transaction's writes, and hold nothing open between runs.
class HotStatements : public StatementReuse {
protected:
    void SetUp() override
    {
        // Builds Reused as well, so these tests have both tables.
        StatementReuse::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection().executeNative(
            QStringLiteral("CREATE TABLE HotValues (Code VARCHAR(10), Amount INTEGER, Price DOUBLE PRECISION, "
                           "Day DATE, Flag BOOLEAN, Note VARCHAR(20))"));
        const QString insert =
            QStringLiteral("INSERT INTO HotValues (Code, Amount, Price, Day, Flag, Note) VALUES (?, ?, ?, ?, ?, ?)");
        // A1 fills every column, its price given as Money into a DOUBLE PRECISION column. A2 has a
        // negative amount, a plain double price and a null QString note. A3 leaves every column
        // but Note null and stores non-ASCII text there.
        connection().ExecuteSql(insert, {QStringLiteral("A1"), 7, QVariant::fromValue(Money::fromDouble(1234.56)),
                                         QDate(2026, 2, 28), true, QStringLiteral(" padded ")});
        connection().ExecuteSql(insert, {QStringLiteral("A2"), -3, 0.5, QDate(1999, 12, 31), false, QString()});
        connection().ExecuteSql(insert, {QStringLiteral("A3"), QVariant(), QVariant(), QVariant(), QVariant(),
                                         QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xf0\x9f\x9a\x97")});
    }
    // Runs a HotStatement with the given values and collects the first column of every row.
    QStringList codes(const HotStatement& statement, const QVariantList& values)
    {
        QStringList found;
        for (Recordset rs = connection().OpenRecordset(statement, values); !rs.eof(); rs.moveNext())
            found << rs.field(0).toString();
        return found;
    }
    // Every row and value of `fast` as the driver gives them in `plain`, read to the end.
    static void expectTheSameRows(Recordset& fast, Recordset& plain)
    {
        // An ASSERT in a void helper ends only this helper on failure; the calling test goes on
        // with its later checks.
        ASSERT_EQ(fast.recordCount(), plain.recordCount());
        ASSERT_EQ(fast.fieldCount(), plain.fieldCount());
        // Both recordsets advance together and are read to the end, so neither can be read again
        // afterwards.
        for (; !plain.eof(); plain.moveNext(), fast.moveNext()) {
            ASSERT_FALSE(fast.eof());
            for (int c = 0; c < plain.fieldCount(); ++c) {
                // Failures name the column and the value of the row's first column.
                SCOPED_TRACE(plain.fieldName(c).toStdString() + " " + plain.field(0).toString().toStdString());
                EXPECT_EQ(fast.fieldName(c), plain.fieldName(c));
                // The type id must match as well as the value, so a number or date read back as
                // another type is caught.
                EXPECT_EQ(fast.field(c).value().typeId(), plain.field(c).value().typeId());
                EXPECT_EQ(fast.field(c).value(), plain.field(c).value());
                EXPECT_EQ(fast.field(c).isNull(), plain.field(c).isNull());
                EXPECT_EQ(fast.field(c).toString(), plain.field(c).toString());
            }
            // Named fields without regard to case, and the house conversions.
            EXPECT_EQ(fast.field(QStringLiteral("price")).toMoney(), plain.field(QStringLiteral("Price")).toMoney());
            EXPECT_EQ(fast.field(QStringLiteral("DAY")).toDate(), plain.field(QStringLiteral("Day")).toDate());
            EXPECT_EQ(fast.field(QStringLiteral("Flag")).toBool(), plain.field(QStringLiteral("Flag")).toBool());
        }
        EXPECT_TRUE(fast.eof());
    }
    // Reads through the given connection, so another connection's view of committed rows can be
    // checked.
    static QStringList allCodes(Connection& from)
    {
        QStringList found;
        for (Recordset rs = from.OpenRecordset(QStringLiteral("SELECT Code FROM HotValues ORDER BY Code")); !rs.eof();
             rs.moveNext())
            found << rs.field(0).toString();
        return found;
    }
};

TEST_P(HotStatements, ReadTheValuesTheOrdinaryPathReads)
{
    const QString sql = QStringLiteral(
        "SELECT Code, Amount, Price, Day, Flag, Note FROM HotValues WHERE Code <> ? AND (Day IS NULL OR Day < ?) "
        "ORDER BY Code");
    // Static, so one HotStatement object serves every instantiation of this test and every
    // connection it runs on.
    static const HotStatement hot(sql);
    // 'none' excludes no code, and every day is either before 2030 or null, so all three rows come
    // back.
    const QVariantList values{QStringLiteral("none"), QDate(2030, 1, 1)};
    Recordset fast = connection().OpenRecordset(hot, values);
    Recordset plain = connection().OpenRecordset(sql, values, adOpenStatic);
    EXPECT_EQ(fast.recordCount(), 3);
    expectTheSameRows(fast, plain);
    // Values bound on one run never leak into the next.
    EXPECT_EQ(codes(hot, {QStringLiteral("A1"), QDate(2000, 1, 1)}),
              (QStringList{QStringLiteral("A2"), QStringLiteral("A3")}));
    // The run before gave A2 (1999) and A3 (null day). Excluding A3 and asking for days before
    // 1990 then leaves none, because A1's day is in 2026 and A2's in 1999.
    EXPECT_EQ(codes(hot, {QStringLiteral("A3"), QDate(1990, 1, 1)}), QStringList{});
}

TEST_P(HotStatements, SeeTheirTransactionAndOtherWorkstationsCommittedWrites)
{
    static const HotStatement byAmount(QStringLiteral("SELECT Code FROM HotValues WHERE Amount >= ? ORDER BY Code"));
    // Only A1's amount, 7, reaches 5; A2's is -3 and A3's is null.
    EXPECT_EQ(codes(byAmount, {5}), QStringList{QStringLiteral("A1")});
    try {
        runInTransaction(connection(), [&] {
            connection().ExecuteSql(QStringLiteral("INSERT INTO HotValues (Code, Amount) VALUES (?, ?)"),
                                    {QStringLiteral("T1"), 50});
            // The uncommitted T1 (50) is seen inside its own transaction.
            EXPECT_EQ(codes(byAmount, {5}), (QStringList{QStringLiteral("A1"), QStringLiteral("T1")}));
            throw Error(QStringLiteral("abandoned"));
        });
    } catch (const Error&) {
    }
    // After the rollback T1 is gone again.
    EXPECT_EQ(codes(byAmount, {5}), QStringList{QStringLiteral("A1")});
    // A statement left open would keep reading the database as it was before this write.
    Connection other(database().location());
    // A second connection to the same database stands for another workstation; its insert outside
    // a transaction must be visible to the hot statement at once.
    other.open();
    other.ExecuteSql(QStringLiteral("INSERT INTO HotValues (Code, Amount) VALUES (?, ?)"), {QStringLiteral("W2"), 9});
    EXPECT_EQ(codes(byAmount, {5}), (QStringList{QStringLiteral("A1"), QStringLiteral("W2")}));
    // Nor may it keep the other workstation from writing.
    runInTransaction(other, [&] {
        other.ExecuteSql(QStringLiteral("DELETE FROM HotValues WHERE Code = ?"), {QStringLiteral("A1")});
    });
    // The other connection's committed delete removes A1, leaving W2 (9).
    EXPECT_EQ(codes(byAmount, {5}), QStringList{QStringLiteral("W2")});
}

TEST_P(HotStatements, OutliveTableChangesAndReconnectionsAndFailAsDatabaseErrors)
{
    static const HotStatement byCode(QStringLiteral("SELECT Code, Amount FROM HotValues WHERE Code = ?"));
    EXPECT_EQ(codes(byCode, {QStringLiteral("A2")}), QStringList{QStringLiteral("A2")});
    connection().executeNative(QStringLiteral("DROP TABLE HotValues"));
    // With the table dropped the run fails as DatabaseError rather than as some other error.
    EXPECT_THROW(codes(byCode, {QStringLiteral("A2")}), DatabaseError);
    // The new table lists its columns in the other order, and the same statement must still find
    // them.
    connection().executeNative(QStringLiteral("CREATE TABLE HotValues (Amount INTEGER, Code VARCHAR(10))"));
    connection().ExecuteSql(QStringLiteral("INSERT INTO HotValues (Code, Amount) VALUES (?, ?)"),
                            {QStringLiteral("B1"), 1});
    EXPECT_EQ(codes(byCode, {QStringLiteral("B1")}), QStringList{QStringLiteral("B1")});
    // Prepared statements go with the connection they were prepared on.
    connection().close();
    connection().open();
    EXPECT_EQ(codes(byCode, {QStringLiteral("B1")}), QStringList{QStringLiteral("B1")});
    // No value for the marker fails, and the next run with a value works again.
    EXPECT_THROW(codes(byCode, {}), DatabaseError);
    EXPECT_EQ(codes(byCode, {QStringLiteral("B1")}), QStringList{QStringLiteral("B1")});
}

// A statement run alone is a whole transaction: on PostgreSQL begin, locks, statement and
// commit are one message, read back through the server's own client.
TEST_P(HotStatements, RunAloneReadsAsTheDriverReadsAndCommitsAllOrNothing)
{
    const QString sql = QStringLiteral(
        "SELECT Code, Amount, Price, Day, Flag, Note, CAST(Amount AS BIGINT) AS Big, "
        "CAST(Price AS NUMERIC(19, 4)) AS Exact, CAST(Day AS TIMESTAMP) AS Stamp FROM HotValues "
        "WHERE Code <> ? ORDER BY Code");
    // The casts add BIGINT, NUMERIC and TIMESTAMP columns, which must match the driver's as well;
    // the empty list means no lock statements.
    Recordset alone = connection().RunAlone(sql, {QStringLiteral("none")}, {});
    Recordset plain = connection().OpenRecordset(sql, {QStringLiteral("none")}, adOpenStatic);
    EXPECT_EQ(alone.recordCount(), 3);
    expectTheSameRows(alone, plain);

    const QStringList lock{QStringLiteral("LOCK TABLE HotValues IN SHARE ROW EXCLUSIVE MODE")};
    connection().RunAlone(QStringLiteral("INSERT INTO HotValues (Code, Amount) VALUES (?, ?)"),
                          {QStringLiteral("R1"), 5}, lock);
    Connection other(database().location());
    other.open();
    // The other connection sees R1, so RunAlone committed it by itself.
    const QStringList before = allCodes(other);
    EXPECT_TRUE(before.contains(QStringLiteral("R1")));

    // A failure part-way leaves nothing of the statement and the connection ready for more.
    connection().executeNative(QStringLiteral("CREATE UNIQUE INDEX HotValuesCode ON HotValues (Code)"));
    // Two rows in one statement, so a failure on the second row must also undo the first.
    const QString twoRows = QStringLiteral("INSERT INTO HotValues (Code, Amount) SELECT ?, 1 UNION ALL SELECT ?, 2");
    // A1 already exists, so the second row breaks the unique index and R2 must not remain.
    EXPECT_THROW(connection().RunAlone(twoRows, {QStringLiteral("R2"), QStringLiteral("A1")}, lock), DatabaseError);
    if (engine() == Engine::PostgreSQL) {
        // On PostgreSQL a failing lock statement must likewise leave nothing behind.
        EXPECT_THROW(connection().RunAlone(twoRows, {QStringLiteral("R3"), QStringLiteral("R4")},
                                           {QStringLiteral("LOCK TABLE NoSuchTable IN SHARE ROW EXCLUSIVE MODE")}),
                     DatabaseError);
    }
    EXPECT_EQ(allCodes(other), before);
    // Neither failure leaves a transaction open on the connection.
    EXPECT_EQ(connection().transactionDepth(), 0);
    // With fresh codes the same statement succeeds and adds both rows.
    connection().RunAlone(twoRows, {QStringLiteral("R2"), QStringLiteral("R3")}, lock);
    EXPECT_EQ(allCodes(other).size(), before.size() + 2);

    // It never joins a transaction, and runs while an earlier result is still being read.
    EXPECT_THROW(runInTransaction(connection(), [&] { connection().RunAlone(twoRows, {1, 2}, lock); }), Error);
    // This read stays open while RunAlone runs below.
    Recordset reading = connection().OpenRecordset(QStringLiteral("SELECT Code FROM HotValues ORDER BY Code"));
    ASSERT_FALSE(reading.eof());
    connection().RunAlone(QStringLiteral("INSERT INTO HotValues (Code, Amount) VALUES (?, ?)"),
                          {QStringLiteral("R5"), 5}, lock);
    EXPECT_TRUE(allCodes(other).contains(QStringLiteral("R5")));
}

RVH_INSTANTIATE_DATABASE_TEST(HotStatements);

}  // namespace
}  // namespace rvh
