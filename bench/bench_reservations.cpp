/*
 * Times the overlap check and the availability listing on a fleet of 500 items, each with 40
 * week-long hires. The fleet is built once, within a single transaction, by a function-local
 * static on first use, and both benchmarks share its workstation.
 */
#include "BenchWorkstation.h"
#include "Transaction.h"
#include "reservations/Availability.h"
#include "reservations/Reservation.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 500;
constexpr int kHiresPerItem = 40;

// A fleet of kItems vehicles, each hired back to back for a week at a time.
class Fleet : public BenchWorkstation {
public:
    Fleet()
    {
        rvh::Connection& connection = db();
        rvh::runInTransaction(connection, [&] {
            qint64 number = 0;
            for (int i = 0; i < kItems; ++i) {
                // Four-digit zero-padded codes, e.g. CAR0250.
                const QString code = QStringLiteral("CAR%1").arg(i, 4, 10, QLatin1Char('0'));
                connection.ExecuteSql(QStringLiteral("INSERT INTO Item (Code, Description, SubhireItem, ShowOnGrid) "
                                                     "VALUES (?, ?, FALSE, TRUE)"),
                                      {code, code});
                for (int h = 0; h < kHiresPerItem; ++h) {
                    // Hires start seven days apart from 2024-01-01, shifted by i % 7; e.g. CAR0250
                    // (250 % 7 = 5) first starts on 2024-01-06. Each lasts six days, from 08:00 to
                    // 08:00.
                    const QDate from = QDate(2024, 1, 1).addDays(7 * h + i % 7);
                    connection.ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, ArrivalDate, "
                                                         "ArrivalTime, DepartureDate, DepartureTime, Status) "
                                                         "VALUES (?, ?, ?, ?, ?, ?, 'C')"),
                                          {++number, code, from, QTime(8, 0), from.addDays(6), QTime(8, 0)});
                }
            }
            // Every hire is inserted with status C, then those whose booking number is not a
            // multiple of 3 become P, so one in three keeps C.
            connection.ExecuteSql(QStringLiteral("UPDATE Bookings SET Status = 'P' WHERE BookingNumber % 3 <> 0"));
        });
    }
};

Fleet& fleet()
{
    // Built on first use, so the insert time falls on whichever benchmark runs first.
    static Fleet instance;
    return instance;
}

void BM_CheckOverlap(benchmark::State& state)
{
    rvh::clsReservation reservation(fleet().context);
    reservation.ItemCode = QStringLiteral("CAR0250");
    reservation.ArrivalDate = QDate(2024, 5, 1);
    reservation.DepartureDate = QDate(2024, 5, 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(reservation.CheckOverlap());
}
BENCHMARK(BM_CheckOverlap);

void BM_ListAvailability(benchmark::State& state)
{
    const rvh::AvailabilityPeriod period{QDate(2024, 5, 1), QTime(9, 0), QDate(2024, 5, 2), QTime(9, 0)};
    for (auto _ : state)
        benchmark::DoNotOptimize(rvh::ListAvailability(fleet().db(), period));
}
BENCHMARK(BM_ListAvailability);

}  // namespace
