/*
 * Tests clsPriceMatricesMaster, which holds special, customer and customer-category rate prices.
 * GetBestPrice picks the lowest price among those that apply. Edits are tracked per key until Save
 * writes them, and a new master loads them back. The BestPrice fixture stores two specials: a
 * weekly one limited to 08:00–12:00 and a daily one covering the whole day; the fixed clock
 * decides which is in effect. The customer vehicle-category discounts are saved and loaded as a
 * whole set per customer.
 */
#include "PricingTestSupport.h"
#include "pricing/PriceMatrices.h"

#include <gtest/gtest.h>
#include "Context.h"
#include "Errors.h"

namespace rvh {
namespace {

class BestPrice : public PricingTest {
protected:
    void SetUp() override
    {
        PricingTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        // Mondays from 08:00 to 12:00; the clock stands on Friday 15 March 2024 at 10:20.
        clsSpecial monday(*context);
        monday.Description = QStringLiteral("Monday");
        clsScheduleItem line;
        line.ScheduleType = ScheduleWeekly;
        line.Detail = 2;
        line.ScheduledStart = QDateTime(QDate(2000, 1, 1), QTime(8, 0));
        line.ScheduledEnd = QDateTime(QDate(2000, 1, 1), QTime(12, 0));
        monday.ScheduleItems = {line};
        monday.Save();
        mondayId = monday.ID;
        clsSpecial always(*context);
        always.Description = QStringLiteral("Always");
        line.ScheduleType = ScheduleDaily;
        line.ScheduledStart = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        line.ScheduledEnd = QDateTime(QDate(2000, 1, 1), QTime(23, 59, 59));
        always.ScheduleItems = {line};
        always.Save();
        alwaysId = always.ID;
    }
    // IDs assigned by Save, so prices can be attached to each special.
    qint64 mondayId = 0;
    qint64 alwaysId = 0;
};

TEST_P(BestPrice, IsTheLowestMatrixPriceWithEarlierSourcesKeepingTies)
{
    clsPriceMatricesMaster master(*context);
    // kNoPrice means nothing matches, here because all three matrices are still empty.
    EXPECT_EQ(master.GetBestPrice(QStringLiteral("KM"), QStringLiteral("ACME"), 3), kNoPrice);

    master.SpecialRatePrices().Add(alwaysId, QStringLiteral("KM"), money("80"), money("80"));
    master.CustomerRatePrices().Add(QStringLiteral("ACME"), QStringLiteral("km"), money("80"), money("80"));
    // The special and ACME both ask 80, so a tie gives 80. Codes match regardless of case ("km",
    // "acme").
    EXPECT_EQ(master.GetBestPrice(QStringLiteral("KM"), QStringLiteral("acme")), money("80"));
    master.CustomerRatePrices().Edit(QStringLiteral("ACME"), QStringLiteral("KM"), money("79.99"), money("79.99"));
    EXPECT_EQ(master.GetBestPrice(QStringLiteral("KM"), QStringLiteral("ACME")), money("79.99"));

    master.CustomerCategoryRatePrices().Add(3, QStringLiteral("KM"), money("70"), money("70"));
    EXPECT_EQ(master.GetBestPrice(QStringLiteral("KM"), QStringLiteral("ACME")), money("79.99"));
    // Category prices compete only when a category is passed, with or without a customer. OTHER
    // sees only the special's 80.
    EXPECT_EQ(master.GetBestPrice(QStringLiteral("KM"), QStringLiteral("ACME"), 3), money("70"));
    EXPECT_EQ(master.GetBestPrice(QStringLiteral("KM"), QString(), 3), money("70"));
    EXPECT_EQ(master.GetBestPrice(QStringLiteral("KM"), QStringLiteral("OTHER")), money("80"));

    // A special not in effect does not compete; of those in effect the lowest counts.
    master.SpecialRatePrices().Add(mondayId, QStringLiteral("KM"), money("1"), money("1"));
    // The Monday special asks only 1 but is not in effect on Friday at 10:20, so it does not
    // compete.
    EXPECT_EQ(master.GetBestPrice(QStringLiteral("KM"), QString()), money("80"));
    // Moves the fixed clock to Monday 09:00, inside 08:00–12:00, so the price of 1 wins.
    clock().set(QDateTime(QDate(2024, 3, 18), QTime(9, 0)));
    EXPECT_EQ(master.GetBestPrice(QStringLiteral("KM"), QString()), money("1"));
    EXPECT_EQ(master.GetBestPrice(QStringLiteral("OTHER"), QStringLiteral("ACME"), 3), kNoPrice);
}

TEST_P(BestPrice, SaveWritesTheChangesOnceAndLoadReadsThemInKeyOrder)
{
    clsPriceMatricesMaster master(*context);
    clsCustomerRatePrices& customer = master.CustomerRatePrices();
    ASSERT_TRUE(customer.Add(QStringLiteral("B"), QStringLiteral("KM"), money("1"), money("1.15")));
    ASSERT_TRUE(customer.Add(QStringLiteral("A"), QStringLiteral("KM"), money("2"), money("2.30")));
    ASSERT_TRUE(customer.Add(QStringLiteral("A"), QStringLiteral("INS"), money("3"), money("3.45")));
    // Add refuses a key that exists in another case ("a"/"ins" against "A"/"INS").
    EXPECT_FALSE(customer.Add(QStringLiteral("a"), QStringLiteral("ins"), money("9"), money("9")));
    master.Save();
    EXPECT_FALSE(customer.HasChanges());

    customer.Edit(QStringLiteral("A"), QStringLiteral("KM"), money("4"), money("4.60"));
    customer.Remove(QStringLiteral("B"), QStringLiteral("KM"));
    customer.Add(QStringLiteral("C"), QStringLiteral("KM"), money("5"), money("5.75"));
    customer.Add(QStringLiteral("D"), QStringLiteral("KM"), money("6"), money("6"));
    // D added and removed before any save leaves nothing behind: after Save only A/INS, A/KM and
    // C/KM remain, so the count is 3.
    customer.Remove(QStringLiteral("D"), QStringLiteral("KM"));
    EXPECT_EQ(customer.ChangeOf(QStringLiteral("A"), QStringLiteral("KM")), PriceChange::Changed);
    EXPECT_EQ(customer.ChangeOf(QStringLiteral("B"), QStringLiteral("KM")), PriceChange::Removed);
    EXPECT_EQ(customer.ChangeOf(QStringLiteral("C"), QStringLiteral("KM")), PriceChange::New);
    // A removed price stops answering GetPrice at once, before Save.
    EXPECT_EQ(customer.GetPrice(QStringLiteral("B"), QStringLiteral("KM")), kNoPrice);
    master.Save();

    clsPriceMatricesMaster again(*context);
    const std::vector<clsRatePrice> a = again.GetPricesForCustomer(QStringLiteral("a"));
    ASSERT_EQ(a.size(), 2u);
    // Loaded prices come back in key order, so INS comes before KM.
    EXPECT_EQ(a[0].RateCode, QStringLiteral("INS"));
    EXPECT_EQ(a[1].RateCode, QStringLiteral("KM"));
    EXPECT_EQ(a[1].InclUnitPrice, money("4.60"));
    // Tax per unit is incl minus excl: 4.60 − 4 = 0.60.
    EXPECT_EQ(a[1].TaxUnitPrice(), money("0.60"));
    EXPECT_TRUE(again.GetPricesForCustomer(QStringLiteral("B")).empty());
    EXPECT_EQ(again.CustomerRatePrices().GetPrice(QStringLiteral("C"), QStringLiteral("KM")), money("5.75"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerRatePrices")), 3);

    // Taken out and put back before saving, a stored price is updated in place.
    again.CustomerRatePrices().Remove(QStringLiteral("C"), QStringLiteral("KM"));
    again.CustomerRatePrices().Add(QStringLiteral("C"), QStringLiteral("KM"), money("7"), money("7"));
    again.Save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerRatePrices WHERE CustomerCode = 'C' AND "
                                   "InclUnitPrice = 7")),
              1);
}

TEST_P(BestPrice, KeepsTheSpecialAndCategoryMatricesApart)
{
    clsPriceMatricesMaster master(*context);
    master.SpecialRatePrices().Add(alwaysId, QStringLiteral("KM"), money("1"), money("1"));
    master.CustomerCategoryRatePrices().Add(2, QStringLiteral("KM"), money("2"), money("2"));
    master.Save();
    clsPriceMatricesMaster again(*context);
    ASSERT_EQ(again.GetPricesForSpecial(alwaysId).size(), 1u);
    EXPECT_TRUE(again.GetPricesForSpecial(mondayId).empty());
    ASSERT_EQ(again.GetPricesForCustomerCategory(2).size(), 1u);
    EXPECT_EQ(again.GetPricesForCustomerCategory(2)[0].InclUnitPrice, money("2"));
    // Both specials saved in SetUp are loaded.
    EXPECT_EQ(again.Specials().Count(), 2);
}

class CategoryDiscounts : public PricingTest {};

TEST_P(CategoryDiscounts, AreReplacedWholeForTheCustomer)
{
    // Each save replaces the customer's whole set, so ACME ends with LUX at 12.5 only, while
    // OTHER's set is untouched.
    SaveCustomerVehCatPrices(*context, QStringLiteral("ACME"),
                             {{QStringLiteral("LUX"), 10}, {QStringLiteral("ECO"), 5}});
    SaveCustomerVehCatPrices(*context, QStringLiteral("OTHER"), {{QStringLiteral("LUX"), 1}});
    SaveCustomerVehCatPrices(*context, QStringLiteral("ACME"), {{QStringLiteral("LUX"), 12.5}});
    const std::vector<CustomerVehCatPrice> acme = LoadCustomerVehCatPrices(*context, QStringLiteral("ACME"));
    ASSERT_EQ(acme.size(), 1u);
    EXPECT_EQ(acme[0].RateCode, QStringLiteral("LUX"));
    EXPECT_EQ(acme[0].DiscountPerc, 12.5);
    EXPECT_EQ(LoadCustomerVehCatPrices(*context, QStringLiteral("OTHER")).size(), 1u);

    // Codes repeated in a different case, or a percentage above 100, throw Refusal, and ACME's
    // stored 12.5 stays as it was.
    EXPECT_THROW(SaveCustomerVehCatPrices(*context, QStringLiteral("ACME"),
                                          {{QStringLiteral("LUX"), 1}, {QStringLiteral("lux"), 2}}),
                 Refusal);
    EXPECT_THROW(SaveCustomerVehCatPrices(*context, QStringLiteral("ACME"), {{QStringLiteral("LUX"), 100.5}}), Refusal);
    EXPECT_EQ(LoadCustomerVehCatPrices(*context, QStringLiteral("ACME"))[0].DiscountPerc, 12.5);
}

RVH_INSTANTIATE_DATABASE_TEST(BestPrice);
RVH_INSTANTIATE_DATABASE_TEST(CategoryDiscounts);

}  // namespace
}  // namespace rvh
