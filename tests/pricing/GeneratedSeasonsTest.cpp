#include "BenchData.h"
#include "NaiveReference.h"
#include "PricingTestSupport.h"
#include "pricing/Season.h"

#include <random>

namespace rvh {

namespace {

class GeneratedSeasons : public PricingTest {};

// The seasonal price read in two statements matches the night-by-night reading on
// generated monthly seasons, across month ends and on items placed in no season.
TEST_P(GeneratedSeasons, StayPriceMatchesTheNightByNightReading)
{
    bench::generate(db(), bench::DataSize{QStringLiteral("T"), 12, 120, 2, 5, 15, 0}, 9);
    std::mt19937 random(7);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    clsSeason season(*context);
    for (int probe = 0; probe < 25; ++probe) {
        const QString item = bench::itemCode(pick(0, 12));
        const QDate start = bench::benchToday().addDays(pick(-700, 380));
        const int nights = pick(1, 40);
        SCOPED_TRACE(QStringLiteral("%1 %2 +%3").arg(item, start.toString(Qt::ISODate)).arg(nights).toStdString());
        EXPECT_EQ(season.SeasonIncl(item, start, true, 0, 0, nights),
                  bench::naiveSeasonTotal(db(), item, start, nights));
    }
}

RVH_INSTANTIATE_DATABASE_TEST(GeneratedSeasons);

}  // namespace
}  // namespace rvh
