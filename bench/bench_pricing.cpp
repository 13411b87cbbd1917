/*
 * Times the seasonal price of item CAR1 from 2024-01-01 over stays of 7 and 365 nights. The setup
 * adds the item, an ECO category and twelve seasons, one for each calendar month of 2024, each
 * with a SeasonalPrices row linking CAR1 to it.
 */
#include "BenchWorkstation.h"
#include "pricing/Season.h"

#include <benchmark/benchmark.h>

namespace {

// A year of monthly seasons with the item placed in each; the stay's nights as the argument.
void BM_SeasonIncl(benchmark::State& state)
{
    BenchWorkstation workstation;
    rvh::Context& context = workstation.context;
    rvh::Connection& db = workstation.db();
    db.ExecuteSql(QStringLiteral("INSERT INTO Item (Code, AllowTax) VALUES ('CAR1', True)"));
    db.ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, BuyingPrice1) VALUES ('ECO', 100)"));
    for (int month = 1; month <= 12; ++month) {
        const QDate start(2024, month, 1);
        db.ExecuteSql(QStringLiteral("INSERT INTO Seasons (Description, DateStart, DateEnd) VALUES (?, ?, ?)"),
                      {QStringLiteral("Month %1").arg(month), start, start.addMonths(1).addDays(-1)});
        db.ExecuteSql(QStringLiteral("INSERT INTO SeasonalPrices (Item, Season, Category) VALUES ('CAR1', ?, 'ECO')"),
                      {db.GetMaxValue(QStringLiteral("Seasons"), QStringLiteral("Code"))});
    }
    rvh::clsSeason season(context);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            season.SeasonIncl(QStringLiteral("CAR1"), QDate(2024, 1, 1), true, 0, 0, int(state.range(0))));
}
BENCHMARK(BM_SeasonIncl)->Arg(7)->Arg(365);

}  // namespace
