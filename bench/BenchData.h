#pragma once

// Generated databases for the benchmarks: a fleet, its reservations over some years,
// seasons with their prices and receipts, the same for a given size and seed on either
// engine. The engine is chosen as for the tests: RVH_TEST_PG names a PostgreSQL server,
// otherwise a SQLite file is used.

#include "Connection.h"

#include <QDate>
#include <QString>
#include <memory>

namespace bench {

struct DataSize {
    QString name;
    int items = 0;
    int reservations = 0;
    int years = 0;
    int cancelledPercent = 5;
    int futurePercent = 15;
    int receipts = 0;
    int days = 0;  // the span in days, when not whole years
};

// S: 300 items, 30,000 reservations over two years. L: 3,000 items, 1,000,000 over three
// years. M: L's fleet hired as often, with a tenth of its history (100,000 reservations over
// 110 days), to show how the cost grows with history alone.
DataSize sizeS();
DataSize sizeM();
DataSize sizeL();
// RVH_BENCH_SIZE (S, M or L; S when unset).
DataSize sizeFromEnvironment();

// "Today" of every generated database: 15 % of the reservations start after it.
QDate benchToday();

struct Engines {
    static bool usePostgres();
    static QString engineName();
};

// Opens the generated database of that size, making it first when it is missing or was
// made with other figures. SQLite files live in RVH_BENCH_DIR (default /tmp).
std::unique_ptr<rvh::Connection> openBenchDatabase(const DataSize& size, quint32 seed = 17);

// The location openBenchDatabase uses (a file path or a connection string).
QString benchLocation(const DataSize& size, quint32 seed = 17);

// Fills an empty database with the schema and generated rows, in one transaction.
void generate(rvh::Connection& connection, const DataSize& size, quint32 seed);

QString itemCode(int index);

}  // namespace bench
