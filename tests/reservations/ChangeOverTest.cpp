/*
 * Tests ChangeOver, which ends a reservation part way and continues the hire on another item,
 * along with ChangeOverCandidates and cancelling a replacement. SetUp adds a tax type, three rates
 * and two cars. hire() saves CAR1's week-long reservation, changeOver() sends a request for it
 * with a reading in, and load() reads a booking back. state() snapshots what a change-over writes,
 * so refusals and failures can be shown to leave the database as it was. The case tables trace how
 * days charged, prices and per-day cost quantities split between the two parts.
 */
#include "MoneyTesting.h"
#include "ReservationTestSupport.h"
#include "reservations/ChangeOver.h"
#include "reservations/ReservationPrice.h"
#include "reservations/ReservationStatus.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

class ChangeOvers : public ReservationTest {
protected:
    // The change-over moment: four and a half hours after the 08:00 start of the 16th's hire day.
    static inline const QDate kChangeOverDate{2024, 3, 16};
    static inline const QTime kChangeOverTime{12, 30};

    // Returns early when the base setup skipped or failed, so nothing is inserted into a database
    // that is not there.
    void SetUp() override
    {
        ReservationTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        addTaxType(1, QStringLiteral("15"));
        addRate(QStringLiteral("INS"), QStringLiteral("10"));
        addRate(QStringLiteral("INS2"), QStringLiteral("12"));
        addRate(QStringLiteral("SEAT"), QStringLiteral("50"));
        // The second argument is the item's odometer reading. The replacement's KMOut comes from
        // CAR2's 8000, and a reading in below CAR1's 4200 is refused citing it. Each car has its
        // own insurance rate, INS at 10 and INS2 at 12.
        addItem(QStringLiteral("CAR1"), 4200, [](clsItem& item) { item.RateInsurance = QStringLiteral("INS"); });
        // CAR2's commission settings are copied onto the replacement as FixedCommAmount and
        // FixedCommPerc.
        addItem(QStringLiteral("CAR2"), 8000, [](clsItem& item) {
            item.RateInsurance = QStringLiteral("INS2");
            item.CommissionType = 2;
            item.CommCalcAmount = money("100");
            item.CommCalcPerc = money("5");
        });
    }

    // CAR1 hired from the 14th at 08:00 to the 20th at 17:00 with the status, at 100.00 a
    // day with insurance per day and a baby seat.
    qint64 hire(const QString& status = QStringLiteral("L"))
    {
        // Days charged and item price are set by hand (7 days, 700.00) rather than priced. KMIn
        // 4300 is a reading already taken, which the change-over replaces.
        clsReservation r = reservation(QStringLiteral("CAR1"), QDate(2024, 3, 14), QDate(2024, 3, 20));
        r.DepartureTime = QTime(17, 0);
        r.StaffCode = QStringLiteral("3");
        r.ClientCode = QStringLiteral("ACME");
        r.ClientDescription = QStringLiteral("Acme Ltd");
        r.GeneralNotes = QStringLiteral("airport delivery");
        r.DurationCharged = 7;
        r.KMIn = 4300;  // a reading taken on the way
        r.ARRental = money("100");
        r.ItemPrice = money("700");
        // INS is per day, so its quantity is the seven days; SEAT is a single charge.
        r.AddCosts().Add(QStringLiteral("INS"), 7);
        r.AddCosts().Add(QStringLiteral("SEAT"), 1);
        r.setStatus(status);
        r.Save();
        return r.BookingNumber;
    }

    qint64 changeOver(qint64 bookingNumber, qint64 kmIn, const QString& item = QStringLiteral("CAR2"),
                      const QDate& date = kChangeOverDate)
    {
        ChangeOverRequest request;
        request.BookingNumber = bookingNumber;
        request.ReplacementItem = item;
        request.ChangeOverDate = date;
        request.ChangeOverTime = kChangeOverTime;
        request.KMIn = kmIn;
        // Returns the replacement reservation's booking number.
        return ChangeOver(*context, request);
    }

    // Uses EXPECT rather than ASSERT, since ASSERT cannot be used in a helper that returns a
    // value.
    clsReservation load(qint64 bookingNumber)
    {
        clsReservation r(*context);
        EXPECT_TRUE(r.LoadFromId(bookingNumber));
        return r;
    }

    // Loads booking 1, which is the first hire() in a test, and lists the candidate codes for the
    // fixture's change-over moment.
    QStringList candidates(ChangeOverView view)
    {
        QStringList codes;
        for (const clsItemMinimal& item :
             ChangeOverCandidates(*context, load(1), kChangeOverDate, kChangeOverTime, view))
            codes << item.Code;
        return codes;
    }

    // Everything a change-over writes, to show that nothing was.
    QStringList state()
    {
        // One row per booking holding the columns a change-over writes, then row counts of
        // ChangeOvers, UpdateLog and AuditLog, then CAR1's odometer.
        QStringList rows;
        Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT BookingNumber, ItemCode, Status, DepartureDate, DepartureTime, ReplacedBy, KMIn "
                           "FROM Bookings ORDER BY BookingNumber"));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.field(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        for (const char* table : {"ChangeOvers", "UpdateLog", "AuditLog"})
            rows << QStringLiteral("%1:%2")
                        .arg(QString::fromLatin1(table))
                        .arg(count(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)));
        rows << QStringLiteral("km:%1").arg(currentKM(QStringLiteral("CAR1")));
        return rows;
    }
};

TEST_P(ChangeOvers, TheHireContinuesOnTheReplacementItem)
{
    // Five hours of grace at the end of the hire.
    context->gGracePeriod = 5;
    const qint64 original = hire();
    const qint64 number = changeOver(original, 4650);
    EXPECT_EQ(number, 2);

    // The replacement starts at the change-over and keeps the original end. It gets CAR2's reading
    // out, no reading in, the current user as staff, CAR2's commission and the original's client,
    // notes and status.
    const clsReservation r2 = load(number);
    EXPECT_EQ(r2.ItemCode, QStringLiteral("CAR2"));
    EXPECT_EQ(r2.ArrivalDate, kChangeOverDate);
    EXPECT_EQ(r2.ArrivalTime, kChangeOverTime);
    EXPECT_EQ(r2.DepartureDate, QDate(2024, 3, 20));
    EXPECT_EQ(r2.DepartureTime, QTime(17, 0));
    EXPECT_EQ(r2.DurationCharged, 4);  // 17:00 less five hours of grace is before 12:30
    EXPECT_EQ(r2.StaffCode, QString::number(kUserId));
    EXPECT_EQ(r2.KMOut, 8000);
    EXPECT_EQ(r2.KMIn, 0);
    EXPECT_EQ(r2.CommissionType, 2);
    EXPECT_EQ(r2.FixedCommAmount, money("100"));
    EXPECT_EQ(r2.FixedCommPerc, money("5"));
    EXPECT_EQ(r2.Status(), QStringLiteral("L"));
    EXPECT_EQ(r2.ClientCode, QStringLiteral("ACME"));
    EXPECT_EQ(r2.GeneralNotes, QStringLiteral("airport delivery"));
    EXPECT_EQ(r2.ReplacedBy, 0);
    // The parts share the seven days; the seat was charged once, on the first.
    EXPECT_EQ(r2.ItemPrice, money("400"));
    // Reloaded to read its cost lines. INS2 at 12 for four days gives 48, and the seat line stays
    // on the original.
    clsReservation r2Lines = load(number);
    ASSERT_EQ(r2Lines.AddCosts().Count(), 1);
    EXPECT_EQ(r2Lines.AddCosts().Item(0).RateCode(), QStringLiteral("INS2"));
    EXPECT_EQ(r2Lines.AddCosts().Item(0).Amount(), money("48"));

    // The original now ends at the change-over and points to the replacement. It takes the new
    // reading in, 4650 in place of 4300, and status "A", and its insurance quantity drops to 3.
    const clsReservation r = load(original);
    EXPECT_EQ(r.ItemCode, QStringLiteral("CAR1"));
    EXPECT_EQ(r.DepartureDate, kChangeOverDate);
    EXPECT_EQ(r.DepartureTime, kChangeOverTime);
    EXPECT_EQ(r.DurationCharged, 3);  // the third day began at 08:00 on the 16th
    EXPECT_EQ(r.ReplacedBy, number);
    EXPECT_EQ(r.KMIn, 4650);
    EXPECT_EQ(r.Status(), QStringLiteral("A"));
    EXPECT_EQ(r.ItemPrice, money("300"));
    clsReservation rLines = load(original);
    ASSERT_EQ(rLines.AddCosts().Count(), 2);
    EXPECT_EQ(rLines.AddCosts().Item(0).Qty(), 3);
    EXPECT_EQ(rLines.AddCosts().Item(1).RateCode(), QStringLiteral("SEAT"));

    // Exactly one link row joins the two reservations.
    Recordset link =
        db().OpenRecordset(QStringLiteral("SELECT ResNum, ReplacementResNum, DateOfChangeOver "
                                          "FROM ChangeOvers"));
    ASSERT_FALSE(link.eof());
    EXPECT_EQ(link.field(0).toLong(), original);
    EXPECT_EQ(link.field(1).toLong(), number);
    EXPECT_EQ(link.field(2).toDate(), kChangeOverDate);
    link.moveNext();
    EXPECT_TRUE(link.eof());
    EXPECT_EQ(currentKM(QStringLiteral("CAR1")), 4650);
    EXPECT_EQ(currentKM(QStringLiteral("CAR2")), 8000);
    // No prompt was raised along the way.
    EXPECT_TRUE(interaction.log().isEmpty());
}

// CAR1 out from the 14th of March at 08:00, at 100.00 a day with insurance per day, priced
// as the reservation window prices it, then changed over to CAR2: the two parts are
// charged for the days and the money of the unbroken hire.
TEST_P(ChangeOvers, ThePartsAddUpToTheUnbrokenHire)
{
    struct Case {
        const char* name;
        int grace;
        int toDay;
        QTime toTime;
        int changeDay;
        QTime changeTime;
        int daysBefore;
        int daysAfter;
        const char* paysBefore;
        const char* paysAfter;
    };
    // In "the grace counts once", the whole hire ends on the 17th at 11:00, which less one hour is
    // after 08:00, so it charges 4 days. Changing over on the 16th at 10:00 gives the first part
    // the 14th, 15th and 16th, and the replacement 1. In "less than a day", the first part keeps
    // the 100 although neither part charges a day.
    const Case cases[] = {
        {"a week, changed over after the start time", 5, 20, QTime(17, 0), 16, QTime(12, 30), 3, 4, "300", "400"},
        {"the grace counts once, at the end", 1, 17, QTime(11, 0), 16, QTime(10, 0), 3, 1, "300", "100"},
        {"changed over at the start time", 1, 17, QTime(11, 0), 16, QTime(8, 0), 2, 2, "200", "200"},
        {"changed over before the start time", 1, 17, QTime(11, 0), 16, QTime(7, 0), 2, 2, "200", "200"},
        {"changed over at the very start", 1, 17, QTime(11, 0), 14, QTime(8, 0), 0, 4, "0", "400"},
        {"the end within the grace", 2, 17, QTime(9, 30), 16, QTime(12, 0), 3, 0, "300", "0"},
        {"no grace: ending at the start time is a day", 0, 17, QTime(8, 0), 15, QTime(8, 0), 1, 3, "100", "300"},
        {"changed over within the grace of the end", 1, 16, QTime(8, 30), 16, QTime(8, 15), 2, 0, "200", "0"},
        {"one day, changed over that day", 1, 14, QTime(17, 0), 14, QTime(12, 0), 1, 0, "100", "0"},
        {"one day overnight, changed over the next morning", 2, 15, QTime(8, 0), 15, QTime(7, 0), 1, 0, "100", "0"},
        {"less than a day: the first part pays the day", 1, 14, QTime(8, 30), 14, QTime(8, 10), 0, 0, "100", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tables are cleared for each case, so booking numbers and cost lines do not carry over.
        for (const char* table : {"Bookings", "ChangeOvers", "ReservationAdditionalCosts"})
            db().ExecuteSql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        context->gGracePeriod = c.grace;
        clsReservation r = reservation(QStringLiteral("CAR1"), QDate(2024, 3, 14), QDate(2024, 3, c.toDay));
        r.DepartureTime = c.toTime;
        r.ARRental = money("100");
        r.AddCosts().Add(QStringLiteral("INS"), 0);
        r.setStatus(QStringLiteral("L"));
        // Priced by clsReservationPrice and stored before Save, so DurationCharged and ItemPrice
        // hold the whole-hire figures the split must add up to.
        clsReservationPrice price(*context, r);
        price.Recalculate();
        price.Store();
        r.Save();
        const int wholeDays = r.DurationCharged;
        const Money wholePrice = r.ItemPrice;
        // ASSERT stops the test at the first case whose whole hire is counted differently from the
        // table.
        ASSERT_EQ(wholeDays, c.daysBefore + c.daysAfter);

        ChangeOverRequest request;
        request.BookingNumber = r.BookingNumber;
        request.ReplacementItem = QStringLiteral("CAR2");
        request.ChangeOverDate = QDate(2024, 3, c.changeDay);
        request.ChangeOverTime = c.changeTime;
        request.KMIn = 4650;
        const qint64 number = ChangeOver(*context, request);
        clsReservation first = load(r.BookingNumber);
        clsReservation second = load(number);

        EXPECT_EQ(first.DurationCharged, c.daysBefore);
        EXPECT_EQ(second.DurationCharged, c.daysAfter);
        EXPECT_EQ(first.ItemPrice, money(c.paysBefore));
        EXPECT_EQ(second.ItemPrice, money(c.paysAfter));
        // The two prices sum exactly to the unbroken hire's price.
        EXPECT_EQ(first.ItemPrice + second.ItemPrice, wholePrice);
        // The insurance per day goes with the days.
        ASSERT_EQ(first.AddCosts().Count(), 1);
        EXPECT_EQ(first.AddCosts().Item(0).Qty(), c.daysBefore);
        ASSERT_EQ(second.AddCosts().Count(), 1);
        EXPECT_EQ(second.AddCosts().Item(0).Qty(), c.daysAfter);
    }
}

// A price the customer was billed for already, or one not made of a daily fee, is not
// charged again on the replacement.
TEST_P(ChangeOvers, APriceInvoicedOrNotMadeOfADailyFeeIsChargedOnce)
{
    struct Case {
        const char* name;
        bool invoiced;
        const char* dailyFee;
        int daysBefore;
        int daysAfter;
        const char* paysBefore;
        const char* paysAfter;
    };
    // When invoiced, the original keeps all 7 days and 700, and the replacement gets nothing. With
    // no daily fee, the days split 3 and 4 as usual, but the 700 stays on the original.
    const Case cases[] = {
        {"invoiced", true, "100", 7, 0, "700", "0"},
        {"a price of its own", false, "0", 3, 4, "700", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Bookings", "ChangeOvers", "ReservationAdditionalCosts"})
            db().ExecuteSql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        context->gGracePeriod = 5;
        const qint64 original = hire();
        clsReservation r = load(original);
        // An ARRental of 0 leaves the price not made of a daily fee.
        r.ARRental = money(c.dailyFee);
        r.Save();
        // Invoicing marks the row itself; a save keeps the stored mark.
        db().ExecuteSql(QStringLiteral("UPDATE Bookings SET Invoiced = ? WHERE BookingNumber = ?"),
                        {c.invoiced, original});
        const qint64 number = changeOver(original, 4650);
        EXPECT_EQ(load(original).DurationCharged, c.daysBefore);
        EXPECT_EQ(load(number).DurationCharged, c.daysAfter);
        EXPECT_EQ(load(original).ItemPrice, money(c.paysBefore));
        EXPECT_EQ(load(number).ItemPrice, money(c.paysAfter));
    }
}

// Only a hire on the road is termed; the odometer never goes back.
TEST_P(ChangeOvers, TheReplacedReservationIsTermedFromOnRentAndTheOdometerGoesForward)
{
    struct Case {
        const char* name;
        const char* status;
        int currentKM;  // of the replaced item at the change-over
        const char* statusAfter;
        int currentKMAfter;
    };
    // "L" becomes "A" on the replaced reservation, while "D" stays "D". The odometer moves to the
    // reading in only when that is higher than its current value.
    const Case cases[] = {
        {"on rent", "L", 4200, "A", 4650},
        {"confirmed", "D", 4200, "D", 4650},
        {"on rent, odometer already ahead", "L", 9000, "A", 9000},
        {"confirmed, odometer already ahead", "D", 9000, "D", 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().ExecuteSql(QStringLiteral("DELETE FROM Bookings"));
        db().ExecuteSql(QStringLiteral("DELETE FROM ChangeOvers"));
        // Reset to 4200 before the hire, so every case saves the same reading out.
        db().ExecuteSql(QStringLiteral("UPDATE ItemDetailsVehicle SET CurrentKM = 4200 WHERE Code = 'CAR1'"));
        const qint64 original = hire(QString::fromLatin1(c.status));
        // Then sets the odometer value the change-over will find.
        db().ExecuteSql(QStringLiteral("UPDATE ItemDetailsVehicle SET CurrentKM = ? WHERE Code = 'CAR1'"),
                        {c.currentKM});
        changeOver(original, 4650);
        EXPECT_EQ(load(original).Status(), QString::fromLatin1(c.statusAfter));
        EXPECT_EQ(currentKM(QStringLiteral("CAR1")), c.currentKMAfter);
    }
}

TEST_P(ChangeOvers, RefusalsChangeNothing)
{
    const qint64 original = hire();  // KMOut 4200
    const QStringList before = state();

    try {
        // One kilometre below the reading out.
        changeOver(original, 4199);
        FAIL() << "a reading in below the reading out was accepted";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("The km Out of the Vehicle is 4200. It cannot be greater than the km In."));
    }
    EXPECT_EQ(state(), before);

    // A change-over after the end of the hire would start the replacement after its end.
    EXPECT_THROW(changeOver(original, 4650, QStringLiteral("CAR2"), QDate(2024, 3, 21)), Refusal);
    EXPECT_EQ(state(), before);

    const qint64 number = changeOver(original, 4200);  // equal readings are a change-over on the spot
    try {
        changeOver(original, 4300);
        FAIL() << "a replaced reservation was changed over again";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The selected reservation cannot be changed over as it was replaced by "
                                              "another reservation."));
    }
    EXPECT_EQ(load(original).ReplacedBy, number);
    // Still only the original and one replacement: the refused attempts added no booking.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings")), 2);
}

TEST_P(ChangeOvers, AFailureOnTheWayLeavesNothingChanged)
{
    const qint64 original = hire();
    const QStringList before = state();
    // Makes inserts into ChangeOvers fail. The unchanged state afterwards shows that no write of
    // the change-over survives.
    failInsertsInto(QStringLiteral("ChangeOvers"));
    EXPECT_THROW(changeOver(original, 4650), DatabaseError);
    EXPECT_EQ(state(), before);

    stopFailingInsertsInto(QStringLiteral("ChangeOvers"));
    // The retry gets number 2, so the failed attempt left no booking behind.
    EXPECT_EQ(changeOver(original, 4650), 2);
}

TEST_P(ChangeOvers, CancellingTheReplacementUndoesTheLink)
{
    const qint64 original = hire();
    clsReservation replacement = load(changeOver(original, 4650));
    // Queues the text answer for the question the cancellation asks.
    interaction.answer(QStringLiteral("wrong vehicle"));
    // Cancelling the replacement clears ReplacedBy on the original and deletes the link row.
    EXPECT_TRUE(ChangeReservationStatus(*context, replacement, StatusCancelled));
    EXPECT_EQ(load(original).ReplacedBy, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChangeOvers")), 0);
}

TEST_P(ChangeOvers, TheCandidatesAreLiveHireItemsOtherThanTheReservations)
{
    hire();
    addItem(QStringLiteral("CAR0"));
    addItem(QStringLiteral("OLD"), 0, [](clsItem& item) { item.Disposed = true; });
    addItem(QStringLiteral("SUB"), 0, [](clsItem& item) { item.SubhireItem = true; });
    // CAR0 is out over the change-over moment.
    saved(QStringLiteral("CAR0"), QDate(2024, 3, 15), QDate(2024, 3, 18), QStringLiteral("L"));
    const QStringList all{QStringLiteral("CAR0"), QStringLiteral("CAR2")};
    // The disposed item, the subhire item and the reservation's own CAR1 are never offered.
    // AllItems ignores whether an item is out; AvailableItems drops CAR0.
    EXPECT_EQ(candidates(ChangeOverView::AllItems), all);
    EXPECT_EQ(candidates(ChangeOverView::AvailableItems), QStringList{QStringLiteral("CAR2")});

    // The reservation's own item is left out whatever the case of its code.
    clsReservation r = load(1);
    r.ItemCode = QStringLiteral("car1");
    QStringList codes;
    for (const clsItemMinimal& item :
         ChangeOverCandidates(*context, r, kChangeOverDate, kChangeOverTime, ChangeOverView::AllItems))
        codes << item.Code;
    EXPECT_EQ(codes, all);
}

// Another live reservation of CAR2 around a change-over on the 16th at 12:30 of a
// hire ending on the 20th.
TEST_P(ChangeOvers, AnItemStillOutAtTheChangeOverIsNotOffered)
{
    struct Case {
        const char* name;
        int fromDay;
        int toDay;
        QTime toTime;
        const char* status;
        bool busy;
    };
    // Ending exactly at 12:30 frees CAR2, and a cancelled row never blocks. A reservation starting
    // on the 18th blocks even though it starts after the change-over, because the replacement runs
    // to the 20th. One starting on the 20th, the hire's last day, does not block.
    const Case cases[] = {
        {"ends that day before the time", 14, 16, QTime(11, 0), "L", false},
        {"ends that day at the time", 14, 16, QTime(12, 30), "L", false},
        {"ends that day after the time", 14, 16, QTime(14, 0), "L", true},
        {"ends the day after", 14, 17, QTime(8, 0), "L", true},
        {"ended the day before", 14, 15, QTime(18, 0), "A", false},
        {"cancelled while it would still run", 14, 18, QTime(8, 0), "C", false},
        {"starts later within the hire", 18, 25, QTime(8, 0), "P", true},
        {"starts on the hire's last day", 20, 25, QTime(8, 0), "P", false},
    };
    hire();
    // Each case adds one CAR2 booking and deletes it afterwards, so cases do not see each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsReservation other = reservation(QStringLiteral("CAR2"), QDate(2024, 3, c.fromDay), QDate(2024, 3, c.toDay));
        other.DepartureTime = c.toTime;
        other.setStatus(QString::fromLatin1(c.status));
        other.Save();
        const QStringList available = candidates(ChangeOverView::AvailableItems);
        EXPECT_EQ(available.contains(QStringLiteral("CAR2")), !c.busy);
        // AllItems lists CAR2 in every case, busy or not.
        EXPECT_EQ(candidates(ChangeOverView::AllItems), QStringList{QStringLiteral("CAR2")});
        db().ExecuteSql(QStringLiteral("DELETE FROM Bookings WHERE BookingNumber = ?"), {other.BookingNumber});
    }
}

RVH_INSTANTIATE_DATABASE_TEST(ChangeOvers);

}  // namespace
}  // namespace rvh
