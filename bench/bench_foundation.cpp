/*
 * Micro-benchmarks for three foundation calls: translating one fixed statement for PostgreSQL,
 * parsing a money text, and reading a thousand rows by column name. The row benchmark builds its
 * database in a temporary folder, runs the updater on it and inserts 1000 UpdateLog rows before
 * timing starts, so only the read loop is measured.
 */
#include "Connection.h"
#include "DatabaseUpdater.h"
#include "Money.h"
#include "SqlDialect.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

namespace {

// The same text is passed on every iteration, so each call after the first translates an identical
// statement.
const QString kStatement = QStringLiteral(
    "SELECT TOP 1 BookingNumber FROM Bookings WHERE ItemCode LIKE ? AND Status <> 'X' "
    "AND IIF(DepartureDate > ?, 1, 0) = 1 ORDER BY BookingNumber DESC");

void BM_TranslateCached(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rvh::translateForEngine(kStatement, rvh::Engine::PostgreSQL));
}
BENCHMARK(BM_TranslateCached);

void BM_MoneyParse(benchmark::State& state)
{
    const QString text = QStringLiteral("123456.7891");
    for (auto _ : state)
        benchmark::DoNotOptimize(rvh::Money::parse(text));
}
BENCHMARK(BM_MoneyParse);

// Reading rows by name through a forward-only recordset.
void BM_ReadRows(benchmark::State& state)
{
    QTemporaryDir dir;
    rvh::Connection connection(dir.filePath(QStringLiteral("bench.db")));
    connection.open();
    rvh::updateDatabase(connection);
    for (int i = 0; i < 1000; ++i)
        connection.ExecuteSql(QStringLiteral("INSERT INTO UpdateLog (ResNum) VALUES (?)"), {i});
    for (auto _ : state) {
        qint64 total = 0;
        // Each iteration opens a new recordset and walks it to eof, summing ResNum so the reads
        // cannot be optimised away.
        rvh::Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT * FROM UpdateLog"));
        for (; !rs.eof(); rs.moveNext())
            total += rs.field(QStringLiteral("ResNum")).toLong();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadRows);

}  // namespace
