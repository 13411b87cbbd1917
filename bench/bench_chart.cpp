// The booking chart's speed on the generated fleet (RVH_BENCH_SIZE, L for the targets):
// opening, painting, polling the update log, applying other workstations' changes and
// scrolling, offscreen. The engine is chosen as for the tests (RVH_TEST_PG).

#include "BenchData.h"
#include "Clock.h"
#include "Context.h"
#include "DataAccess.h"
#include "DatabaseUpdater.h"
#include "RegEdit.h"
#include "Transaction.h"
#include "Users.h"
#include "frmGridItem.h"
#include "frmGridItemView.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {

// The user who sees the first 1,000 items; the other sees the whole fleet.
constexpr qint64 kThousandItemsUser = 90001;
constexpr qint64 kWholeFleetUser = 90002;
constexpr int kShownItems = 1000;

// One workstation on the generated database, its chart showing `days` days from a
// week before the data's "today".
class ChartWorkstation {
public:
    ChartWorkstation(qint64 userId, int days)
        : context(std::make_unique<rvh::FixedClock>(QDateTime(bench::benchToday(), QTime(9, 0))))
    {
        const bench::DataSize size = bench::sizeFromEnvironment();
        {
            auto generated = bench::openBenchDatabase(size);  // made once, then reused
            rvh::updateDatabase(*generated);                  // indexes added since it was made
            hideItemsBeyond(*generated, size.items);
        }
        context.openDatabase(bench::benchLocation(size));
        context.loadCaptionsAndParameters(*context.gConnection);
        context.gUser->UserId = userId;
        context.gUser->Permission = rvh::kAdministratorMask;
        context.gUser->ActiveSession = true;
        registry = std::make_unique<rvh::clsRegEdit>(m_settings.path());
        registry->WriteRegistry(rvh::RegistryRoot::CurrentUser,
                                QStringLiteral("Software\\Ravlon Vehicle Hire\\ItemGrid"),
                                QStringLiteral("NumberOfColumns"), QString::number(days));
    }

    std::unique_ptr<rvh::frmGridItem> open()
    {
        auto chart = std::make_unique<rvh::frmGridItem>(context, registry.get());
        chart->tmrRefresh->stop();
        // Shown (offscreen), so that the layout gives the grid its size: its viewport
        // 1920 × 1080 beside the chart's panels.
        chart->show();
        const QSize panels = chart->size() - chart->grdItems->viewport()->size();
        chart->resize(QSize(1920, 1080) + panels);
        QApplication::processEvents();
        return chart;
    }

    rvh::Connection& db() { return *context.gConnection; }

    rvh::Context context;
    std::unique_ptr<rvh::clsRegEdit> registry;

private:
    // The thousand-item user has the rest of the fleet hidden (ItemsHiddenForUser).
    static void hideItemsBeyond(rvh::Connection& c, int items)
    {
        const qint64 hidden =
            c.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ItemsHiddenForUser WHERE UserID = ?"),
                            {kThousandItemsUser})
                .field(0)
                .toLong();
        const int wanted = std::max(items - kShownItems, 0);
        if (hidden == wanted)
            return;
        rvh::runInTransaction(c, [&] {
            c.ExecuteSql(QStringLiteral("DELETE FROM ItemsHiddenForUser WHERE UserID = ?"), {kThousandItemsUser});
            for (int i = kShownItems; i < items; ++i)
                c.ExecuteSql(QStringLiteral("INSERT INTO ItemsHiddenForUser (VehicleCode, UserID) VALUES (?, ?)"),
                             {bench::itemCode(i), kThousandItemsUser});
        });
    }

    QTemporaryDir m_settings;
};

ChartWorkstation& thousandItems()
{
    static ChartWorkstation workstation(kThousandItemsUser, 92);
    return workstation;
}

void paint(rvh::frmGridItem& chart)
{
    QPixmap target(chart.grdItems->viewport()->size());
    chart.grdItems->viewport()->render(&target);
}

void BM_ChartColdOpen(benchmark::State& state)
{
    ChartWorkstation& workstation = thousandItems();
    size_t cells = 0;
    size_t items = 0;
    for (auto _ : state) {
        auto chart = workstation.open();
        paint(*chart);
        state.PauseTiming();
        cells = chart->data().reservationCount();
        items = chart->data().items.size();
        chart.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = double(items);
    state.counters["reservations"] = double(cells);
}
BENCHMARK(BM_ChartColdOpen)->Unit(benchmark::kMillisecond);

void BM_ChartFullRepaint(benchmark::State& state)
{
    auto chart = thousandItems().open();
    state.counters["width"] = chart->grdItems->viewport()->width();
    state.counters["height"] = chart->grdItems->viewport()->height();
    for (auto _ : state)
        paint(*chart);
}
BENCHMARK(BM_ChartFullRepaint)->Unit(benchmark::kMillisecond);

void BM_ChartRefreshNothingNew(benchmark::State& state)
{
    auto chart = thousandItems().open();
    for (auto _ : state)
        benchmark::DoNotOptimize(chart->RefreshChanges());
}
BENCHMARK(BM_ChartRefreshNothingNew)->Unit(benchmark::kMicrosecond);

void BM_ChartApplyTenChanges(benchmark::State& state)
{
    ChartWorkstation& workstation = thousandItems();
    auto chart = workstation.open();
    rvh::Connection& db = workstation.db();
    // Reservations the chart shows, as another workstation would change them.
    std::vector<qint64> shown;
    for (int row = 0; row < int(chart->data().items.size()) && shown.size() < 1000; ++row)
        for (qint64 number : chart->data().rowReservations(row))
            shown.push_back(number);
    if (shown.empty()) {
        state.SkipWithError("the chart shows no reservation to change");
        return;
    }
    const qint64 logBefore = db.GetMaxValue(QStringLiteral("UpdateLog"), QStringLiteral("ID"));
    const int loadsBefore = chart->fullLoads();
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10; ++i, next += 37)
            db.ExecuteSql(QStringLiteral("INSERT INTO UpdateLog (ResNum) VALUES (?)"), {shown[next % shown.size()]});
        state.ResumeTiming();
        benchmark::DoNotOptimize(chart->RefreshChanges());
        QApplication::processEvents();  // the changed cells are redrawn
    }
    state.counters["full_loads"] = chart->fullLoads() - loadsBefore;
    // The generated database is shared by every run: leave its log as it was.
    db.ExecuteSql(QStringLiteral("DELETE FROM UpdateLog WHERE ID > ?"), {logBefore});
}
BENCHMARK(BM_ChartApplyTenChanges)->Unit(benchmark::kMillisecond);

void BM_ChartScrollPage(benchmark::State& state)
{
    auto chart = thousandItems().open();
    QScrollBar* down = chart->grdItems->verticalScrollBar();
    QScrollBar* across = chart->grdItems->horizontalScrollBar();
    bool forward = true;
    for (auto _ : state) {
        // A page down and a page across, then back; each move is one frame.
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
        // Anonymous memory only: the pages of the database file SQLite maps are the
        // system's file cache, shared and given back under pressure, not the chart's.
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLong();
    return 0;
}

void BM_ChartMemory3000x365(benchmark::State& state)
{
    static ChartWorkstation workstation(kWholeFleetUser, 365);
    for (auto _ : state) {
        const long before = residentKilobytes();
        auto chart = workstation.open();
        paint(*chart);
        state.counters["chart_MB"] = double(residentKilobytes() - before) / 1024.0;
        state.counters["items"] = double(chart->data().items.size());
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
