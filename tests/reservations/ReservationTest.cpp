/*
 * Tests for the reservation record: which columns it saves and loads, its defaults and numbering,
 * the date and invoice-lock refusals, copying, audit and update logging, the agreement number,
 * odometer and branch updates, receipt totals, and a priced save. Each test builds rows through
 * helpers from ReservationTestSupport, such as addItem, addRate, reservation and saved, and then
 * checks the Bookings and related tables directly with count and SQL. The tests run under TEST_P,
 * so the same checks run once for each database parameter that RVH_INSTANTIATE_DATABASE_TEST
 * supplies. Clock, user and parameter values come from the fixture's context and shared clock.
 */
#include "ColumnMapTesting.h"
#include "ReservationTestSupport.h"
#include "reservations/ReservationPrice.h"

#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <thread>

namespace rvh {
namespace {

using Column = ColumnMap<clsReservation>;

// Columns whose values the save itself decides.
bool setBySave(const Column& c)
{
    // These columns are skipped when test values are filled in, because Save assigns or rewrites
    // them itself; comparing them against the filled values would fail for reasons that have
    // nothing to do with storage.
    static const QStringList names{
        QStringLiteral("BookingNumber"), QStringLiteral("Status"),         QStringLiteral("CreationTimestamp"),
        QStringLiteral("LastModified"),  QStringLiteral("DateChargeFrom"), QStringLiteral("DateChargeTo"),
        QStringLiteral("DCCCNumber"),    QStringLiteral("CVVNum"),         QStringLiteral("XeroInvoiceLocked"),
        QStringLiteral("ArrivalDate"),   QStringLiteral("DepartureDate")};
    // The match is on the column's exact name, so a column that is renamed in ColumnMap drops out
    // of this list without any error.
    return names.contains(QLatin1String(c.column));
}

void fill(clsReservation& r, int round)
{
    // round chooses a different set of values, so a second fill changes every fillable column
    // relative to the first.
    fillColumns(r, clsReservation::columns(), round, setBySave);
}

// An empty subclass, so these tests form their own parameterised suite on the shared
// ReservationTest fixture.
class ReservationRecord : public ReservationTest {};

TEST_P(ReservationRecord, EveryColumnIsStoredAndReadBackByItsUse)
{
    // A sub-hire item keeps its reservations' cost codes.
    addItem(QStringLiteral("SH1"), 0, [](clsItem& item) { item.SubhireItem = true; });
    // The item is marked as a sub-hire before the booking is made on it, so the cost-code columns
    // filled below survive the save.
    clsReservation r = reservation(QStringLiteral("SH1"), QDate(2024, 4, 1), QDate(2024, 4, 3));
    // The fixed values are set after fill on purpose, so they override the generated ones for the
    // item code and the card fields.
    fill(r, 1);
    r.ItemCode = QStringLiteral("SH1");
    r.DCCCNumber = QStringLiteral("4111 1111 1111 1234");
    r.CVVNum = QStringLiteral("987");
    r.Save();

    // Each column is compared as text on a fresh object, which catches a column that is written
    // but read back into the wrong field.
    clsReservation loaded(*context);
    ASSERT_TRUE(loaded.LoadFromId(r.BookingNumber));
    for (const Column& c : clsReservation::columns())
        EXPECT_EQ(columnText(loaded, c), columnText(r, c)) << c.column;
    // The stored card number keeps only its last four digits, and the CVV is never written: no
    // Bookings row holds it.
    EXPECT_EQ(loaded.DCCCNumber, QStringLiteral("************1234"));
    EXPECT_TRUE(loaded.CVVNum.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE CVVNum = '987'")), 0);

    // An update writes every column but the agent's, which only the insert writes.
    const clsReservation first = loaded;
    // The second round changes every column, then restores the item code so the sub-hire rule
    // still applies on the update.
    fill(loaded, 2);
    loaded.ItemCode = QStringLiteral("SH1");
    loaded.Save();
    clsReservation again(*context);
    ASSERT_TRUE(again.LoadFromId(r.BookingNumber));
    for (const Column& c : clsReservation::columns()) {
        // An insert-only column is one marked Inserted but not Updated and not decided by the
        // save. It must still show the first save's value, while every other column shows round 2.
        const bool insertOnly = !(c.use & Updated) && (c.use & Inserted) && !setBySave(c);
        EXPECT_EQ(columnText(again, c), columnText(insertOnly ? first : loaded, c)) << c.column;
    }
}

TEST_P(ReservationRecord, NewReservationsTakeTheDefaultsAndTheFirstNumbers)
{
    // A freshly built record takes its defaults from the fixture's context and clock. Status is
    // provisional, the arrival is today and the departure is one day later.
    clsReservation r(*context);
    EXPECT_EQ(r.Status(), QStringLiteral("P"));
    EXPECT_EQ(r.LoadedStatus, QStringLiteral("P"));
    EXPECT_EQ(r.StaffCode, QStringLiteral("7"));
    EXPECT_EQ(r.ArrivalDate, today());
    EXPECT_EQ(r.DepartureDate, today().addDays(1));
    EXPECT_EQ(r.ArrivalTime, QTime(8, 0));
    EXPECT_EQ(r.DepartureTime, QTime(8, 0));
    EXPECT_EQ(r.ExpiryDate, QDate(2024, 9, 15));
    EXPECT_EQ(r.CreationTimestamp, kNow);
    EXPECT_EQ(r.PriceCalculation, 3);

    r.Save();
    // The first insert draws booking number 1. A provisional reservation draws no rental agreement
    // number, so RANumber stays 0.
    EXPECT_EQ(r.BookingNumber, 1);
    EXPECT_EQ(r.RANumber, 0);
    EXPECT_EQ(audit(1), QStringList{QStringLiteral("2:")});  // "Provisional"
    // An insert writes one UpdateLog row for the reservation.
    EXPECT_EQ(count(QStringLiteral("SELECT ResNum FROM UpdateLog")), 1);

    addItem(QStringLiteral("CAR1"), 4200);
    clsReservation onRent = reservation(QStringLiteral("CAR1"), today(), today());
    onRent.setStatus(QStringLiteral("L"));
    // Setting the status to L copies the item's current reading of 4200 into KMOut before any
    // save.
    EXPECT_EQ(onRent.KMOut, 4200);
    onRent.Save();
    EXPECT_EQ(onRent.BookingNumber, 2);
    // Going on rent draws the first agreement number, and it is stored with the row.
    EXPECT_EQ(onRent.RANumber, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT RANumber FROM Bookings WHERE BookingNumber = 2")), 1);
}

TEST_P(ReservationRecord, TheReadingOutIsTakenOnRentExceptForDailyHireItems)
{
    addItem(QStringLiteral("DH1"), 700, [](clsItem& item) { item.DailyHireItem = true; });
    clsReservation r = reservation(QStringLiteral("DH1"), today(), today());
    // For a daily-hire item, setStatus keeps a reading that was entered by hand. The item's own
    // reading of 700 arrives only through the recurring-billing change below.
    r.KMOut = 650;
    r.setStatus(QStringLiteral("L"));
    EXPECT_EQ(r.KMOut, 650);
    r.setStatus(QStringLiteral("D"));
    r.ChangeStatusRecurringBilling(QStringLiteral("L"));  // contract billing takes it whatever the item
    EXPECT_EQ(r.KMOut, 700);
    EXPECT_EQ(r.Status(), QStringLiteral("L"));
}

TEST_P(ReservationRecord, TheUpdateLogNamesEachSavedReservationOrAWholeGroup)
{
    // A member of group 4 is inserted and then saved under number 0, which copies it. The copy
    // keeps group 4, so two bookings belong to the group.
    clsReservation member = reservation(QString(), today(), today());
    member.GroupNumber = 4;
    member.Save();
    member.Save(0);
    saved(QString(), today(), today());
    // Logging with number 0 and group 4 logs every booking of group 4. The expected list 1, 2, 3,
    // 1, 2 is the two member saves, the third booking, and then the group's two members again.
    LogReservationUpdate(db(), 0, 4);
    QList<qint64> logged;
    Recordset rs = db().OpenRecordset(QStringLiteral("SELECT ResNum FROM UpdateLog ORDER BY ID"));
    for (; !rs.eof(); rs.moveNext())
        logged << rs.field(0).toLong();
    EXPECT_EQ(logged, (QList<qint64>{1, 2, 3, 1, 2}));
}

TEST_P(ReservationRecord, ANullDateReadsAsToday)
{
    // The row is inserted with SQL so that every date and time column is null. Loading reads a
    // null date as today and a null time as midnight.
    db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, Status) VALUES (5, 'P')"));
    clsReservation r(*context);
    ASSERT_TRUE(r.LoadFromId(5));
    EXPECT_EQ(r.ExpiryDate, today());
    EXPECT_EQ(r.ArrivalTime, QTime(0, 0));
    // A failed load returns false and leaves the previously loaded booking number in place.
    EXPECT_FALSE(r.LoadFromId(6));
    EXPECT_EQ(r.BookingNumber, 5);
}

TEST_P(ReservationRecord, AStartAfterTheEndIsRefusedAndEqualDatesAreSaved)
{
    // The arrival of 2 April is after the departure of 1 April. Save throws a Refusal before
    // anything is inserted, so no booking number is drawn and no row is written.
    clsReservation r = reservation(QString(), QDate(2024, 4, 2), QDate(2024, 4, 1));
    try {
        r.Save();
        FAIL() << "saved";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("This reservation could not be saved due to the Delivery date being set "
                                              "to a date after the Collection date."));
        EXPECT_EQ(e.icon(), Interaction::Icon::Exclamation);
    }
    EXPECT_EQ(r.BookingNumber, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings")), 0);

    // Equal start and end dates are allowed, and the insert then draws number 1 because the
    // refused save used none.
    r.DepartureDate = r.ArrivalDate;
    r.Save();
    EXPECT_EQ(r.BookingNumber, 1);
}

TEST_P(ReservationRecord, DatesEmptyOrOutsideTheHandledYearsAreRefusedByName)
{
    const QString saving = QStringLiteral("This reservation could not be saved because its ");
    const QString outside = QStringLiteral(" date is not a date between the years 1900 and 9999.");
    // Each case spoils one date of an otherwise valid booking. The refusal names the field as the
    // user sees it: Delivery for arrival, Collection for departure, Card Expiry for the card date.
    const struct {
        std::function<void(clsReservation&)> spoil;
        QString message;
    } cases[] = {
        {[](clsReservation& r) { r.ArrivalDate = QDate(); }, saving + QStringLiteral("Delivery date is empty.")},
        {[](clsReservation& r) { r.DepartureDate = QDate(); }, saving + QStringLiteral("Collection date is empty.")},
        {[](clsReservation& r) { r.DepartureDate = QDate(10000, 1, 1); },
         saving + QStringLiteral("Collection") + outside},
        {[](clsReservation& r) { r.ArrivalDate = QDate(1899, 12, 31); }, saving + QStringLiteral("Delivery") + outside},
        {[](clsReservation& r) { r.DCCExpDate = QDate(10000, 1, 1); },
         saving + QStringLiteral("Card Expiry") + outside},
    };
    addItem(QStringLiteral("CAR1"));
    for (const auto& c : cases) {
        // A new reservation is built for each case, so only one date is wrong at a time.
        clsReservation r = reservation(QStringLiteral("CAR1"), QDate(2024, 4, 1), QDate(2024, 4, 5));
        c.spoil(r);
        try {
            r.Save();
            ADD_FAILURE() << "saved; expected " << c.message.toStdString();
        } catch (const Refusal& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // None of the refused saves left a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings")), 0);

    // The first and last days of the handled years are dates like any other, and still collide.
    clsReservation widest = reservation(QStringLiteral("CAR1"), QDate(1900, 1, 1), QDate(9999, 12, 31));
    widest.Save();
    ASSERT_TRUE(widest.Reload());
    EXPECT_EQ(widest.ArrivalDate, QDate(1900, 1, 1));
    EXPECT_EQ(widest.DepartureDate, QDate(9999, 12, 31));
    // Any later booking for CAR1 overlaps the widest one, so the save is refused as a collision.
    EXPECT_THROW(reservation(QStringLiteral("CAR1"), QDate(2024, 4, 1), QDate(2024, 4, 5)).Save(), Refusal);
}

TEST_P(ReservationRecord, AnInvoiceLockedInXeroIsNotOverwritten)
{
    const qint64 number = saved(QString(), today(), today());
    // The lock flag is set in the table, not through the object, because XeroInvoiceLocked is one
    // of the columns the save decides.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET XeroInvoiceLocked = TRUE, Remarks = 'as invoiced'"));
    // The lock is enforced only while Xero is the accounting interface; the save is refused and
    // the stored Remarks stay as invoiced.
    context->gAccountingInterface = AccountingInterface::Xero;
    clsReservation r(*context);
    ASSERT_TRUE(r.LoadFromId(number));
    EXPECT_TRUE(r.XeroInvoiceLocked());
    r.Remarks = QStringLiteral("changed");
    EXPECT_THROW(r.Save(), Refusal);
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT Remarks FROM Bookings")).field(0).toString(),
              QStringLiteral("as invoiced"));
}

TEST_P(ReservationRecord, SavingUnderNumberZeroCopiesTheReservationAndItsLines)
{
    addTaxType(1, QStringLiteral("15"));
    addRate(QStringLiteral("SEAT"), QStringLiteral("20"));
    clsReservation original = reservation(QString(), QDate(2024, 4, 1), QDate(2024, 4, 5));
    original.AddCosts().Add(QStringLiteral("SEAT"), 2);
    original.Save();
    // The charge dates are moved away from the booking dates in the table, to show that a copy
    // does not carry them over.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET DateChargeFrom = ?, DateChargeTo = ?"),
                    {QDate(2024, 4, 2), QDate(2024, 4, 3)});

    // The clock moves one hour forward, so the copy's creation time can be told apart from the
    // original's.
    clock().advanceSeconds(3600);
    clsReservation copy(*context);
    ASSERT_TRUE(copy.LoadFromId(original.BookingNumber));
    // Saving under 0 inserts a new booking, number 2, with a new creation time, and resets its
    // charge dates to its own arrival and departure of 1 and 5 April.
    copy.Save(0);
    EXPECT_EQ(copy.BookingNumber, 2);
    EXPECT_EQ(copy.CreationTimestamp, kNow.addSecs(3600));
    EXPECT_EQ(copy.DateChargeFrom, QDate(2024, 4, 1));
    EXPECT_EQ(copy.DateChargeTo, QDate(2024, 4, 5));

    clsReservation reloaded(*context);
    // The original keeps its creation time and its one cost line.
    ASSERT_TRUE(reloaded.LoadFromId(1));
    EXPECT_EQ(reloaded.CreationTimestamp, kNow);
    EXPECT_EQ(reloaded.AddCosts().Count(), 1);
    ASSERT_TRUE(reloaded.LoadFromId(2));
    ASSERT_EQ(reloaded.AddCosts().Count(), 1);
    EXPECT_NE(reloaded.AddCosts().Item(0).ID, original.AddCosts().Item(0).ID);
    EXPECT_EQ(reloaded.AddCosts().Item(0).Amount(), Money::fromUnits(400000));
}

TEST_P(ReservationRecord, TheAgreementNumberIsDrawnOnce)
{
    addItem(QStringLiteral("CAR1"));
    // Taking this earlier booking on rent uses agreement number 1, so the next number drawn is 2.
    saved(QStringLiteral("CAR1"), QDate(2024, 1, 1), QDate(2024, 1, 2), QStringLiteral("L"));  // agreement 1

    clsReservation r = reservation(QStringLiteral("CAR1"), QDate(2024, 4, 1), QDate(2024, 4, 5));
    r.Save();
    EXPECT_EQ(r.RANumber, 0);
    r.setStatus(QStringLiteral("L"));
    r.Save();
    EXPECT_EQ(r.RANumber, 2);
    // Leaving the on-rent status and returning to it keeps the number already drawn. A second draw
    // would give 3.
    r.setStatus(QStringLiteral("D"));
    r.Save();
    r.setStatus(QStringLiteral("L"));
    r.Save();
    EXPECT_EQ(r.RANumber, 2);

    // Terming draws one too; a reservation loaded as termed without one does not.
    clsReservation termed = reservation(QStringLiteral("CAR1"), QDate(2024, 5, 1), QDate(2024, 5, 2));
    // Status A also draws a number, here 3, on the first save.
    termed.setStatus(QStringLiteral("A"));
    termed.Save();
    EXPECT_EQ(termed.RANumber, 3);
    // The number is cleared in the table and the record reloaded. A reservation loaded already in
    // status A does not draw again, so RANumber stays 0.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET RANumber = 0 WHERE BookingNumber = ?"), {termed.BookingNumber});
    ASSERT_TRUE(termed.Reload());
    termed.Save();
    EXPECT_EQ(termed.RANumber, 0);
}

TEST_P(ReservationRecord, StatusNotesGoToTheAuditLogOnlyWithACancellation)
{
    clsReservation r = reservation(QString(), today(), today());
    // Each save is one second later, which keeps the audit entries in order by time.
    const auto saveLater = [&] {
        clock().advanceSeconds(1);
        r.Save();
    };
    saveLater();
    // Changing to C with a note writes the note into the audit entry, and the note stays on the
    // record.
    r.setStatus(QStringLiteral("C"));
    r.StatusNotes = QStringLiteral("customer moved");
    saveLater();
    EXPECT_EQ(r.StatusNotes, QStringLiteral("customer moved"));
    saveLater();  // no status change: no entry
    // Returning to P writes a plain entry and clears the notes.
    r.setStatus(QStringLiteral("P"));
    saveLater();
    EXPECT_TRUE(r.StatusNotes.isEmpty());
    r.setStatus(QStringLiteral("D"));
    // Notes given with any change other than a cancellation are not kept, so the D entry has no
    // text.
    r.StatusNotes = QStringLiteral("not kept");
    saveLater();
    // Entries are status code and note. There is one on insert and one for each status change; the
    // save with no change added none.
    EXPECT_EQ(audit(r.BookingNumber), (QStringList{QStringLiteral("2:"), QStringLiteral("1:customer moved"),
                                                   QStringLiteral("2:"), QStringLiteral("3:")}));
}

TEST_P(ReservationRecord, AFailedSaveLeavesNothingBehindAndTheNextSaveInsertsAgain)
{
    addTaxType(1, QStringLiteral("15"));
    addRate(QStringLiteral("SEAT"), QStringLiteral("20"));
    clsReservation r = reservation(QString(), today(), today());
    r.AddCosts().Add(QStringLiteral("SEAT"), 1);
    r.Deposit().Raised = true;
    r.Deposit().Amount = Money::fromUnits(1000000);
    // The raised deposit is posted in the user's shift.
    db().ExecuteSql(QStringLiteral("INSERT INTO TransactionShift (ShiftNumber, UserID, Status) VALUES (?, ?, TRUE)"),
                    {QStringLiteral("SFT00001"), context->gUser->UserId});
    // Making the UpdateLog insert fail breaks the save after the booking, its lines, the deposit
    // and the audit entry have been written. The whole save must roll back.
    failInsertsInto(QStringLiteral("UpdateLog"));

    EXPECT_THROW(r.Save(), DatabaseError);
    // After the rollback the object also reverts: no booking number and no line ID. The next save
    // is therefore an insert, not an update of rows that no longer exist.
    EXPECT_EQ(r.BookingNumber, 0);
    EXPECT_EQ(r.AddCosts().Item(0).ID, 0);
    for (const QString& table :
         {QStringLiteral("Bookings"), QStringLiteral("AuditLog"), QStringLiteral("ReservationAdditionalCosts"),
          QStringLiteral("Deposits"), QStringLiteral("TransactionHeader")})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + table), 0) << table.toStdString();

    stopFailingInsertsInto(QStringLiteral("UpdateLog"));
    r.Save();
    EXPECT_EQ(r.BookingNumber, 1);
    EXPECT_NE(r.AddCosts().Item(0).ID, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ReservationAdditionalCosts WHERE ReservationNum = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deposits WHERE ResNum = 1")), 1);
    // A further save posts no second deposit transaction: exactly one type-4 header of 100 exists
    // for booking 1.
    r.Save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransactionHeader WHERE BookingNum = 1 AND "
                                   "TransactionType = 4 AND Price1 = 100")),
              1);
}

TEST_P(ReservationRecord, TwoWorkstationsSavingAtOnceDrawDifferentNumbers)
{
    constexpr int kEach = 8;
    std::vector<qint64> numbers[2];
    std::vector<qint64> agreements[2];
    QString failures[2];
    // Each thread uses its own workstation context and saves eight on-rent bookings. Any error is
    // kept as text, because a gtest failure inside a thread would not stop the test clearly.
    const auto workstation = [&](int w) {
        try {
            std::unique_ptr<Context> ws = makeWorkstation();
            for (int i = 0; i < kEach; ++i) {
                clsReservation r(*ws);
                // The arrival is set equal to the departure so the dates are valid whatever the
                // defaults are.
                r.ArrivalDate = r.DepartureDate;
                r.setStatus(QStringLiteral("L"));
                r.Save();
                numbers[w].push_back(r.BookingNumber);
                agreements[w].push_back(r.RANumber);
            }
        } catch (const Error& e) {
            failures[w] = e.message();
        }
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    first.join();
    second.join();
    ASSERT_TRUE(failures[0].isEmpty()) << failures[0].toStdString();
    ASSERT_TRUE(failures[1].isEmpty()) << failures[1].toStdString();

    std::set<qint64> allNumbers(numbers[0].begin(), numbers[0].end());
    allNumbers.insert(numbers[1].begin(), numbers[1].end());
    std::set<qint64> allAgreements(agreements[0].begin(), agreements[0].end());
    allAgreements.insert(agreements[1].begin(), agreements[1].end());
    // Sixteen distinct booking numbers and agreement numbers, with 16 the highest, mean no number
    // was drawn twice or skipped.
    EXPECT_EQ(allNumbers.size(), size_t(2 * kEach));
    EXPECT_EQ(allAgreements.size(), size_t(2 * kEach));
    EXPECT_EQ(*allNumbers.rbegin(), 2 * kEach);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT RANumber) FROM Bookings")), 2 * kEach);
}

TEST_P(ReservationRecord, AnEndedHireMovesTheOdometerForwardOnly)
{
    addItem(QStringLiteral("CAR1"), 4000);
    clsReservation r = reservation(QStringLiteral("CAR1"), QDate(2024, 4, 1), QDate(2024, 4, 5));
    r.KMIn = 5200;
    // A KMIn of 5200 on a provisional booking does not touch the item's reading.
    r.Save();
    EXPECT_EQ(currentKM(QStringLiteral("CAR1")), 4000);  // still provisional
    r.setStatus(QStringLiteral("A"));
    // Status A writes the in-reading to the item, which moves the item from 4000 to 5200.
    r.Save();
    EXPECT_EQ(currentKM(QStringLiteral("CAR1")), 5200);

    clsReservation older = reservation(QStringLiteral("CAR1"), QDate(2024, 1, 1), QDate(2024, 1, 5));
    older.KMIn = 3100;
    // An older hire that ends with a lower reading of 3100 does not move the odometer back.
    older.setStatus(QStringLiteral("Q"));
    older.Save();
    EXPECT_EQ(currentKM(QStringLiteral("CAR1")), 5200);
}

TEST_P(ReservationRecord, WithMultiBranchCheckoutTheItemMovesToTheEndBranch)
{
    db().ExecuteSql(
        QStringLiteral("INSERT INTO Branch (City, Country, Colour) VALUES ('Durban', 'South Africa', 255)"));
    // The branch ID is taken as the first value that the count helper reads from Branch.
    const int branchId = int(count(QStringLiteral("SELECT ID FROM Branch")));
    addItem(QStringLiteral("CAR1"));
    const auto branchOfCar = [&] { return count(QStringLiteral("SELECT Branch FROM Item WHERE Code = 'CAR1'")); };
    clsReservation r = reservation(QStringLiteral("CAR1"), QDate(2024, 4, 1), QDate(2024, 4, 5));
    r.EndBranchID = branchId;
    r.setStatus(QStringLiteral("L"));
    r.Save();
    // With MultiBranchCheckout off, going on rent leaves the item's branch at 0.
    EXPECT_EQ(branchOfCar(), 0);  // the setting is off

    context->gParameters->MultiBranchCheckout = true;
    r.setStatus(QStringLiteral("D"));
    r.Save();
    // With the setting on, a save in status D does not move the item. Only the next change to L
    // does.
    EXPECT_EQ(branchOfCar(), 0);
    r.setStatus(QStringLiteral("L"));
    r.Save();
    EXPECT_EQ(branchOfCar(), 255);
}

TEST_P(ReservationRecord, DailyHireReadingsMeetTheMainReservation)
{
    addRate(QStringLiteral("KM"), QStringLiteral("2"), false);
    addItem(QStringLiteral("MAIN"), 0, [](clsItem& item) { item.RateKM = QStringLiteral("KM"); });
    addItem(QStringLiteral("DH1"), 0, [](clsItem& item) { item.DailyHireItem = true; });
    clsReservation main = reservation(QStringLiteral("MAIN"), QDate(2024, 4, 1), QDate(2024, 4, 10));
    main.KMOut = 1000;
    // The main hire starts with equal readings, so it has no distance to charge yet.
    main.KMIn = 1000;
    main.Save();

    // A daily-hire return within the main hire carries its reading in to it.
    clsReservation daily = reservation(QStringLiteral("DH1"), QDate(2024, 4, 3), QDate(2024, 4, 4));
    // The link code ties the daily hire to the main item. Its return on 3 to 4 April falls within
    // the main hire of 1 to 10 April.
    daily.DailyHireItemLinkCode = QStringLiteral("MAIN");
    daily.KMOut = 900;
    daily.KMIn = 1300;
    daily.Save();
    ASSERT_TRUE(main.Reload());
    // The daily hire's in-reading of 1300 becomes the main KMIn. The KM line then charges 1300
    // minus 1000, which is 300.
    EXPECT_EQ(main.KMIn, 1300);
    ASSERT_EQ(main.AddCosts().Count(), 1);
    EXPECT_EQ(main.AddCosts().Item(0).Qty(), 300);

    // Saving the main reservation takes the lowest reading out of its daily hires.
    main.Save();
    // Saving the main booking lowers KMOut to 900, the lowest daily out-reading, so the KM line
    // becomes 1300 minus 900, which is 400.
    EXPECT_EQ(main.KMOut, 900);
    EXPECT_EQ(main.AddCosts().Item(0).Qty(), 400);
}

// A receipt as the cashiering flows leave it: on the header's reservation, matched
// to reservations in BookingReceiptMatch, or both.
struct ReceiptRow {
    // Transaction type as in TransactionHeader.TransactionType.
    int type;
    const char* price;  // null: the header row is missing
    // GroupNum written on the header. A nonzero value marks a group receipt.
    int group;
    bool onHeader;                     // BookingNum is the reservation
    std::vector<const char*> matched;  // BookingReceiptMatch rows on the reservation
    const char* matchedOther;          // matched to another reservation; null for none
    // Whether a TransactionDeletedPayments row for the full price is added.
    bool voided;
};

// A named scenario: the receipts to set up, the types and group flag passed to GetReceiptTotal,
// and the expected total as text.
struct ReceiptTotalCase {
    const char* name;
    std::vector<ReceiptRow> receipts;
    QList<int> types;
    bool excludeGroups;
    const char* total;
};

TEST_P(ReservationRecord, EachReceiptCountsOnceWhicheverWayItIsLinked)
{
    constexpr int Acc = 1, Dep = 3, Unallocated = 8;
    // In these cases an amount matched to the reservation always counts, whatever the type or
    // group filter. The header price counts only when the row has no match here, its type is asked
    // for, and it is not an excluded group. For example, the excluded-groups case gives 100 + 60 +
    // 30, which is 190, and leaves out the header-only group receipt of 20.
    const ReceiptTotalCase cases[] = {
        {"linked both ways", {{Acc, "100", 0, true, {"100"}, nullptr, false}}, {Acc}, false, "100"},
        {"by the header only", {{Acc, "100", 0, true, {}, nullptr, false}}, {Acc}, false, "100"},
        {"by its match only", {{Acc, "100", 0, false, {"100"}, nullptr, false}}, {Acc}, false, "100"},
        {"funds allocated in two parts",
         {{Unallocated, "500", 0, false, {"200", "100.5"}, nullptr, false}},
         {Acc, Unallocated},
         false,
         "300.5"},
        {"a receipt spread over two reservations counts its share",
         {{Acc, "250", 0, true, {"100"}, "150", false}},
         {Acc},
         false,
         "100"},
        {"a receipt matched wholly to another reservation",
         {{Acc, "250", 0, true, {}, "250", false}},
         {Acc},
         false,
         "0"},
        {"a void linked both ways subtracts once",
         {{Acc, "100", 0, true, {"100"}, nullptr, true}, {Acc, "40.25", 0, true, {"40.25"}, nullptr, false}},
         {Acc},
         false,
         "40.25"},
        {"a void by its match only", {{Acc, "100", 0, false, {"100"}, nullptr, true}}, {Acc}, false, "0"},
        {"a void by the header only", {{Acc, "100", 0, true, {}, nullptr, true}}, {Acc}, false, "0"},
        {"group receipts on the header left out, matched ones counted",
         {{Acc, "100", 3, true, {"100"}, nullptr, false},
          {Acc, "60", 0, true, {"60"}, nullptr, false},
          {Acc, "30", 3, false, {"30"}, nullptr, false},
          {Acc, "20", 3, true, {}, nullptr, false}},
         {Acc},
         true,
         "190"},
        {"group receipts counted when not left out",
         {{Acc, "100", 3, true, {"100"}, nullptr, false}, {Acc, "60", 0, true, {"60"}, nullptr, false}},
         {Acc},
         false,
         "160"},
        {"other types on the header left out, matched ones counted",
         {{Dep, "40", 0, true, {}, nullptr, false},
          {Acc, "100", 0, true, {}, nullptr, false},
          {Dep, "15", 0, false, {"15"}, nullptr, false}},
         {Acc},
         false,
         "115"},
        {"several types",
         {{Dep, "40", 0, true, {"40"}, nullptr, false}, {Acc, "100", 0, true, {}, nullptr, false}},
         {Acc, Dep},
         false,
         "140"},
        {"no types: the matched amounts only",
         {{Acc, "100", 0, true, {"100"}, nullptr, false}, {Acc, "7", 0, true, {}, nullptr, false}},
         {},
         false,
         "100"},
        {"a match whose receipt row is missing",
         {{Acc, nullptr, 0, false, {"5.5"}, nullptr, false}},
         {Acc},
         false,
         "5.5"},
    };
    // The reservation that matchedOther amounts are booked against. It has no Bookings row.
    constexpr qint64 other = 9999;
    // IDs run on across all cases. Each case's receipts get fresh transaction IDs even though
    // every case shares one database.
    int id = 0;
    for (const ReceiptTotalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses its own new reservation, so receipts from earlier cases do not count.
        const qint64 number = saved(QString(), today(), today());
        const auto match = [&](qint64 reservation, const char* amount) {
            db().ExecuteSql(
                QStringLiteral("INSERT INTO BookingReceiptMatch (ResNum, TransactionId, Amount) VALUES (?, ?, ?)"),
                {reservation, id, moneyValue(amount)});
        };
        for (const ReceiptRow& row : c.receipts) {
            // The ID advances even when the header is left out, so a match can point at a
            // transaction with no header row.
            ++id;
            if (row.price)
                db().ExecuteSql(QStringLiteral("INSERT INTO TransactionHeader (Id, BookingNum, TransactionType, "
                                               "Price1, GroupNum) VALUES (?, ?, ?, ?, ?)"),
                                {id, row.onHeader ? number : 0, row.type, moneyValue(row.price), row.group});
            for (const char* amount : row.matched)
                match(number, amount);
            if (row.matchedOther)
                match(other, row.matchedOther);
            if (row.voided)
                db().ExecuteSql(
                    QStringLiteral("INSERT INTO TransactionDeletedPayments (TransId, Amount) VALUES (?, ?)"),
                    {id, moneyValue(row.price)});
        }
        clsReservation r(*context);
        ASSERT_TRUE(r.LoadFromId(number));
        EXPECT_EQ(r.GetReceiptTotal(c.types, c.excludeGroups), money(c.total));
    }
}

// The hire priced by pricing's hire-price object over the reservation's own lines, saved
// and read back: rental with the customer's discount, insurance per day, excess distance.
TEST_P(ReservationRecord, APricedReservationIsSavedAndReadBackWithItsPrice)
{
    context->gParameters->TaxAllow = true;
    context->gParameters->DefaultTaxType = 1;
    addTaxType(1, QStringLiteral("15"));
    addRate(QStringLiteral("INS"), QStringLiteral("35"));
    addRate(QStringLiteral("KMX"), QStringLiteral("2.5"));
    // The two categories differ only in NonVATAble. Each is 450 a day with 200 free distance per
    // day.
    for (const auto& [name, nonVatable] : {std::pair{"GROUP A", false}, std::pair{"EXEMPT", true}})
        db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, Description, RentalPrice, FreeKM, "
                                       "NonVATAble) VALUES (?, 'Cars', 450, 200, ?)"),
                        {QString::fromLatin1(name), nonVatable});
    db().ExecuteSql(
        QStringLiteral("INSERT INTO CustomerVehCatPrices (CustCode, RateCode, DiscountPerc) "
                       "VALUES ('ACME', 'GROUP A', 10)"));
    // The item's insurance and distance rates are the ones the price adds as cost lines.
    addItem(QStringLiteral("CAR1"), 1000, [](clsItem& item) {
        item.RateInsurance = QStringLiteral("INS");
        item.RateKM = QStringLiteral("KMX");
    });
    clsReservation r = reservation(QStringLiteral("CAR1"), QDate(2024, 4, 1), QDate(2024, 4, 3));
    r.DepartureTime = QTime(7, 0);
    r.ClientCode = QStringLiteral("ACME");
    r.Category = QStringLiteral("GROUP A");
    r.KMOut = 1000;
    r.KMIn = 1500;
    r.AddCosts().Add(QStringLiteral("INS"), 1);
    // Recalculate prices the hire from the category, the customer discount and the item's rates.
    // Store writes the results into r, and Save then persists them.
    clsReservationPrice price(*context, r);
    price.Recalculate();
    price.Store();
    r.Save();

    clsReservation loaded(*context);
    ASSERT_TRUE(loaded.LoadFromId(r.BookingNumber));
    // 1 to 3 April is charged as two days. The rental is 450 less the 10% ACME discount, which is
    // 405, and two days make 810.
    EXPECT_EQ(loaded.DurationCharged, 2);
    EXPECT_EQ(loaded.ARRental, *Money::parse(QStringLiteral("405")));
    EXPECT_EQ(loaded.ItemPrice, *Money::parse(QStringLiteral("810")));
    // Free distance is 200 times 2, which is 400. The distance driven is 1500 minus 1000, which is
    // 500, so 100 is charged on the KMX line.
    EXPECT_EQ(loaded.KMFree, 400);
    EXPECT_EQ(loaded.TaxCode, 1);
    EXPECT_EQ(loaded.TaxPerc, *Money::parse(QStringLiteral("15")));
    ASSERT_EQ(loaded.AddCosts().Count(), 2);
    EXPECT_EQ(loaded.AddCosts().Item(0).Qty(), 2);  // insurance per day
    EXPECT_EQ(loaded.AddCosts().Item(1).RateCode(), QStringLiteral("KMX"));
    EXPECT_EQ(loaded.AddCosts().Item(1).Qty(), 100);
    // 810 plus insurance of 35 times 2, which is 70, plus 100 at 2.5, which is 250, gives 1130.
    // The item price without tax is 810 divided by 1.15, which is 704.3478.
    EXPECT_EQ(loaded.GetInvoiceInclTotal(), *Money::parse(QStringLiteral("1130")));
    EXPECT_EQ(loaded.ExclItemPrice(), *Money::parse(QStringLiteral("704.3478")));

    // Stored again unchanged after the tax rate changed, the price keeps the tax it was fixed with.
    db().ExecuteSql(QStringLiteral("UPDATE RavlonTaxTypes SET TaxPercentage = 16 WHERE RavlonTaxRateID = 1"));
    // gTaxTypes is reset so a fresh lookup would find the 16% rate. The kept 15% therefore comes
    // from the stored price, not from a cached rate.
    context->gTaxTypes.reset();
    clsReservationPrice(*context, loaded).Store();
    EXPECT_EQ(loaded.TaxPerc, *Money::parse(QStringLiteral("15")));

    // Reloaded and moved a day on, the stored price is the starting point: the days,
    // the insurance and the free distance follow; no distance is left to charge.
    loaded.DepartureDate = QDate(2024, 4, 4);
    clsReservationPrice again(*context, loaded);
    again.Recalculate();
    again.Store();
    EXPECT_EQ(loaded.ItemPrice, *Money::parse(QStringLiteral("1215")));
    EXPECT_EQ(loaded.AddCosts().Count(), 2);
    EXPECT_EQ(loaded.AddCosts().Item(0).Qty(), 3);
    EXPECT_EQ(loaded.AddCosts().Item(1).Qty(), 0);

    // A category outside sales tax carries none on the item price.
    loaded.Category = QStringLiteral("EXEMPT");
    clsReservationPrice exempt(*context, loaded);
    exempt.Recalculate();
    exempt.Store();
    EXPECT_EQ(loaded.ItemPrice, *Money::parse(QStringLiteral("1350")));
    EXPECT_EQ(loaded.ExclItemPrice(), loaded.ItemPrice);
}

// TEST_P tests run only once instantiated. This macro supplies the database parameters for
// ReservationRecord.
RVH_INSTANTIATE_DATABASE_TEST(ReservationRecord);

}  // namespace
}  // namespace rvh
