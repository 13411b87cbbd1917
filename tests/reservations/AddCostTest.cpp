/*
 * Tests additional-cost lines and the lists that hold them. The tests cover pricing from a rate
 * and the tax settings, keeping stored prices, customer matrix prices, incremental saving, the
 * three reservation tables that share AddCostTable, numbering under a new reservation, the
 * distance charge, and the fixed slots of the booking row. SetUp adds tax types of 15% (code 1)
 * and 5% (code 2), plus rates that cost 115 including tax, except NOTE at 0.
 */
#include "MoneyTesting.h"
#include "ReservationTestSupport.h"
#include "pricing/PriceMatrices.h"
#include "reservations/AddCostSlots.h"
#include "reservations/ReservationAddCosts.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

class AddCosts : public ReservationTest {
protected:
    // Returns early when the base fixture was skipped or failed, so no seeding runs without a
    // usable database. FUEL is the untaxed rate. SUPP carries the extra tax-code arguments that
    // the supplier-tax case below resolves to 5%.
    void SetUp() override
    {
        ReservationTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        context->gParameters->TaxAllow = true;
        addTaxType(1, QStringLiteral("15"));
        addTaxType(2, QStringLiteral("5"));
        addRate(QStringLiteral("SEAT"), QStringLiteral("115"));
        addRate(QStringLiteral("FUEL"), QStringLiteral("115"), false);
        addRate(QStringLiteral("SUPP"), QStringLiteral("115"), true, 1, 2);
        addRate(QStringLiteral("NOTE"), QStringLiteral("0"));
    }
};

// Two units of a 115 rate give 230 incl. At 15% the excl is 230 / 1.15 = 200. With tax off or an
// untaxed rate, excl equals incl and the rate is 0. With the supplier code, 230 / 1.05 = 219.0476.
// A remark line carries no amount but keeps its 15% rate.
TEST_P(AddCosts, ALinePricesItselfFromItsRateAndTheTaxSettings)
{
    struct Case {
        const char* name;
        const char* rate;
        bool taxAllowed;
        bool supplierTax;
        bool remarkOnly;
        const char* incl;
        const char* excl;
        const char* taxPerc;
    };
    const Case cases[] = {
        {"taxable rate", "SEAT", true, false, false, "230", "200", "15"},
        {"tax switched off for the company", "SEAT", false, false, false, "230", "230", "0"},
        {"rate without tax", "FUEL", true, false, false, "230", "230", "0"},
        {"the rate's supplier tax code", "SUPP", true, true, false, "230", "219.0476", "5"},
        {"a remark line carries no amount", "SEAT", true, false, true, "0", "0", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case before the line is built, because every iteration shares one context.
        context->gParameters->TaxAllow = c.taxAllowed;
        clsAddCost line(*context);
        line.UseRateSuppTaxCode = c.supplierTax;
        line.setIsRemarkLine(c.remarkOnly);
        line.setRateCode(QString::fromLatin1(c.rate));
        line.setQty(2);
        EXPECT_EQ(line.Amount(), money(c.incl));
        EXPECT_EQ(line.Excl(), money(c.excl));
        EXPECT_EQ(line.Tax(), money(c.incl) - money(c.excl));
        EXPECT_EQ(line.TaxPerc(), money(c.taxPerc));
        EXPECT_EQ(line.Description(), QString::fromLatin1(c.rate) + QStringLiteral(" charge"));
    }
}

// A line whose rate no longer exists has an empty description. It keeps its stored 115 / 100 even
// when its quantity changes to 3.
TEST_P(AddCosts, ALineOfAnUnknownRateKeepsItsStoredAmounts)
{
    db().ExecuteSql(
        QStringLiteral("INSERT INTO ReservationAdditionalCosts (ReservationNum, Type, RateCode, Qty, "
                       "ExclCharge, InclCharge, Remarks, OldTaxSystem, TaxPerc, TaxCode) "
                       "VALUES (4, 1, 'GONE', 2, 100, 115, 'old', FALSE, 15, 1)"));
    collReservationAddCosts list(*context);
    list.LoadForReservation(4);
    ASSERT_EQ(list.Count(), 1);
    clsAddCost& line = list.Item(0);
    EXPECT_TRUE(line.Description().isEmpty());
    line.setQty(3);
    EXPECT_EQ(line.Amount(), money("115"));
    EXPECT_EQ(line.Excl(), money("100"));
}

// The first row charged 30 for 2 units, so its unit price is 15 and three units give 45. Choosing
// SEAT again reprices the line at the rate: 3 × 115 = 345.
TEST_P(AddCosts, AStoredLineKeepsThePriceItWasChargedAt)
{
    db().ExecuteSql(
        QStringLiteral("INSERT INTO ReservationAdditionalCosts (ReservationNum, Type, RateCode, Qty, "
                       "ExclCharge, InclCharge, Remarks, OldTaxSystem, TaxPerc, TaxCode) "
                       "VALUES (4, 1, 'SEAT', 2, 26.087, 30, '', FALSE, 15, 1), "
                       "(4, 1, 'SEAT', 3, 86.9565, 100, '', FALSE, 15, 1)"));
    collReservationAddCosts list(*context);
    list.LoadForReservation(4);
    // A third of 100.00 times three is not 100.00: the same quantity changes nothing.
    list.Item(1).setQty(3);
    EXPECT_EQ(list.Item(1).Amount(), money("100"));
    clsAddCost& line = list.Item(0);
    EXPECT_EQ(line.UnitPrice(), money("15"));
    line.setQty(3);
    EXPECT_EQ(line.Amount(), money("45"));
    // Choosing the rate again prices the line at the rate.
    line.setRateCode(QStringLiteral("SEAT"));
    EXPECT_EQ(line.Amount(), money("345"));
}

// A line chosen for a customer takes the customer's matrix price whichever side of the
// rate's price it lies.
TEST_P(AddCosts, ALineChosenForACustomerTakesTheBestMatrixPrice)
{
    // ACME's SEAT price of 100 is below the rate's 115, and its FUEL price of 130 is above it;
    // both are taken. The excl for two SEAT units is 2 × 86.9565 = 173.913. The customer code
    // matches without regard to case. With no matching matrix row, or no customer, the line stays
    // at 115.
    db().ExecuteSql(
        QStringLiteral("INSERT INTO CustomerRatePrices (CustomerCode, RateCode, ExclUnitPrice, InclUnitPrice) "
                       "VALUES ('ACME', 'SEAT', 86.9565, 100), ('ACME', 'FUEL', 130, 130), "
                       "('OTHER', 'SUPP', 80, 80)"));
    const clsPriceMatricesMaster matrices(*context);
    struct Case {
        const char* name;
        const char* customer;
        const char* rate;
        const char* unitPrice;
        const char* incl;  // of two units
        const char* excl;
    };
    const Case cases[] = {
        {"below the rate's price", "ACME", "SEAT", "100", "200", "173.913"},
        {"above the rate's price", "ACME", "FUEL", "130", "260", "260"},
        {"customer code in another case", "acme", "FUEL", "130", "260", "260"},
        {"no price for the rate", "OTHER", "SEAT", "115", "230", "200"},
        {"another customer's price", "ACME", "SUPP", "115", "230", "200"},
        {"no customer", "", "SEAT", "115", "230", "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsAddCost line(*context);
        line.setRateCode(QString::fromLatin1(c.rate));
        line.setQty(2);
        ApplyBestPrice(line, matrices, QString::fromLatin1(c.customer));
        EXPECT_EQ(line.UnitPrice(), money(c.unitPrice));
        EXPECT_EQ(line.Amount(), money(c.incl));
        EXPECT_EQ(line.Excl(), money(c.excl));
    }
}

// The second save must issue one insert for the new line, one update for the changed one and one
// delete for the removed one. It must leave the kept line alone.
TEST_P(AddCosts, SavingWritesOnlyNewChangedAndRemovedLines)
{
    collReservationAddCosts list(*context);
    list.Add(QStringLiteral("SEAT"), 1, QStringLiteral("kept"));
    list.Add(QStringLiteral("SEAT"), 1, QStringLiteral("changed"));
    list.Add(QStringLiteral("FUEL"), 1, QStringLiteral("removed"));
    list.Save(12);
    // Marks every stored row so that the rows the second save inserts stand apart from those it
    // only updates or leaves.
    db().ExecuteSql(QStringLiteral("UPDATE ReservationAdditionalCosts SET OldTaxSystem = TRUE"));
    // Statement counting starts only now, so the writes that set up the rows are not counted.
    logStatementsOn(QStringLiteral("ReservationAdditionalCosts"));

    collReservationAddCosts loaded(*context);
    loaded.LoadForReservation(12);
    ASSERT_EQ(loaded.Count(), 3);
    loaded.Item(1).setQty(4);
    loaded.RemoveByRemark(QStringLiteral("removed"));
    loaded.Add(QStringLiteral("SUPP"), 1, QStringLiteral("new"));
    loaded.Save();

    EXPECT_EQ(statements(QStringLiteral("INSERT")), 1);
    EXPECT_EQ(statements(QStringLiteral("UPDATE")), 1);
    EXPECT_EQ(statements(QStringLiteral("DELETE")), 1);
    ASSERT_EQ(loaded.Count(), 3);
    for (const clsAddCost& line : loaded)
        EXPECT_NE(line.ID, 0) << line.Remarks.toStdString();
    // 4 × 115 = 460. The totals are 115 + 460 + 115 = 690 incl and 100 + 400 + 100 = 600 excl.
    EXPECT_EQ(loaded.Item(1).Amount(), money("460"));
    EXPECT_EQ(loaded.TotalIncl(), money("690"));
    EXPECT_EQ(loaded.TotalExcl(), money("600"));
    // Two rows keep the TRUE mark: the kept line, and the changed line even after its update. Only
    // the new line is written with FALSE.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ReservationAdditionalCosts WHERE OldTaxSystem = TRUE")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ReservationAdditionalCosts WHERE OldTaxSystem = FALSE "
                                   "AND Remarks = 'new'")),
              1);
}

TEST_P(AddCosts, EachListKeepsItsLinesInItsOwnTable)
{
    // Runs the same save-and-load round trip against any AddCostTable list and checks the row
    // under that list's own owner column.
    const auto roundTrip = [&](AddCostTable& list, AddCostTable& loaded, const QString& table, const QString& owner) {
        clsAddCost& line = list.Add(QStringLiteral("SEAT"), 3, QStringLiteral("driver's seat"));
        // Set after Add, to check that the cost type survives the save and load.
        line.AddCostType = 2;
        list.Save(31);
        loaded.Load(31);
        ASSERT_EQ(loaded.Count(), 1);
        const clsAddCost& back = loaded.Item(0);
        EXPECT_EQ(back.RateCode(), QStringLiteral("SEAT"));
        EXPECT_EQ(back.AddCostType, 2);
        EXPECT_EQ(back.Qty(), 3);
        EXPECT_EQ(back.Amount(), money("345"));
        EXPECT_EQ(back.Excl(), money("300"));
        EXPECT_EQ(back.TaxPerc(), money("15"));
        EXPECT_EQ(back.TaxCode(), 1);
        EXPECT_EQ(back.Remarks, QStringLiteral("driver's seat"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 31").arg(table, owner)), 1);
    };
    {
        SCOPED_TRACE("additional costs");
        collReservationAddCosts list(*context), loaded(*context);
        roundTrip(list, loaded, QStringLiteral("ReservationAdditionalCosts"), QStringLiteral("ReservationNum"));
    }
    {
        SCOPED_TRACE("refundable charges");
        collResRefundCharges list(*context), loaded(*context);
        roundTrip(list, loaded, QStringLiteral("ReservationRefundableCharges"), QStringLiteral("ResNum"));
    }
    {
        SCOPED_TRACE("deposit forfeit costs");
        collResDepForfeitAC list(*context), loaded(*context);
        roundTrip(list, loaded, QStringLiteral("ReservationDepositForfeitAddCosts"), QStringLiteral("ResNum"));
    }
}

// The reservation saved first takes number 1. Lines added to a new reservation must then be stored
// under the number it gets on saving, here 2.
TEST_P(AddCosts, ANewReservationsLinesAreStoredUnderItsNewNumber)
{
    saved(QString(), today(), today());
    clsReservation r = reservation(QString(), today(), today());
    r.AddCosts().Add(QStringLiteral("SEAT"), 1);
    r.Save();
    EXPECT_EQ(r.BookingNumber, 2);
    EXPECT_EQ(r.AddCosts().ReservationNumber(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT ReservationNum FROM ReservationAdditionalCosts")), 2);
}

// 1250 − 1000 = 250 km, less 200 free, gives 50 km, and 50 × 1.50 = 75. The KM rate is untaxed.
TEST_P(AddCosts, TheDistanceChargeFollowsTheExcess)
{
    addRate(QStringLiteral("KM"), QStringLiteral("1.50"), false);
    addItem(QStringLiteral("CAR1"), 0, [](clsItem& item) { item.RateKM = QStringLiteral("KM"); });
    clsReservation r = reservation(QStringLiteral("CAR1"), today(), today());
    r.KMOut = 1000;
    r.KMIn = 1250;
    r.KMFree = 200;
    r.UpdateKMCharge();
    ASSERT_EQ(r.AddCosts().Count(), 1);
    EXPECT_EQ(r.AddCosts().Item(0).Qty(), 50);
    EXPECT_EQ(r.AddCosts().Item(0).Amount(), money("75"));
    r.Save();

    // Raising the free allowance to 300 leaves no excess. The charge line goes, and the next save
    // deletes its stored row.
    r.KMFree = 300;
    r.UpdateKMCharge();
    EXPECT_EQ(r.AddCosts().Count(), 0);
    r.Save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ReservationAdditionalCosts")), 0);
}

// The booking row keeps its lines in numbered slot columns. Removing index 1 (FUEL) moves SUPP
// into index 1 and empties the third slot. The total is 115 + 3 × 115 = 460, and ExistingAddCost
// ignores case.
TEST_P(AddCosts, TheTenSlotsOfTheReservationRow)
{
    const qint64 number = saved(QString(), today(), today());
    clsAddCosts row(*context);
    row.Load(number);
    row.ReservationNumber = number;
    row.Add(QStringLiteral("SEAT"), 1);
    row.Add(QStringLiteral("FUEL"), 2);
    row.Add(QStringLiteral("SUPP"), 3);
    row.Remove(1);
    row.Save();

    clsAddCosts loaded(*context);
    loaded.Load(number);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.AddCost(1).RateCode(), QStringLiteral("SUPP"));
    EXPECT_EQ(loaded.AddCost(1).Qty(), 3);
    EXPECT_EQ(loaded.TotalInc(), money("460"));
    EXPECT_TRUE(loaded.ExistingAddCost(QStringLiteral("seat")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE AddCostCode3 = ''")), 1);

    // Fills every remaining slot, so one more Add has no free slot and is expected to throw.
    for (int i = loaded.Count(); i < clsAddCosts::kSlots; ++i)
        loaded.Add(QStringLiteral("NOTE"), 1);
    EXPECT_THROW(loaded.Add(QStringLiteral("NOTE"), 1), Error);
    loaded.Clear();
    // After Clear, the stored booking row already shows an empty first slot and a zero second
    // quantity without any further Save.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE AddCostCode1 = '' AND AddCost2Qty = 0")), 1);
}

RVH_INSTANTIATE_DATABASE_TEST(AddCosts);

}  // namespace
}  // namespace rvh
