/*
 * Checks the tax conversions against a fixed list of tax types, the percentage lookup, and that a
 * Context reads its tax types only once. kTypes lists code 1 twice, so each result for code 1 must
 * come from its first entry; codes 3 and 4 are absent.
 */
#include "Context.h"
#include "DataAccess.h"
#include "MoneyTesting.h"
#include "QtPrinters.h"
#include "Tax.h"
#include "TestCases.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// By the cases below, code 1's first entry is 15 percent and code 2's is 50 percent; the third
// entry repeats code 1 and must never be used.
const TaxTypeList kTypes{{{1, Money::fromUnits(150000), QStringLiteral("VAT")},
                          {2, Money::fromUnits(500000), QStringLiteral("Half")},
                          {1, Money::fromUnits(990000), QStringLiteral("Shadowed")}}};

struct ConversionCase {
    const char* name;
    const char* amount;
    int taxCode;
    const char* excl;       // ExclFromIncl
    const char* incl;       // InclFromExcl
    const char* taxOfIncl;  // TaxOfAmount, inclusive
    const char* taxOfExcl;  // TaxOfAmount, exclusive
};
// Prints only the case name in gtest's messages.
void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.name;
}

class TaxConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(TaxConversion, ConvertsByTheFirstTypeOfTheCodeRoundingHalvesToEven)
{
    const ConversionCase& c = GetParam();
    const Money amount = money(c.amount);
    EXPECT_EQ(ExclFromIncl(kTypes, amount, c.taxCode), money(c.excl));
    EXPECT_EQ(InclFromExcl(kTypes, amount, c.taxCode), money(c.incl));
    EXPECT_EQ(TaxOfAmount(kTypes, amount, c.taxCode, true), money(c.taxOfIncl));
    EXPECT_EQ(TaxOfAmount(kTypes, amount, c.taxCode, false), money(c.taxOfExcl));
}

// At 50 percent, 0.0003 × 1.5 = 0.00045 rounds to 0.0004 and 0.0009 × 1.5 = 0.00135 to 0.0014,
// each to the even last of four decimals. Likewise the exclusive taxes 0.00015 and 0.00045 become
// 0.0002 and 0.0004.
INSTANTIATE_TEST_SUITE_P(
    Tax, TaxConversion,
    testing::Values(ConversionCase{"Fifteen", "115", 1, "100", "132.25", "15", "17.25"},
                    ConversionCase{"FifteenOfOne", "1", 1, "0.8696", "1.15", "0.1304", "0.15"},
                    ConversionCase{"HalvesToEvenBelow", "0.0003", 2, "0.0002", "0.0004", "0.0001", "0.0002"},
                    ConversionCase{"HalvesToEvenAbove", "0.0009", 2, "0.0006", "0.0014", "0.0003", "0.0004"},
                    ConversionCase{"Negative", "-115", 1, "-100", "-132.25", "-15", "-17.25"},
                    ConversionCase{"UnknownCodeHasNoTax", "99.99", 4, "99.99", "99.99", "0", "0"}),
    caseName<ConversionCase>);

TEST(TaxPercentage, IsThatOfTheFirstTypeWithTheCodeAndZeroForAnUnknownCode)
{
    EXPECT_EQ(TaxPercentageOf(kTypes, 1), Money::fromUnits(150000));
    EXPECT_EQ(TaxPercentageOf(kTypes, 3), Money());
    EXPECT_EQ(TaxPercentageOf(TaxTypeList{}, 1), Money());
    // At minus a hundred percent there is nothing to divide an inclusive amount by, so
    // ExclFromIncl throws.
    const TaxTypeList minusHundred{{{9, Money::fromUnits(-1000000), QStringLiteral("broken")}}};
    EXPECT_THROW(ExclFromIncl(minusHundred, money("1"), 9), Error);
}

class TaxTypes : public DatabaseTest {};

TEST_P(TaxTypes, AreReadFromTheDatabaseOnceForAContext)
{
    connection().ExecuteSql(
        QStringLiteral("INSERT INTO RavlonTaxTypes (RavlonTaxRateID, TaxPercentage, TaxDescription) VALUES (?, ?, ?)"),
        {3, QVariant::fromValue(money("12.5")), QStringLiteral("Reduced")});
    // A fresh Context opens the test database's location and reads its types on the first request.
    Context context;
    context.openDatabase(database().location());
    const TaxTypeList& types = TaxTypesOf(context);
    ASSERT_EQ(types.types.size(), 1u);
    EXPECT_EQ(types.types[0].code, 3);
    EXPECT_EQ(types.types[0].description, QStringLiteral("Reduced"));
    EXPECT_EQ(TaxPercentageOf(types, 3), money("12.5"));

    connection().ExecuteSql(QStringLiteral("DELETE FROM RavlonTaxTypes"));
    // After the delete the Context hands back the same object it loaded, while LoadRavlonTaxTypes
    // reads the now empty table.
    EXPECT_EQ(&TaxTypesOf(context), &types);
    EXPECT_TRUE(LoadRavlonTaxTypes(connection()).types.empty());
}

RVH_INSTANTIATE_DATABASE_TEST(TaxTypes);

}  // namespace
}  // namespace rvh
