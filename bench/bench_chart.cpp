// The booking chart's speed on a large fleet: opening, painting, polling the
// update log, applying other workstations' changes and scrolling. Offscreen.

#include "BenchWorkstation.h"
#include "RegEdit.h"
#include "Transaction.h"
#include "Users.h"
#include "frmGridItem.h"
#include "reservations/Reservation.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <memory>

namespace {

// A fleet of items, each hired back to back for a week at a time from a week before today.
class ChartFleet : public BenchWorkstation {
public:
    ChartFleet(int items, int days)
    {
        context.gUser->UserId = 1;
        context.gUser->Permission = rvh::kAdministratorMask;
        context.gUser->ActiveSession = true;
        rvh::Connection& connection = db();
        const QDate first = context.clock().today().addDays(-7);
        rvh::runInTransaction(connection, [&] {
            qint64 number = 0;
            for (int i = 0; i < items; ++i) {
                const QString code = QStringLiteral("CAR%1").arg(i, 5, 10, QLatin1Char('0'));
                connection.ExecuteSql(QStringLiteral("INSERT INTO Item (Code, Description, SubhireItem, ShowOnGrid) "
                                                     "VALUES (?, ?, FALSE, TRUE)"),
                                      {code, QStringLiteral("Vehicle ") + code});
                for (int d = i % 7; d < days; d += 7) {
                    const QDate from = first.addDays(d);
                    connection.ExecuteSql(
                        QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, ClientDescription, ArrivalDate, "
                                       "ArrivalTime, DepartureDate, DepartureTime, Status) "
                                       "VALUES (?, ?, 'Customer', ?, ?, ?, ?, ?)"),
                        {++number, code, from, QTime(8, 0), from.addDays(5), QTime(8, 0),
                         number % 4 == 0 ? QStringLiteral("D") : QStringLiteral("P")});
                }
            }
        });
        registry = std::make_unique<rvh::clsRegEdit>(m_settings.path());
        registry->WriteRegistry(rvh::RegistryRoot::CurrentUser,
                                QStringLiteral("Software\\Ravlon Vehicle Hire\\ItemGrid"),
                                QStringLiteral("NumberOfColumns"), QString::number(days));
    }

    std::unique_ptr<rvh::frmGridItem> open()
    {
        auto chart = std::make_unique<rvh::frmGridItem>(context, registry.get());
        chart->tmrRefresh->stop();
        chart->resize(1920 + 240, 1080 + 60);
        return chart;
    }

    QTemporaryDir m_settings;
    std::unique_ptr<rvh::clsRegEdit> registry;
};

ChartFleet& large()
{
    static ChartFleet fleet(1000, 92);
    return fleet;
}

void paint(rvh::frmGridItem& chart)
{
    QPixmap target(chart.grdItems->viewport()->size());
    chart.grdItems->viewport()->render(&target);
}

void BM_ChartColdOpen(benchmark::State& state)
{
    ChartFleet& fleet = large();
    for (auto _ : state) {
        auto chart = fleet.open();
        paint(*chart);
        state.PauseTiming();
        chart.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartColdOpen)->Unit(benchmark::kMillisecond);

void BM_ChartFullRepaint(benchmark::State& state)
{
    auto chart = large().open();
    for (auto _ : state)
        paint(*chart);
}
BENCHMARK(BM_ChartFullRepaint)->Unit(benchmark::kMillisecond);

void BM_ChartRefreshNothingNew(benchmark::State& state)
{
    auto chart = large().open();
    for (auto _ : state)
        benchmark::DoNotOptimize(chart->RefreshChanges());
}
BENCHMARK(BM_ChartRefreshNothingNew)->Unit(benchmark::kMicrosecond);

void BM_ChartApplyTenChanges(benchmark::State& state)
{
    ChartFleet& fleet = large();
    auto chart = fleet.open();
    qint64 next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Another workstation changes ten reservations.
        for (int i = 0; i < 10; ++i, next += 97)
            fleet.db().ExecuteSql(QStringLiteral("INSERT INTO UpdateLog (ResNum) VALUES (?)"), {next % 12000 + 1});
        state.ResumeTiming();
        benchmark::DoNotOptimize(chart->RefreshChanges());
    }
    state.counters["full_loads"] = chart->fullLoads();
}
BENCHMARK(BM_ChartApplyTenChanges)->Unit(benchmark::kMillisecond);

void BM_ChartScrollPage(benchmark::State& state)
{
    auto chart = large().open();
    QScrollBar* down = chart->grdItems->verticalScrollBar();
    QScrollBar* across = chart->grdItems->horizontalScrollBar();
    bool forward = true;
    for (auto _ : state) {
        // A page down and a page across, then back.
        down->setValue(forward ? down->value() + down->pageStep() : 0);
        across->setValue(forward ? across->value() + across->pageStep() : 0);
        forward = !forward;
        paint(*chart);
    }
}
BENCHMARK(BM_ChartScrollPage)->Unit(benchmark::kMillisecond);

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void BM_ChartMemory3000x365(benchmark::State& state)
{
    static ChartFleet fleet(3000, 365);
    for (auto _ : state) {
        const long before = residentKilobytes();
        auto chart = fleet.open();
        paint(*chart);
        state.counters["chart_MB"] = double(residentKilobytes() - before) / 1024.0;
        state.counters["reservations"] = double(chart->data().reservationCount());
    }
}
BENCHMARK(BM_ChartMemory3000x365)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
