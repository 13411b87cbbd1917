// The hot paths side by side on generated data: "naive" is the plain algorithm,
// "ours" the program's own call and "limit" the best query through the engine's client
// library. RVH_BENCH_SIZE picks the data (S, M or L); RVH_TEST_PG picks PostgreSQL.

#include "BenchData.h"
#include "BenchLimit.h"
#include "Context.h"
#include "DataAccess.h"
#include "NaiveReference.h"
#include "pricing/Season.h"
#include "reservations/Availability.h"
#include "reservations/Reservation.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

using bench::benchToday;

// The generated database, a workstation on it and a raw connection beside it.
struct Bench {
    // Read once from the environment; the same size names the location for both the context and
    // the raw connection.
    bench::DataSize size = bench::sizeFromEnvironment();
    rvh::Context context;
    std::unique_ptr<bench::RawConnection> raw;

    Bench()
    {
        // The handle returned is released at once, before the context and the raw connection open
        // the same location.
        bench::openBenchDatabase(size).reset();
        context.openDatabase(bench::benchLocation(size));
        context.loadCaptionsAndParameters(*context.gConnection);
        raw = bench::openRaw(bench::benchLocation(size), bench::Engines::usePostgres());
    }
    rvh::Connection& db() { return *context.gConnection; }
    bool pg() const { return bench::Engines::usePostgres(); }
};

// A function-local static, so the database is built on the first benchmark that calls this and
// shared by all later ones.
Bench& data()
{
    static Bench instance;
    return instance;
}

// Reservations to check: a random item for a few days around today, half colliding.
struct Probe {
    QString item;
    QDate arrival;
    QDate departure;
};

const std::vector<Probe>& probes()
{
    static const std::vector<Probe> list = [] {
        // A fixed seed of 3, so every run checks the same 256 probes in the same order.
        std::mt19937 random(3);
        std::vector<Probe> p;
        const int items = data().size.items;
        for (int i = 0; i < 256; ++i) {
            // Arrival falls up to 60 days either side of today, and departure 0 to 6 days after
            // it, so some probes have arrival equal to departure.
            const QDate from = benchToday().addDays(std::uniform_int_distribution<int>(-60, 60)(random));
            p.push_back({bench::itemCode(std::uniform_int_distribution<int>(0, items - 1)(random)), from,
                         from.addDays(std::uniform_int_distribution<int>(0, 6)(random))});
        }
        return p;
    }();
    return list;
}

void BM_Overlap_naive(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        // Cycles through the probes: the 257th iteration takes probe 0 again.
        const Probe& p = probes()[i++ % probes().size()];
        benchmark::DoNotOptimize(bench::naiveCheckOverlap(data().db(), 1, 0, p.arrival, p.departure, p.item));
    }
}
BENCHMARK(BM_Overlap_naive);

void BM_Overlap_ours(benchmark::State& state)
{
    rvh::clsReservation r(data().context);
    // Set on the shared context before timing; nothing here resets it, so later users of
    // data().context see mode 1 too.
    data().context.gOverlapMode = 1;
    size_t i = 0;
    for (auto _ : state) {
        const Probe& p = probes()[i++ % probes().size()];
        r.ItemCode = p.item;
        r.ArrivalDate = p.arrival;
        r.DepartureDate = p.departure;
        benchmark::DoNotOptimize(r.CheckOverlap());
    }
}
BENCHMARK(BM_Overlap_ours);

// PostgreSQL takes $n placeholders and a date cast, SQLite numbered ?n and julianday; both forms
// let the third value be used twice.
QString overlapLimitSql(bool pg)
{
    // Sought by departure from the period's start up to its end plus the longest hire.
    return pg ? QStringLiteral(
                    "SELECT BookingNumber FROM Bookings WHERE ItemCode = $1 AND DepartureDate >= $2 "
                    "AND DepartureDate <= $3::date + (SELECT MAX(LongestDays) FROM HireSpan) "
                    "AND ArrivalDate <= $3 AND BookingNumber <> $4 AND Status <> 'C' LIMIT 1")
              : QStringLiteral(
                    "SELECT BookingNumber FROM Bookings WHERE ItemCode = ?1 AND DepartureDate >= ?2 "
                    "AND DepartureDate <= date(julianday(?3) + (SELECT MAX(LongestDays) FROM HireSpan)) "
                    "AND ArrivalDate <= ?3 AND BookingNumber <> ?4 AND Status <> 'C' LIMIT 1");
}

void BM_Overlap_limit(benchmark::State& state)
{
    bench::RawConnection& raw = *data().raw;
    const int statement = raw.prepare(overlapLimitSql(data().pg()));
    size_t i = 0;
    for (auto _ : state) {
        const Probe& p = probes()[i++ % probes().size()];
        // The bounds are narrowed by a day at each end, e.g. arrival 2024-05-01 and departure
        // 2024-05-04 are sent as 2024-05-02 and 2024-05-03; the fourth value, 0, is the booking
        // number left out.
        benchmark::DoNotOptimize(
            raw.run(statement, {p.item, p.arrival.addDays(1).toString(Qt::ISODate),
                                p.departure.addDays(-1).toString(Qt::ISODate), QStringLiteral("0")}));
    }
}
BENCHMARK(BM_Overlap_limit);

// A week from today at 09:00 to seven days later at 09:00, built during static initialisation from
// benchToday().
const rvh::AvailabilityPeriod kWeek{benchToday(), QTime(9, 0), benchToday().addDays(7), QTime(9, 0)};

void BM_Availability_naive(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::naiveAvailability(data().db(), kWeek));
}
BENCHMARK(BM_Availability_naive)->Unit(benchmark::kMillisecond);

void BM_Availability_ours(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rvh::ListAvailability(data().db(), kWeek));
}
BENCHMARK(BM_Availability_ours)->Unit(benchmark::kMillisecond);

// $1 to $4 are the start date, end date, start time and end time, in the order availabilityValues
// returns them.
QString availabilityLimitSql(bool pg)
{
    // A hire holds an item when its dates cross the period, when it arrives on the end date before
    // the end time, or when it departs on the start date after the start time; DepartureDate is
    // also capped at the end date plus the longest hire.
    const QString held = QStringLiteral(
        "B.DepartureDate >= $1 AND B.ArrivalDate <= $2 "
        "AND B.DepartureDate <= $2::date + (SELECT MAX(LongestDays) FROM HireSpan) "
        "AND ((B.ArrivalDate < $2 AND B.DepartureDate > $1) OR (B.ArrivalDate = $2 AND B.ArrivalTime < $4) "
        "OR (B.DepartureDate = $1 AND B.DepartureTime > $3))");
    // NextDate is each listed item's first arrival after the end date; the outer select adds the
    // earliest arrival time on that date.
    QString sql = QStringLiteral(
        "SELECT A.Code, A.Description, A.Registration, A.Manufacturer, A.NextDate, "
        "(SELECT MIN(T.ArrivalTime) FROM Bookings T WHERE T.ItemCode = A.Code AND T.ArrivalDate = A.NextDate) "
        "FROM (SELECT I.Code, I.Description, I.Registration, I.Manufacturer, "
        "(SELECT MIN(N.ArrivalDate) FROM Bookings N WHERE N.ItemCode = I.Code AND N.ArrivalDate > $2) AS NextDate "
        "FROM Item I WHERE I.SubHireItem = FALSE AND I.ShowOnGrid = TRUE AND ");
    // The period's hires are read once into a set of their items; on PostgreSQL by their codes
    // as written, and only the items left are sought case-blind (as ListAvailability does).
    if (pg)
        sql += QStringLiteral(
                   "CAST(I.Code AS text) NOT IN (SELECT CAST(B.ItemCode AS text) FROM Bookings B "
                   "WHERE B.ItemCode IS NOT NULL AND ") +
               held +
               QStringLiteral(
                   " AND CAST(B.Status AS text) NOT IN ('C', 'c', 'O', 'o')) "
                   "AND NOT COALESCE((SELECT TRUE FROM Bookings B WHERE B.ItemCode = I.Code AND ") +
               held + QStringLiteral(" AND B.Status NOT IN ('C', 'O') LIMIT 1), FALSE)");
    else
        sql += QStringLiteral("I.Code NOT IN (SELECT B.ItemCode FROM Bookings B WHERE B.ItemCode IS NOT NULL AND ") +
               held + QStringLiteral(" AND B.Status NOT IN ('C', 'O'))");
    sql += QStringLiteral(") A ORDER BY A.Code");
    // The julianday replacement must run first, because its pattern contains $ and would no longer
    // match once every $ became ?; its own $2 then turns into ?2 in the next step.
    if (!pg)
        sql.replace(QStringLiteral("$2::date + (SELECT MAX(LongestDays) FROM HireSpan)"),
                    QStringLiteral("date(julianday($2) + (SELECT MAX(LongestDays) FROM HireSpan))"))
            .replace(QStringLiteral("$"), QStringLiteral("?"))
            .replace(QStringLiteral("FALSE"), QStringLiteral("0"))
            .replace(QStringLiteral("TRUE"), QStringLiteral("1"));
    return sql;
}

QStringList availabilityValues(bool pg)
{
    // SQLite keeps times as the program writes them, with milliseconds.
    const QString format = pg ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm:ss.zzz");
    // Dates go as ISO text and times in the engine's format, e.g. 09:00:00 on PostgreSQL and
    // 09:00:00.000 on SQLite.
    return {kWeek.StartDate.toString(Qt::ISODate), kWeek.EndDate.toString(Qt::ISODate),
            kWeek.StartTime.toString(format), kWeek.EndTime.toString(format)};
}

void BM_Availability_limit(benchmark::State& state)
{
    bench::RawConnection& raw = *data().raw;
    // Prepared once outside the loop, so only the runs are timed.
    const int statement = raw.prepare(availabilityLimitSql(data().pg()));
    const QStringList values = availabilityValues(data().pg());
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run(statement, values));
}
BENCHMARK(BM_Availability_limit)->Unit(benchmark::kMillisecond);

void BM_SeasonPrice30_naive(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::naiveSeasonTotal(data().db(), bench::itemCode(1), benchToday(), 30));
}
BENCHMARK(BM_SeasonPrice30_naive);

void BM_SeasonPrice30_ours(benchmark::State& state)
{
    rvh::clsSeason season(data().context);
    // The last argument, 30, matches the day count of the naive benchmark on the same item and
    // date.
    for (auto _ : state)
        benchmark::DoNotOptimize(season.SeasonIncl(bench::itemCode(1), benchToday(), true, 0, 0, 30));
}
BENCHMARK(BM_SeasonPrice30_ours);

}  // namespace
