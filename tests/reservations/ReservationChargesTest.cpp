/*
 * Checks that ChargesOf turns a saved and reloaded reservation into lines: the hire, then each
 * additional cost, then a remark. The lines' totals must equal the reservation's own invoice
 * totals. Worked: the hire price 1150 at 15% tax gives 1000 excluding and 150 tax. Two INS at 35
 * give 70, the remark adds nothing, and 1150 + 70 = 1220.
 */
#include "MoneyTesting.h"
#include "ReservationTestSupport.h"
#include "reservations/Reservation.h"
#include "reservations/ReservationCharges.h"

namespace rvh {
namespace {

class ReservationChargeLines : public ReservationTest {};

// The lines a document prints add up to the reservation's invoice.
TEST_P(ReservationChargeLines, AreTheHireThenEachCostAndAddUpToTheInvoice)
{
    // Tax is switched on and CAR1 allows it, so the hire line carries the 15% of tax type 1.
    context->gParameters->TaxAllow = true;
    context->gParameters->DefaultTaxType = 1;
    addTaxType(1, QStringLiteral("15"));
    addRate(QStringLiteral("INS"), QStringLiteral("35"));
    addItem(QStringLiteral("CAR1"), 0, [](clsItem& item) { item.AllowTax = true; });
    clsReservation r = reservation(QStringLiteral("CAR1"), QDate(2024, 4, 1), QDate(2024, 4, 3));
    r.RateCode = QStringLiteral("DAILY");
    r.DurationCharged = 2;
    r.ItemPrice = money("1150");
    r.TaxCode = 1;
    r.TaxPerc = money("15");
    r.AddCosts().Add(QStringLiteral("INS"), 2);
    // A line with no code and no quantity, marked as a remark, which the charges must show but not
    // price.
    clsAddCost& note = r.AddCosts().Add(QString(), 0, QStringLiteral("Child seat fitted"));
    note.setIsRemarkLine(true);
    r.Save();

    // Reloaded, so the lines come from what was stored rather than from the object in memory.
    clsReservation loaded(*context);
    ASSERT_TRUE(loaded.LoadFromId(r.BookingNumber));
    const ReservationCharges charges = ChargesOf(loaded);
    ASSERT_EQ(charges.Lines.size(), 3u);
    const ChargeLine& hire = charges.Lines[0];
    EXPECT_EQ(hire.Code, QStringLiteral("DAILY"));
    EXPECT_TRUE(hire.Description.contains(QStringLiteral("CAR1")));
    EXPECT_EQ(hire.Qty, 2);
    EXPECT_EQ(hire.Excl, money("1000"));
    EXPECT_EQ(hire.Tax, money("150"));
    EXPECT_EQ(charges.Lines[1].Code, QStringLiteral("INS"));
    EXPECT_EQ(charges.Lines[1].Qty, 2);
    EXPECT_EQ(charges.Lines[1].Incl, money("70"));
    EXPECT_EQ(charges.Lines[1].Excl + charges.Lines[1].Tax, money("70"));
    EXPECT_TRUE(charges.Lines[2].RemarkOnly);
    EXPECT_EQ(charges.Lines[2].Description, QStringLiteral("Child seat fitted"));
    EXPECT_EQ(charges.Lines[2].Incl, Money());
    EXPECT_EQ(charges.TotalIncl, money("1220"));
    EXPECT_EQ(charges.TotalIncl, loaded.GetInvoiceInclTotal());
    EXPECT_EQ(charges.TotalExcl, loaded.GetInvoiceExclTotal());
    EXPECT_EQ(charges.TotalTax, loaded.GetInvoiceTaxTotal());
}

RVH_INSTANTIATE_DATABASE_TEST(ReservationChargeLines);

}  // namespace
}  // namespace rvh
