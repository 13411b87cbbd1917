/*
 * Tests in-house invoice numbering, used when no package is linked, by clsInvUpdateRavlon and
 * clsInvUpdate. Invoice numbers come from series in the Parameter table, and used numbers are
 * skipped whatever their case or spacing. Each invoice writes a history row and marks the booking
 * or sub-hire. Further tests cover invoice dates by company setting, failures that must leave the
 * number unused, stale copies that must not undo marks, supplier invoices, chains of replaced
 * reservations, and posting on a status change. The last test starts six worker processes of this
 * same test binary that invoice one set of reservations at once.
 */
#include "MoneyTesting.h"
#include "ReservationTestSupport.h"
#include "TestWorkers.h"
#include "accounting/InvUpdate.h"
#include "accounting/InvUpdateRavlon.h"
#include "reservations/ReservationStatus.h"
#include "reservations/Subhire.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>
#include <memory>
#include <vector>

namespace rvh {
namespace {

// Hires run from kStart to kEnd, moved on in whole weeks so hires of one item do not overlap.
const QDate kStart(2024, 4, 1);
const QDate kEnd(2024, 4, 5);

class InHouseInvoices : public ReservationTest {
protected:
    // A stored reservation of the item from kStart to kEnd for customer C1, its hire 115.00.
    clsReservation hire(const QString& item, int weeksLater = 0)
    {
        clsReservation r = reservation(item, kStart.addDays(7 * weeksLater), kEnd.addDays(7 * weeksLater));
        r.ClientCode = QStringLiteral("C1");
        r.ItemPrice = money("115");
        r.TaxCode = 1;
        r.Save();
        return r;
    }
    // The column name is put into the SQL text and the number is bound as a parameter.
    void setNextInvoice(const char* column, const QString& number)
    {
        db().ExecuteSql(QStringLiteral("UPDATE Parameter SET %1 = ?").arg(QLatin1String(column)), {number});
    }
    // Reads the column from the first Parameter row.
    QString parameter(const char* column)
    {
        return db()
            .OpenRecordset(QStringLiteral("SELECT %1 FROM Parameter").arg(QLatin1String(column)))
            .field(0)
            .toString();
    }
    // "number|invoiced" as stored on the reservation.
    QString marks(qint64 bookingNumber)
    {
        Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT InvoiceNum, Invoiced FROM Bookings WHERE BookingNumber = ?"), {bookingNumber});
        return rs.field(0).toString() + (rs.field(1).toBool() ? QStringLiteral("|invoiced") : QStringLiteral("|open"));
    }
    // "number date region client tax total" of each row of the history table, by number.
    QStringList history(const QString& table = QStringLiteral("History"))
    {
        QStringList rows;
        Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT Inv_Id, Inv_Date, Region, Client_Code, Tax_Total, Inv_Total FROM ") + table +
            QStringLiteral(" ORDER BY Inv_Id"));
        for (; !rs.eof(); rs.moveNext())
            rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(rs.field(0).toString(), rs.field(1).toDate().toString(Qt::ISODate), rs.field(2).toString(),
                             rs.field(3).toString(), rs.field(4).toMoney().format(), rs.field(5).toMoney().format());
        return rows;
    }
};

TEST_P(InHouseInvoices, ReservationTakesTheNextFreeNumberWithHistoryAndMarks)
{
    taxOn();
    addItem(QStringLiteral("V1"));
    clsReservation taken = hire(QStringLiteral("V1"));
    clsReservation first = hire(QStringLiteral("V1"), 1);
    clsReservation second = hire(QStringLiteral("V1"), 2);
    // The stored next number is in lower case; the series issues it in upper case.
    setNextInvoice("NextCustInvNum", QStringLiteral("inv00010"));
    // Numbers already used, by a reservation and by a history row in another case, are skipped.
    db().ExecuteSql(
        QStringLiteral("UPDATE Bookings SET InvoiceNum = 'INV00010', Invoiced = True WHERE BookingNumber = ?"),
        {taken.BookingNumber});
    // This number, with spaces and in lower case, still counts as used, so after INV00010 (held by
    // a booking) and inv00011 the first free number is INV00012.
    db().ExecuteSql(QStringLiteral("INSERT INTO History (Inv_Id, Region) VALUES (' inv00011 ', 'Group')"));

    clsInvUpdateRavlon update(*context);
    update.UpdateReservation(first);
    EXPECT_EQ(update.DocumentNumber, QStringLiteral("INV00012"));
    EXPECT_TRUE(first.Invoiced);
    EXPECT_EQ(first.InvoiceNum, QStringLiteral("INV00012"));
    update.UpdateReservation(second);
    EXPECT_EQ(update.DocumentNumber, QStringLiteral("INV00013"));

    EXPECT_EQ(marks(first.BookingNumber), QStringLiteral("INV00012|invoiced"));
    EXPECT_EQ(marks(second.BookingNumber), QStringLiteral("INV00013|invoiced"));
    // Two invoices issued, so the stored next number moves from INV00012 to INV00014.
    EXPECT_EQ(parameter("NextCustInvNum"), QStringLiteral("INV00014"));
    // Dated by the end of the hire (CustInvDate 0), with the hire's tax and total.
    const QStringList rows = history();
    // rows[0] is the planted row. The others are dated by each hire's end, a week apart, with
    // 15.00 tax on 115.00.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1], QStringLiteral("INV00012 2024-04-12 ItemGrid C1 15.00 115.00"));
    EXPECT_EQ(rows[2], QStringLiteral("INV00013 2024-04-19 ItemGrid C1 15.00 115.00"));
}

TEST_P(InHouseInvoices, InvoiceDateFollowsTheCompanySetting)
{
    addItem(QStringLiteral("V1"));
    clsReservation r = hire(QStringLiteral("V1"));
    clsSubhire s(*context);
    s.DateStart = QDate(2024, 5, 1);
    s.DateEnd = QDate(2024, 5, 31);
    clsInvUpdateRavlon update(*context);
    const struct {
        int setting;
        QDate reservation, subhire;
    } cases[] = {{0, kEnd, QDate(2024, 5, 31)}, {1, kStart, QDate(2024, 5, 1)}, {2, today(), today()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        context->gParameters->CustInvDate = c.setting;
        context->gParameters->SuppInvDate = c.setting;
        EXPECT_EQ(update.InvoiceDate(r), c.reservation);
        EXPECT_EQ(update.InvoiceDate(s), c.subhire);
    }
}

TEST_P(InHouseInvoices, FailedOrRefusedInvoiceWritesNothingAndKeepsTheNumber)
{
    addItem(QStringLiteral("V1"));
    clsReservation r = hire(QStringLiteral("V1"));
    setNextInvoice("NextCustInvNum", QStringLiteral("INV00005"));
    clsInvUpdateRavlon update(*context);

    // The history row fails after the number was drawn: the number is not used up.
    failInsertsInto(QStringLiteral("History"));
    EXPECT_THROW(update.UpdateReservation(r), DatabaseError);
    EXPECT_FALSE(update.ErrorDescription.isEmpty());
    EXPECT_TRUE(update.DocumentNumber.isEmpty());
    EXPECT_FALSE(r.Invoiced);
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("|open"));
    EXPECT_EQ(parameter("NextCustInvNum"), QStringLiteral("INV00005"));

    // An invoiced reservation is not invoiced twice, even from a copy that does not know it.
    clsReservation stale = r;
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET Invoiced = True, InvoiceNum = 'X1' WHERE BookingNumber = ?"),
                    {r.BookingNumber});
    try {
        update.UpdateReservation(stale);
        ADD_FAILURE() << "invoiced twice";
    } catch (const Refusal& e) {
        // The refusal quotes the stored number X1, so the check reads the database and does not
        // trust the object's fields.
        EXPECT_EQ(e.message(), QStringLiteral("This reservation has already been invoiced (invoice X1)."));
        EXPECT_EQ(update.ErrorDescription, e.message());
    }
    EXPECT_FALSE(stale.Invoiced);
    // A refused posting uses no number.
    EXPECT_EQ(parameter("NextCustInvNum"), QStringLiteral("INV00005"));
}

TEST_P(InHouseInvoices, CopiesReadBeforeTheInvoiceDoNotUnmarkItWhenSaved)
{
    addItem(QStringLiteral("SH1"));
    clsReservation r = hire(QStringLiteral("SH1"));
    clsSubhire s(*context);
    s.DateStart = kStart;
    s.DateEnd = kEnd;
    s.Price = money("50");
    SaveSubhireForReservation(*context, s, r.BookingNumber);
    // Another workstation's windows hold these copies while this one invoices.
    clsReservation staleReservation = r;
    clsSubhire staleSubhire = s;
    clsInvUpdate update(*context);
    update.UpdateReservation(r);
    update.UpdateSubhire(s);

    staleReservation.Remarks = QStringLiteral("edited elsewhere");
    staleReservation.Save();
    staleSubhire.Remarks = QStringLiteral("edited elsewhere");
    staleSubhire.Save();

    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("INV00001|invoiced"));
    // Saving the stale copy keeps the database's invoice marks and also updates the copy's own
    // number.
    EXPECT_EQ(staleReservation.InvoiceNum, QStringLiteral("INV00001"));
    clsSubhire stored(*context);
    ASSERT_TRUE(stored.LoadFromId(s.Number));
    EXPECT_TRUE(stored.Invoiced);
    EXPECT_EQ(stored.InvoiceNum, QStringLiteral("SIN00001"));
    // The edit still goes through; only the invoice fields are kept.
    EXPECT_EQ(stored.Remarks, QStringLiteral("edited elsewhere"));
}

TEST_P(InHouseInvoices, SubhireInvoiceGoesToSupplierHistoryAndRefusesNoTotal)
{
    addItem(QStringLiteral("SH1"));
    // The sub-hire needs a saved reservation of its item to belong to.
    const qint64 booking = saved(QStringLiteral("SH1"), kStart, kEnd);
    clsSubhire s(*context);
    s.DateStart = kStart;
    s.DateEnd = kEnd;
    s.SupplierCode = QStringLiteral("S1");
    SaveSubhireForReservation(*context, s, booking);
    clsInvUpdate update(*context);

    try {
        update.UpdateSubhire(s);
        ADD_FAILURE() << "a sub-hire without a total was invoiced";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A Subhire Invoice with a total of 0 or less cannot be updated."));
        EXPECT_EQ(update.ErrorDescription, e.message());
    }
    EXPECT_TRUE(history(QStringLiteral("SupplierHistory")).isEmpty());

    s.Price = money("200");
    s.Save();
    // No next supplier number set: the series starts at its first number.
    update.UpdateSubhire(s);
    // With no next number stored, the supplier series starts at kFirstSupplierInvoice and stores
    // SIN00002 as next.
    EXPECT_EQ(update.DocumentNumber, kFirstSupplierInvoice);
    EXPECT_EQ(history(QStringLiteral("SupplierHistory")),
              QStringList{QStringLiteral("SIN00001 2024-04-05 ItemGrid S1 0.00 200.00")});
    clsSubhire stored(*context);
    ASSERT_TRUE(stored.LoadFromId(s.Number));
    EXPECT_TRUE(stored.Invoiced);
    EXPECT_EQ(stored.InvoiceNum, kFirstSupplierInvoice);
    EXPECT_EQ(parameter("NextSuppInvNum"), QStringLiteral("SIN00002"));
    // A sub-hire invoice goes only to SupplierHistory; customer History stays empty.
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(InHouseInvoices, ReservationInvoicesTheReservationsItReplacedBackAlongTheChain)
{
    addItem(QStringLiteral("V1"));
    clsReservation oldest = hire(QStringLiteral("V1"));
    clsReservation cancelled = hire(QStringLiteral("V1"), 1);
    clsReservation middle = hire(QStringLiteral("V1"), 2);
    clsReservation latest = hire(QStringLiteral("V1"), 3);
    clsReservation unrelated = hire(QStringLiteral("V1"), 4);
    const auto replace = [&](const clsReservation& replaced, const clsReservation& by) {
        db().ExecuteSql(QStringLiteral("UPDATE Bookings SET ReplacedBy = ? WHERE BookingNumber = ?"),
                        {by.BookingNumber, replaced.BookingNumber});
    };
    // latest replaced middle, which replaced oldest; a cancelled one replaced by latest is not invoiced.
    replace(middle, latest);
    replace(oldest, middle);
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET Status = 'C', ReplacedBy = ? WHERE BookingNumber = ?"),
                    {latest.BookingNumber, cancelled.BookingNumber});

    clsInvUpdate update(*context);
    update.UpdateReservation(latest);
    EXPECT_EQ(update.DocumentNumber, QStringLiteral("INV00001"));
    EXPECT_EQ(marks(latest.BookingNumber), QStringLiteral("INV00001|invoiced"));
    EXPECT_EQ(marks(middle.BookingNumber), QStringLiteral("INV00002|invoiced"));
    EXPECT_EQ(marks(oldest.BookingNumber), QStringLiteral("INV00003|invoiced"));
    EXPECT_EQ(marks(cancelled.BookingNumber), QStringLiteral("|open"));
    EXPECT_EQ(marks(unrelated.BookingNumber), QStringLiteral("|open"));
    EXPECT_EQ(history().size(), 3);
}

TEST_P(InHouseInvoices, StatusChangePostsTheInvoiceOnlyWhenNumberedInHouse)
{
    addItem(QStringLiteral("V1"), 4250);
    clsReservation onRent = hire(QStringLiteral("V1"));
    clsReservation confirmed = hire(QStringLiteral("V1"), 1);
    clsReservation packaged = hire(QStringLiteral("V1"), 2);

    // Numbering in-house: each status change below posts an invoice.
    context->gAccountingInterface = AccountingInterface::None;
    SelectReservationAccounting(*context);
    // Every hire starts after today: each On Rent is confirmed when asked.
    interaction.answer(true);
    ASSERT_TRUE(ChangeReservationStatus(*context, onRent, StatusOnRent));
    ASSERT_TRUE(ChangeReservationStatus(*context, confirmed, StatusConfirmed));
    EXPECT_EQ(onRent.InvoiceNum, QStringLiteral("INV00001"));
    EXPECT_EQ(marks(onRent.BookingNumber), QStringLiteral("INV00001|invoiced"));
    EXPECT_EQ(marks(confirmed.BookingNumber), QStringLiteral("INV00002|invoiced"));
    // Moving an invoiced reservation on posts nothing more.
    interaction.answer(true);
    // Already invoiced, so this change posts nothing and History keeps two rows.
    ASSERT_TRUE(ChangeReservationStatus(*context, confirmed, StatusOnRent));
    EXPECT_EQ(history().size(), 2);

    // A linked package takes the invoices; until it is connected nothing is numbered here.
    context->gAccountingInterface = AccountingInterface::Xero;
    SelectReservationAccounting(*context);
    interaction.answer(true);
    ASSERT_TRUE(ChangeReservationStatus(*context, packaged, StatusOnRent));
    EXPECT_EQ(marks(packaged.BookingNumber), QStringLiteral("|open"));
    clsInvUpdate update(*context);
    EXPECT_THROW(update.UpdateReservation(packaged), Refusal);
    EXPECT_FALSE(update.ErrorDescription.isEmpty());
    EXPECT_EQ(history().size(), 2);
    // No failed posting was reported: the only words were the three start questions.
    for (const auto& entry : interaction.log())
        EXPECT_EQ(entry.kind, QStringLiteral("yesno")) << entry.message.toStdString();
}

// Several workstations (processes) invoicing the same reservations at the same moment.
constexpr int kWorkstations = 6;
constexpr int kReservations = 24;

// Arguments: database, workstation. Tries to invoice every reservation, starting
// at its own place in the list; one already invoiced is refused and passed over.
int invoiceReservations(const QStringList& arguments)
{
    // Exit codes: 2 for wrong arguments, 3 for a booking that will not load, 4 for any refusal
    // other than already invoiced, and 1 for any other exception.
    if (arguments.size() != 2)
        return 2;
    Context context;
    ScriptedInteraction quiet;
    context.setInteraction(&quiet);
    try {
        context.openDatabase(arguments[0]);
        // Each process opens the shared database on its own, as a separate workstation would.
        context.loadCaptionsAndParameters(*context.gConnection);
        std::vector<qint64> numbers;
        {
            Recordset rs =
                context.connection().OpenRecordset(QStringLiteral("SELECT BookingNumber FROM Bookings ORDER BY 1"));
            for (; !rs.eof(); rs.moveNext())
                numbers.push_back(rs.field(0).toLong());
        }
        // Workstation w starts at w × 24 / 6 = 4w, so workstation 5 starts at index 20 and wraps
        // round through the modulo below.
        const size_t offset = size_t(arguments[1].toInt()) * numbers.size() / kWorkstations;
        clsInvUpdate update(context);
        for (size_t i = 0; i < numbers.size(); ++i) {
            clsReservation r(context);
            if (!r.LoadFromId(numbers[(offset + i) % numbers.size()]))
                return 3;
            try {
                update.UpdateReservation(r);
            } catch (const Refusal&) {
                // Being refused because another process got there first is expected; any other
                // refusal fails the worker.
                if (!update.ErrorDescription.contains(QStringLiteral("already been invoiced")))
                    return 4;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        qCritical("%s", e.what());
        return 1;
    }
}

// Registered at static initialization so the test binary, started with the worker option, can run
// this in place of the tests.
const bool registered = registerTestWorker("invoice-reservations", invoiceReservations);

TEST_P(InHouseInvoices, WorkstationsInvoicingAtOnceGetDistinctNumbersWithoutGaps)
{
    // Items W0 to W3 are added once each; reservation i uses item i % 4 in week i / 4, so no
    // item's hires overlap.
    for (int i = 0; i < kReservations; ++i) {
        const QString item = QStringLiteral("W%1").arg(i % 4);
        if (i < 4)
            addItem(item);
        hire(item, i / 4);
    }

    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < kWorkstations; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(), {kTestWorkerOption + QStringLiteral("invoice-reservations"),
                                                           database().location(), QString::number(w)});
        workers.push_back(std::move(p));
    }
    for (auto& p : workers) {
        // Each worker gets up to 120000 ms, two minutes, to finish.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
        // Empty standard error shows no worker logged an exception through qCritical.
        EXPECT_EQ(p->readAllStandardError().toStdString(), "");
    }

    // Every reservation once, each number once, and the numbers run from the first without a gap.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE Invoiced = False")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM History")), kReservations);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT Inv_Id) FROM History")), kReservations);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT InvoiceNum) FROM Bookings")), kReservations);
    Recordset rs = db().OpenRecordset(QStringLiteral("SELECT MIN(Inv_Id), MAX(Inv_Id) FROM History"));
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("INV00001"));
    // The numbers run from INV00001 to INV00024, five digits padded with zeros, with no gap; the
    // next number stored is INV00025.
    EXPECT_EQ(rs.field(1).toString(), QStringLiteral("INV%1").arg(kReservations, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(parameter("NextCustInvNum"), QStringLiteral("INV%1").arg(kReservations + 1, 5, 10, QLatin1Char('0')));
}

RVH_INSTANTIATE_DATABASE_TEST(InHouseInvoices);

}  // namespace
}  // namespace rvh
