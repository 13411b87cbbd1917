/*
 * Tests clsUnupdater, which reverses invoices on reservations, subhires and groups, against a test
 * database. The fixture builds invoiced records through clsInvUpdate or plain SQL, and adds
 * receipts, voids and reversals. It also swaps the credit-note service for a recorder that can be
 * told to refuse. Each test checks the refusal message or the result, then reads back the Bookings
 * marks, the History and SupplierHistory rows, the unupdate logs and the notes the recorder got.
 * With the fixture's default accounting interface no note is sent; setting a package interface
 * routes every reversal through CreditNoteSender before anything is written.
 */
#include "ReservationTestSupport.h"
#include "accounting/InvUpdate.h"
#include "accounting/Unupdater.h"
#include "reservations/Group.h"
#include "reservations/Subhire.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace rvh {
namespace {

// Hires run from kStart to kEnd shifted by seven days per week offset, so hires of V1 at different
// offsets never overlap.
const QDate kStart(2024, 4, 1);
const QDate kEnd(2024, 4, 5);

// Records the notes handed to the package; refuses them while it has an error to give.
class RecordingCreditNotes : public CreditNoteSender {
public:
    // Throws only when a refusal is set and acceptedBeforeRefusal notes are already stored;
    // otherwise it stores the note and returns "CRN" plus the new count. For example, with
    // acceptedBeforeRefusal 1 the first note comes back as CRN1 and the second throws.
    QString SendCreditNote(const CreditNote& note) override
    {
        if (!refusal.isEmpty() && int(notes.size()) >= acceptedBeforeRefusal)
            throw Error(refusal);
        notes.push_back(note);
        return QStringLiteral("CRN%1").arg(notes.size());
    }
    // Keeps just the returned number, so tests compare the list of numbers taken back.
    void WithdrawCreditNote(const CreditNote&, const QString& number) override { withdrawn << number; }
    std::vector<CreditNote> notes;
    QString refusal;
    // With the default of 0, setting a refusal refuses the very first note.
    int acceptedBeforeRefusal = 0;
    QStringList withdrawn;
};

class Unupdating : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        // Stops here when the base setup skipped or failed, so no item or service is added to a
        // database that is not usable.
        if (IsSkipped() || HasFailure())
            return;
        addItem(QStringLiteral("V1"));
        // Every credit note the unupdater sends during the test lands in package.
        context->setService<CreditNoteSender>(package);
    }

    // A reservation of V1 for client C1 at 115, saved but not invoiced.
    clsReservation hire(int weeksLater = 0)
    {
        clsReservation r =
            reservation(QStringLiteral("V1"), kStart.addDays(7 * weeksLater), kEnd.addDays(7 * weeksLater));
        r.ClientCode = QStringLiteral("C1");
        r.ItemPrice = *Money::parse(QStringLiteral("115"));
        r.Save();
        return r;
    }
    clsReservation invoicedHire(int weeksLater = 0)
    {
        clsReservation r = hire(weeksLater);
        // The number comes from the invoice series, so the first call in a test gives INV00001 and
        // the second INV00002.
        clsInvUpdate(*context).UpdateReservation(r);
        return r;
    }
    // A subhire from supplier S1 at 200 tied to the given booking, then invoiced; the first one
    // gets SIN00001.
    clsSubhire invoicedSubhire(qint64 booking)
    {
        clsSubhire s(*context);
        s.DateStart = kStart;
        s.DateEnd = kEnd;
        s.SupplierCode = QStringLiteral("S1");
        s.Price = *Money::parse(QStringLiteral("200"));
        SaveSubhireForReservation(*context, s, booking);
        clsInvUpdate(*context).UpdateSubhire(s);
        return s;
    }
    // A group of one reservation invoiced as a group by a package, its member marked with its number.
    qint64 invoicedGroup(const clsReservation& member, const QString& invoice)
    {
        // The group number is fixed at 5 and the tests use 5 directly, so this can be called only
        // once per test. XeroInvoiced marks the group as invoiced by a package.
        db().ExecuteSql(QStringLiteral("INSERT INTO Groups ([Number], Description, Status, ClientCode, InvoiceNum, "
                                       "XeroInvoiced) VALUES (5, 'Tour', 'D', 'C1', ?, True)"),
                        {invoice});
        db().ExecuteSql(QStringLiteral("UPDATE Bookings SET GroupNumber = 5, Invoiced = True, InvoiceNum = ? "
                                       "WHERE BookingNumber = ?"),
                        {invoice, member.BookingNumber});
        // This History row carries the 230 total that the group's credit note is expected to hold.
        db().ExecuteSql(QStringLiteral("INSERT INTO History (Inv_Id, Region, Client_Code, Tax_Total, Inv_Total) "
                                       "VALUES (?, 'pobjGroup', 'C1', 30, 230)"),
                        {invoice});
        return 5;
    }
    // A receipt of the type on the reservation (through its match row) or on the group; its id.
    qint64 receipt(int type, qint64 booking, qint64 group = 0, const char* amount = "50")
    {
        // Group 0 stands for no group; the amount is parsed as Money, so "-50" gives a negative
        // receipt.
        db().ExecuteSql(QStringLiteral("INSERT INTO TransactionHeader (BookingNum, GroupNum, TransactionType, "
                                       "PaymentType, Price1) VALUES (?, ?, ?, 0, ?)"),
                        {booking, group, type, QVariant::fromValue(*Money::parse(QString::fromLatin1(amount)))});
        // The new id is read back as the largest Id, which holds because rows are added one at a
        // time here.
        const qint64 id = count(QStringLiteral("SELECT MAX(Id) FROM TransactionHeader"));
        // Only a reservation receipt gets a match row; a group receipt (booking 0) is tied to the
        // group only through GroupNum.
        if (booking != 0)
            db().ExecuteSql(QStringLiteral("INSERT INTO BookingReceiptMatch (ResNum, TransactionId, Amount) "
                                           "VALUES (?, ?, ?)"),
                            {booking, id, QVariant::fromValue(*Money::parse(QString::fromLatin1(amount)))});
        return id;
    }
    void voidPayment(qint64 id)
    {
        // Voiding adds a row to TransactionDeletedPayments and leaves the header row in place.
        db().ExecuteSql(QStringLiteral("INSERT INTO TransactionDeletedPayments (TransId) VALUES (?)"), {id});
    }
    // "number|invoiced" as stored on the reservation.
    QString marks(qint64 bookingNumber)
    {
        // Gives, for example, "INV00001|invoiced" while invoiced and "|open" once both marks are
        // cleared.
        Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT InvoiceNum, Invoiced FROM Bookings WHERE BookingNumber = ?"), {bookingNumber});
        return rs.field(0).toString() + (rs.field(1).toBool() ? QStringLiteral("|invoiced") : QStringLiteral("|open"));
    }
    qint64 rows(const QString& table) { return count(QStringLiteral("SELECT COUNT(*) FROM ") + table); }

    // Shared with the context's service slot, so the test reads exactly what the unupdater sent.
    std::shared_ptr<RecordingCreditNotes> package = std::make_shared<RecordingCreditNotes>();
};

// Each case puts one state of money on the books and checks both the reservation and the group
// answers, with the message each gives.
TEST_P(Unupdating, RefusedOnceMoneyHasMovedButNotForVoidedOrReversedPayments)
{
    const QString reservationPaid = QStringLiteral("Payments have already been received on this reservation.");
    const QString groupPaid = QStringLiteral("Payments have already been received on this group.");
    struct Case {
        const char* name;
        // The callback gets the checked booking and a second hire, so a case can put money on the
        // other reservation.
        std::function<void(qint64 booking, qint64 otherBooking)> money;
        QString reservationRefusal;
        QString groupRefusal;
    };
    // Types used: 1 for account payments, 0 for cash sales and 9 for the negative reversal
    // receipt. A reversed or voided payment does not count as money received.
    const Case cases[] = {
        {"nothing paid", [](qint64, qint64) {}, {}, {}},
        {"account payment matched", [&](qint64 b, qint64) { receipt(1, b); }, reservationPaid, {}},
        {"cash sale matched", [&](qint64 b, qint64) { receipt(0, b); }, reservationPaid, {}},
        {"payment voided", [&](qint64 b, qint64) { voidPayment(receipt(1, b)); }, {}, {}},
        {"payment reversed",
         [&](qint64 b, qint64) {
             // The reversal is a matching -50 receipt, linked to the payment through
             // PaymentReversals.
             const qint64 paid = receipt(1, b);
             const qint64 reversal = receipt(9, b, 0, "-50");
             db().ExecuteSql(QStringLiteral("INSERT INTO PaymentReversals (TransId, ResNum, ReversalId) "
                                            "VALUES (?, ?, ?)"),
                             {paid, b, reversal});
         },
         {},
         {}},
        {"reversal itself voided",
         [&](qint64 b, qint64) {
             const qint64 paid = receipt(1, b);
             const qint64 reversal = receipt(9, b, 0, "-50");
             db().ExecuteSql(QStringLiteral("INSERT INTO PaymentReversals (TransId, ResNum, ReversalId) "
                                            "VALUES (?, ?, ?)"),
                             {paid, b, reversal});
             // Voiding the reversal leaves the original payment standing, so the reservation is
             // refused again.
             voidPayment(reversal);
         },
         reservationPaid,
         {}},
        {"payment on another reservation", [&](qint64, qint64 other) { receipt(1, other); }, {}, {}},
        {"group account payment", [&](qint64, qint64) { receipt(1, 0, 5); }, {}, groupPaid},
        {"group payment voided", [&](qint64, qint64) { voidPayment(receipt(1, 0, 5)); }, {}, {}},
    };
    // Neither hire is invoiced; only the money decides these answers.
    const qint64 booking = hire().BookingNumber;
    const qint64 other = hire(1).BookingNumber;
    // One unupdater and one message variable serve all the cases, so an allowed check must leave
    // message empty for the expectation to hold.
    clsUnupdater unupdater(*context);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every money table is emptied before each case, so no receipt, void or reversal carries
        // over.
        for (const char* table :
             {"PaymentReversals", "TransactionDeletedPayments", "BookingReceiptMatch", "TransactionHeader"})
            db().ExecuteSql(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        c.money(booking, other);
        QString message;
        EXPECT_EQ(unupdater.IsReservationUnupdateable(booking, message), c.reservationRefusal.isEmpty());
        EXPECT_EQ(message, c.reservationRefusal);
        // Group 5 has no Groups row in this test; only the receipts with GroupNum 5 decide the
        // answer.
        EXPECT_EQ(unupdater.IsGroupUnupdateable(5, message), c.groupRefusal.isEmpty());
        EXPECT_EQ(message, c.groupRefusal);
    }
}

TEST_P(Unupdating, RefusalLeavesTheInvoiceAsItWas)
{
    clsReservation r = invoicedHire();
    receipt(1, r.BookingNumber);
    clsSubhire s = invoicedSubhire(r.BookingNumber);
    // A supplier payment on the subhire makes it count as paid.
    db().ExecuteSql(QStringLiteral("INSERT INTO SupplierPayments (SubhireNum, Amount) VALUES (?, 10)"), {s.Number});

    clsUnupdater unupdater(*context);
    try {
        unupdater.UnupdateReservation(r);
        ADD_FAILURE() << "a paid invoice was reversed";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Payments have already been received on this reservation."));
        // ErrorDescription holds the same text that the Refusal carries.
        EXPECT_EQ(unupdater.ErrorDescription, e.message());
    }
    try {
        unupdater.UnupdateSubhire(s);
        ADD_FAILURE() << "a paid supplier invoice was reversed";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Payments have already been made on this subhire."));
    }
    EXPECT_TRUE(r.Invoiced);
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("INV00001|invoiced"));
    // The single History and SupplierHistory rows are the ones written when the hire and the
    // subhire were invoiced.
    EXPECT_EQ(rows(QStringLiteral("History")), 1);
    EXPECT_EQ(rows(QStringLiteral("SupplierHistory")), 1);
    EXPECT_EQ(rows(QStringLiteral("UnupdateReservationLog")) + rows(QStringLiteral("UnupdateSubhireLog")), 0);

    // Without the right nothing is reversed either, paid or not.
    clsReservation unpaid = invoicedHire(1);
    // The user keeps every administrator right except the right to unupdate, so the refusal comes
    // from that one bit.
    context->gUser->Permission = kAdministratorMask & ~kUnupdateInvoices;
    EXPECT_THROW(unupdater.UnupdateReservation(unpaid), Refusal);
    EXPECT_EQ(unupdater.ErrorDescription, QStringLiteral("You do not have the rights to unupdate invoices."));
    // INV00002 is the second invoice of the series, still in place after the refusal.
    EXPECT_EQ(marks(unpaid.BookingNumber), QStringLiteral("INV00002|invoiced"));
}

TEST_P(Unupdating, InHouseRoundTripLeavesTheReservationUninvoicedAndLogged)
{
    clsReservation r = invoicedHire();
    clsReservation untouched = invoicedHire(1);
    clsReservation stale = r;  // another window's copy, read while invoiced
    // The lock is set so the test can show that the reversal clears it even when no package is
    // involved.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET XeroInvoiceLocked = True WHERE BookingNumber = ?"),
                    {r.BookingNumber});
    const qint64 updatesBefore = rows(QStringLiteral("UpdateLog"));

    clsUnupdater unupdater(*context);
    unupdater.UnupdateReservation(r);
    EXPECT_TRUE(unupdater.DocumentNumber.isEmpty()) << "no note is sent when invoices are numbered here";
    EXPECT_TRUE(package->notes.empty());
    EXPECT_FALSE(r.Invoiced);
    EXPECT_TRUE(r.InvoiceNum.isEmpty());
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("|open"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE XeroInvoiceLocked = True")), 0);
    // Only the reversed invoice's History row goes; the row of INV00002 stays (see the total of 1
    // below).
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM History WHERE Inv_Id = 'INV00001'")), 0);
    EXPECT_EQ(marks(untouched.BookingNumber), QStringLiteral("INV00002|invoiced"));
    EXPECT_EQ(rows(QStringLiteral("History")), 1);
    Recordset log = db().OpenRecordset(
        QStringLiteral("SELECT ReservationNum, InvoiceNum, UserId, TimestampUnupdated FROM UnupdateReservationLog"));
    ASSERT_FALSE(log.eof());
    EXPECT_EQ(log.field(0).toLong(), r.BookingNumber);
    EXPECT_EQ(log.field(1).toString(), QStringLiteral("INV00001"));
    // kUserId and kNow are the fixture's user and clock, so the log records who reversed the
    // invoice and when.
    EXPECT_EQ(log.field(2).toLong(), kUserId);
    EXPECT_EQ(log.field(3).toDateTime(), kNow);
    EXPECT_EQ(audit(r.BookingNumber).last(), QStringLiteral("13:INV00001"));
    // Exactly one UpdateLog row is added by the reversal.
    EXPECT_EQ(rows(QStringLiteral("UpdateLog")), updatesBefore + 1) << "the charts redraw it";

    // A copy read before the reversal does not bring the invoice back when saved.
    stale.Remarks = QStringLiteral("edited elsewhere");
    // The stale copy still holds Invoiced and INV00001 in memory, yet the stored marks stay
    // cleared after it is saved.
    stale.Save();
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("|open"));

    // Uninvoiced again: it can be invoiced anew (under the series' next number), and not reversed twice.
    EXPECT_THROW(unupdater.UnupdateReservation(r), Refusal);
    clsInvUpdate(*context).UpdateReservation(r);
    // INV00003 follows because INV00001 and INV00002 are already used; a reversed number is not
    // given out again.
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("INV00003|invoiced"));
}

TEST_P(Unupdating, ReversesTheReservationsInvoicedWithItAlongTheChain)
{
    clsReservation oldest = hire();
    clsReservation latest = hire(1);
    // With oldest replaced by latest, invoicing latest also invoices oldest: latest gets INV00001
    // and oldest INV00002.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET ReplacedBy = ? WHERE BookingNumber = ?"),
                    {latest.BookingNumber, oldest.BookingNumber});
    clsInvUpdate(*context).UpdateReservation(latest);
    ASSERT_EQ(marks(oldest.BookingNumber), QStringLiteral("INV00002|invoiced"));

    clsUnupdater(*context).UnupdateReservation(latest);
    EXPECT_EQ(marks(latest.BookingNumber), QStringLiteral("|open"));
    EXPECT_EQ(marks(oldest.BookingNumber), QStringLiteral("|open"));
    // Both History rows go, and each reservation in the chain gets its own log row.
    EXPECT_EQ(rows(QStringLiteral("History")), 0);
    EXPECT_EQ(rows(QStringLiteral("UnupdateReservationLog")), 2);
}

TEST_P(Unupdating, NotesSentForAReversalThatFailsAreWithdrawnFromThePackage)
{
    clsReservation oldest = hire();
    clsReservation latest = hire(1);
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET ReplacedBy = ? WHERE BookingNumber = ?"),
                    {latest.BookingNumber, oldest.BookingNumber});
    clsInvUpdate(*context).UpdateReservation(latest);
    // With a package interface, each reservation in the chain gets a credit note of its own.
    context->gAccountingInterface = AccountingInterface::Pastel;

    // The first reservation's note is taken, the second's refused: nothing is reversed here,
    // and the first note is taken back from the package.
    package->refusal = QStringLiteral("Period closed");
    package->acceptedBeforeRefusal = 1;
    clsUnupdater unupdater(*context);
    EXPECT_THROW(unupdater.UnupdateReservation(latest), Refusal);
    // Only the accepted note CRN1 is withdrawn; the refused one was never numbered.
    EXPECT_EQ(package->withdrawn, QStringList{QStringLiteral("CRN1")});
    // Both reservations keep their invoices, their History rows stay and nothing is logged.
    EXPECT_EQ(marks(latest.BookingNumber), QStringLiteral("INV00001|invoiced"));
    EXPECT_EQ(marks(oldest.BookingNumber), QStringLiteral("INV00002|invoiced"));
    EXPECT_EQ(rows(QStringLiteral("History")), 2);
    EXPECT_EQ(rows(QStringLiteral("UnupdateReservationLog")), 0);
}

TEST_P(Unupdating, PackageTargetSendsTheCreditNoteLastAndWritesNothingWhenRefused)
{
    context->gAccountingInterface = AccountingInterface::Xero;
    clsReservation r = hire();
    // The invoice is planted as if a package had numbered it: X100, invoiced and locked.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET Invoiced = True, InvoiceNum = 'X100', "
                                   "XeroInvoiceLocked = True WHERE BookingNumber = ?"),
                    {r.BookingNumber});
    db().ExecuteSql(
        QStringLiteral("INSERT INTO History (Inv_Id, Region, Client_Code, Tax_Total, Inv_Total) "
                       "VALUES ('X100', 'ItemGrid', 'C1', 15, 115)"));
    // Reloading makes r carry the planted marks, since they were written past the object.
    ASSERT_TRUE(r.LoadFromId(r.BookingNumber));
    clsUnupdater unupdater(*context);

    package->refusal = QStringLiteral("Customer C1 is on hold");
    try {
        unupdater.UnupdateReservation(r);
        ADD_FAILURE() << "a refused credit note reversed the invoice";
    } catch (const Refusal& e) {
        // The thrown message wraps the package's error text, while ErrorDescription keeps the bare
        // text.
        EXPECT_EQ(e.message(), QStringLiteral("The following error occurred while attempting to import the credit "
                                              "note :\nCustomer C1 is on hold"));
    }
    EXPECT_EQ(unupdater.ErrorDescription, QStringLiteral("Customer C1 is on hold"));
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("X100|invoiced"));
    EXPECT_EQ(rows(QStringLiteral("History")), 1);
    EXPECT_EQ(rows(QStringLiteral("UnupdateReservationLog")), 0);
    EXPECT_TRUE(r.Invoiced);

    package->refusal.clear();
    // Once the refusal is cleared, the same call succeeds on the same object.
    unupdater.UnupdateReservation(r);
    // DocumentNumber holds the number the package returned for the note.
    EXPECT_EQ(unupdater.DocumentNumber, QStringLiteral("CRN1"));
    ASSERT_EQ(package->notes.size(), 1u);
    const CreditNote& note = package->notes[0];
    EXPECT_EQ(note.source, CreditNote::Source::Reservation);
    EXPECT_FALSE(note.isDebitNote());
    EXPECT_EQ(note.sourceNumber, r.BookingNumber);
    EXPECT_EQ(note.invoiceNumber, QStringLiteral("X100"));
    EXPECT_EQ(note.accountCode, QStringLiteral("C1"));
    EXPECT_EQ(note.date, today());
    EXPECT_EQ(note.inclTotal, *Money::parse(QStringLiteral("115")));
    // The last remark line carries the booking number, so the note can be traced back to the
    // reservation.
    EXPECT_EQ(note.remarks, (QStringList{QStringLiteral("RAVLON NOTE :"), QStringLiteral("Credit Note was"),
                                         QStringLiteral("generated by Ravlon"), QStringLiteral("Vehicle Hire - "),
                                         QStringLiteral("Booking NR %1").arg(r.BookingNumber)}));
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("|open"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE XeroInvoiceLocked = True")), 0);
    // The reservation, no longer locked in Xero, can be saved again.
    r.Remarks = QStringLiteral("changed after the credit note");
    // Saving succeeds now that the lock is released.
    EXPECT_NO_THROW(r.Save());

    // Locked in Xero without a number: the lock is released and no other history row is touched.
    clsReservation locked = hire(1);
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET XeroInvoiceLocked = True WHERE BookingNumber = ?"),
                    {locked.BookingNumber});
    // A History row with an empty Inv_Id is planted to show that a reservation without a number
    // removes no history.
    db().ExecuteSql(QStringLiteral("INSERT INTO History (Inv_Id, Region) VALUES ('', 'Group')"));
    unupdater.UnupdateReservation(locked);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE XeroInvoiceLocked = True")), 0);
    // X100's row went with the earlier reversal, so the count of 1 shows that the planted row
    // survived.
    EXPECT_EQ(rows(QStringLiteral("History")), 1);
    // A note is still sent for a reservation that is locked but has no number.
    EXPECT_EQ(package->notes.back().remarks.last(), QStringLiteral("Booking NR %1").arg(locked.BookingNumber));
}

TEST_P(Unupdating, SubhireRoundTripSendsADebitNoteToThePackage)
{
    clsReservation r = hire();
    clsSubhire s = invoicedSubhire(r.BookingNumber);
    ASSERT_TRUE(s.Invoiced);
    clsSubhire stale = s;

    // With a package interface the subhire's reversal is sent as a debit note to the supplier's
    // account.
    context->gAccountingInterface = AccountingInterface::Pastel;
    clsUnupdater unupdater(*context);
    unupdater.UnupdateSubhire(s);
    EXPECT_EQ(unupdater.DocumentNumber, QStringLiteral("CRN1"));
    ASSERT_EQ(package->notes.size(), 1u);
    const CreditNote& note = package->notes[0];
    EXPECT_TRUE(note.isDebitNote());
    EXPECT_EQ(note.accountCode, QStringLiteral("S1"));
    EXPECT_EQ(note.invoiceNumber, QStringLiteral("SIN00001"));
    EXPECT_EQ(note.inclTotal, *Money::parse(QStringLiteral("200")));
    // The second remark line names the document a debit note.
    EXPECT_EQ(note.remarks.mid(1, 1), QStringList{QStringLiteral("Debit Note was")});
    EXPECT_EQ(note.remarks.last(), QStringLiteral("Subhire NR %1").arg(s.Number));

    EXPECT_FALSE(s.Invoiced);
    EXPECT_EQ(rows(QStringLiteral("SupplierHistory")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UnupdateSubhireLog WHERE SubhireNum = ? AND "
                                   "InvoiceNum = 'SIN00001'"),
                    {s.Number}),
              1);
    // The reversal is audited on the reservation that owns the subhire.
    EXPECT_EQ(audit(r.BookingNumber).last(), QStringLiteral("14:SIN00001"));
    stale.Remarks = QStringLiteral("edited elsewhere");
    // The copy read while invoiced is saved, and the stored subhire must stay uninvoiced.
    stale.Save();
    clsSubhire stored(*context);
    ASSERT_TRUE(stored.LoadFromId(s.Number));
    EXPECT_FALSE(stored.Invoiced);
    EXPECT_TRUE(stored.InvoiceNum.isEmpty());
}

TEST_P(Unupdating, GroupInvoiceIsReversedForTheGroupAndItsMembersOnly)
{
    clsReservation member = hire();
    const qint64 group = invoicedGroup(member, QStringLiteral("G900"));
    clsUnupdater unupdater(*context);

    // Its member cannot be reversed alone.
    ASSERT_TRUE(member.LoadFromId(member.BookingNumber));
    try {
        unupdater.UnupdateReservation(member);
        ADD_FAILURE() << "a member was reversed apart from its group";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("This reservation was invoiced with group 5: unupdate the group instead."));
    }

    context->gAccountingInterface = AccountingInterface::Xero;
    clsGroupReservation g(*context);
    ASSERT_TRUE(g.LoadFromId(group));
    clsGroupReservation stale(*context);  // another window's copy, read while invoiced
    ASSERT_TRUE(stale.LoadFromId(group));
    unupdater.UnupdateGroup(g);
    EXPECT_FALSE(g.IsGroupLocked());
    ASSERT_EQ(package->notes.size(), 1u);
    EXPECT_EQ(package->notes[0].source, CreditNote::Source::Group);
    EXPECT_EQ(package->notes[0].remarks.last(), QStringLiteral("Group NR : 5"));
    // The note's total comes from the group's History row (230), not from the member's price.
    EXPECT_EQ(package->notes[0].inclTotal, *Money::parse(QStringLiteral("230")));
    // The group's number and package flag are both cleared, and so are its member's marks.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE InvoiceNum <> '' OR XeroInvoiced = True")), 0);
    EXPECT_EQ(marks(member.BookingNumber), QStringLiteral("|open"));
    EXPECT_EQ(rows(QStringLiteral("History")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UnupdateGroupLog WHERE GroupNum = 5 AND InvoiceNum = 'G900'")),
              1);
    // A second reversal is refused because the group is no longer invoiced.
    EXPECT_THROW(unupdater.UnupdateGroup(g), Refusal) << "not invoiced any more";

    // The copy read before the reversal does not bring the invoice back when saved.
    context->gAccountingInterface = AccountingInterface::None;
    stale.Description = QStringLiteral("Renamed elsewhere");
    stale.Save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE InvoiceNum <> '' OR XeroInvoiced = True")), 0);
    EXPECT_EQ(marks(member.BookingNumber), QStringLiteral("|open"));
}

// A TEST_P suite runs only once it is instantiated.
RVH_INSTANTIATE_DATABASE_TEST(Unupdating);

}  // namespace
}  // namespace rvh
