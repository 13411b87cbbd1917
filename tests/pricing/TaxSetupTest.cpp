/*
 * Tests tax setup: the tax-type list cached in the context, saving that list with its validation
 * and default code, and rescaling tax-inclusive prices when a tax percentage changes. Each test
 * seeds data through the PricingTest helpers or direct SQL. It then checks context->gParameters in
 * memory against the Parameter table, and other stored rows, so that both sides agree.
 */
#include "PricingTestSupport.h"
#include "pricing/TaxSetup.h"

#include <gtest/gtest.h>
#include "Context.h"
#include "Errors.h"

namespace rvh {
namespace {

// Builds an unsaved tax type with its percentage parsed through `money`.
clsRavlonTaxType taxType(int code, const char* percentage, const char* description)
{
    clsRavlonTaxType t;
    t.RavlonTaxRateID = code;
    t.TaxPercentage = money(percentage);
    t.TaxDescription = QLatin1String(description);
    return t;
}

class TaxSetup : public PricingTest {};

// A stored tax type stays out of TaxTypesOf while TaxAllow is off. After TaxAllow is switched on,
// RefreshTaxTypes must run before the cached list shows it. Find returns the index of a code, or
// -1 when it is absent.
TEST_P(TaxSetup, TypesFollowTheCompanysTaxSwitch)
{
    db().ExecuteSql(
        QStringLiteral("INSERT INTO RavlonTaxTypes (RavlonTaxRateID, TaxPercentage, TaxDescription) "
                       "VALUES (1, 15, 'VAT')"));
    EXPECT_TRUE(TaxTypesOf(*context).types.empty());
    context->gParameters->TaxAllow = true;
    RefreshTaxTypes(*context);
    EXPECT_EQ(TaxPercentageOf(TaxTypesOf(*context), 1), money("15"));

    collRavlonTaxTypes types(*context);
    types.LoadAll();
    ASSERT_EQ(types.Count(), 1);
    EXPECT_EQ(types.Find(1), 0);
    EXPECT_EQ(types.Item(0).TaxDescription, QStringLiteral("VAT"));
    EXPECT_EQ(types.Find(2), -1);
}

// With its last argument true, SaveTaxTypes stamps the default code onto the taxable item and
// rate. The non-taxable ones stay at 0. It also records DefaultTaxTypesSet both in memory and in
// the Parameter row.
TEST_P(TaxSetup, SavingTheTypesSetsTheDefaultOnTaxableItemsAndRates)
{
    context->gParameters->TaxAllow = true;
    addItem(QStringLiteral("TAXED"), QString());
    addItem(QStringLiteral("FREE"), QString(), {}, {}, false);
    addRate(QStringLiteral("TAXED"), "1", true, 0);
    addRate(QStringLiteral("FREE"), "1", false, 0);

    SaveTaxTypes(*context, {taxType(1, "15", "Standard"), taxType(2, "0", "Zero")}, 1, true);
    EXPECT_TRUE(context->gParameters->DefaultTaxTypesSet);
    EXPECT_EQ(context->gParameters->DefaultTaxType, 1);
    EXPECT_TRUE(db().OpenRecordset(QStringLiteral("SELECT DefaultTaxTypesSet FROM Parameter")).field(0).toBool());
    for (const QString& table : {QStringLiteral("Item"), QStringLiteral("Rates")}) {
        EXPECT_EQ(count(QStringLiteral("SELECT TaxCode + SuppTaxCode FROM %1 WHERE Code = 'TAXED'").arg(table)), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT TaxCode + SuppTaxCode FROM %1 WHERE Code = 'FREE'").arg(table)), 0);
    }
    EXPECT_EQ(TaxPercentageOf(TaxTypesOf(*context), 1), money("15"));

    // A type in use stays; one nobody uses may go.
    EXPECT_THROW(SaveTaxTypes(*context, {taxType(2, "0", "Zero")}, 2, false), Refusal);
    SaveTaxTypes(*context, {taxType(1, "15", "VAT")}, 1, false);
    collRavlonTaxTypes types(*context);
    types.LoadAll();
    ASSERT_EQ(types.Count(), 1);
    EXPECT_EQ(types.Item(0).TaxDescription, QStringLiteral("VAT"));
}

// Each list is refused in turn: a duplicate code, a blank description, a negative percentage, a
// percentage above 100, and a default code that is not in the list. A refusal leaves no tax types
// and no default flag behind.
TEST_P(TaxSetup, RefusesListsThatCannotServe)
{
    const std::vector<std::pair<std::vector<clsRavlonTaxType>, int>> refused = {
        {{taxType(1, "15", "A"), taxType(1, "10", "B")}, 1},
        {{taxType(1, "15", " ")}, 1},
        {{taxType(1, "-1", "A")}, 1},
        {{taxType(1, "100.01", "A")}, 1},
        {{taxType(1, "15", "A")}, 2},
    };
    for (const auto& [types, defaultType] : refused)
        EXPECT_THROW(SaveTaxTypes(*context, types, defaultType, true), Refusal);
    EXPECT_FALSE(context->gParameters->DefaultTaxTypesSet);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RavlonTaxTypes")), 0);
}

// Moving code 1 from 14% to 15% keeps each excl price. Rate 114 goes to 100 excl and then to 115.
// Item prices go from 228 and 11.4 to 230 and 11.5, and category 570 goes to 575. The matrix price
// 57 goes to 57.5. The untaxed rate and the exempt category stay the same. Each count in the
// result is 1, for the single taxed row of each kind.
TEST_P(TaxSetup, AnAdjustmentKeepsThePricesWithoutTax)
{
    taxOn();
    db().ExecuteSql(QStringLiteral("UPDATE RavlonTaxTypes SET TaxPercentage = 14"));
    RefreshTaxTypes(*context);
    addRate(QStringLiteral("TAXED"), "114");
    addRate(QStringLiteral("FREE"), "114", false);
    addItem(QStringLiteral("CAR1"), QString());
    db().ExecuteSql(QStringLiteral("UPDATE Item SET Price1 = 228, Price2 = 11.4 WHERE Code = 'CAR1'"));
    addCategory(QStringLiteral("LUX"), "570");
    addCategory(QStringLiteral("EXEMPT"), "570", 0, true);
    db().ExecuteSql(
        QStringLiteral("INSERT INTO CustomerRatePrices (CustomerCode, RateCode, ExclUnitPrice, "
                       "InclUnitPrice) VALUES ('ACME', 'TAXED', 50, 57)"));

    const TaxAdjustmentResult result = AdjustTaxRate(*context, 1, money("15"), true);
    EXPECT_EQ(result.rates, 1);
    EXPECT_EQ(result.items, 1);
    EXPECT_EQ(result.categories, 1);
    EXPECT_EQ(result.matrixPrices, 1);
    const auto price = [&](const QString& sql) { return db().OpenRecordset(sql).field(0).toMoney(); };
    EXPECT_EQ(price(QStringLiteral("SELECT Rate FROM Rates WHERE Code = 'TAXED'")), money("115"));
    EXPECT_EQ(price(QStringLiteral("SELECT Rate FROM Rates WHERE Code = 'FREE'")), money("114"));
    EXPECT_EQ(price(QStringLiteral("SELECT Price1 FROM Item")), money("230"));
    EXPECT_EQ(price(QStringLiteral("SELECT Price2 FROM Item")), money("11.5"));
    EXPECT_EQ(price(QStringLiteral("SELECT RentalPrice FROM Categories WHERE CategoryName = 'LUX'")), money("575"));
    EXPECT_EQ(price(QStringLiteral("SELECT RentalPrice FROM Categories WHERE CategoryName = 'EXEMPT'")), money("570"));
    EXPECT_EQ(price(QStringLiteral("SELECT InclUnitPrice FROM CustomerRatePrices")), money("57.5"));
    EXPECT_EQ(price(QStringLiteral("SELECT TaxPercentage FROM RavlonTaxTypes")), money("15"));
    EXPECT_EQ(TaxPercentageOf(TaxTypesOf(*context), 1), money("15"));
    EXPECT_EQ(context->gParameters->TaxPercentage, money("15"));
    EXPECT_TRUE(context->gParameters->ZATaxAdjusted);
    EXPECT_TRUE(db().OpenRecordset(QStringLiteral("SELECT ZATaxAdjusted FROM Parameter")).field(0).toBool());
}

// An unknown code is refused without setting ZATaxAdjusted. With its last argument false,
// AdjustTaxRate changes only the percentage and leaves the rate's 115 as it is.
TEST_P(TaxSetup, AnAdjustmentWithoutPricesOrOfAnUnknownCode)
{
    taxOn();
    addRate(QStringLiteral("TAXED"), "115");
    EXPECT_THROW(AdjustTaxRate(*context, 9, money("15"), true), Refusal);
    EXPECT_FALSE(context->gParameters->ZATaxAdjusted);

    const TaxAdjustmentResult result = AdjustTaxRate(*context, 1, money("16"), false);
    EXPECT_EQ(result.rates, 0);
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT Rate FROM Rates")).field(0).toMoney(), money("115"));
    EXPECT_EQ(TaxPercentageOf(TaxTypesOf(*context), 1), money("16"));

    // The flag is reset in memory first. SkipTaxAdjustment is then expected to record it in the
    // Parameter row.
    context->gParameters->ZATaxAdjusted = false;
    SkipTaxAdjustment(*context);
    EXPECT_TRUE(db().OpenRecordset(QStringLiteral("SELECT ZATaxAdjusted FROM Parameter")).field(0).toBool());
}

RVH_INSTANTIATE_DATABASE_TEST(TaxSetup);

}  // namespace
}  // namespace rvh
