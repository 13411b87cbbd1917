/*
 * Tests the turn mechanism that makes saves wait for each other. It checks how turn sets merge and
 * order their names. Against each database engine, it checks that two connections saving into one
 * number series queue instead of failing. It also checks that a failed statement inside a guarded
 * transaction ends it with no warnings, no leftover depth and no extra prepared statements, and
 * that the connection keeps working afterwards.
 */
#include "DataAccess.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>
#include <QtGlobal>
#include <thread>

namespace rvh {
namespace {

// Turns holds number series first and records second. The expectation shows ordered() lists series
// before records, sorts each group ignoring case and keeps only the first spelling of a name seen
// twice.
TEST(TurnOrder, NumberSeriesComeFirstThenRecordsEachSortedOnceWithoutRegardToCase)
{
    Turns turns{{QStringLiteral("Shift numbers")}, {QStringLiteral("Item b"), QStringLiteral("Item A")}};
    // Example: "shift NUMBERS" and "item a" match earlier names ignoring case, so the result keeps
    // "Shift numbers" and "Item A" as first given.
    turns += Turns{{QStringLiteral("Bookings numbers"), QStringLiteral("shift NUMBERS")}, {QStringLiteral("item a")}};
    EXPECT_EQ(turns.ordered(), (QStringList{QStringLiteral("Bookings numbers"), QStringLiteral("Shift numbers"),
                                            QStringLiteral("Item A"), QStringLiteral("Item b")}));
    EXPECT_TRUE(Turns{}.isEmpty());
}

// One Long column with an index flagged true; the failure test relies on a second insert of the
// same Number raising a DatabaseError.
const TableDef kNumbered{"Numbered", {{"Number", ColumnType::Long}}, {}, {{"Numbered_Number", {"Number"}, true}}};

class TakingTurns : public DatabaseTest {
protected:
    const TableDef* scratchTable() const override { return &kNumbered; }
};

TEST_P(TakingTurns, SaversOfOneSeriesQueueInsteadOfFailing)
{
    constexpr int kDraws = 25;
    const Turns numbers{{QStringLiteral("Numbered numbers")}, {}};
    // Each thread opens its own Connection to the same database, so the two contend like separate
    // workstations. attempts counts every run of the transaction body, including any rerun, and
    // failure receives the message of any Error.
    auto workstation = [&](int* attempts, QString* failure) {
        try {
            Connection c(database().location());
            c.open();
            for (int i = 0; i < kDraws; ++i)
                runInTransaction(c, numbers, [&] {
                    ++*attempts;
                    // Reading the maximum and then inserting one above it is a race without turns:
                    // both savers could read the same maximum.
                    const qint64 next = c.GetMaxValue(QStringLiteral("Numbered"), QStringLiteral("Number")) + 1;
                    c.ExecuteSql(QStringLiteral("INSERT INTO Numbered (Number) VALUES (?)"), {next});
                });
        } catch (const Error& e) {
            *failure = e.message();
        }
    };
    int attempts[2] = {0, 0};
    QString failures[2];
    std::thread first(workstation, &attempts[0], &failures[0]);
    std::thread second(workstation, &attempts[1], &failures[1]);
    first.join();
    second.join();
    EXPECT_EQ(failures[0], QString());
    EXPECT_EQ(failures[1], QString());
    // Each save ran once: the second saver waited for the first one's turn and read its row.
    EXPECT_EQ(attempts[0] + attempts[1], 2 * kDraws);
    // Field 1 is MAX(Number). Fifty rows, each one above the maximum read before it, reach 50 only
    // if no two saves read the same maximum.
    EXPECT_EQ(connection()
                  .OpenRecordset(QStringLiteral("SELECT COUNT(DISTINCT Number), MAX(Number) FROM Numbered"))
                  .field(1)
                  .toLong(),
              2 * kDraws);
}

// Filled by recordWarning while it is installed; failInside clears it before each run.
QStringList warnings;
void recordWarning(QtMsgType, const QMessageLogContext&, const QString& message)
{
    warnings << message;
}

TEST_P(TakingTurns, AFailedStatementEndsTheTransactionAndLeavesNoStatementBehind)
{
    // Row 1 exists beforehand so that inserting 1 again inside the guard fails.
    connection().ExecuteSql(QStringLiteral("INSERT INTO Numbered (Number) VALUES (1)"));
    // Reads the PostgreSQL catalog of server-side prepared statements, so it is only called when
    // the engine is PostgreSQL.
    const auto preparedStatements = [&] {
        return connection()
            .OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements"))
            .field(0)
            .toLong();
    };
    const auto failInside = [&] {
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        bool refusedAfterFailure = false;
        try {
            // The guard opens the transaction. The open Recordset and the successful insert of 2
            // are still alive when the failure happens, so unwinding has to cope with both.
            TransactionGuard guard(connection());
            Recordset open = connection().OpenRecordset(QStringLiteral("SELECT Number FROM Numbered"));
            connection().ExecuteSql(QStringLiteral("INSERT INTO Numbered (Number) VALUES (2)"));
            try {
                connection().ExecuteSql(QStringLiteral("INSERT INTO Numbered (Number) VALUES (1)"));
            } catch (const DatabaseError&) {
                // Caught inside: the rest of the operation must not run as if nothing happened.
            }
            // On PostgreSQL this insert is expected to be refused after the earlier failure.
            // Rethrowing lets the guard unwind through the outer catch.
            try {
                connection().ExecuteSql(QStringLiteral("INSERT INTO Numbered (Number) VALUES (3)"));
            } catch (const DatabaseError&) {
                refusedAfterFailure = true;
                throw;
            }
        } catch (const DatabaseError&) {
        }
        // The previous handler is restored before the checks, so later output is not captured.
        qInstallMessageHandler(previous);
        EXPECT_EQ(warnings, QStringList());
        EXPECT_EQ(connection().transactionDepth(), 0);
        if (engine() == Engine::PostgreSQL) {
            EXPECT_TRUE(refusedAfterFailure);
            // Only row 1 is left, because the insert of 2 went away with the failed transaction.
            EXPECT_EQ(connection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Numbered")).field(0).toLong(), 1);
        }
    };
    failInside();
    // Statements are kept prepared for reuse, but a second failure leaves none more behind.
    const qint64 kept = engine() == Engine::PostgreSQL ? preparedStatements() : 0;
    failInside();
    if (engine() == Engine::PostgreSQL) {
        EXPECT_EQ(preparedStatements(), kept);
    }
    // The connection goes on working.
    runInTransaction(connection(),
                     [&] { connection().ExecuteSql(QStringLiteral("INSERT INTO Numbered (Number) VALUES (4)")); });
    // A maximum of 4 shows that the insert after two failed transactions was committed.
    EXPECT_EQ(connection().GetMaxValue(QStringLiteral("Numbered"), QStringLiteral("Number")), 4);
}

RVH_INSTANTIATE_DATABASE_TEST(TakingTurns);

}  // namespace
}  // namespace rvh
