#include "DataAccess.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// Statements are prepared once per connection and reused; reuse must never show one
// caller another's rows, stale columns or a half-read result.
class StatementReuse : public DatabaseTest {
protected:
    bool withSchema() const override { return false; }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection().executeNative(QStringLiteral("CREATE TABLE Reused (Code VARCHAR(10), Amount INTEGER)"));
        for (int i = 1; i <= 5; ++i)
            connection().ExecuteSql(QStringLiteral("INSERT INTO Reused (Code, Amount) VALUES (?, ?)"),
                                    {QStringLiteral("C%1").arg(i), i * 10});
    }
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
        seen << outer.field(0).toString() + QLatin1Char(':') + inner.field(0).toString();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("C2:C2"), QStringLiteral("C3:C3"), QStringLiteral("C4:C4"),
                                 QStringLiteral("C5:C5")}));
    // Values bound on one run never leak into the next.
    EXPECT_EQ(amountOf(QStringLiteral("C3")), 30);
    EXPECT_EQ(amountOf(QStringLiteral("C9")), -1);
    EXPECT_EQ(amountOf(QStringLiteral("C1")), 10);
}

TEST_P(StatementReuse, AHalfReadResultIsReleasedAndItsStatementReused)
{
    {
        Recordset partly = connection().OpenRecordset(QStringLiteral("SELECT Code FROM Reused ORDER BY Code"));
        EXPECT_EQ(partly.field(0).toString(), QStringLiteral("C1"));
    }
    // The abandoned read holds nothing open: a change commits and the reused statement
    // reads from the start.
    runInTransaction(connection(), [&] {
        connection().ExecuteSql(QStringLiteral("UPDATE Reused SET Amount = Amount + 1 WHERE Code = ?"),
                                {QStringLiteral("C1")});
    });
    Recordset again = connection().OpenRecordset(QStringLiteral("SELECT Code FROM Reused ORDER BY Code"));
    EXPECT_EQ(again.field(0).toString(), QStringLiteral("C1"));
    EXPECT_EQ(amountOf(QStringLiteral("C1")), 11);
}

TEST_P(StatementReuse, AStatementPreparedBeforeATableChangesSeesItsNewColumns)
{
    const QString sql = QStringLiteral("SELECT * FROM Reused WHERE Code = ?");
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
        runInTransaction(connection(), [&] {
            EXPECT_EQ(amountOf(QStringLiteral("C2")), 20);
            connection().ExecuteSql(QStringLiteral("INSERT INTO Reused (Code, Amount) VALUES (?, ?)"),
                                    {QStringLiteral("C6"), 60});
            throw Error(QStringLiteral("abandoned"));
        });
    } catch (const Error&) {
    }
    EXPECT_EQ(amountOf(QStringLiteral("C6")), -1);
    EXPECT_EQ(amountOf(QStringLiteral("C2")), 20);
}

RVH_INSTANTIATE_DATABASE_TEST(StatementReuse);

}  // namespace
}  // namespace rvh
