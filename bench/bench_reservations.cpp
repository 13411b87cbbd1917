#include "Context.h"
#include "DataAccess.h"
#include "DatabaseUpdater.h"
#include "Transaction.h"
#include "reservations/Availability.h"
#include "reservations/Reservation.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kItems = 500;
constexpr int kHiresPerItem = 40;

// A fleet of kItems vehicles, each hired back to back for a week at a time.
class Fleet {
public:
    Fleet()
    {
        const QString location = m_dir.filePath(QStringLiteral("bench.db"));
        {
            rvh::Connection connection(location);
            connection.open();
            rvh::updateDatabase(connection);
        }
        context.openDatabase(location);
        context.loadCaptionsAndParameters(*context.gConnection);
        rvh::Connection& db = *context.gConnection;
        rvh::runInTransaction(db, [&] {
            qint64 number = 0;
            for (int i = 0; i < kItems; ++i) {
                const QString code = QStringLiteral("CAR%1").arg(i, 4, 10, QLatin1Char('0'));
                db.ExecuteSql(QStringLiteral("INSERT INTO Item (Code, Description, SubhireItem, ShowOnGrid) "
                                             "VALUES (?, ?, FALSE, TRUE)"),
                              {code, code});
                for (int h = 0; h < kHiresPerItem; ++h) {
                    const QDate from = QDate(2024, 1, 1).addDays(7 * h + i % 7);
                    db.ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, ArrivalDate, "
                                                 "ArrivalTime, DepartureDate, DepartureTime, Status) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, 'C')"),
                                  {++number, code, from, QTime(8, 0), from.addDays(6), QTime(8, 0)});
                }
            }
            db.ExecuteSql(QStringLiteral("UPDATE Bookings SET Status = 'P' WHERE BookingNumber % 3 <> 0"));
        });
    }

    rvh::Context context;

private:
    QTemporaryDir m_dir;
};

Fleet& fleet()
{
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
        benchmark::DoNotOptimize(rvh::ListAvailability(*fleet().context.gConnection, period));
}
BENCHMARK(BM_ListAvailability);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
