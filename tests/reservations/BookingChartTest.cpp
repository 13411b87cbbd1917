/*
 * Tests the booking chart's loading and editing functions against a database through the
 * ReservationTest fixture. Reservations are saved with saved() and items added with addItem(),
 * while some rows and fields are written with raw SQL. LoadChartReservations and LoadChartItems
 * are checked for which rows a given user's chart shows. ReadChartChanges is checked for the
 * update-log cursor it returns, and MoveReservation for what it stores, logs or refuses.
 * storedPeriod reads a booking back as one string, so a move's effect can be compared in one
 * check.
 */
#include "ReservationTestSupport.h"
#include "reservations/BookingChart.h"

#include <gtest/gtest.h>
#include <tuple>

namespace rvh {
namespace {

// All chart dates are in May 2024, and the chart window in these tests is May 1 to 31.
QDate may(int day)
{
    return QDate(2024, 5, day);
}

class BookingChart : public ReservationTest {
protected:
    // Booking numbers in result order, so membership and order are checked in one comparison.
    static std::vector<qint64> numbers(const std::vector<ChartReservation>& rows)
    {
        std::vector<qint64> n;
        n.reserve(rows.size());
        for (const ChartReservation& r : rows)
            n.push_back(r.BookingNumber);
        return n;
    }
    // Returns e.g. "CAR2 10-15 6": item code, arrival day, departure day and days charged. Only
    // the day of the month is kept, so it suits reservations within one month.
    QString storedPeriod(qint64 number)
    {
        Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT ItemCode, ArrivalDate, DepartureDate, DurationCharged FROM Bookings "
                           "WHERE BookingNumber = ?"),
            {number});
        return QStringLiteral("%1 %2-%3 %4")
            .arg(rs.field(0).toString())
            .arg(rs.field(1).toDate().day())
            .arg(rs.field(2).toDate().day())
            .arg(rs.field(3).toInt());
    }
};

// The window is May 1 to 31. Reservations touching either end day are loaded, while CAR4's rows
// ending April 30 and starting June 1 are not. A cancelled reservation is still loaded.
TEST_P(BookingChart, LoadsEveryReservationHoldingAShownDayOnTheItemsShown)
{
    for (const char* code : {"CAR1", "CAR2", "CAR3", "CAR4", "CAR5", "CAR6", "HID1"})
        addItem(QString::fromLatin1(code));
    // OFF1 is off the grid, so its reservation shows for no user.
    addItem(QStringLiteral("OFF1"), 0, [](clsItem& i) { i.ShowOnGrid = false; });
    db().ExecuteSql(QStringLiteral("INSERT INTO ItemsHiddenForUser (VehicleCode, UserID) VALUES ('HID1', ?)"),
                    {kUserId});
    const qint64 across = saved(QStringLiteral("CAR1"), QDate(2024, 4, 20), QDate(2024, 6, 5));  // spans the window
    const qint64 endsInside = saved(QStringLiteral("CAR2"), QDate(2024, 4, 28), may(1));
    const qint64 startsInside = saved(QStringLiteral("CAR3"), may(31), QDate(2024, 6, 3));
    saved(QStringLiteral("CAR4"), QDate(2024, 4, 1), QDate(2024, 4, 30));  // before
    saved(QStringLiteral("CAR4"), QDate(2024, 6, 1), QDate(2024, 6, 3));   // after
    const qint64 cancelled = saved(QStringLiteral("CAR5"), may(10), may(12), QStringLiteral("C"));
    // The Subhires row, linked below through SubhireNum, supplies the invoiced flag and invoice
    // number on the loaded reservation.
    db().ExecuteSql(QStringLiteral("INSERT INTO Subhires (Number, Invoiced, InvoiceNum) VALUES (?, ?, ?)"),
                    {77, true, QStringLiteral("SI-9")});
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET SubhireNum = 77, ClientDescription = 'Acme' "
                                   "WHERE BookingNumber = ?"),
                    {endsInside});

    // An older row with its dates the wrong way round.
    db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, Status, ArrivalDate, DepartureDate) "
                                   "VALUES (90, 'CAR6', 'P', ?, ?)"),
                    {may(20), may(15)});

    // Items the user's chart leaves out: hidden by this user, or not on the grid at all.
    const qint64 hidden = saved(QStringLiteral("HID1"), may(3), may(4));
    saved(QStringLiteral("OFF1"), may(3), may(4));

    const std::vector<ChartReservation> rows = LoadChartReservations(db(), may(1), may(31), kUserId);
    EXPECT_EQ(numbers(rows), (std::vector<qint64>{across, endsInside, startsInside, cancelled, 90}));
    // The reversed row comes back with arrival and departure swapped into order.
    EXPECT_EQ(rows[4].ArrivalDate, may(15));
    EXPECT_EQ(rows[4].DepartureDate, may(20));
    const ChartReservation& withSubhire = rows[1];
    EXPECT_EQ(withSubhire.ItemCode, QStringLiteral("CAR2"));
    EXPECT_EQ(withSubhire.ClientDescription, QStringLiteral("Acme"));
    EXPECT_EQ(withSubhire.SubhireNum, 77);
    EXPECT_TRUE(withSubhire.SubhireInvoiced);
    EXPECT_EQ(withSubhire.SubhiresInvoiceNum, QStringLiteral("SI-9"));
    EXPECT_EQ(rows[3].Status, QStringLiteral("C"));
    // Another user who hides nothing sees the hidden item's reservation too.
    EXPECT_EQ(numbers(LoadChartReservations(db(), may(1), may(31), kUserId + 1)),
              (std::vector<qint64>{across, endsInside, startsInside, cancelled, 90, hidden}));
}

TEST_P(BookingChart, ChangesNameEveryLoggedReservationAndReturnThoseShown)
{
    addItem(QStringLiteral("CAR1"));
    addItem(QStringLiteral("CAR2"));
    const qint64 shown = saved(QStringLiteral("CAR1"), may(5), may(8));
    // The update log's latest id serves as the cursor. It is above zero because saving the first
    // reservation logged an entry.
    const qint64 start = LastUpdateLogId(db());
    ASSERT_GT(start, 0);
    // Reading from the cursor with nothing newly logged returns the same LastId and no changes.
    ChartChanges nothing = ReadChartChanges(db(), start, may(1), may(31));
    EXPECT_EQ(nothing.LastId, start);
    EXPECT_TRUE(nothing.Changed.empty());

    // A second workstation adds one reservation inside the window, one outside,
    // and moves the shown one out of the window.
    auto other = makeWorkstation();
    other->setInteraction(&interaction);
    other->gUser->UserId = kUserId;
    other->gUser->Permission = kAdministratorMask;
    clsReservation added(*other);
    added.ItemCode = QStringLiteral("CAR2");
    added.ArrivalDate = may(20);
    added.DepartureDate = may(22);
    added.Save();
    clsReservation outside(*other);
    outside.ItemCode = QStringLiteral("CAR2");
    outside.ArrivalDate = QDate(2024, 7, 1);
    outside.DepartureDate = QDate(2024, 7, 2);
    outside.Save();
    clsReservation moved(*other);
    ASSERT_TRUE(moved.LoadFromId(shown));
    moved.ArrivalDate = QDate(2024, 6, 10);
    moved.DepartureDate = QDate(2024, 6, 12);
    moved.Save();
    added.ClientDescription = QStringLiteral("Again");
    added.Save();  // logged twice, named once

    const ChartChanges changes = ReadChartChanges(db(), start, may(1), may(31));
    EXPECT_EQ(changes.LastId, LastUpdateLogId(db()));
    // Changed names every reservation logged after the cursor, whatever its dates are now. Each is
    // named once, in the order first logged.
    EXPECT_EQ(changes.Changed, (std::vector<qint64>{added.BookingNumber, outside.BookingNumber, shown}));
    // Rows holds only the changed reservations that now lie in the window, as they are now. The
    // moved one and the July one are named in Changed but not returned.
    ASSERT_EQ(numbers(changes.Rows), std::vector<qint64>{added.BookingNumber});
    EXPECT_EQ(changes.Rows[0].ClientDescription, QStringLiteral("Again"));
    // Passing back the returned LastId yields nothing, so a caller polls with the last LastId it
    // was given.
    EXPECT_TRUE(ReadChartChanges(db(), changes.LastId, may(1), may(31)).Changed.empty());
}

TEST_P(BookingChart, ItemsShownAreThoseOnTheGridNotHiddenFromTheUser)
{
    // The branch is found by its Colour value, which VAN1's Branch field matches below.
    db().ExecuteSql(QStringLiteral("INSERT INTO Branch (City, Country, Colour) VALUES ('Durban', 'South Africa', ?)"),
                    {0x80FF80});
    addItem(QStringLiteral("VAN1"), 0, [](clsItem& i) {
        i.Registration = QStringLiteral("CA 300");
        i.Branch = 0x80FF80;
    });
    addItem(QStringLiteral("CAR1"), 0, [](clsItem& i) {
        i.Registration = QStringLiteral("CA 200");
        i.UDFReminder1 = QDate(2024, 4, 1);
        i.Branch = 5;  // no such branch
    });
    addItem(QStringLiteral("BUS1"), 0, [](clsItem& i) {
        i.Registration = QStringLiteral("CA 100");
        i.UDFReminder1 = QDate(2024, 3, 1);
    });
    addItem(QStringLiteral("OFF1"), 0, [](clsItem& i) { i.ShowOnGrid = false; });
    addItem(QStringLiteral("HID1"));
    db().ExecuteSql(QStringLiteral("INSERT INTO ItemsHiddenForUser (VehicleCode, UserID) VALUES (?, ?)"),
                    {QStringLiteral("HID1"), kUserId});
    // BUS1 and CAR1 have reservations starting today, with statuses "L" and "D", while VAN1 has
    // none; the InShop and Available orders below are checked against this data.
    saved(QStringLiteral("BUS1"), today(), today().addDays(2), QStringLiteral("L"));
    saved(QStringLiteral("CAR1"), today(), today().addDays(2), QStringLiteral("D"));
    // Only a running contract ending within a month marks its item's row.
    for (const auto& [id, item, end, cancelled] :
         {std::tuple{1, "VAN1", today().addDays(10), false}, std::tuple{2, "CAR1", today().addDays(1), true},
          std::tuple{3, "BUS1", today().addMonths(2), false}}) {
        // Every contract began six months ago and is not completed, so only its end date and
        // cancelled flag vary.
        db().ExecuteSql(QStringLiteral("INSERT INTO Contracts (Id, CustomerCode, DateStart, DateEnd, Cancelled, "
                                       "Completed) VALUES (?, 'CUST', ?, ?, ?, ?)"),
                        {id, today().addMonths(-6), end, cancelled, false});
        db().ExecuteSql(QStringLiteral("INSERT INTO ContractItems (ContractID, ItemCode) VALUES (?, ?)"),
                        {id, QString::fromLatin1(item)});
    }

    const auto codes = [&](ChartItemOrder order, qint64 user = kUserId) {
        QStringList c;
        for (const ChartItem& item : LoadChartItems(*context, user, order))
            c << item.Code;
        return c.join(QLatin1Char(' '));
    };
    // Code order. HID1, hidden for kUserId, and OFF1, off the grid, are absent.
    EXPECT_EQ(codes(ChartItemOrder::Code), QStringLiteral("BUS1 CAR1 VAN1"));
    // The next user id hides nothing, so HID1 appears, while OFF1 still does not.
    EXPECT_EQ(codes(ChartItemOrder::Code, kUserId + 1), QStringLiteral("BUS1 CAR1 HID1 VAN1"));
    // Registrations CA 100, CA 200 and CA 300 give the same order as the codes here.
    EXPECT_EQ(codes(ChartItemOrder::Registration), QStringLiteral("BUS1 CAR1 VAN1"));
    EXPECT_EQ(codes(ChartItemOrder::InShop), QStringLiteral("CAR1 VAN1 BUS1"));
    EXPECT_EQ(codes(ChartItemOrder::Available), QStringLiteral("VAN1 BUS1 CAR1"));
    const std::vector<ChartItem> items = LoadChartItems(*context, kUserId, ChartItemOrder::Code);
    // BUS1, with a reminder on March 1, is due; CAR1, with one on April 1, is not.
    EXPECT_TRUE(items[0].Reminder1Due);
    EXPECT_FALSE(items[1].Reminder1Due);
    EXPECT_FALSE(items[2].Reminder1Due || items[2].Reminder2Due) << "a reminder never set is not due";
    // CAR1's branch value 5 matches no Branch row, so it reads back as 0.
    EXPECT_EQ(items[1].Branch, 0);
    // VAN1's branch value equals the Colour of the inserted Branch row, which supplies the name.
    EXPECT_EQ(items[2].Branch, 0x80FF80);
    EXPECT_EQ(items[2].BranchName, QStringLiteral("Durban"));
    // Only VAN1's contract is running and ends within a month: CAR1's was cancelled and BUS1's
    // ends in two months.
    EXPECT_EQ(items[2].ContractEnds, today().addDays(10));
    EXPECT_TRUE(items[0].ContractEnds.isNull());
    EXPECT_TRUE(items[1].ContractEnds.isNull());
    // Order names round-trip, and an unknown name falls back to Code.
    EXPECT_EQ(chartItemOrderFromName(chartItemOrderName(ChartItemOrder::RatePerPerson)), ChartItemOrder::RatePerPerson);
    EXPECT_EQ(chartItemOrderFromName(QStringLiteral("nonsense")), ChartItemOrder::Code);
}

TEST_P(BookingChart, AMoveSavesTheNewItemAndDaysWithTheDaysCharged)
{
    addItem(QStringLiteral("CAR1"));
    addItem(QStringLiteral("CAR2"));
    const qint64 number = saved(QStringLiteral("CAR1"), may(5), may(8));
    const qint64 logged = LastUpdateLogId(db());

    // Moves the reservation to another item and new days in one call.
    const MoveOutcome outcome = MoveReservation(*context, {number, QStringLiteral("CAR2"), may(10), may(15)});
    EXPECT_TRUE(outcome.Moved);
    EXPECT_EQ(outcome.CollidesWith, 0);
    // Days charged are recomputed on a move. The saved reservation had 0, and the 10th to the 15th
    // counted inclusively gives 6.
    EXPECT_EQ(storedPeriod(number), QStringLiteral("CAR2 10-15 6"));  // 08:00 to 08:00 counts the last day
    // The move is logged exactly once, so other charts pick it up.
    EXPECT_EQ(ReadChartChanges(db(), logged, may(1), may(31)).Changed, std::vector<qint64>{number});

    // Stretching the end only.
    EXPECT_TRUE(MoveReservation(*context, {number, QStringLiteral("CAR2"), may(10), may(18)}).Moved);
    // The 10th to the 18th counted inclusively gives 9.
    EXPECT_EQ(storedPeriod(number), QStringLiteral("CAR2 10-18 9"));
}

TEST_P(BookingChart, AMoveThatCollidesOrIsRefusedChangesNothing)
{
    addItem(QStringLiteral("CAR1"));
    addItem(QStringLiteral("CAR2"));
    addItem(QStringLiteral("OLD1"), 0, [](clsItem& i) { i.Disposed = true; });
    const qint64 number = saved(QStringLiteral("CAR1"), may(5), may(8));
    const qint64 other = saved(QStringLiteral("CAR2"), may(10), may(14));
    // A cancelled reservation on CAR2 covering the target days does not count as a collision.
    saved(QStringLiteral("CAR2"), may(1), may(9), QStringLiteral("C"));  // cancelled: frees its days
    const qint64 logged = LastUpdateLogId(db());

    // Lower-case "car2" still finds CAR2's reservation of the 10th to the 14th, which overlaps the
    // 12th to the 16th. The outcome names that booking, and nothing is stored.
    const MoveOutcome collided = MoveReservation(*context, {number, QStringLiteral("car2"), may(12), may(16)});
    EXPECT_FALSE(collided.Moved);
    EXPECT_EQ(collided.CollidesWith, other);
    EXPECT_EQ(storedPeriod(number), QStringLiteral("CAR1 5-8 0"));

    // Returns the Refusal's message, or "not refused" if MoveReservation returns normally.
    const auto refusal = [&](const ReservationMove& move) {
        try {
            MoveReservation(*context, move);
        } catch (const Refusal& e) {
            return e.message();
        }
        return QStringLiteral("not refused");
    };
    EXPECT_EQ(refusal({number, QStringLiteral("OLD1"), may(5), may(8)}),
              QStringLiteral("The vehicle has been disposed and can not accept a new booking."));
    EXPECT_EQ(refusal({number, QStringLiteral("CAR1"), may(9), may(8)}),
              QStringLiteral("This reservation could not be saved due to the Delivery date being set to a date after "
                             "the Collection date."));
    // No booking has this number.
    EXPECT_EQ(refusal({number + 100, QStringLiteral("CAR1"), may(5), may(8)}),
              QStringLiteral("Reservation not found. Invalid number entered or Reservation out of date."));
    EXPECT_EQ(storedPeriod(number), QStringLiteral("CAR1 5-8 0"));
    // Neither the collision nor the refusals wrote an update-log entry.
    EXPECT_TRUE(ReadChartChanges(db(), logged, may(1), may(31)).Changed.empty());

    // Onto the cancelled reservation's days it moves.
    EXPECT_TRUE(MoveReservation(*context, {number, QStringLiteral("CAR2"), may(2), may(6)}).Moved);
}

RVH_INSTANTIATE_DATABASE_TEST(BookingChart);

}  // namespace
}  // namespace rvh
