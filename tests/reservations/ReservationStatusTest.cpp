/*
 * Tests ChangeReservationStatus and GetAvailableStatuses on saved reservations of CAR1: which
 * statuses are offered, and what each change checks, asks and writes. The fixture registers a
 * RecordingAccounting as the context's ReservationAccounting, so invoice postings can be seen or
 * made to fail. Answers queued on interaction go in order to the prompts a change shows, and its
 * log keeps every message. The stored letters seen here are P provisional, D confirmed, L on rent,
 * A termed, Q paid and C cancelled.
 */
#include "AccessItems.h"
#include "ReservationTestSupport.h"
#include "reservations/ReservationAccounting.h"
#include "reservations/ReservationStatus.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

using Icon = Interaction::Icon;

// Builds the bitmask GetAvailableStatuses answers with, one bit per letter at its status index.
// For example, "PA" sets the bits of StatusIndexOf("P") and StatusIndexOf("A"), in any order.
int maskOf(const QString& codes)
{
    int mask = 0;
    for (const QChar c : codes)
        mask |= 1 << StatusIndexOf(QString(c));
    return mask;
}

// Records the invoices posted; fails when asked to.
class RecordingAccounting : public ReservationAccounting {
public:
    // Throws when fail is set, before recording, so a failed posting leaves posted unchanged.
    void PostCustomerInvoice(clsReservation& reservation) override
    {
        if (fail)
            throw Error(QStringLiteral("The accounting package is not available."));
        posted << reservation.BookingNumber;
    }
    // Booking numbers of the invoices posted, in order.
    QList<qint64> posted;
    bool fail = false;
};

class StatusChanges : public ReservationTest {
protected:
    // Stops when the base set-up skipped or failed, so no service or item is added to an unusable
    // database.
    void SetUp() override
    {
        ReservationTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        context->setService<ReservationAccounting>(accounting);
        // CAR1's reading is 4200, the KM Out the terming test relies on.
        addItem(QStringLiteral("CAR1"), 4200);
    }

    // A reservation of CAR1 saved with the status.
    clsReservation stored(const QString& status, const std::function<void(clsReservation&)>& adjust = {})
    {
        // Fixed period of the 14th to the 18th of March 2024. adjust runs before the status is
        // set, so the status passed always wins, and the save writes both.
        clsReservation r = reservation(QStringLiteral("CAR1"), QDate(2024, 3, 14), QDate(2024, 3, 18));
        if (adjust)
            adjust(r);
        r.setStatus(status);
        r.Save();
        return r;
    }
    QString statusInDatabase(qint64 number)
    {
        return db()
            .OpenRecordset(QStringLiteral("SELECT Status FROM Bookings WHERE BookingNumber = ?"), {number})
            .field(0)
            .toString();
    }
    void openShift()
    {
        // Opens shift SFT00001 for the test user; the deposit tests look for their transactions in
        // it.
        db().ExecuteSql(QStringLiteral("INSERT INTO TransactionShift (ShiftNumber, UserID, Status) VALUES "
                                       "('SFT00001', ?, TRUE)"),
                        {kUserId});
    }
    // A deposit of 1000.00 raised, with the amount paid.
    static void raiseDeposit(clsReservation& r, const char* paid)
    {
        // Marks the deposit raised at 1000 with the amount paid, e.g. "400" for part paid; nothing
        // is saved here.
        clsDeposits& d = r.Deposit();
        d.Raised = true;
        d.Amount = *Money::parse(QStringLiteral("1000"));
        d.AmountPaid = *Money::parse(QString::fromLatin1(paid));
    }
    // What the change is refused with; a failure of the test when it is not refused.
    Refusal refusalOf(clsReservation& r, int statusIndex)
    {
        // Returns the Refusal thrown. When none is thrown, it records a failure and returns an
        // empty Refusal, so the caller's checks fail without stopping the test.
        try {
            ChangeReservationStatus(*context, r, statusIndex);
        } catch (const Refusal& e) {
            return e;
        }
        ADD_FAILURE() << "the change was not refused";
        return Refusal(QString());
    }
    qint64 addSupervisor()
    {
        // A supervisor named boss, whose password the Paid test types.
        clsUser boss(*context);
        boss.UserName = QStringLiteral("boss");
        boss.Permission = ToDec(kSupervisorPermission);
        boss.Profile = kProfileCustom;
        boss.setPassword(QStringLiteral("boss-pw"));
        boss.Save();
        return boss.UserId;
    }

    // Shared with the context by SetUp, so a test can read what a change posted or make posting
    // fail.
    std::shared_ptr<RecordingAccounting> accounting = std::make_shared<RecordingAccounting>();
};

// Loads the same provisional reservation fresh for each case, applies the case's invoice or
// deposit state in memory, and compares the offered statuses with the letters expected. For
// example, with a deposit part paid (400 of 1000), C is offered only while a shift is open.
TEST_P(StatusChanges, TheStatusesOfferedFollowInvoiceDepositAndShift)
{
    struct Case {
        const char* name;
        std::function<void(clsReservation&)> set;
        bool xero;
        bool shift;
        const char* offered;
    };
    const Case cases[] = {
        {"invoiced", [](clsReservation& r) { r.Invoiced = true; }, false, true, "PA"},
        {"locked by Xero", {}, true, true, "PA"},
        {"deposit refunded", [](clsReservation& r) { raiseDeposit(r, "1000"), r.Deposit().Refunded = true; }, false,
         true, "PC"},
        {"deposit applied", [](clsReservation& r) { raiseDeposit(r, "1000"), r.Deposit().Applied = true; }, false, true,
         "PLA"},
        {"no deposit raised", {}, false, false, "CPDLANB"},
        {"deposit raised, nothing paid", [](clsReservation& r) { raiseDeposit(r, "0"); }, false, true, "CP"},
        {"deposit part paid, shift open", [](clsReservation& r) { raiseDeposit(r, "400"); }, false, true, "PCD"},
        {"deposit part paid, no shift", [](clsReservation& r) { raiseDeposit(r, "400"); }, false, false, "PD"},
        {"deposit paid, shift open", [](clsReservation& r) { raiseDeposit(r, "1000"); }, false, true, "PCDL"},
        {"deposit paid, no shift", [](clsReservation& r) { raiseDeposit(r, "1000"); }, false, false, "PD"},
    };
    const qint64 number = stored(QStringLiteral("P")).BookingNumber;
    // Locks the row's invoice once; only the case selecting Xero as the accounting interface turns
    // that lock on.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET XeroInvoiceLocked = TRUE"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no shift and opens one if it says so.
        db().ExecuteSql(QStringLiteral("DELETE FROM TransactionShift"));
        if (c.shift)
            openShift();
        context->gAccountingInterface = c.xero ? AccountingInterface::Xero : AccountingInterface::None;
        clsReservation r(*context);
        ASSERT_TRUE(r.LoadFromId(number));
        if (c.set)
            c.set(r);
        EXPECT_EQ(r.GetAvailableStatuses(), maskOf(QString::fromLatin1(c.offered)));
    }
}

// A reservation replaced by another is refused every change but cancelling, with an information
// icon, and keeps its status.
TEST_P(StatusChanges, AReplacedReservationCanOnlyBeCancelled)
{
    clsReservation r = stored(QStringLiteral("L"), [](clsReservation& x) { x.ReplacedBy = 9; });
    const Refusal refused = refusalOf(r, StatusTermed);
    EXPECT_EQ(refused.message(),
              QStringLiteral("The selected reservation's status cannot be changed as it was replaced by another "
                             "reservation."));
    EXPECT_EQ(refused.icon(), Icon::Information);
    EXPECT_EQ(r.Status(), QStringLiteral("L"));

    // An empty answer for the reason prompt the cancellation shows; unlike a null answer, it lets
    // the cancellation go on.
    interaction.answer(QStringLiteral(""));
    // The status may also be named in words.
    EXPECT_TRUE(ChangeReservationStatus(*context, r, QStringLiteral("Cancelled")));
    EXPECT_EQ(statusInDatabase(r.BookingNumber), QStringLiteral("C"));
}

// Terming checks KM Out against KM In before asking anything: 4200 out with no reading in is
// refused on the KMIn field.
TEST_P(StatusChanges, TerminatingIsRefusedWhileTheReadingOutExceedsTheReadingIn)
{
    clsReservation r = stored(QStringLiteral("L"));  // out at 4200, nothing in
    const Refusal refused = refusalOf(r, StatusTermed);
    EXPECT_EQ(refused.message(),
              QStringLiteral("The status cannot be changed to Termed because the \nKM Out cannot be greater than the "
                             "KM In."));
    EXPECT_EQ(refused.icon(), Icon::Exclamation);
    EXPECT_EQ(refused.field(), QStringLiteral("KMIn"));
    EXPECT_TRUE(interaction.log().isEmpty());
    EXPECT_EQ(statusInDatabase(r.BookingNumber), QStringLiteral("L"));

    // With 4300 in, the check passes; terming sets A and moves CAR1's current reading to 4300.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET KMIn = 4300"));
    ASSERT_TRUE(r.Reload());
    EXPECT_TRUE(ChangeReservationStatus(*context, r, StatusTermed));
    EXPECT_EQ(r.Status(), QStringLiteral("A"));
    EXPECT_EQ(currentKM(QStringLiteral("CAR1")), 4300);
}

// A wrong supervisor password is reported and asked again, and a null answer gives up with the
// status unchanged. The right password then changes A to Q.
TEST_P(StatusChanges, PaidNeedsASupervisorUnlessTheUserIsOne)
{
    addSupervisor();
    clsReservation r = stored(QStringLiteral("A"), [](clsReservation& x) { x.KMIn = 4300; });

    interaction.answer(QStringLiteral("guess"));
    interaction.answer(QVariant());  // gives up
    EXPECT_FALSE(ChangeReservationStatus(*context, r, StatusPaid));
    EXPECT_EQ(interaction.messages(),
              (QStringList{QStringLiteral("Supervisor Password :"), QStringLiteral("Invalid Supervisor Password"),
                           QStringLiteral("Supervisor Password :")}));
    EXPECT_EQ(statusInDatabase(r.BookingNumber), QStringLiteral("A"));

    interaction.answer(QStringLiteral("boss-pw"));
    EXPECT_TRUE(ChangeReservationStatus(*context, r, StatusPaid));
    EXPECT_EQ(statusInDatabase(r.BookingNumber), QStringLiteral("Q"));

    // Terming a paid reservation asks again; a supervisor at the keyboard is not asked: one who
    // holds "Supervisor Cashup" among other rights, as at the cash-up.
    context->gUser->Permission = kItemGrid | kEditReservationDetails | kSupervisorCashup;
    const int asked = int(interaction.log().size());
    EXPECT_TRUE(ChangeReservationStatus(*context, r, StatusTermed));
    EXPECT_EQ(interaction.log().size(), asked);
    EXPECT_EQ(statusInDatabase(r.BookingNumber), QStringLiteral("A"));
}

// A daily hire item reservation linked to CAR1 by DailyHireItemLinkCode blocks terming the CAR1
// reservation while it is on rent. Once it is termed (A), the main one terms.
TEST_P(StatusChanges, LinkedDailyHiresMustBeTermedFirst)
{
    addItem(QStringLiteral("DH1"), 0, [](clsItem& item) { item.DailyHireItem = true; });
    clsReservation main = stored(QStringLiteral("L"), [](clsReservation& x) { x.KMIn = 4300; });
    clsReservation daily = reservation(QStringLiteral("DH1"), QDate(2024, 3, 15), QDate(2024, 3, 16));
    daily.DailyHireItemLinkCode = QStringLiteral("CAR1");
    daily.setStatus(QStringLiteral("L"));
    daily.Save();

    EXPECT_TRUE(refusalOf(main, StatusTermed)
                    .message()
                    .startsWith(QStringLiteral(
                        "The selected reservation cannot be termed because its item code is used by other Additional "
                        "Daily Hire Item reservations that are not yet termed.")));
    EXPECT_EQ(statusInDatabase(main.BookingNumber), QStringLiteral("L"));

    daily.setStatus(QStringLiteral("A"));
    daily.Save();
    EXPECT_TRUE(ChangeReservationStatus(*context, main, StatusTermed));
}

// Putting a confirmed reservation with a raised deposit on rent asks first to apply the deposit;
// declining changes nothing, in memory or stored.
TEST_P(StatusChanges, OnRentAppliesARaisedDepositWhenTheUserAgrees)
{
    openShift();
    db().ExecuteSql(QStringLiteral("UPDATE ItemDetailsVehicle SET CurrentKM = 4250"));
    clsReservation r = stored(QStringLiteral("D"), [](clsReservation& x) { raiseDeposit(x, "1000"); });

    interaction.answer(false);
    EXPECT_FALSE(ChangeReservationStatus(*context, r, StatusOnRent));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("In order to change the status to 'On Rent', the deposit must first be applied. \n\n"
                             "Do you wish to apply the deposit ?"));
    EXPECT_EQ(r.Status(), QStringLiteral("D"));
    EXPECT_FALSE(r.Deposit().Applied);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deposits WHERE Applied = TRUE")), 0);

    // Agreeing applies the deposit and puts the hire on rent. KM Out comes from CAR1's current
    // 4250, the applied date is today written as yyyy/MM/dd, and the RA number is 1. The invoice
    // is posted once.
    interaction.answer(true);
    EXPECT_TRUE(ChangeReservationStatus(*context, r, StatusOnRent));
    EXPECT_EQ(r.Status(), QStringLiteral("L"));
    EXPECT_EQ(r.KMOut, 4250);
    EXPECT_EQ(r.DDateApplied, QStringLiteral("2024/03/15"));
    EXPECT_EQ(r.RANumber, 1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Deposits WHERE Applied = TRUE AND DateCompleted = ?"), {today()}),
        1);
    EXPECT_EQ(accounting->posted, QList<qint64>{r.BookingNumber});
    EXPECT_EQ(audit(r.BookingNumber).last(), QStringLiteral("4:"));
    // The application is posted once, in the user's shift, with what was paid.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransactionHeader WHERE BookingNum = ? AND "
                                   "TransactionType = 5 AND Price1 = 1000 AND ShiftNumber = 'SFT00001'"),
                    {r.BookingNumber}),
              1);
}

// When CAR1's current reading is 0, the change asks for KM Out, and a null answer cancels it.
TEST_P(StatusChanges, OnRentAsksTheReadingOutOfAnUnknownOdometerAndWarnsOfALaterStart)
{
    // CAR1's odometer was never read.
    db().ExecuteSql(QStringLiteral("UPDATE ItemDetailsVehicle SET CurrentKM = 0"));
    clsReservation r = stored(QStringLiteral("D"));
    interaction.answer(QVariant());
    EXPECT_FALSE(ChangeReservationStatus(*context, r, StatusOnRent));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("The odometer reading of CAR1 is not known.\n\nKM Out :"));
    EXPECT_EQ(statusInDatabase(r.BookingNumber), QStringLiteral("D"));

    // A reading that is not a whole number is refused with a message and asked again. The log's
    // second-to-last entry is that message; the last is the repeated prompt.
    interaction.answer(QStringLiteral("about 5000"));
    interaction.answer(QStringLiteral("5120"));
    EXPECT_TRUE(ChangeReservationStatus(*context, r, StatusOnRent));
    EXPECT_EQ(interaction.log().at(interaction.log().size() - 2).message,
              QStringLiteral("Please enter the KM Out as a whole number."));
    EXPECT_EQ(r.KMOut, 5120);
    EXPECT_EQ(count(QStringLiteral("SELECT KMOut FROM Bookings WHERE BookingNumber = ?"), {r.BookingNumber}), 5120);

    // A hire that starts after today is put on rent only when the user says so.
    db().ExecuteSql(QStringLiteral("UPDATE ItemDetailsVehicle SET CurrentKM = 7000"));
    // Starts on the 20th, after today's 15th, so the change asks for confirmation first; KM Out
    // then comes from the current 7000.
    clsReservation later = reservation(QStringLiteral("CAR1"), QDate(2024, 3, 20), QDate(2024, 3, 22));
    later.setStatus(QStringLiteral("D"));
    later.Save();
    interaction.answer(false);
    EXPECT_FALSE(ChangeReservationStatus(*context, later, StatusOnRent));
    EXPECT_TRUE(interaction.log().last().message.startsWith(
        QStringLiteral("This reservation starts on 2024/03/20, which is still to come.")));
    EXPECT_EQ(statusInDatabase(later.BookingNumber), QStringLiteral("D"));
    interaction.answer(true);
    EXPECT_TRUE(ChangeReservationStatus(*context, later, StatusOnRent));
    EXPECT_EQ(later.KMOut, 7000);
}

// Confirming sets D and today's paid date even when posting the invoice fails; the failure is
// shown to the user instead of stopping the change.
TEST_P(StatusChanges, ConfirmingPostsTheInvoiceAndAFailedPostingIsReported)
{
    clsReservation r = stored(QStringLiteral("P"));
    accounting->fail = true;
    EXPECT_TRUE(ChangeReservationStatus(*context, r, StatusConfirmed));
    EXPECT_EQ(statusInDatabase(r.BookingNumber), QStringLiteral("D"));
    EXPECT_EQ(r.DDatePaid, QStringLiteral("2024/03/15"));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("The following error occurred: The accounting package is not available."));

    accounting->fail = false;
    // Going back to provisional posts nothing, and the failed posting was never recorded.
    EXPECT_TRUE(ChangeReservationStatus(*context, r, StatusProvisional));
    EXPECT_TRUE(accounting->posted.isEmpty());
}

// Declining the refund, or cancelling the reason prompt, leaves the deposit unrefunded and the
// status unchanged. Worked: 400 of a 1000 deposit paid, with a 10% default forfeit, gives a
// forfeit of 40. That leaves a refund of 360, posted with 40 in one transaction.
TEST_P(StatusChanges, CancellingWithAPaidDepositRefundsItFirst)
{
    openShift();
    // Default forfeit percentage of 10, used by the refund below.
    db().ExecuteSql(QStringLiteral("INSERT INTO DepositParameter (DepositDefaultPerc) VALUES (10)"));
    clsReservation r = stored(QStringLiteral("D"), [](clsReservation& x) { raiseDeposit(x, "400"); });

    interaction.answer(false);
    EXPECT_FALSE(ChangeReservationStatus(*context, r, StatusCancelled));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("Payments have been received for the deposit.\nIn order to change the status to "
                             "'Cancelled', the deposit must first be refunded.\nAre you sure you want to refund the "
                             "deposit ?"));
    EXPECT_EQ(statusInDatabase(r.BookingNumber), QStringLiteral("D"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deposits WHERE Refunded = FALSE")), 1);

    interaction.answer(true);
    interaction.answer(QVariant());  // the reason prompt cancelled: nothing happens
    // Agreeing to refund but cancelling the reason prompt also leaves the deposit and status
    // alone.
    EXPECT_FALSE(ChangeReservationStatus(*context, r, StatusCancelled));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deposits WHERE Refunded = FALSE")), 1);

    clock().advanceSeconds(60);
    interaction.answer(true);
    interaction.answer(QStringLiteral("plans changed"));
    EXPECT_TRUE(ChangeReservationStatus(*context, r, StatusCancelled));
    // The reason is asked after the refund question; its answer ends up in the audit.
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Reason for cancellation ?"));
    EXPECT_EQ(statusInDatabase(r.BookingNumber), QStringLiteral("C"));
    EXPECT_EQ(audit(r.BookingNumber).last(), QStringLiteral("1:plans changed"));
    Recordset rs =
        db().OpenRecordset(QStringLiteral("SELECT Refunded, ForfeitAmount, ForfeitPerc, DateCompleted "
                                          "FROM Deposits"));
    EXPECT_TRUE(rs.field(0).toBool());
    // 40 is 10% of the 400 paid, not of the 1000 raised.
    EXPECT_EQ(rs.field(1).toMoney(), *Money::parse(QStringLiteral("40")));
    EXPECT_EQ(rs.field(2).toMoney(), *Money::parse(QStringLiteral("10")));
    EXPECT_EQ(rs.field(3).toDate(), today());
    rs.close();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransactionHeader WHERE BookingNum = ? AND "
                                   "TransactionType = 6 AND Price1 = 360 AND Price2 = 40"),
                    {r.BookingNumber}),
              1);
}

// Cancelling a replacement clears ReplacedBy on the reservation it replaced and deletes their
// change-over row.
TEST_P(StatusChanges, CancellingAReplacementUndoesTheChangeOver)
{
    // The replacement carries on the hire on another item.
    clsReservation replacement =
        stored(QStringLiteral("L"), [](clsReservation& x) { x.ItemCode = QStringLiteral("CAR2"); });
    clsReservation replaced =
        stored(QStringLiteral("A"), [&](clsReservation& x) { x.ReplacedBy = replacement.BookingNumber; });
    db().ExecuteSql(QStringLiteral("INSERT INTO ChangeOvers (ResNum, ReplacementResNum, DateOfChangeOver) "
                                   "VALUES (?, ?, ?)"),
                    {replaced.BookingNumber, replacement.BookingNumber, today()});

    // Answer to the cancellation's reason prompt.
    interaction.answer(QStringLiteral("wrong vehicle"));
    EXPECT_TRUE(ChangeReservationStatus(*context, replacement, StatusCancelled));
    EXPECT_EQ(
        count(QStringLiteral("SELECT ReplacedBy FROM Bookings WHERE BookingNumber = ?"), {replaced.BookingNumber}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChangeOvers")), 0);
}

// Asking for the status a reservation already has returns false without a prompt. A user with only
// kEditReservationDetails is refused, and the change by name throws as well.
TEST_P(StatusChanges, OnlyAUserOfTheBookingChartChangesStatuses)
{
    clsReservation r = stored(QStringLiteral("P"));
    EXPECT_FALSE(ChangeReservationStatus(*context, r, StatusProvisional));  // already so: nothing asked
    EXPECT_TRUE(interaction.log().isEmpty());

    context->gUser->Permission = kEditReservationDetails;
    EXPECT_EQ(refusalOf(r, StatusConfirmed).message(),
              QStringLiteral("You do not have the rights to change the status of a reservation."));
    EXPECT_EQ(statusInDatabase(r.BookingNumber), QStringLiteral("P"));
    EXPECT_THROW(ChangeReservationStatus(*context, r, QStringLiteral("Booked")), Error);
}

RVH_INSTANTIATE_DATABASE_TEST(StatusChanges);

}  // namespace
}  // namespace rvh
