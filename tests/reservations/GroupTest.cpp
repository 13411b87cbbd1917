/*
 * Tests group reservations on a database: column storage, numbering, status changes made through
 * Save and ChangeGroupStatus that reach every member, removal, rollback, deposits, invoice
 * posting, change-overs, the rules for joining, and the statuses offered. The Group fixture adds
 * two cars with odometer readings, and storedGroup saves a provisional two-member group that later
 * tests read back through stored, which gives a booking's "Status/GroupNumber". Answers to
 * questions are queued with interaction.answer before the call that asks. Invoice posting is
 * observed through RecordingAccounting once it is registered with setService. The last two tests
 * cover the arrivals list, the receipt total and collGroupTrnLines.
 */
#include "ColumnMapTesting.h"
#include "ReservationTestSupport.h"
#include "cashiering/Transactions.h"
#include "reservations/ChangeOver.h"
#include "reservations/Group.h"
#include "reservations/ReservationAccounting.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

using Column = ColumnMap<clsGroupReservation>;

// Sets the bit StatusIndexOf gives for each letter, so the order of the letters does not matter
// and a repeated letter changes nothing.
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
    // Records the booking number in the order posted, or throws Error while fail is set, so tests
    // can see both success and failure.
    void PostCustomerInvoice(clsReservation& reservation) override
    {
        if (fail)
            throw Error(QStringLiteral("The accounting package is not available."));
        posted << reservation.BookingNumber;
    }
    QList<qint64> posted;
    bool fail = false;
};

class Group : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        // The second argument is the car's odometer reading; the on-rent test expects it as each
        // member's KMOut.
        addItem(QStringLiteral("CAR1"), 1000);
        addItem(QStringLiteral("CAR2"), 2000);
    }

    // A stored group of a reservation of each car, both provisional.
    clsGroupReservation storedGroup(const std::function<void(clsReservation&)>& adjust = {})
    {
        // Each member is saved on its own before it is added; the group's Save then links the
        // members, which then read "P/1".
        clsGroupReservation g(*context);
        g.Description = QStringLiteral("Tour");
        for (const QString& item : {QStringLiteral("CAR1"), QStringLiteral("CAR2")}) {
            clsReservation r = reservation(item, QDate(2024, 3, 14), QDate(2024, 3, 18));
            // adjust runs before the member's Save, so any deposit or date it sets is stored with
            // the member.
            if (adjust)
                adjust(r);
            r.Save();
            g.Reservations().Add(r);
        }
        g.Save();
        return g;
    }
    // For example "P/1" is provisional in group 1, and "C/0" is cancelled and in no group.
    QString stored(qint64 booking)
    {
        Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT Status, GroupNumber FROM Bookings WHERE BookingNumber = ?"), {booking});
        return QStringLiteral("%1/%2").arg(rs.field(0).toString()).arg(rs.field(1).toLong());
    }
    // An open shift for the test user; the deposit tests and the offered-status table depend on
    // whether one exists.
    void openShift()
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO TransactionShift (ShiftNumber, UserID, Status) VALUES "
                                       "('SFT00001', ?, TRUE)"),
                        {kUserId});
    }
    static void raiseDeposit(clsReservation& r, const char* paid)
    {
        // The amount is always 500; paid says how much of it has been received, "0" meaning none.
        clsDeposits& d = r.Deposit();
        d.Raised = true;
        d.Amount = *Money::parse(QStringLiteral("500"));
        d.AmountPaid = *Money::parse(QString::fromLatin1(paid));
    }
    // The column name is pasted into the SQL, so it takes only the fixed names used by these
    // tests.
    QString column(const char* name, qint64 booking)
    {
        return db()
            .OpenRecordset(QStringLiteral("SELECT %1 FROM Bookings WHERE BookingNumber = ?").arg(QLatin1String(name)),
                           {booking})
            .field(0)
            .toString();
    }
    // The refusal's text, or an empty text (and a failure of the test) when nothing was refused.
    template <typename F>
    static QString refusalOf(F&& action)
    {
        // Only a Refusal is caught; any other exception escapes and fails the test.
        try {
            action();
        } catch (const Refusal& e) {
            return e.message();
        }
        ADD_FAILURE() << "nothing was refused";
        return QString();
    }

    // Takes part only in tests that register it with setService.
    std::shared_ptr<RecordingAccounting> accounting = std::make_shared<RecordingAccounting>();
};

TEST_P(Group, EveryColumnIsStoredAndReadBack)
{
    expectMapFitsTable(db(), QStringLiteral("Groups"), clsGroupReservation::columns());
    // Save fills these three columns itself, so fillColumns leaves them alone.
    const auto setBySave = [](const Column& c) {
        const QLatin1String name(c.column);
        return name == QLatin1String("Number") || name == QLatin1String("LastModified") ||
               name == QLatin1String("Status");
    };
    clsGroupReservation g(*context);
    // Filling with 1 and later with 2 makes the second save change every column, so the update
    // path is checked as well as the insert.
    fillColumns(g, clsGroupReservation::columns(), 1, setBySave);
    g.Status = QStringLiteral("D");
    g.Save();
    // Save stamps LastModified with the fixture's time kNow.
    EXPECT_EQ(g.LastModified, kNow);

    clsGroupReservation loaded(*context);
    ASSERT_TRUE(loaded.LoadFromId(g.Number));
    for (const Column& c : clsGroupReservation::columns())
        EXPECT_EQ(columnText(loaded, c), columnText(g, c)) << c.column;
    EXPECT_EQ(loaded.LoadedStatus(), QStringLiteral("D"));

    fillColumns(loaded, clsGroupReservation::columns(), 2, setBySave);
    loaded.Save();
    clsGroupReservation again(*context);
    ASSERT_TRUE(again.LoadFromId(g.Number));
    for (const Column& c : clsGroupReservation::columns())
        EXPECT_EQ(columnText(again, c), columnText(loaded, c)) << c.column;
    // Two saves leave one row, so the second was an update.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Groups")), 1);
}

TEST_P(Group, NumbersStartAtOneAndFollowTheHighest)
{
    // On an empty table, the first group is numbered 1.
    clsGroupReservation first(*context);
    first.Save();
    EXPECT_EQ(first.Number, 1);
    db().ExecuteSql(QStringLiteral("INSERT INTO Groups ([Number], Status) VALUES (41, 'P')"));
    clsGroupReservation next(*context);
    next.Save();
    // After a row numbered 41 is inserted directly, the next number is the highest plus one, 42.
    EXPECT_EQ(next.Number, 42);
    // An existing group keeps its number.
    first.Description = QStringLiteral("renamed");
    first.Save();
    EXPECT_EQ(first.Number, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Groups")), 3);
}

TEST_P(Group, OnRentGivesEveryMemberTheStatusAndItsOwnAgreementNumber)
{
    clsGroupReservation g = storedGroup();
    const qint64 a = g.Reservations().Item(0).BookingNumber;
    const qint64 b = g.Reservations().Item(1).BookingNumber;
    EXPECT_EQ(stored(a), QStringLiteral("P/1"));

    // Setting the group's status and saving carries it to every stored member.
    g.Status = QStringLiteral("L");
    g.Save();
    EXPECT_EQ(g.LoadedStatus(), QStringLiteral("L"));
    EXPECT_EQ(stored(a), QStringLiteral("L/1"));
    EXPECT_EQ(stored(b), QStringLiteral("L/1"));
    // count returns the single value of the query, used here to read a number rather than to count
    // rows.
    const qint64 raA = count(QStringLiteral("SELECT RANumber FROM Bookings WHERE BookingNumber = ?"), {a});
    const qint64 raB = count(QStringLiteral("SELECT RANumber FROM Bookings WHERE BookingNumber = ?"), {b});
    EXPECT_GT(raA, 0);
    EXPECT_GT(raB, 0);
    // Each member gets its own nonzero RANumber.
    EXPECT_NE(raA, raB);
    // Each member's own effects: the odometer reading of its own car.
    EXPECT_EQ(g.Reservations().Item(0).KMOut, 1000);
    EXPECT_EQ(g.Reservations().Item(1).KMOut, 2000);

    clsGroupReservation loaded(*context);
    ASSERT_TRUE(loaded.LoadFromId(g.Number));
    ASSERT_EQ(loaded.Reservations().Count(), 2);
    // Members load back in the order they were added.
    EXPECT_EQ(loaded.Reservations().Item(0).BookingNumber, a);
}

TEST_P(Group, ARemovedMemberIsCancelledAndLeavesTheGroup)
{
    clsGroupReservation g = storedGroup();
    const qint64 kept = g.Reservations().Item(0).BookingNumber;
    const qint64 removed = g.Reservations().Item(1).BookingNumber;
    // An unknown number is ignored and leaves the member list as it was.
    g.RemoveReservation(9999);  // not a member: nothing happens
    g.RemoveReservation(removed);
    EXPECT_EQ(g.Reservations().Count(), 1);
    EXPECT_EQ(stored(removed), QStringLiteral("P/1"));  // nothing written before the save

    g.Save();
    // The save cancels the removed booking and clears its group number to 0.
    EXPECT_EQ(stored(removed), QStringLiteral("C/0"));
    EXPECT_EQ(stored(kept), QStringLiteral("P/1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AuditLog WHERE BookingNumber = ? AND Notes = ?"),
                    {removed, QStringLiteral("Removed from Group 1")}),
              1);
    // The save also empties the list of removed members.
    EXPECT_EQ(g.RemovedReservations().Count(), 0);
}

TEST_P(Group, AFailedMemberSaveWritesNothing)
{
    clsGroupReservation g(*context);
    for (const QString& item : {QStringLiteral("CAR1"), QStringLiteral("CAR2")}) {
        clsReservation r = reservation(item, QDate(2024, 3, 14), QDate(2024, 3, 18));
        r.Save();
        g.Reservations().Add(r);
    }
    g.Status = QStringLiteral("D");
    // Makes the member's audit write fail while the group is saved.
    failInsertsInto(QStringLiteral("AuditLog"));
    EXPECT_THROW(g.Save(), Error);
    // No group row and no changed booking remain: the whole save is undone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Groups")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE GroupNumber <> 0 OR Status <> 'P'")), 0);
    // The group stays new with number 0, so saving again inserts it as group 1 instead of updating
    // a group that was never stored.
    EXPECT_TRUE(g.IsNew());
    EXPECT_EQ(g.Number, 0);

    stopFailingInsertsInto(QStringLiteral("AuditLog"));
    g.Save();
    EXPECT_EQ(g.Number, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE GroupNumber = 1 AND Status = 'D'")), 2);
}

TEST_P(Group, TerminatingIsRefusedWithTheMemberWhoseReadingOutExceedsItsReadingIn)
{
    clsGroupReservation g = storedGroup();
    const qint64 bad = g.Reservations().Item(1).BookingNumber;
    // KMOut 500 against KMIn 400 on the second member only.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET KMOut = 500, KMIn = 400 WHERE BookingNumber = ?"), {bad});
    clsGroupReservation loaded(*context);
    ASSERT_TRUE(loaded.LoadFromId(g.Number));

    QString message;
    // The message naming the booking comes back through the second argument.
    EXPECT_FALSE(loaded.IsGroupValidForStatus(QStringLiteral("A"), message));
    const QString expected = QStringLiteral(
                                 "The status cannot be changed to Termed because the \nKMOut cannot be "
                                 "greater than the KM In. (Reservation No %1)")
                                 .arg(bad);
    EXPECT_EQ(message, expected);
    try {
        // The same check refuses through ChangeGroupStatus with the same text and leaves the group
        // and its bookings as they were.
        ChangeGroupStatus(*context, loaded, StatusTermed);
        ADD_FAILURE() << "terming was not refused";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), expected);
    }
    EXPECT_EQ(loaded.Status, QStringLiteral("P"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE Status = 'A'")), 0);
    // The same readings do not stop a move to D.
    EXPECT_TRUE(loaded.IsGroupValidForStatus(QStringLiteral("D"), message));
}

TEST_P(Group, OnRentAsksToApplyTheDepositsAndNoChangesNothing)
{
    openShift();
    clsGroupReservation g = storedGroup([](clsReservation& r) { raiseDeposit(r, "500"); });
    const qint64 a = g.Reservations().Item(0).BookingNumber;
    const qint64 b = g.Reservations().Item(1).BookingNumber;

    // The queued answer is used by the next question asked.
    interaction.answer(false);
    // Answering no returns false and leaves statuses and deposits as they were.
    EXPECT_FALSE(ChangeGroupStatus(*context, g, StatusOnRent));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("In order to change the status to 'On Rent', the deposits must first be applied.\n"
                             "Do you wish to apply the deposits ?"));
    EXPECT_EQ(g.Status, QStringLiteral("P"));
    EXPECT_EQ(stored(a), QStringLiteral("P/1"));
    EXPECT_EQ(stored(b), QStringLiteral("P/1"));
    EXPECT_FALSE(g.Reservations().Item(0).Deposit().Applied);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deposits WHERE Applied = TRUE")), 0);

    interaction.answer(true);
    // Answering yes applies both deposits before the move, which the two applied deposits and the
    // two transaction headers show.
    EXPECT_TRUE(ChangeGroupStatus(*context, g, StatusOnRent));
    EXPECT_EQ(stored(a), QStringLiteral("L/1"));
    EXPECT_EQ(stored(b), QStringLiteral("L/1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deposits WHERE Applied = TRUE")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransactionHeader WHERE TransactionType = 5")), 2);
    EXPECT_TRUE(g.IsDepositApplied());
}

TEST_P(Group, CancellingRefundsPaidDepositsAfterTheQuestion)
{
    openShift();
    // Only CAR1's deposit has been paid.
    clsGroupReservation g = storedGroup([](clsReservation& r) { raiseDeposit(r, r.ItemCode == "CAR1" ? "500" : "0"); });

    interaction.answer(false);
    EXPECT_FALSE(ChangeGroupStatus(*context, g, StatusCancelled));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE Status = 'C'")), 0);

    interaction.answer(true);
    EXPECT_TRUE(ChangeGroupStatus(*context, g, StatusCancelled));
    // The question is checked after the second call, because log().last() holds the latest
    // question.
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("Payments have been received for the deposits.\nIn order to change the status to "
                             "'Cancelled', the deposits must first be refunded.\nAre you sure you want to refund the "
                             "deposits ?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE Status = 'C' AND GroupNumber = 1")), 2);
    // Only the deposit with a payment is refunded.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deposits WHERE Refunded = TRUE")), 1);
}

TEST_P(Group, EachMemberGetsTheDepositDatesAndInvoiceOfItsOwnStatusChange)
{
    context->setService<ReservationAccounting>(accounting);
    clsGroupReservation g = storedGroup([](clsReservation& r) {
        // CAR1 already has a paid date, and confirming must keep it.
        if (r.ItemCode == QStringLiteral("CAR1"))
            r.DDatePaid = QStringLiteral("2024/01/02");
    });
    const qint64 a = g.Reservations().Item(0).BookingNumber;
    const qint64 b = g.Reservations().Item(1).BookingNumber;

    ASSERT_TRUE(ChangeGroupStatus(*context, g, StatusConfirmed));
    EXPECT_EQ(column("DDatePaid", a), QStringLiteral("2024/01/02"));  // set once, kept
    EXPECT_EQ(column("DDatePaid", b), QStringLiteral("2024/03/15"));
    EXPECT_EQ(column("DDateApplied", b), QString());
    // Confirming posts one invoice for each member, in member order.
    EXPECT_EQ(accounting->posted, (QList<qint64>{a, b}));

    ASSERT_TRUE(ChangeGroupStatus(*context, g, StatusProvisional));
    EXPECT_EQ(accounting->posted.size(), 2);  // Provisional posts nothing

    // A failed posting leaves the change standing and is told once for every member.
    accounting->fail = true;
    // With posting failing, the call still succeeds and the statuses and applied dates are kept.
    ASSERT_TRUE(ChangeGroupStatus(*context, g, StatusOnRent));
    EXPECT_EQ(stored(a), QStringLiteral("L/1"));
    EXPECT_EQ(column("DDateApplied", a), QStringLiteral("2024/03/15"));
    EXPECT_EQ(column("DDateApplied", b), QStringLiteral("2024/03/15"));
    EXPECT_EQ(g.Reservations().Item(1).DDateApplied, QStringLiteral("2024/03/15"));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("The status was changed, but these invoices could not be posted:\n\n"
                             "Reservation %1: The accounting package is not available.\n"
                             "Reservation %2: The accounting package is not available.")
                  .arg(a)
                  .arg(b));

    // A member new to the group is posted when the save gives it the group's status; the
    // others, already on rent, are not posted again.
    accounting->fail = false;
    accounting->posted.clear();
    addItem(QStringLiteral("CAR3"), 3000);
    g.Reservations().Add(reservation(QStringLiteral("CAR3"), QDate(2024, 3, 14), QDate(2024, 3, 18)));
    // SaveGroup gives the new member the group's on-rent status and posts only that member.
    SaveGroup(*context, g);
    const qint64 c = g.Reservations().Item(2).BookingNumber;
    EXPECT_EQ(stored(c), QStringLiteral("L/1"));
    EXPECT_EQ(accounting->posted, QList<qint64>{c});
}

TEST_P(Group, ACancelledMemberFreesTheReservationItReplaced)
{
    for (const bool byRemoval : {false, true}) {
        SCOPED_TRACE(byRemoval ? "removed from the group" : "group cancelled");
        // Emptied at the start of each pass, so the second pass begins from the same empty tables
        // as the first.
        for (const char* table : {"ChangeOvers", "Bookings", "Groups"})
            db().ExecuteSql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        const qint64 original = saved(QStringLiteral("CAR1"), QDate(2024, 3, 14), QDate(2024, 3, 18), "L");
        ChangeOverRequest request;
        request.BookingNumber = original;
        request.ReplacementItem = QStringLiteral("CAR2");
        request.ChangeOverDate = QDate(2024, 3, 16);
        request.ChangeOverTime = QTime(12, 0);
        request.KMIn = 1100;
        // The change-over creates the replacement on CAR2 and records it in the original's
        // ReplacedBy.
        const qint64 replacement = ChangeOver(*context, request);
        ASSERT_EQ(column("ReplacedBy", original), QString::number(replacement));

        clsGroupReservation g(*context);
        clsReservation member(*context);
        ASSERT_TRUE(member.LoadFromId(replacement));
        // The group is on rent, so the replacement is a member of a hire that is running.
        g.Status = QStringLiteral("L");
        g.Reservations().Add(member);
        g.Save();
        if (byRemoval) {
            g.RemoveReservation(replacement);
            g.Save();
        } else {
            ASSERT_TRUE(ChangeGroupStatus(*context, g, StatusCancelled));
        }
        EXPECT_EQ(column("Status", replacement), QStringLiteral("C"));
        // Cancelling the replacement, by either path, clears the link in the original and deletes
        // the change-over row.
        EXPECT_EQ(column("ReplacedBy", original), QStringLiteral("0"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChangeOvers")), 0);
    }
}

TEST_P(Group, AReservationJoinsOnlyWhenItFitsTheGroup)
{
    context->setService<ReservationAccounting>(accounting);
    openShift();
    // The group is fixed to customer ACME from 14 to 18 March, and it holds one member.
    clsGroupReservation g(*context);
    g.ClientCode = QStringLiteral("ACME");
    g.DateStart = QDate(2024, 3, 14);
    g.DateEnd = QDate(2024, 3, 18);
    {
        clsReservation first = reservation(QStringLiteral("CAR1"), QDate(2024, 3, 14), QDate(2024, 3, 18));
        first.ClientCode = QStringLiteral("ACME");
        first.Save();
        g.AddReservation(first);
    }
    g.Save();
    const qint64 member = g.Reservations().Item(0).BookingNumber;

    struct Case {
        const char* name;
        const char* groupStatus;
        std::function<void(clsGroupReservation&)> setGroup;
        std::function<void(clsReservation&)> set;
        const char* refusal;  // %1: the candidate's number; null: it joins
    };
    // A generic lambda, so one empty action fits both the group and the reservation setters.
    const auto none = [](auto&) {};
    const Case cases[] = {
        {"fits", "P", none, none, nullptr},
        {"customer in other case, inner days", "P", none,
         [](clsReservation& r) {
             r.ClientCode = QStringLiteral("acme");
             r.ArrivalDate = QDate(2024, 3, 15);
             r.DepartureDate = QDate(2024, 3, 16);
         },
         nullptr},
        {"takes the group's status", "D", none, none, nullptr},
        {"in another group", "P", none, [](clsReservation& r) { r.GroupNumber = 9; },
         "Reservation %1 is already part of group 9. Remove it from that group first."},
        {"cancelled", "P", none, [](clsReservation& r) { r.setStatus(QStringLiteral("C")); },
         "Reservation %1 is cancelled and cannot be added to a group."},
        {"termed", "P", none, [](clsReservation& r) { r.setStatus(QStringLiteral("A")); },
         "Reservation %1 is termed and cannot be added to a group."},
        {"invoiced on its own", "P", none, [](clsReservation& r) { r.InvoiceNum = QStringLiteral("INV7"); },
         "Reservation %1 has been invoiced on its own and cannot be added to a group."},
        {"another customer", "P", none, [](clsReservation& r) { r.ClientCode = QStringLiteral("BETA"); },
         "Reservation %1 is for customer 'BETA', but the group is for customer 'ACME'."},
        {"starts before the group", "P", none, [](clsReservation& r) { r.ArrivalDate = QDate(2024, 3, 13); },
         "Reservation %1 runs from 13 Mar 2024 to 18 Mar 2024, outside the group's dates (14 Mar 2024 to 18 Mar "
         "2024)."},
        {"cancelled group", "C", none, none, "A group that is cancelled takes no new members."},
        {"invoiced group", "P", [](clsGroupReservation& w) { w.InvoiceNum = QStringLiteral("G1"); }, none,
         "The group has been invoiced and takes no new members."},
        {"deposit not paid, group confirmed", "D", none, [](clsReservation& r) { raiseDeposit(r, "0"); },
         "Reservation %1 cannot be moved from 'Provisional' to 'Confirmed', the status of the group."},
        {"deposit not applied, group on rent", "L", none, [](clsReservation& r) { raiseDeposit(r, "500"); },
         "The deposit of reservation %1 must first be applied before it joins a group that is On Rent."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh item per case (X1, X2, ...), so candidates never collide on an item.
        const QString item = QStringLiteral("X%1").arg(++n);
        addItem(item, 100);
        clsReservation candidate = reservation(item, QDate(2024, 3, 14), QDate(2024, 3, 18));
        candidate.ClientCode = QStringLiteral("ACME");
        c.set(candidate);
        const qint64 groupNumber = candidate.GroupNumber;
        // The candidate is saved outside any group; then GroupNumber is restored in memory, so the
        // "in another group" case presents group 9 with no stored link.
        candidate.GroupNumber = 0;
        candidate.Save();
        candidate.GroupNumber = groupNumber;

        clsGroupReservation work(*context);
        // Reloaded for each case, so one case's changes to the group do not reach the next.
        ASSERT_TRUE(work.LoadFromId(g.Number));
        work.Status = QString::fromLatin1(c.groupStatus);
        c.setGroup(work);
        // Snapshot of the existing member, so that a refusal can be shown to have left it
        // untouched.
        const QString before = stored(member);
        accounting->posted.clear();
        if (!c.refusal) {
            AddReservationToGroup(*context, work, candidate);
            // A joined candidate is stored with the group's status and number, for example "D/1".
            EXPECT_EQ(stored(candidate.BookingNumber), QStringLiteral("%1/%2").arg(c.groupStatus).arg(g.Number));
            EXPECT_EQ(work.Reservations().Count(), 2);
            if (QLatin1String(c.groupStatus) == QLatin1String("D")) {
                EXPECT_EQ(column("DDatePaid", candidate.BookingNumber), QStringLiteral("2024/03/15"));
                // The group moved to Confirmed with it: its first member is posted too.
                EXPECT_EQ(accounting->posted, (QList<qint64>{member, candidate.BookingNumber}));
            }
            // Out again, so that the next case starts from the group of one.
            work.RemoveReservation(candidate.BookingNumber);
            // Back to provisional and saved, so the next case's reload starts from the same group.
            work.Status = QStringLiteral("P");
            work.Save();
            continue;
        }
        QString expected = QString::fromLatin1(c.refusal);
        // Only the literal %1 is substituted with the candidate's number.
        expected.replace(QStringLiteral("%1"), QString::number(candidate.BookingNumber));
        EXPECT_EQ(refusalOf([&] { AddReservationToGroup(*context, work, candidate); }), expected);
        // A refused candidate keeps group 0 in the database.
        EXPECT_EQ(column("GroupNumber", candidate.BookingNumber), QStringLiteral("0"));
        EXPECT_EQ(stored(member), before);
        EXPECT_EQ(work.Reservations().Count(), 1);
        EXPECT_TRUE(accounting->posted.isEmpty());
    }
    // A member cannot join twice.
    EXPECT_EQ(refusalOf([&] { g.AddReservation(g.Reservations().Item(0)); }),
              QStringLiteral("Reservation %1 is already part of group %2.").arg(member).arg(g.Number));
}

TEST_P(Group, TheStatusesOfferedFollowInvoicingDepositsAndShift)
{
    struct Case {
        const char* name;
        const char* firstPaid;  // null: no deposit on the first member
        bool applied;
        bool refunded;
        bool invoiced;
        bool shift;
        const char* offered;
    };
    const Case cases[] = {
        {"no deposit", nullptr, false, false, false, false, "CPDLANB"},
        {"no deposit, invoiced", nullptr, false, false, true, false, "PA"},
        {"raised, nothing paid", "0", false, false, false, true, "CP"},
        {"part paid, shift open", "200", false, false, false, true, "PCD"},
        {"paid, no shift", "500", false, false, false, false, "PD"},
        {"paid, shift open", "500", false, false, false, true, "PCDL"},
        {"applied", "500", true, false, false, true, "PLA"},
        {"applied, invoiced", "500", true, false, true, true, "PA"},
        {"refunded", "500", false, true, false, true, "PC"},
    };
    // Each case below works on work, which is assigned from g, so deposit, invoice and shift
    // settings are made per case.
    clsGroupReservation g = storedGroup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shift table is emptied every time; only cases with shift set open one again.
        db().ExecuteSql(QStringLiteral("DELETE FROM TransactionShift"));
        if (c.shift)
            openShift();
        clsGroupReservation work = g;
        work.InvoiceNum = c.invoiced ? QStringLiteral("INV1") : QString();
        if (c.firstPaid) {
            clsReservation& r = work.Reservations().Item(0);
            raiseDeposit(r, c.firstPaid);
            r.Deposit().Applied = c.applied;
            r.Deposit().Refunded = c.refunded;
        }
        // Compared as masks, so "PA" means P and A are offered, in any order.
        EXPECT_EQ(work.GetAvailableStatuses(), maskOf(QString::fromLatin1(c.offered)));
    }
}

TEST_P(Group, ArrivalsListAndReceiptTotal)
{
    collGroupArrivalsList list(*context);
    list.setGroupNum(3);
    list.Add(12);
    list.Add(11);
    list.Add(12);
    list.SaveList();
    // The arrivals list holds 12 and 11 once each, even though 12 was added twice.
    list.SaveList();  // saving again replaces, it does not add

    collGroupArrivalsList loaded(*context);
    loaded.LoadList(3);
    ASSERT_EQ(loaded.Count(), 2);
    // The loaded list begins with 11, although 12 was added first.
    EXPECT_EQ(loaded.ReservationNumber(0), 11);
    EXPECT_TRUE(loaded.IsReservationOnList(12));
    EXPECT_FALSE(loaded.IsReservationOnList(13));
    // Reading past the last entry throws Error.
    EXPECT_THROW(loaded.ReservationNumber(2), Error);

    clsGroupReservation g(*context);
    g.Save();
    // The new group is number 1. For types {1, 2} the total is 100 + 70 = 170: header 2's 50 is
    // left out because its payment is listed as deleted, and header 4 belongs to group 2.
    for (const auto& [id, group, type, price] :
         {std::tuple{1, 1, 1, 100}, std::tuple{2, 1, 1, 50}, std::tuple{3, 1, 2, 70}, std::tuple{4, 2, 1, 900}})
        db().ExecuteSql(QStringLiteral("INSERT INTO TransactionHeader (Id, GroupNum, TransactionType, Price1) "
                                       "VALUES (?, ?, ?, ?)"),
                        {id, group, type, price});
    db().ExecuteSql(QStringLiteral("INSERT INTO TransactionDeletedPayments (TransId) VALUES (2)"));
    EXPECT_EQ(g.GetReceiptTotal({1, 2}), *Money::parse(QStringLiteral("170")));
}

// Lines of two groups, interleaved, are filed under their own group in the order the groups first appear.
TEST(GroupTrnLines, LinesAreFiledByGroupWithTheirModifiers)
{
    const auto line = [](qint64 id, const char* amount) {
        clsTransactionLine l;
        l.setId(id);
        l.setInclAmount(*Money::parse(QString::fromLatin1(amount)));
        return l;
    };
    clsTransactionLine withModifier = line(3, "20");
    withModifier.Lines.Add().setInclAmount(*Money::parse(QStringLiteral("5")));

    // No database is needed here: collGroupTrnLines works only in memory.
    collGroupTrnLines lines;
    lines.AddTransactionLine(7, line(1, "100"));
    lines.AddTransactionLine(4, line(2, "40"));
    lines.AddTransactionLine(7, withModifier);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.GetGroupIndex(7), 0);
    EXPECT_EQ(lines.GetGroupIndex(4), 1);
    EXPECT_EQ(lines.GetGroupIndex(9), -1);
    EXPECT_EQ(lines.GetGroup(9), nullptr);
    EXPECT_EQ(lines.GetGroup(7)->GroupTransactionLines.size(), 2u);
    // Group 7 gets 100 + 20 + the modifier's 5 = 125, so amounts on modifier lines count toward
    // the group's total.
    EXPECT_EQ(lines.GetInclTotal(7), *Money::parse(QStringLiteral("125")));
    // An unknown group gives index -1, a null group and a zero total.
    EXPECT_EQ(lines.GetInclTotal(9), Money());
    EXPECT_FALSE(lines.IsGroupPrinted(4));
    // The flag is set through the returned pointer, and IsGroupPrinted reads it back, so GetGroup
    // gives access to the stored entry.
    lines.GetGroup(4)->Printed = true;
    EXPECT_TRUE(lines.IsGroupPrinted(4));
}

RVH_INSTANTIATE_DATABASE_TEST(Group);

}  // namespace
}  // namespace rvh
