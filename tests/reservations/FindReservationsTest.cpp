/*
 * Tests FindReservations against a database by booking reservations through the fixture and
 * comparing the booking numbers returned for a ReservationCriteria with the ones expected. The
 * helper booked saves one reservation and hands back its number, and numbers runs the search and
 * keeps only the numbers, in the order returned. The first test drives a table of FindCase
 * entries, each filling the criteria and naming expected bookings by their 1-based position. The
 * other tests cover the refusal of a reversed period and the NumberOfYearsBack bound on the user.
 */
#include "ReservationTestSupport.h"
#include "reservations/FindReservations.h"

#include <gtest/gtest.h>
#include <functional>

namespace rvh {
namespace {

class FindReservationsTest : public ReservationTest {
protected:
    // Builds the reservation through the fixture's reservation helper, sets customer and status,
    // then saves it; the number is read only after Save, which is what assigns it.
    qint64 booked(const QString& item, const QString& code, const QString& name, const QDate& from, const QDate& to,
                  const QString& status = QStringLiteral("P"))
    {
        clsReservation r = reservation(item, from, to);
        r.ClientCode = code;
        r.ClientDescription = name;
        r.setStatus(status);
        r.Save();
        return r.BookingNumber;
    }
    // Keeps the order FindReservations returns, so every comparison below checks the ordering as
    // well as the membership.
    QList<qint64> numbers(const ReservationCriteria& criteria)
    {
        QList<qint64> found;
        for (const FoundReservation& r : FindReservations(*context, criteria))
            found << r.number;
        return found;
    }
};

// Lets a one-off criteria be written inline as a lambda, as in the single-row lookup near the end
// of the first test.
ReservationCriteria criteriaOf(const std::function<void(ReservationCriteria&)>& set)
{
    ReservationCriteria c;
    set(c);
    return c;
}
ReservationCriteria period(const QDate& from, const QDate& to)
{
    ReservationCriteria c;
    c.from = from;
    c.to = to;
    return c;
}

struct FindCase {
    const char* name;
    std::function<void(ReservationCriteria&)> set;
    QList<qint64> expected;  // positions of the reservations made below, 1-based
};

// Each criterion narrows alone and together; text matches part of a code or name in any
// case, and % or _ typed by the user are matched as themselves.
TEST_P(FindReservationsTest, EachCriterionNarrowsTheList)
{
    addItem(QStringLiteral("V01"));
    addItem(QStringLiteral("V02"));
    addItem(QStringLiteral("TRUCK_1"));
    const QDate d(2024, 5, 1);
    // Booking numbers in the order made; a case's expected position p maps to n[p - 1], so {4, 3,
    // 2, 1} means n[3], n[2], n[1], n[0].
    const QList<qint64> n{
        booked(QStringLiteral("V01"), QStringLiteral("SMITH"), QStringLiteral("John Smith"), d, d.addDays(3)),
        booked(QStringLiteral("V02"), QStringLiteral("JONES"), QStringLiteral("Ann Jones"), d.addDays(2), d.addDays(9),
               QStringLiteral("L")),
        booked(QStringLiteral("V01"), QStringLiteral("100PCT"), QStringLiteral("100% Cars"), d.addDays(10),
               d.addDays(12), QStringLiteral("C")),
        booked(QStringLiteral("TRUCK_1"), QStringLiteral("SMITHS"), QStringLiteral("Smithson Ltd"), d.addDays(20),
               d.addDays(21)),
    };
    // Every expected list runs from last made to first. In the period case, from d+3 to d+10 keeps
    // 1 (ends d+3), 2 (d+2 to d+9) and 3 (starts d+10), so both ends are inclusive. In the
    // combined case, "smith" keeps 1 and 4, "v01" keeps 1 and 3, and an end of d+1 keeps 1,
    // leaving only 1.
    const FindCase cases[] = {
        {"nothing given: every one, newest first", {}, {4, 3, 2, 1}},
        {"number", [&](ReservationCriteria& c) { c.number = n[1]; }, {2}},
        {"customer code part, any case", [&](ReservationCriteria& c) { c.customer = QStringLiteral("smith"); }, {4, 1}},
        {"customer name part", [&](ReservationCriteria& c) { c.customer = QStringLiteral("ann"); }, {2}},
        {"percent sign is text", [&](ReservationCriteria& c) { c.customer = QStringLiteral("0%"); }, {3}},
        {"percent sign alone matches nobody without it",
         [&](ReservationCriteria& c) { c.customer = QStringLiteral("%"); },
         {3}},
        {"item part", [&](ReservationCriteria& c) { c.item = QStringLiteral("v0"); }, {3, 2, 1}},
        {"underscore is text", [&](ReservationCriteria& c) { c.item = QStringLiteral("K_"); }, {4}},
        {"underscore alone", [&](ReservationCriteria& c) { c.item = QStringLiteral("_"); }, {4}},
        {"period touching the start and end days",
         [&](ReservationCriteria& c) {
             c.from = d.addDays(3);
             c.to = d.addDays(10);
         },
         {3, 2, 1}},
        {"period after all", [&](ReservationCriteria& c) { c.from = d.addDays(22); }, {}},
        {"status", [&](ReservationCriteria& c) { c.status = QStringLiteral("L"); }, {2}},
        {"criteria together",
         [&](ReservationCriteria& c) {
             c.customer = QStringLiteral("smith");
             c.item = QStringLiteral("v01");
             c.to = d.addDays(1);
         },
         {1}},
    };
    for (const FindCase& c : cases) {
        QList<qint64> expected;
        for (qint64 position : c.expected)
            expected << n[position - 1];
        ReservationCriteria criteria;
        // The first case leaves set empty, so calling it unguarded would throw
        // std::bad_function_call.
        if (c.set)
            c.set(criteria);
        // The case name is streamed in so that a failure points at the row of the table.
        EXPECT_EQ(numbers(criteria), expected) << c.name;
    }

    const std::vector<FoundReservation> one =
        FindReservations(*context, criteriaOf([&](ReservationCriteria& c) { c.number = n[1]; }));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].clientCode, QStringLiteral("JONES"));
    EXPECT_EQ(one[0].clientName, QStringLiteral("Ann Jones"));
    EXPECT_EQ(one[0].itemCode, QStringLiteral("V02"));
    EXPECT_EQ(one[0].start, d.addDays(2));
    EXPECT_EQ(one[0].end, d.addDays(9));
    EXPECT_EQ(one[0].startTime, QTime(8, 0));
    EXPECT_EQ(one[0].status, QStringLiteral("L"));
    // Four bookings exist here; a third argument of 2 returns only two rows.
    EXPECT_EQ(FindReservations(*context, {}, 2).size(), 2u);
}

TEST_P(FindReservationsTest, APeriodEndingBeforeItStartsIsRefused)
{
    try {
        FindReservations(*context, period(QDate(2024, 5, 2), QDate(2024, 5, 1)));
        // Reached only when the call returns instead of throwing.
        FAIL() << "not refused";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.field(), QStringLiteral("To"));
        EXPECT_EQ(e.message(), QStringLiteral("The end of the period is before its start."));
    }
    // A period whose start and end fall on the same day is accepted.
    EXPECT_NO_THROW(FindReservations(*context, period(QDate(2024, 5, 1), QDate(2024, 5, 1))));
}

// The user's NumberOfYearsBack bounds the history they see; 0 sets no bound.
TEST_P(FindReservationsTest, TheUserSeesNoFurtherBackThanTheirYears)
{
    const QDate today = context->clock().today();
    const QDate twoYearsAgo = today.addYears(-2);
    // Each booking gets an item of its own and runs for the two days before the given end date.
    const auto book = [&](const QString& item, const QDate& end) {
        addItem(item);
        return booked(item, QStringLiteral("SMITH"), QStringLiteral("John Smith"), end.addDays(-2), end);
    };
    const qint64 older = book(QStringLiteral("V01"), twoYearsAgo.addDays(-1));
    const qint64 onTheBound = book(QStringLiteral("V02"), twoYearsAgo);
    const qint64 recent = book(QStringLiteral("V03"), today.addDays(5));

    context->gUser->NumberOfYearsBack = 2;
    // With a bound of two years, the booking that ends exactly two years ago is still listed and
    // the one ending a day earlier is not.
    EXPECT_EQ(numbers({}), (QList<qint64>{recent, onTheBound}));
    // A period reaching three years back still leaves out the older booking, so the bound applies
    // on top of the period; recent starts after today and falls outside it.
    EXPECT_EQ(numbers(period(twoYearsAgo.addYears(-1), today)), (QList<qint64>{onTheBound}));
    context->gUser->NumberOfYearsBack = 0;
    // A bound of 0 lists all three.
    EXPECT_EQ(numbers({}), (QList<qint64>{recent, onTheBound, older}));
}

RVH_INSTANTIATE_DATABASE_TEST(FindReservationsTest);

}  // namespace
}  // namespace rvh
