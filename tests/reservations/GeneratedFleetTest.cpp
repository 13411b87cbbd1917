/*
 * Checks the indexed overlap check and ListAvailability against the slower reference functions
 * from NaiveReference, over a fleet that bench::generate writes into the test database. The
 * fixture first runs the base setup and generates only if that succeeded. The overlap test fires
 * 200 random probes from a fixed seed and demands the same answer from both sides. The
 * availability test changes the case of some stored codes, then compares the two lists field by
 * field over several windows.
 */
#include "BenchData.h"
#include "NaiveReference.h"
#include "ReservationTestSupport.h"
#include "reservations/Availability.h"
#include "reservations/Overlap.h"

#include <random>

namespace rvh {

namespace {

// The fast overlap check and availability list hold to the plain item-by-item reading
// on a generated fleet of two years of back-to-back hires.
class GeneratedFleet : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        // Generation needs a working database; when the base setup skipped or failed, there is
        // nothing to fill.
        if (IsSkipped() || HasFailure())
            return;
        bench::DataSize size{QStringLiteral("T"), 30, 3000, 2, 5, 15, 0};
        bench::generate(db(), size, 5);
    }
};

TEST_P(GeneratedFleet, OverlapCheckFindsACollisionExactlyWhenTheItemsHistoryHasOne)
{
    // A fixed seed makes the probes the same on every run, so a failure can be reproduced.
    std::mt19937 random(42);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const QDate first = bench::benchToday().addDays(-640);
    int collisions = 0;
    for (int probe = 0; probe < 200; ++probe) {
        clsReservation r(*context);
        r.ItemCode = bench::itemCode(pick(0, 30));  // one code beyond the fleet
        // About one probe in four uses the lower-case code, so both sides must agree on codes
        // typed in other case.
        if (pick(0, 3) == 0)
            r.ItemCode = r.ItemCode.toLower();
        // Arrivals fall anywhere from 640 days back to 120 days ahead of the bench date, covering
        // both the generated history and the empty days after it.
        r.ArrivalDate = first.addDays(pick(0, 760));
        // Zero to twelve days long; zero gives a same-day reservation.
        r.DepartureDate = r.ArrivalDate.addDays(pick(0, 12));
        // A random number can coincide with a stored booking; both sides receive it, so they must
        // treat it alike.
        r.BookingNumber = pick(0, 3000);
        context->gOverlapMode = pick(0, 1);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 #%4 tolerance %5")
                         .arg(r.ItemCode, r.ArrivalDate.toString(Qt::ISODate), r.DepartureDate.toString(Qt::ISODate))
                         .arg(r.BookingNumber)
                         .arg(context->gOverlapMode)
                         .toStdString());
        // std::binary_search below needs this list in ascending order.
        const std::vector<qint64> expected = bench::naiveOverlaps(db(), context->gOverlapMode, r.BookingNumber,
                                                                  r.ArrivalDate, r.DepartureDate, r.ItemCode);
        // CheckOverlap returns one colliding booking number, or 0 when there is none; any member
        // of the expected list is accepted.
        const qint64 found = r.CheckOverlap();
        if (expected.empty()) {
            EXPECT_EQ(found, 0);
        } else {
            EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), found)) << found;
            ++collisions;
        }
        // The yes/no entry point must agree with the reference on whether any collision exists.
        EXPECT_EQ(clsResOverlapChecker(*context).IsOverlappingExistingReservation(r.BookingNumber, r.ArrivalDate,
                                                                                  r.DepartureDate, r.ItemCode),
                  !expected.empty());
    }
    // Both outcomes must be common, or the comparison proves little.
    EXPECT_GT(collisions, 40);
    EXPECT_LT(collisions, 190);
}

TEST_P(GeneratedFleet, AvailabilityListMatchesTheItemByItemReading)
{
    // Codes are typed in any letters: a third of the hires name their item in small ones,
    // so that some items are held only under a code written otherwise than the item's.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET ItemCode = LOWER(ItemCode) WHERE BookingNumber % 3 = 0"));
    const QDate today = bench::benchToday();
    // Each window becomes a period from `from` at start to `from` plus days at end: one with an
    // end hour before the start hour, one of zero days, one limited to two categories.
    const struct {
        QDate from;
        int days;
        QTime start;
        QTime end;
        std::optional<QStringList> categories;
    } windows[] = {
        {today, 7, QTime(9, 0), QTime(9, 0), std::nullopt},
        {today.addDays(-300), 7, QTime(12, 0), QTime(10, 0), std::nullopt},
        {today.addDays(40), 0, QTime(8, 0), QTime(17, 0), std::nullopt},
        {today.addDays(-3), 1, QTime(10, 0), QTime(15, 0), QStringList{QStringLiteral("CAT1"), QStringLiteral("CAT2")}},
        {today.addDays(200), 7, QTime(9, 0), QTime(9, 0), std::nullopt},  // beyond every booking
    };
    int listed = 0;
    for (const auto& w : windows) {
        const AvailabilityPeriod period{w.from, w.start, w.from.addDays(w.days), w.end};
        SCOPED_TRACE(w.from.toString(Qt::ISODate).toStdString());
        const std::vector<AvailableItem> fast = ListAvailability(db(), period, w.categories);
        const std::vector<AvailableItem> naive = bench::naiveAvailability(db(), period, w.categories);
        // Stops this window before indexing past the shorter list.
        ASSERT_EQ(fast.size(), naive.size());
        // Compares by index, so both lists must also come out in the same order.
        for (size_t i = 0; i < fast.size(); ++i) {
            EXPECT_EQ(fast[i].Code, naive[i].Code);
            EXPECT_EQ(fast[i].Description, naive[i].Description);
            EXPECT_EQ(fast[i].NextArrivalDate, naive[i].NextArrivalDate) << fast[i].Code.toStdString();
            EXPECT_EQ(fast[i].NextArrivalTime, naive[i].NextArrivalTime) << fast[i].Code.toStdString();
        }
        listed += int(fast.size());
    }
    // At least one window must list items, or the comparisons above could all be of empty lists.
    EXPECT_GT(listed, 0);
}

RVH_INSTANTIATE_DATABASE_TEST(GeneratedFleet);

}  // namespace
}  // namespace rvh
