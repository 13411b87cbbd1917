/*
 * Tests how reservations refuse to take an item's days that another live reservation holds.
 * storeRow writes rows straight into Bookings to set up collisions that a checked save would
 * refuse. storedPeriod reads a row back, so a test can prove that a refused save wrote nothing.
 * The cases cover the check itself, saves of changed or copied reservations, new reservations, two
 * workstations saving at once, and a collection saved as a whole. They also cover the items
 * offered to a group, very long hires and, on PostgreSQL, how many requests each check sends to
 * the server.
 */
#include "ReservationTestSupport.h"
#include "ServerRequests.h"
#include "reservations/Availability.h"
#include "reservations/Overlap.h"
#include "reservations/Reservations.h"

#include <gtest/gtest.h>
#include <functional>
#include <latch>
#include <thread>

namespace rvh {
namespace {

// Builds a date in April 2024, the month most periods here fall in; april(10) is 2024-04-10.
QDate april(int day)
{
    return QDate(2024, 4, day);
}

// The refusal names the reservation collided with and its dates.
const QString kOverlapRefusal =
    QStringLiteral("This reservation overlaps reservation 1 from 10/04/2024 to 14/04/2024.");

// Fixture adding helpers that write and read Bookings rows by SQL, bypassing reservation saves and
// their checks.
class Overlap : public ReservationTest {
protected:
    // A row as an older version, or another workstation, may have left it: no rule applied.
    void storeRow(qint64 number, const QString& item, int from, int to, const QString& status)
    {
        // Inserts directly, so the row skips every check a save makes. Dates are days of April:
        // storeRow(2, "CAR1", 12, 16, "P") stores the 12th to the 16th.
        db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, Status, ArrivalDate, "
                                       "DepartureDate) VALUES (?, ?, ?, ?, ?)"),
                        {number, item, status, april(from), april(to)});
    }
    // Reads a row back as item, arrival day-departure day and status, e.g. "CAR1 12-16 P". Tests
    // compare it to prove a refused save left the row alone.
    QString storedPeriod(qint64 number)
    {
        Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT ItemCode, ArrivalDate, DepartureDate, Status FROM Bookings WHERE BookingNumber = ?"),
            {number});
        return QStringLiteral("%1 %2-%3 %4")
            .arg(rs.field(0).toString())
            .arg(rs.field(1).toDate().day())
            .arg(rs.field(2).toDate().day())
            .arg(rs.field(3).toString());
    }
};

// Each case stores one other row, number 99, beside this reservation's own 10th-12th row. Both
// checks must report a collision exactly when that row takes days of the same item. Worked: with
// tolerance 1, another row of the 12th-15th shares only the 12th and is allowed, while the
// 11th-15th shares the 11th and 12th and collides.
TEST_P(Overlap, TheRuleFindsAnotherLiveReservationOfTheItem)
{
    struct Case {
        const char* name;
        // Stored in gOverlapMode; as the cases show, 1 lets two reservations share one day and 0
        // lets them share none.
        int tolerance;
        const char* item;  // this reservation's, from the 10th to the 12th of April
        const char* otherItem;
        int otherFrom;
        int otherTo;
        const char* otherStatus;
        bool collides;
    };
    const Case cases[] = {
        {"sharing the last day is allowed by one day of tolerance", 1, "CAR1", "CAR1", 12, 15, "D", false},
        {"sharing the first day is allowed by one day of tolerance", 1, "CAR1", "CAR1", 8, 10, "D", false},
        {"two common days collide", 1, "CAR1", "CAR1", 11, 15, "D", true},
        {"a period inside collides", 1, "CAR1", "CAR1", 11, 11, "D", true},
        {"without tolerance one common day collides", 0, "CAR1", "CAR1", 12, 15, "D", true},
        {"without tolerance the next day is free", 0, "CAR1", "CAR1", 13, 15, "D", false},
        {"a cancelled reservation never collides", 0, "CAR1", "CAR1", 10, 12, "C", false},
        {"an on-notice reservation collides", 0, "CAR1", "CAR1", 10, 12, "O", true},
        {"another item's never collides", 0, "CAR1", "CAR2", 10, 12, "D", false},
        {"the item code is compared without regard to case", 0, "CAR1", "car1", 10, 12, "D", true},
        {"a percent sign is no wildcard", 0, "CAR%", "CAR1", 10, 12, "D", false},
        {"an underscore is no wildcard", 0, "CAR_", "CARX", 10, 12, "D", false},
        {"codes holding wildcards match themselves", 0, "car_%", "CAR_%", 10, 12, "D", true},
    };
    // This reservation's own row stays stored throughout: every case that does not
    // collide also shows that a reservation never collides with itself.
    clsReservation r = reservation(QStringLiteral("CAR1"), april(10), april(12));
    // Saved once so it has a booking number; the loop keeps this row and replaces only the other
    // one.
    r.Save();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears every row but this reservation's own, so the previous case's row cannot collide.
        db().ExecuteSql(QStringLiteral("DELETE FROM Bookings WHERE BookingNumber <> ?"), {r.BookingNumber});
        storeRow(99, QString::fromLatin1(c.otherItem), c.otherFrom, c.otherTo, QString::fromLatin1(c.otherStatus));
        context->gOverlapMode = c.tolerance;
        // Only the in-memory code changes. The wildcard cases rely on this code being compared
        // literally, so "CAR%" does not reach CAR1 and "car_%" reaches "CAR_%".
        r.ItemCode = QString::fromLatin1(c.item);
        // CheckOverlap answers with the number of the reservation collided with, or 0 when free.
        // The checker answers the same question as a bool for the number, dates and item passed to
        // it.
        EXPECT_EQ(r.CheckOverlap(), c.collides ? 99 : 0);
        EXPECT_EQ(clsResOverlapChecker(*context).IsOverlappingExistingReservation(r.BookingNumber, r.ArrivalDate,
                                                                                  r.DepartureDate, r.ItemCode),
                  c.collides);
    }
}

// Reservation 1 (CAR1, 10th-14th, confirmed) and reservation 2 (CAR1, 12th-16th) were
// stored colliding before saves were checked; each case changes reservation 2 and saves it.
TEST_P(Overlap, ASaveThatWouldTakeAnotherReservationsDaysIsRefused)
{
    struct Case {
        const char* name;
        const char* storedStatus;  // reservation 2's
        // Applied to reservation 2 after it is loaded and before it is saved.
        std::function<void(clsReservation&)> change;
        // -1 saves over reservation 2; the cases named as copies pass 0.
        qint64 saveAs;  // Save's argument
        bool refused;
    };
    // Reservation 2 already shares the 12th-14th with reservation 1. Keeping, shrinking or leaving
    // that old collision is allowed. Widening the period at either end, reinstating a cancelled
    // row, or saving a copy that still collides is refused. This holds even though lengthening to
    // the 17th adds no day that reservation 1 holds.
    const Case cases[] = {
        {"confirming an old collision is allowed", "P", [](clsReservation& r) { r.setStatus(QStringLiteral("D")); }, -1,
         false},
        {"shortening it is allowed", "P", [](clsReservation& r) { r.DepartureDate = april(13); }, -1, false},
        {"cancelling it is allowed", "P", [](clsReservation& r) { r.setStatus(QStringLiteral("C")); }, -1, false},
        {"moving it to a free item is allowed", "P", [](clsReservation& r) { r.ItemCode = QStringLiteral("CAR2"); }, -1,
         false},
        {"moving it to a free period is allowed", "P",
         [](clsReservation& r) {
             r.ArrivalDate = april(20);
             r.DepartureDate = april(22);
         },
         -1, false},
        {"lengthening it is refused", "P", [](clsReservation& r) { r.DepartureDate = april(17); }, -1, true},
        {"starting it earlier is refused", "P", [](clsReservation& r) { r.ArrivalDate = april(11); }, -1, true},
        {"reinstating a cancelled one is refused", "C", [](clsReservation& r) { r.setStatus(QStringLiteral("P")); }, -1,
         true},
        {"a copy is refused", "P", [](clsReservation&) {}, 0, true},
        {"a copy moved to a free period is allowed", "P",
         [](clsReservation& r) {
             r.ArrivalDate = april(20);
             r.DepartureDate = april(22);
         },
         0, false},
        {"a copy that is cancelled is allowed", "P", [](clsReservation& r) { r.setStatus(QStringLiteral("C")); }, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same two colliding rows, written by SQL because a checked save
        // would refuse reservation 2.
        db().ExecuteSql(QStringLiteral("DELETE FROM Bookings"));
        storeRow(1, QStringLiteral("CAR1"), 10, 14, QStringLiteral("D"));
        storeRow(2, QStringLiteral("CAR1"), 12, 16, QString::fromLatin1(c.storedStatus));
        clsReservation r(*context);
        ASSERT_TRUE(r.LoadFromId(2));
        c.change(r);
        // Copy taken after the change, so the checks below prove that a refused save alters
        // neither the number nor the departure date the user entered.
        const clsReservation before = r;
        if (!c.refused) {
            EXPECT_NO_THROW(r.Save(c.saveAs));
            continue;
        }
        // A refused save must throw Refusal with the message naming reservation 1; saving instead
        // fails the case.
        try {
            r.Save(c.saveAs);
            ADD_FAILURE() << "saved";
        } catch (const Refusal& e) {
            EXPECT_EQ(e.message(), kOverlapRefusal);
        }
        // The stored row keeps its item, period and status, and no copy was inserted, so there are
        // still two rows.
        EXPECT_EQ(storedPeriod(2), QStringLiteral("CAR1 12-16 ") + QString::fromLatin1(c.storedStatus));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings")), 2);
        EXPECT_EQ(r.BookingNumber, before.BookingNumber);
        EXPECT_EQ(r.DepartureDate, before.DepartureDate);
    }
}

// A new save that collides is refused, naming the other reservation's client description and code,
// with ItemCode as the field to correct. "car1" matches CAR1 regardless of case. Cancelled
// reservations and reservations without an item are saved beside it.
TEST_P(Overlap, NewReservationsAreCheckedOnlyWhenTheyHoldAnItem)
{
    const qint64 first = saved(QStringLiteral("CAR1"), april(10), april(12));
    // Gives the first reservation a client so that the refusal's message can name it.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET ClientCode = 'ACME', ClientDescription = 'Acme Ltd'"));
    try {
        saved(QStringLiteral("car1"), april(11), april(11));
        ADD_FAILURE() << "saved";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("This reservation overlaps reservation %1 of Acme Ltd (ACME) from "
                                              "10/04/2024 to 12/04/2024.")
                                   .arg(first));
        EXPECT_EQ(e.field(), QStringLiteral("ItemCode"));
    }
    // A cancelled reservation over the same days is saved, because cancelled rows are left out of
    // the check.
    EXPECT_NE(saved(QStringLiteral("CAR1"), april(10), april(12), QStringLiteral("C")), 0);
    // A reservation without an item holds nothing.
    EXPECT_NE(saved(QString(), april(10), april(12)), 0);
    // A second reservation without an item on the same days is also saved; rows without an item do
    // not collide with each other.
    EXPECT_NE(saved(QString(), april(10), april(12)), 0);
    // Of all these saves, only one left a live CAR1 row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ItemCode = 'CAR1' AND Status <> 'C'")), 1);
    // That row is the first reservation.
    EXPECT_EQ(count(QStringLiteral("SELECT BookingNumber FROM Bookings WHERE ItemCode = 'CAR1' AND Status <> 'C'")),
              first);
}

// Two threads, each with its own workstation context, save overlapping periods of one item at the
// same moment. Exactly one may be written; the other must get the overlap refusal. Several rounds
// make a lost race more likely to show.
TEST_P(Overlap, TwoWorkstationsSavingTheSameItemsDaysAtOnceSaveOnlyOne)
{
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // A fresh item each round, so rows left by earlier rounds cannot decide the outcome.
        const QString item = QStringLiteral("CAR%1").arg(round);
        QString outcome[2];
        // Both threads wait here until each has built its reservation, so the two saves start
        // together.
        std::latch ready(2);
        const auto workstation = [&](int w) {
            try {
                std::unique_ptr<Context> ws = makeWorkstation();
                clsReservation r(*ws);
                r.ItemCode = item;
                // Workstation 0 takes the 10th-14th and workstation 1 the 11th-15th; they share
                // the 11th-14th.
                r.ArrivalDate = april(10 + w);
                r.DepartureDate = april(14 + w);
                ready.arrive_and_wait();
                r.Save();
                outcome[w] = QStringLiteral("saved");
            } catch (const Error& e) {
                outcome[w] = e.message();
            }
        };
        std::thread first(workstation, 0);
        std::thread second(workstation, 1);
        first.join();
        second.join();
        const QStringList outcomes{outcome[0], outcome[1]};
        // Passes only with one "saved" and an overlap message among the two outcomes; both are
        // printed on failure.
        EXPECT_TRUE(outcomes.contains(QStringLiteral("saved")) &&
                    (outcome[0] + outcome[1]).contains(QStringLiteral("This reservation overlaps reservation ")))
            << outcomes.join(QStringLiteral(" | ")).toStdString();
        // The database holds a single row of the item, whichever thread won.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ItemCode = ?"), {item}), 1);
    }
}

// collReservations loads rows by a filter with an optional order and bound values, and finds
// members by booking number. It removes members by position and saves all members or none.
TEST_P(Overlap, ReservationsAreFoundByAFilterAndSavedTogether)
{
    storeRow(1, QStringLiteral("CAR1"), 10, 12, QStringLiteral("D"));
    storeRow(2, QStringLiteral("CAR2"), 11, 13, QStringLiteral("P"));
    storeRow(3, QStringLiteral("CAR%"), 12, 14, QStringLiteral("C"));
    collReservations list(*context);
    const auto numbers = [&] {
        QList<qint64> n;
        for (const clsReservation& r : list)
            n << r.BookingNumber;
        return n;
    };

    // An empty filter loads every row; the order is given as SQL.
    list.Find({}, QStringLiteral("BookingNumber DESC"));
    EXPECT_EQ(numbers(), QList<qint64>({3, 2, 1}));
    // Row 3 is cancelled, leaving rows 1 and 2.
    list.Find(QStringLiteral("Status <> 'C'"));
    EXPECT_EQ(list.Count(), 2);
    // The filter's ? is bound to the third argument; an empty order is passed as the second.
    list.Find(QStringLiteral("ItemCode LIKE ?"), QString(), {QStringLiteral("car%")});
    EXPECT_EQ(numbers(), QList<qint64>({3}));
    // Rows 2 and 3 arrive on the 11th and 12th, so ordering by arrival puts 2 first.
    list.Find(QStringLiteral("ArrivalDate >= ?"), QStringLiteral("ArrivalDate"), {april(11)});
    EXPECT_EQ(numbers(), QList<qint64>({2, 3}));
    // FindId looks up a loaded member by booking number and returns null when it is not loaded, as
    // for 1 here.
    ASSERT_NE(list.FindId(3), nullptr);
    EXPECT_EQ(list.FindId(3)->Status(), QStringLiteral("C"));
    EXPECT_EQ(list.FindId(1), nullptr);
    // Remove takes a position: from [2, 3] it removes index 1, leaving [2]. Item(1) is then out of
    // range and throws.
    list.Remove(1);
    EXPECT_EQ(numbers(), QList<qint64>({2}));
    EXPECT_THROW(list.Item(1), Error);

    // One member refused: nothing is written and every member keeps its values.
    list.Clear();
    // Three new members. The third, CAR1 on the 11th, collides with row 1 (CAR1, 10th-12th, status
    // D).
    list.Add(reservation(QStringLiteral("CAR3"), april(20), april(21)));
    list.Add(reservation(QStringLiteral("CAR3"), april(21), april(22)));
    list.Add(reservation(QStringLiteral("CAR1"), april(11), april(11)));
    // Because one member is refused, the table keeps its three rows and every member stays
    // unnumbered (0).
    EXPECT_THROW(list.Save(), Refusal);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings")), 3);
    EXPECT_EQ(numbers(), QList<qint64>({0, 0, 0}));

    // Moving the third member to an item with no rows lets all three save, numbered 4 to 6 in list
    // order.
    list.Item(2).ItemCode = QStringLiteral("CAR4");
    list.Save();
    EXPECT_EQ(numbers(), QList<qint64>({4, 5, 6}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings")), 6);
}

// GroupAvailableItems offers items that are not disposed and have no live reservation on any day
// of the period, with their descriptions, in code order. For the 10th-14th: BOOKED (stored as
// "booked", 11th-12th) is taken; ENDS and STARTS touch an end day and are taken; NOTICE is on
// notice; SOLD is disposed. BEFORE, AFTER and the cancelled CANCELLED stay free.
TEST_P(Overlap, AGroupIsOfferedTheItemsFreeOnEveryDayOfItsPeriod)
{
    // Adds eight items; only SOLD is marked disposed.
    for (const char* code : {"BOOKED", "CANCELLED", "ENDS", "STARTS", "BEFORE", "AFTER", "NOTICE", "SOLD"})
        addItem(QString::fromLatin1(code), 0, [code](clsItem& item) { item.Disposed = qstrcmp(code, "SOLD") == 0; });
    // The group's period is the 10th to the 14th.
    storeRow(1, QStringLiteral("booked"), 11, 12, QStringLiteral("D"));
    storeRow(2, QStringLiteral("CANCELLED"), 10, 14, QStringLiteral("C"));
    storeRow(3, QStringLiteral("ENDS"), 5, 10, QStringLiteral("A"));
    storeRow(4, QStringLiteral("STARTS"), 14, 20, QStringLiteral("P"));
    storeRow(5, QStringLiteral("BEFORE"), 5, 9, QStringLiteral("A"));
    storeRow(6, QStringLiteral("AFTER"), 15, 20, QStringLiteral("P"));
    storeRow(7, QStringLiteral("NOTICE"), 12, 12, QStringLiteral("O"));
    // A row without an item must not hide every item.
    db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, Status, ArrivalDate, DepartureDate) "
                                   "VALUES (8, 'P', ?, ?)"),
                    {april(10), april(14)});

    QStringList offered;
    for (const clsItemMinimal& item : GroupAvailableItems(*context, april(10), april(14)))
        offered << item.Code + QLatin1Char(':') + item.Description;
    EXPECT_EQ(offered, QStringList({QStringLiteral("AFTER:AFTER vehicle"), QStringLiteral("BEFORE:BEFORE vehicle"),
                                    QStringLiteral("CANCELLED:CANCELLED vehicle")}));
}

// Writes one hire of LONG, from the 1st of January to the 30th of June 2024, in three ways. Every
// search near its far end must see it, although HireSpan.LongestDays is first set to 3, far
// shorter than the hire.
TEST_P(Overlap, AHireLongerThanAnyBeforeIsFoundAtItsFarEndHoweverItWasWritten)
{
    addItem(QStringLiteral("LONG"));
    addItem(QStringLiteral("OTHER"));
    const auto insert = [&](qint64 number, const QString& item, const QDate& from, const QDate& to) {
        db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, Status, ArrivalDate, "
                                       "DepartureDate) VALUES (?, ?, 'D', ?, ?)"),
                        {number, item, from, to});
    };
    // Short hires only, at first: the searches stop a few days past a period.
    insert(1, QStringLiteral("LONG"), QDate(2023, 3, 1), QDate(2023, 3, 2));
    // Rows 1 and 2 are short hires in 2023; they stay for every way, so OTHER is never taken in
    // 2024.
    insert(2, QStringLiteral("OTHER"), QDate(2023, 3, 1), QDate(2023, 3, 3));
    const QDate from(2024, 1, 1);
    const QDate to(2024, 6, 30);
    const struct {
        const char* how;
        std::function<void()> write;
    } ways[] = {
        {"inserted as it stands", [&] { insert(10, QStringLiteral("LONG"), from, to); }},
        {"a short hire whose end is moved on",
         [&] {
             insert(10, QStringLiteral("LONG"), from, from.addDays(1));
             db().ExecuteSql(QStringLiteral("UPDATE Bookings SET DepartureDate = ? WHERE BookingNumber = 10"), {to});
         }},
        {"saved by a reservation", [&] { reservation(QStringLiteral("LONG"), from, to).Save(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Keeps rows 1 and 2 and drops the long hire left by the previous way.
        db().ExecuteSql(QStringLiteral("DELETE FROM Bookings WHERE BookingNumber > 2"));
        // Resets the recorded longest hire before each write, so each way must make the long hire
        // visible by itself.
        db().ExecuteSql(QStringLiteral("UPDATE HireSpan SET LongestDays = 3"));
        way.write();
        context->gOverlapMode = 0;
        // A new reservation (number 0) starting on the 30th of June, the hire's last day, collides
        // with no tolerance.
        EXPECT_TRUE(clsResOverlapChecker(*context).IsOverlappingExistingReservation(0, to, to.addDays(3),
                                                                                    QStringLiteral("LONG")));
        // The 28th of June to the 5th of July shares the 28th-30th and matches "long" regardless
        // of case; the 1st to the 5th of July shares nothing.
        EXPECT_NE(reservation(QStringLiteral("long"), to.addDays(-2), to.addDays(5)).CheckOverlap(), 0);
        EXPECT_EQ(reservation(QStringLiteral("LONG"), to.addDays(1), to.addDays(5)).CheckOverlap(), 0);
        QStringList offered;
        // The group offer and ListAvailability over the 29th of June to the 2nd of July both leave
        // LONG out and keep OTHER.
        for (const clsItemMinimal& item : GroupAvailableItems(*context, to.addDays(-1), to.addDays(2)))
            offered << item.Code;
        EXPECT_EQ(offered, QStringList{QStringLiteral("OTHER")});
        QStringList free;
        for (const AvailableItem& item :
             ListAvailability(db(), {to.addDays(-1), QTime(9, 0), to.addDays(2), QTime(9, 0)}))
            free << item.Code;
        EXPECT_EQ(free, QStringList{QStringLiteral("OTHER")});
    }
}

// On PostgreSQL, each overlap check after the first must cost one request to the server. Against
// row 1 (10th-12th) with no tolerance, the periods 11th-13th and 12th-13th collide and the
// 13th-13th does not: three checks, three requests.
TEST_P(Overlap, ACheckOnTheServerIsOneExchangeOfMessages)
{
    if (engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "what a PostgreSQL client sends";
    storeRow(1, QStringLiteral("CAR1"), 10, 12, QStringLiteral("D"));
    context->gOverlapMode = 0;
    clsReservation r = reservation(QStringLiteral("CAR1"), april(11), april(13));
    EXPECT_EQ(r.CheckOverlap(), 1);  // the first check prepares its statement

    const ServerRequests sent = TraceServerRequests(db(), [&] {
        for (int day = 11; day <= 13; ++day) {
            r.ArrivalDate = april(day);
            EXPECT_EQ(r.CheckOverlap(), day <= 12 ? 1 : 0);
        }
    });
    // The trace is cut to 2000 characters so a failure message stays readable.
    EXPECT_EQ(sent.requests.size(), 3) << sent.trace.left(2000).toStdString();
}

RVH_INSTANTIATE_DATABASE_TEST(Overlap);

}  // namespace
}  // namespace rvh
