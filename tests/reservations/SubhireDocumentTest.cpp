/*
 * Builds a sub-hire hired in from a supplier for a saved reservation, then renders it as an order,
 * a confirmation or an invoice and checks each title and the text in the HTML. SetUp stores the
 * supplier, the item, the fuel rate and the sub-hire, and keeps the booking and sub-hire numbers
 * in fields that the tests read. The document helper reloads the sub-hire by its number each time,
 * so the text shows what was stored rather than the object SetUp built.
 */
#include "MoneyTesting.h"
#include "ReservationTestSupport.h"
#include "fleet/Supplier.h"
#include "reservations/Subhire.h"
#include "reservations/SubhireDocument.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// A unit hired in from Acme for a reservation: 115.00 with 15 % tax for five days and
// a fuel charge of 23.00 with tax.
class SubhireDocuments : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        // The rest of SetUp needs the base fixture's database, so it stops when that was skipped
        // or failed.
        if (IsSkipped() || HasFailure())
            return;
        taxOn();
        addRate(QStringLiteral("FUEL"), QStringLiteral("23"));
        addItem(QStringLiteral("SH1"), 0, [](clsItem& item) {
            item.SubhireItem = true;
            item.Description = QStringLiteral("Hired-in van");
        });
        clsSupplier supplier(*context);
        supplier.Description = QStringLiteral("Acme & Sons Rentals");
        supplier.setAddress(0, QStringLiteral("12 Dock Road"));
        supplier.Telephone = QStringLiteral("021 555 0101");
        // Save gives an empty string when the supplier is stored, and any other text aborts SetUp.
        ASSERT_EQ(supplier.Save(QStringLiteral("ACME")), QString());
        booking = saved(QStringLiteral("SH1"), QDate(2024, 5, 10), QDate(2024, 5, 14));

        clsSubhire s(*context);
        s.SupplierCode = QStringLiteral("ACME");
        s.Contact = QStringLiteral("Jo Pillay");
        s.DateStart = QDate(2024, 5, 10);
        s.DateEnd = QDate(2024, 5, 14);
        s.DurationCharged = 5;
        s.OrderNum = QStringLiteral("PO-881");
        s.SerialNum = QStringLiteral("CA 123-456");
        s.setOwnItem(QStringLiteral("SH1"));
        s.Price = money("115");
        s.TaxCode = 1;
        s.InvNum = QStringLiteral("AC-7001");
        // The angle brackets show that remarks are escaped in the HTML, as the check for
        // "&lt;before&gt;" expects.
        s.Remarks = QStringLiteral("Deliver <before> 08:00");
        s.AddCosts().Add(QStringLiteral("FUEL"), 1);
        // This links the sub-hire to the booking and gives it the number read on the next line.
        SaveSubhireForReservation(*context, s, booking);
        number = s.Number;
    }

    SubhireDocumentText document(SubhireDocumentKind kind)
    {
        clsSubhire s(*context);
        // A failed load is recorded, but the document is still built from whatever the object
        // holds.
        EXPECT_TRUE(s.LoadFromId(number));
        return SubhireDocument(*context, s, kind);
    }

    qint64 booking = 0;
    qint64 number = 0;
};

TEST_P(SubhireDocuments, TheOrderNamesTheSupplierTheUnitItsDaysAndThePrice)
{
    context->gParameters->CompanyName = QStringLiteral("Harbour Hire");
    const SubhireDocumentText order = document(SubhireDocumentKind::Order);
    EXPECT_EQ(order.title, QStringLiteral("Subhire Order"));
    const QString& html = order.html;
    // The supplier's "&" must appear as "&amp;". The booking and sub-hire numbers are matched
    // between ">" and "<", so each must fill a cell alone. Code and description are joined by two
    // spaces.
    for (const QString& text :
         {QStringLiteral("Harbour Hire"), QStringLiteral("Acme &amp; Sons Rentals"), QStringLiteral("12 Dock Road"),
          QStringLiteral("021 555 0101"), QStringLiteral("Attention: Jo Pillay"), QStringLiteral("PO-881"),
          QStringLiteral("SH1  Hired-in van"), QStringLiteral("CA 123-456"), QStringLiteral("10 May 2024"),
          QStringLiteral("14 May 2024"), QStringLiteral(">%1<").arg(booking), QStringLiteral(">%1<").arg(number),
          QStringLiteral("FUEL charge"),
          // The hire 100.00 + 15.00 tax, the fuel 20.00 + 3.00: 120.00, 18.00 and 138.00 in all.
          QStringLiteral(">100.00<"), QStringLiteral(">15.00<"), QStringLiteral(">115.00<"), QStringLiteral(">120.00<"),
          QStringLiteral(">18.00<"), QStringLiteral(">138.00<"), QStringLiteral("Deliver &lt;before&gt; 08:00")})
        EXPECT_TRUE(html.contains(text)) << text.toStdString() << "\n" << html.toStdString();
    // Only the invoice speaks of the supplier's invoice and payments.
    EXPECT_FALSE(html.contains(QStringLiteral("AC-7001")));
    EXPECT_FALSE(html.contains(QStringLiteral("Balance")));
    EXPECT_EQ(document(SubhireDocumentKind::Confirmation).title, QStringLiteral("Confirmation Of Subhire"));
}

TEST_P(SubhireDocuments, TheInvoiceShowsTheSuppliersNumberWhatIsPaidAndTheBalance)
{
    // The payment is written straight to the table, so the invoice must read it from there.
    db().ExecuteSql(QStringLiteral("INSERT INTO SupplierPayments (SubhireNum, Amount) VALUES (?, ?)"),
                    {number, QVariant::fromValue(money("50"))});
    const SubhireDocumentText invoice = document(SubhireDocumentKind::Invoice);
    EXPECT_EQ(invoice.title, QStringLiteral("Subhire Invoice"));
    // The balance is 138.00 in all less the 50.00 paid, which is 88.00.
    for (const QString& text : {QStringLiteral("Supplier Invoice Number"), QStringLiteral("AC-7001"),
                                QStringLiteral(">50.00<"), QStringLiteral("<b>Balance</b></td><td>88.00<")})
        EXPECT_TRUE(invoice.html.contains(text)) << text.toStdString() << "\n" << invoice.html.toStdString();
}

RVH_INSTANTIATE_DATABASE_TEST(SubhireDocuments);

}  // namespace
}  // namespace rvh
