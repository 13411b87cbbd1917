/*
 * Tests invoices built for the Pastel interface and posted through a FilePackageConnector in a
 * temporary package folder. The PackageInvoices fixture sets up a Pastel-linked context with a
 * taxed vehicle item, a CHILD rate coded SEAT and customer SMI001. clsInvUpdatePastel is checked
 * for the document it builds, and clsInvUpdate for what a posting records: the package's document
 * number, the History row, the booking's invoice marks and the CSV file the package writes.
 * Further tests cover refusals that must leave package, history and booking all unchanged, group
 * and sub-hire invoices, Xero lock marks, posting on a status change, and credit notes from
 * clsUnupdater.
 */
#include "MoneyTesting.h"
#include "PackageFolderTesting.h"
#include "ReservationTestSupport.h"
#include "accounting/FilePackageConnector.h"
#include "accounting/InvUpdate.h"
#include "accounting/InvUpdatePastel.h"
#include "accounting/PackageConnector.h"
#include "accounting/PastelParameter.h"
#include "accounting/Unupdater.h"
#include "customers/Customer.h"
#include "reservations/Group.h"
#include "reservations/ReservationStatus.h"
#include "reservations/Subhire.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <memory>

namespace rvh {
namespace {

// kStart to kEnd spans five days; the built invoice is dated kEnd, the end of the hire.
const QDate kStart(2024, 4, 1);
const QDate kEnd(2024, 4, 5);

// "I|code|description|qty|excl|incl|tax|cost code" for an item line, "N|text" for a note.
QStringList linesOf(const PastelDocumentHeader& d)
{
    QStringList lines;
    // A note line shows only its text, so quantity and prices of note lines never appear in the
    // expected strings.
    for (const PastelDocumentLine& l : d.Lines)
        lines << (l.LineType == PastelLineType::Note
                      ? QStringLiteral("N|") + l.Description
                      : QStringLiteral("I|%1|%2|%3|%4|%5|%6|%7")
                            .arg(l.Code, l.Description, QString::number(l.Qty), l.ExclPrice.format(true),
                                 l.InclPrice.format(true), QString::number(l.PasTaxCode), l.CostCode));
    return lines;
}

class PackageInvoices : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        // The fixture stops here when the base setup skipped or failed, so nothing is added to a
        // database that is not usable.
        if (IsSkipped() || HasFailure())
            return;
        package = std::make_shared<FilePackageConnector>(packageFolder.path());
        useInterface(AccountingInterface::Pastel);
        taxOn();
        addItem(QStringLiteral("V1"), 1000, [](clsItem& item) {
            item.Description = QStringLiteral("Toyota Corolla 1.6 automatic with aircon and navigation");
            item.PastelCode = QStringLiteral("VEH-V1");
            item.PastelCostCode = QStringLiteral("CT1");
        });
        addRate(QStringLiteral("CHILD"), QStringLiteral("23"));
        // The rate's package code is set directly in the table; it becomes the SEAT code on every
        // CHILD line.
        db().ExecuteSql(QStringLiteral("UPDATE Rates SET PastelCode = 'SEAT' WHERE Code = 'CHILD'"));
        addCustomer(QStringLiteral("SMI001"));
    }
    // Sets the interface and then reselects ledgers and accounting from it, so the context's
    // services match. Call it again after replacing package, as the tests below do, or the context
    // keeps the old connector.
    void useInterface(AccountingInterface accountingInterface)
    {
        context->gAccountingInterface = accountingInterface;
        // Pastel keeps the customer ledger, so the contact is the package's.
        SelectLedgers(*context, accountingInterface, package);
        SelectAccounting(*context, package);
    }
    void addCustomer(const QString& code)
    {
        // The address and contact are longer than the package fields, to show truncation. "12 Long
        // Street, Cape Town City Centre" is cut to its first 30 characters, and the contact to 16,
        // "Annabel Smith-He".
        clsCustomer c(*context);
        c.Description = QStringLiteral("Smith Holdings");
        c.setAddress(0, QStringLiteral("12 Long Street, Cape Town City Centre"));
        c.setAddress(1, QStringLiteral("8001"));
        c.Telephone = QStringLiteral("021 555 0100");
        c.Contact = QStringLiteral("Annabel Smith-Henderson");
        // Save returns an empty string on success, so any text here is the failure message.
        ASSERT_EQ(c.Save(code), QString());
    }
    // A stored reservation of V1 for SMI001 at 115.00 with two child seats at 23.00, the
    // given weeks after kStart.
    clsReservation hire(int weeksLater = 0, const QString& customer = QStringLiteral("SMI001"))
    {
        clsReservation r =
            reservation(QStringLiteral("V1"), kStart.addDays(7 * weeksLater), kEnd.addDays(7 * weeksLater));
        r.ClientCode = customer;
        r.ItemPrice = money("115");
        r.TaxCode = 1;
        r.ArrivalTime = QTime(9, 30);
        r.DepartureTime = QTime(17, 0);
        // Two CHILD costs at 23.00 give the second item line: quantity 2, 20.00 excluding and
        // 23.00 including tax.
        r.AddCosts().Add(QStringLiteral("CHILD"), 2);
        r.Save();
        return r;
    }
    // Returns "number|invoiced" or "number|open", read from the stored booking rather than the
    // object.
    QString marks(qint64 bookingNumber)
    {
        Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT InvoiceNum, Invoiced FROM Bookings WHERE BookingNumber = ?"), {bookingNumber});
        return rs.field(0).toString() + (rs.field(1).toBool() ? QStringLiteral("|invoiced") : QStringLiteral("|open"));
    }
    // One line per row of the given history table, ordered by invoice number, in the form "number
    // date region client tax total".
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

    PackageFolder packageFolder;
    std::shared_ptr<FilePackageConnector> package;
};

// Invoice total 115.00 + 2 × 23.00 = 161.00 including tax, with tax 15.00 + 2 × 3.00 = 21.00, as
// the History row expects. Distance is 1350 − 1000 = 350, less 200 free, so 150 is charged. The
// item description is cut to its first 40 characters, ending at "aircon".
TEST_P(PackageInvoices, ReservationInvoiceHasHireCostsNotesAndIsRecordedUnderThePackagesNumber)
{
    clsReservation r = hire();
    r.OrderNum = QStringLiteral("PO-88");
    r.KMOut = 1000;
    r.KMIn = 1350;
    r.KMFree = 200;
    r.setDriverDesc(1, QStringLiteral("John Driver"));
    r.setDriverLicence(1, QStringLiteral("L123"));
    r.Driver1IDNum = QStringLiteral("800101");
    r.Save();

    // The builder only produces the document; it records nothing, so the posting below still sees
    // the booking as open.
    clsInvUpdatePastel builder(*context, *package);
    const PastelDocumentHeader d = builder.ReservationInvoice(r);
    EXPECT_EQ(d.CustCode, QStringLiteral("SMI001"));
    EXPECT_EQ(d.InvoiceDate, kEnd);
    EXPECT_EQ(d.OrderNumber, QStringLiteral("PO-88"));
    EXPECT_EQ(d.JobCode, QStringLiteral("CT1"));
    EXPECT_EQ(d.DataPath, packageFolder.path());
    // The customer's texts are cut to what the package holds rather than refusing the invoice.
    EXPECT_EQ(d.Address, QStringList({QStringLiteral("12 Long Street, Cape Town City"), QStringLiteral("8001")}));
    EXPECT_EQ(d.Telephone, QStringLiteral("021 555 0100"));
    EXPECT_EQ(d.Contact, QStringLiteral("Annabel Smith-He"));
    EXPECT_EQ(d.Message,
              QStringList({QStringLiteral("Thank you for your support."), QStringLiteral("Please keep this invoice as"),
                           QStringLiteral("proof of purchase.")}));
    const QString nr = QString::number(r.BookingNumber);
    EXPECT_EQ(linesOf(d), QStringList({
                              "I|VEH-V1|Toyota Corolla 1.6 automatic with aircon|1|100.0000|115.0000|1|CT1",
                              "I|SEAT|CHILD charge|2|20.0000|23.0000|1|CT1",
                              "N|RAVLON NOTE:",
                              "N|Booking was generated by Ravlon Vehicle",
                              "N|Hire - NR : " + nr,
                              "N|Date Out : 01/04/2024",
                              "N|Time Out : 09:30",
                              "N|Date In : 05/04/2024",
                              "N|Time In : 17:00",
                              "N|Km's Out : 1000",
                              "N|Km's In : 1350",
                              "N|Total Distance : 350",
                              "N|Distance Free : 200",
                              "N|Distance Charged : 150",
                              "N|Order NR : PO-88",
                              "N|Driver 1 : John Driver",
                              "N|Lic : L123",
                              "N|ID : 800101",
                          }));

    // clsInvUpdate posts through the accounting the context selected, so the number IN00001 comes
    // from the package's series.
    clsInvUpdate update(*context);
    update.UpdateReservation(r);
    EXPECT_EQ(update.DocumentNumber, QStringLiteral("IN00001"));
    EXPECT_TRUE(update.ErrorDescription.isEmpty());
    EXPECT_EQ(r.InvoiceNum, QStringLiteral("IN00001"));
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("IN00001|invoiced"));
    EXPECT_EQ(history(), QStringList{QStringLiteral("IN00001 2024-04-05 ItemGrid SMI001 21.00 161.00")});
    EXPECT_EQ(packageFolder.documents(), QStringList{QStringLiteral("CustomerInvoice-IN00001.csv")});
    // The package file holds one "\r\nL," record per document line, item and note alike.
    EXPECT_EQ(packageFolder.document(QStringLiteral("CustomerInvoice-IN00001.csv")).count(QStringLiteral("\r\nL,")),
              int(d.Lines.size()));
    // Invoiced once only.
    EXPECT_THROW(update.UpdateReservation(r), Refusal);
    // The refusal came before anything reached the package: the folder still holds a single
    // document.
    EXPECT_EQ(packageFolder.documents().size(), 1);
}

TEST_P(PackageInvoices, ItemUserFieldReplacesTheAddressWhenTheParametersSaySo)
{
    // The item's first user field holds two lines separated by a newline.
    clsItem item(*context);
    item.LoadFromId(QStringLiteral("V1"));
    item.setUserDefined(0, QStringLiteral("Site 4\nHarbour Road, Saldanha Bay Industrial Area"));
    item.Save(QStringLiteral("V1"));
    clsReservation r = hire();
    clsInvUpdatePastel builder(*context, *package);
    // With the parameter off, the customer's address is used.
    EXPECT_EQ(builder.ReservationInvoice(r).Address.first(), QStringLiteral("12 Long Street, Cape Town City"));

    clsPastelParameter parameters = PastelParameterFor(*context);
    parameters.Load();
    parameters.UseItemUDFAsInvoiceAddress = true;
    parameters.Save();
    // Once the saved parameter is on, the same builder splits the user field at the newline and
    // cuts each line to 30 characters, so the second becomes "Harbour Road, Saldanha Bay Ind".
    EXPECT_EQ(builder.ReservationInvoice(r).Address,
              QStringList({QStringLiteral("Site 4"), QStringLiteral("Harbour Road, Saldanha Bay Ind")}));
}

TEST_P(PackageInvoices, NumberTheSystemAlreadyHoldsIsRefusedBeforeThePackageKeepsTheInvoice)
{
    clsReservation r = hire();
    // The planted History row has a trailing space after IN00001, and it still counts as the
    // number the package would issue.
    db().ExecuteSql(QStringLiteral("INSERT INTO History (Inv_Id, Region) VALUES ('IN00001 ', 'ItemGrid')"));
    clsInvUpdate update(*context);
    try {
        update.UpdateReservation(r);
        ADD_FAILURE() << "a number held already was recorded";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("An invoice with the same invoice number has already been \nby Ravlon "
                                              "Vehicle Hire. Be advised that this transaction will not be recorded "
                                              "in the history records of Ravlon Vehicle Hire."));
        EXPECT_EQ(update.ErrorDescription, e.message());
    }
    // Nothing in the package, no history row, the reservation still open: one outcome on both sides.
    EXPECT_TRUE(packageFolder.documents().isEmpty());
    // The single row is the planted one; no row was added.
    EXPECT_EQ(history().size(), 1);
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("|open"));
    EXPECT_FALSE(r.Invoiced);

    // Once the package's numbering is moved past it, the invoice goes through.
    QFile numbers(QDir(packageFolder.path()).filePath(QStringLiteral("DocumentNumbers.json")));
    ASSERT_TRUE(numbers.open(QIODevice::WriteOnly));
    numbers.write(R"({"CustomerInvoice": "IN00002"})");
    numbers.close();
    update.UpdateReservation(r);
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("IN00002|invoiced"));
}

TEST_P(PackageInvoices, CodeTooLongOrPackageErrorRecordsNothing)
{
    // SMITH01 has seven characters, one over the six-character limit, so the posting is refused
    // before the package is called.
    addCustomer(QStringLiteral("SMITH01"));
    clsReservation r = hire(0, QStringLiteral("SMITH01"));
    clsInvUpdate update(*context);
    EXPECT_THROW(update.UpdateReservation(r), Refusal);
    EXPECT_EQ(update.ErrorDescription, QStringLiteral("The Customer Code cannot be longer than 6 characters."));

    // The package checks the account against its ledger: its own text comes back.
    clsReservation other = hire(1, QStringLiteral("NOONE"));
    package = std::make_shared<FilePackageConnector>(packageFolder.path(), true);
    // Reselects so the context uses the new connector instead of the old one.
    useInterface(AccountingInterface::Pastel);
    clsInvUpdate linked(*context);
    EXPECT_THROW(linked.UpdateReservation(other), Error);
    EXPECT_EQ(linked.ErrorDescription, QStringLiteral("Customer account \"NOONE\" does not exist."));

    EXPECT_TRUE(packageFolder.documents().isEmpty());
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("|open"));
    EXPECT_EQ(marks(other.BookingNumber), QStringLiteral("|open"));
}

TEST_P(PackageInvoices, GroupInvoiceHasEachMembersLinesAndMarksGroupAndMembers)
{
    // Each group holds two member hires a week apart plus one CHILD cost of its own. It is saved
    // with its members, then saved again after the cost is added.
    const auto makeGroup = [&](int weeksLater) {
        clsGroupReservation g(*context);
        g.Description = QStringLiteral("Tour");
        g.ClientCode = QStringLiteral("SMI001");
        g.DateStart = kStart.addDays(7 * weeksLater);
        g.DateEnd = kEnd.addDays(7 * weeksLater);
        g.Reservations().Add(hire(weeksLater));
        g.Reservations().Add(hire(weeksLater + 1));
        g.Save();
        g.AddCosts().Add(QStringLiteral("CHILD"), 1);
        g.Save();
        return g;
    };
    clsGroupReservation g = makeGroup(0);
    clsInvUpdatePastel builder(*context, *package);
    const QStringList lines = linesOf(builder.GroupInvoice(g));
    // Both members' lines come first, then the group's own CHILD line, which has an empty cost
    // code. The notes name only the group.
    EXPECT_EQ(lines, QStringList({
                         "I|VEH-V1|Toyota Corolla 1.6 automatic with aircon|1|100.0000|115.0000|1|CT1",
                         "I|SEAT|CHILD charge|2|20.0000|23.0000|1|CT1",
                         "I|VEH-V1|Toyota Corolla 1.6 automatic with aircon|1|100.0000|115.0000|1|CT1",
                         "I|SEAT|CHILD charge|2|20.0000|23.0000|1|CT1",
                         "I|SEAT|CHILD charge|1|20.0000|23.0000|1|",
                         "N|RAVLON NOTE:",
                         "N|Group reservation was generated by",
                         "N|Ravlon Vehicle Hire - Group NR : " + QString::number(g.Number),
                     }));

    clsInvUpdate update(*context);
    update.UpdateGroup(g);
    EXPECT_EQ(update.DocumentNumber, QStringLiteral("IN00001"));
    EXPECT_EQ(g.InvoiceNum, QStringLiteral("IN00001"));
    // Total 2 × 161.00 + 23.00 = 345.00, and tax 2 × 21.00 + 3.00 = 45.00, dated by the group's
    // end kEnd.
    EXPECT_EQ(history(), QStringList{QStringLiteral("IN00001 2024-04-05 pobjGroup SMI001 45.00 345.00")});
    for (const clsReservation& member : g.Reservations())
        EXPECT_EQ(marks(member.BookingNumber), QStringLiteral("IN00001|invoiced"));
    // A second posting of the same group is refused.
    EXPECT_THROW(update.UpdateGroup(g), Refusal);

    // Numbered in-house the same way, from the customer series.
    useInterface(AccountingInterface::None);
    // Four weeks later, so its end is 2024-05-03. It is numbered from the in-house customer series
    // starting INV00001, and the package folder still holds only the first group's document.
    clsGroupReservation inHouse = makeGroup(4);
    clsInvUpdate own(*context);
    own.UpdateGroup(inHouse);
    EXPECT_EQ(own.DocumentNumber, QStringLiteral("INV00001"));
    EXPECT_EQ(history().size(), 2);
    EXPECT_EQ(history().last(), QStringLiteral("INV00001 2024-05-03 pobjGroup SMI001 45.00 345.00"));
    EXPECT_EQ(packageFolder.documents().size(), 1);
}

TEST_P(PackageInvoices, XeroInvoicesAreLockedWithTheirCallbackMark)
{
    // Under Xero, posting sets a lock flag on the booking and stores a 38-character callback mark,
    // which is also written into the package's CSV.
    useInterface(AccountingInterface::Xero);
    clsReservation r = hire();
    clsInvUpdate update(*context);
    update.UpdateReservation(r);
    EXPECT_TRUE(r.XeroInvoiceLocked());
    Recordset rs = db().OpenRecordset(
        QStringLiteral("SELECT XeroInvoiceLocked, XeroCallbackGUID FROM Bookings WHERE BookingNumber = ?"),
        {r.BookingNumber});
    EXPECT_TRUE(rs.field(0).toBool());
    const QString guid = rs.field(1).toString();
    EXPECT_EQ(guid.size(), 38);
    EXPECT_TRUE(packageFolder.document(QStringLiteral("CustomerInvoice-IN00001.csv")).contains(guid));

    clsSubhire s(*context);
    s.DateStart = kStart;
    s.DateEnd = kEnd;
    s.SupplierCode = QStringLiteral("SUP1");
    s.OrderNum = QStringLiteral("PO-9");
    s.InvNum = QStringLiteral("S-INV-44");
    // The sub-hire is tied to a second, separate hire so it does not share the first reservation.
    SaveSubhireForReservation(*context, s, hire(1).BookingNumber);
    try {
        update.UpdateSubhire(s);
        ADD_FAILURE() << "a sub-hire without a total was invoiced";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A Subhire Invoice with a total of 0 or less cannot be updated."));
    }
    s.Price = money("200");
    s.Save();
    update.UpdateSubhire(s);
    // Numbered from the package's supplier series; the History row shows 0.00 tax on the 200.00
    // total.
    EXPECT_EQ(update.DocumentNumber, QStringLiteral("SI00001"));
    EXPECT_EQ(history(QStringLiteral("SupplierHistory")),
              QStringList{QStringLiteral("SI00001 2024-04-05 ItemGrid SUP1 0.00 200.00")});
    const QString file = packageFolder.document(QStringLiteral("SupplierInvoice-SI00001.csv"));
    // The header record carries the document type, number, supplier code, date and order number in
    // that order.
    EXPECT_TRUE(file.startsWith(QStringLiteral("H,SupplierInvoice,SI00001,,,SUP1,2024-04-05,PO-9,")))
        << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral(",Order NR : PO-9,N,")));
    EXPECT_TRUE(file.contains(QStringLiteral(",Supplier Invoice NR: S-INV-44,N,")));
    Recordset sh = db().OpenRecordset(
        QStringLiteral("SELECT XeroInvoiceLocked, XeroCallbackGUID, InvoiceNum FROM Subhires WHERE [Number] = ?"),
        {s.Number});
    EXPECT_TRUE(sh.field(0).toBool());
    EXPECT_EQ(sh.field(1).toString().size(), 38);
    EXPECT_EQ(sh.field(2).toString(), QStringLiteral("SI00001"));
}

TEST_P(PackageInvoices, StatusChangePostsTheInvoiceToTheLinkedPackage)
{
    clsReservation r = hire();
    interaction.answer(true);
    // Answering yes to the confirmation lets the change to On Rent go ahead, and the change posts
    // the invoice to the package.
    ASSERT_TRUE(ChangeReservationStatus(*context, r, StatusOnRent));
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("IN00001|invoiced"));
    EXPECT_EQ(packageFolder.documents(), QStringList{QStringLiteral("CustomerInvoice-IN00001.csv")});
}

TEST_P(PackageInvoices, ReversalSendsACreditNoteMirroringTheInvoicesLines)
{
    clsReservation r = hire();
    // Invoices first, so there is something to reverse.
    clsInvUpdate(*context).UpdateReservation(r);

    clsUnupdater unupdater(*context);
    unupdater.UnupdateReservation(r);
    EXPECT_EQ(unupdater.DocumentNumber, QStringLiteral("CN00001"));
    EXPECT_EQ(marks(r.BookingNumber), QStringLiteral("|open"));
    // Reversal clears the booking's number and mark and removes its History row.
    EXPECT_TRUE(history().isEmpty());
    const QString note = packageFolder.document(QStringLiteral("CustomerCreditNote-CN00001.csv"));
    EXPECT_TRUE(note.startsWith(QStringLiteral("H,CustomerCreditNote,CN00001,,,SMI001,"))) << note.toStdString();
    // The invoice's item lines, then the note naming the reservation; not the hire's notes.
    EXPECT_EQ(note.count(QStringLiteral("\r\nL,")), 2 + 5);
    EXPECT_TRUE(note.contains(QStringLiteral(",VEH-V1,"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral(",SEAT,")));
    EXPECT_TRUE(note.contains(QStringLiteral(",Booking NR ") + QString::number(r.BookingNumber) + QLatin1Char(',')));
    EXPECT_FALSE(note.contains(QStringLiteral("Time Out")));
}

// Runs every PackageInvoices test once for each database the test support instantiates.
RVH_INSTANTIATE_DATABASE_TEST(PackageInvoices);

}  // namespace
}  // namespace rvh
