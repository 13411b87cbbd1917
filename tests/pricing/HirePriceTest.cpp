/*
 * Tests clsHirePrice, which turns hire dates, typed days, a rental fee, tax settings and odometer
 * readings into prices, free kilometres and cost lines written into a TestCostLines.
 * OfflineContext builds a Context with parameters, two tax types, a grace period and a fixed clock
 * but no database, for rules that need none. Parameter tables fix the charged-day count, rental
 * and tax figures, kilometre excess and explanation rows. HirePriceOnDatabase adds rates, a
 * category and an item, then checks customer discounts, per-day insurance lines, the excess line's
 * price and the Values/Load round trip.
 */
#include "PricingTestSupport.h"
#include "pricing/HirePrice.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// A workstation without a database, for the rules that need none.
struct OfflineContext {
    // The defaults mean no tax and no grace period.
    explicit OfflineContext(bool taxAllow = false, int graceHours = 0)
    {
        context.gParameters = std::make_unique<clsParameters>();
        context.gParameters->TaxAllow = taxAllow;
        // Tax type 1 (15%) applies whenever no reservation tax code is set.
        context.gParameters->DefaultTaxType = 1;
        context.gGracePeriod = graceHours;
        // Two tax types: code 1 at 15 and code 2 at 10. The rental cases divide by 1.15 or 1.10
        // accordingly.
        context.gTaxTypes = std::make_shared<const TaxTypeList>(
            TaxTypeList{{{1, money("15"), QStringLiteral("VAT")}, {2, money("10"), QStringLiteral("Reduced")}}});
    }
    // The clock is fixed at 15 March 2024 10:00, so anything that reads the current time is
    // repeatable.
    Context context{std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(10, 0)))};
};

// `grace` is in hours; `uncharged` is subtracted after the day count.
struct DaysCase {
    const char* name;
    int grace;
    QDate startDate;
    QTime startTime;
    QDate endDate;
    QTime endTime;
    int uncharged;
    int expected;
};
void PrintTo(const DaysCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChargedDaysCase : public testing::TestWithParam<DaysCase> {};

TEST_P(ChargedDaysCase, CountsCalendarDaysPlusOnePastTheGraceLessUncharged)
{
    const DaysCase& c = GetParam();
    OfflineContext offline(false, c.grace);
    TestCostLines lines;
    clsHirePrice price(offline.context, lines);
    // ChargedDays both returns the count and stores it as text in DaysCharged.
    EXPECT_EQ(price.ChargedDays(c.startDate, c.startTime, c.endDate, c.endTime, c.uncharged), c.expected);
    EXPECT_EQ(price.DaysCharged, QString::number(c.expected));
}

const QDate d1(2024, 5, 1), d3(2024, 5, 3);
// 1 May 08:00 to 3 May is 2 calendar days. A return at or past start plus grace (09:00) adds one,
// so 08:30 gives 2 while 09:00 and 09:30 give 3. With grace 0 and a return at the start time, the
// extra day applies: 2+1=3, less 2 uncharged gives 1. The result never goes below 0, whether
// uncharged days exceed the count or the end is before the start.
INSTANTIATE_TEST_SUITE_P(HirePrice, ChargedDaysCase,
                         testing::Values(DaysCase{"BackWithinTheGrace", 1, d1, QTime(8, 0), d3, QTime(8, 30), 0, 2},
                                         DaysCase{"BackPastTheGrace", 1, d1, QTime(8, 0), d3, QTime(9, 30), 0, 3},
                                         DaysCase{"BackExactlyAtTheGrace", 1, d1, QTime(8, 0), d3, QTime(9, 0), 0, 3},
                                         DaysCase{"SameDayWithinTheGrace", 1, d1, QTime(8, 0), d1, QTime(8, 30), 0, 0},
                                         DaysCase{"SameDayPastTheGrace", 1, d1, QTime(8, 0), d1, QTime(10, 0), 0, 1},
                                         DaysCase{"GraceReachingBeforeMidnight", 1, d1, QTime(23, 0), d3, QTime(0, 30),
                                                  0, 2},
                                         DaysCase{"UnchargedDaysTakenOff", 0, d1, QTime(8, 0), d3, QTime(8, 0), 2, 1},
                                         DaysCase{"MoreUnchargedThanDays", 0, d1, QTime(8, 0), d3, QTime(8, 0), 9, 0},
                                         DaysCase{"EndBeforeStart", 0, d3, QTime(8, 0), d1, QTime(8, 0), 0, 0}),
                         caseName<DaysCase>);

TEST(HirePriceDays, TypedDaysKeepTheirUnchargedDaysWhenTheDatesChange)
{
    OfflineContext offline;
    TestCostLines lines;
    clsHirePrice price(offline.context, lines);
    // Grace 0 and a return exactly at the start time give 4 calendar days plus one, so 5.
    price.SetHireDates(d1, QTime(8, 0), QDate(2024, 5, 5), QTime(8, 0));
    EXPECT_EQ(price.DaysCharged, QStringLiteral("5"));

    // Typing days derives UnchargedDays as computed minus typed: 5 − 3 = 2.
    price.SetDaysCharged(QStringLiteral("3"));
    EXPECT_EQ(price.UnchargedDays, 2);
    // New dates recompute 5 calendar days plus one, 6, less the kept 2 uncharged, so 4.
    price.SetHireDates(d1, QTime(8, 0), QDate(2024, 5, 6), QTime(8, 0));
    EXPECT_EQ(price.DaysCharged, QStringLiteral("4"));

    // Text that is no number changes the field only.
    price.SetDaysCharged(QStringLiteral("three"));
    EXPECT_EQ(price.UnchargedDays, 2);
}

// fee and days are the typed texts. The rest are the expected PriceIncl, PriceExcl, Tax, KMFree
// and RentalFeeExcl.
struct RentalCase {
    const char* name;
    bool taxAllow;
    bool nonVatable;
    std::optional<int> reservationTaxCode;
    const char* fee;
    const char* days;
    const char* incl;
    const char* excl;
    const char* tax;
    const char* freeKm;
    const char* feeExcl;
};
void PrintTo(const RentalCase& c, std::ostream* os)
{
    *os << c.name;
}

class RentalCaseTest : public testing::TestWithParam<RentalCase> {};

// Each case starts from a stored price of 40.00 for 1 day with 100 free kilometres a day.
TEST_P(RentalCaseTest, PricesTheDaysChargedAtTheFee)
{
    const RentalCase& c = GetParam();
    OfflineContext offline(c.taxAllow);
    TestCostLines lines;
    clsHirePrice price(offline.context, lines);
    price.NonVATAble = c.nonVatable;
    price.ReservationTaxCode = c.reservationTaxCode;
    // KMFree comes from this per-day allowance times the days priced.
    price.FreeKMPerDay = 100;
    HirePriceValues stored;
    stored.ItemPrice = money("40");
    stored.ARRental = money("40");
    stored.DurationCharged = 1;
    stored.KMFree = 100;
    // Load sets the fallback state that the non-number cases keep: 40.00 including tax for one
    // day.
    price.Load(stored);

    // RentalFee is assigned without a setter, so the recalculation happens in SetDaysCharged.
    price.RentalFee = QLatin1String(c.fee);
    price.SetDaysCharged(QLatin1String(c.days));
    EXPECT_EQ(price.PriceIncl.format(), QLatin1String(c.incl));
    EXPECT_EQ(price.PriceExcl.format(), QLatin1String(c.excl));
    EXPECT_EQ(price.Tax.format(), QLatin1String(c.tax));
    EXPECT_EQ(price.KMFree, QLatin1String(c.freeKm));
    EXPECT_EQ(price.RentalFeeExcl, QLatin1String(c.feeExcl));
}

// Fee 115 with tax type 1 over 2 days: incl 230, excl 230/1.15 = 200, tax 30, fee excl 100. Code 2
// gives 110 → 100 + 10. NonVATAble charges no tax. Zero days are priced as one day, while negative
// days zero the price and the free kilometres. 33.3333 × 3 rounds to 100.00. A non-numeric fee
// keeps 40.00, which is 34.78 + 5.22, while free km still follow 2 days. Non-numeric days change
// neither.
INSTANTIATE_TEST_SUITE_P(
    HirePrice, RentalCaseTest,
    testing::Values(
        RentalCase{"ThreeDaysWithoutTax", false, false, {}, "100", "3", "300.00", "300.00", "0.00", "300", "100.00"},
        RentalCase{"ZeroDaysAsOneDay", false, false, {}, "100", "0", "100.00", "100.00", "0.00", "100", "100.00"},
        RentalCase{"NegativeDaysGiveZeros", false, false, {}, "100", "-2", "0.00", "0.00", "0.00", "0", "100.00"},
        RentalCase{"TaxOnTheDefaultTaxType", true, false, {}, "115", "2", "230.00", "200.00", "30.00", "200", "100.00"},
        RentalCase{"TaxOfTheReservationsCode", true, false, 2, "110", "1", "110.00", "100.00", "10.00", "100",
                   "100.00"},
        RentalCase{"NonVATAbleCategory", true, true, {}, "115", "2", "230.00", "230.00", "0.00", "200", "115.00"},
        RentalCase{"ShownToTwoDecimals", false, false, {}, "33.3333", "3", "100.00", "100.00", "0.00", "300", "33.33"},
        RentalCase{"FeeNotANumberKeepsThePrice", true, false, {}, "abc", "2", "40.00", "34.78", "5.22", "200", "34.78"},
        RentalCase{
            "DaysNotANumberChangeNothing", true, false, {}, "100", "x", "40.00", "34.78", "5.22", "100", "34.78"}),
    caseName<RentalCase>);

// The readings and the allowance are texts; `used` and `charged` are the expected counts.
struct KilometreCase {
    const char* name;
    const char* out;
    const char* in;
    const char* free;
    qint64 used;
    qint64 charged;
};
void PrintTo(const KilometreCase& c, std::ostream* os)
{
    *os << c.name;
}

class KilometreCaseTest : public testing::TestWithParam<KilometreCase> {};

TEST_P(KilometreCaseTest, ChargesTheKilometresBeyondTheFreeOnes)
{
    const KilometreCase& c = GetParam();
    OfflineContext offline;
    TestCostLines lines;
    clsHirePrice price(offline.context, lines);
    price.KMOut = QLatin1String(c.out);
    price.KMIn = QLatin1String(c.in);
    price.KMFree = QLatin1String(c.free);
    // Used is in minus out, floored at 0; charged is used minus free, floored at 0. Non-numeric
    // text counts as 0. For example, 1250 − 1000 = 250, less 200 free = 50.
    price.RecalculateKilometres();
    EXPECT_EQ(price.KMUsed, c.used);
    EXPECT_EQ(price.KMCharged, c.charged);
}

INSTANTIATE_TEST_SUITE_P(HirePrice, KilometreCaseTest,
                         testing::Values(KilometreCase{"Excess", "1000", "1250", "200", 250, 50},
                                         KilometreCase{"UsedEqualToFree", "1000", "1200", "200", 200, 0},
                                         KilometreCase{"InBelowOut", "1000", "900", "0", 0, 0},
                                         KilometreCase{"NotNumbersCountAsZero", "abc", "500", "x", 500, 500}),
                         caseName<KilometreCase>);

TEST(HirePriceKilometres, FieldsThatAreNoNumberAreResetToZero)
{
    OfflineContext offline;
    TestCostLines lines;
    clsHirePrice price(offline.context, lines);
    price.KMOut = QStringLiteral("abc");
    // SetKMIn recalculates and rewrites the non-numeric KMOut as "0", so used becomes 500 − 0.
    price.SetKMIn(QStringLiteral("500"));
    EXPECT_EQ(price.KMOut, QStringLiteral("0"));
    EXPECT_EQ(price.KMIn, QStringLiteral("500"));
    // A reading typed as no number waits for a number before anything follows.
    price.SetKMIn(QStringLiteral("5x"));
    EXPECT_EQ(price.KMIn, QStringLiteral("5x"));
    EXPECT_EQ(price.KMUsed, 500);
}

// The explanation's rows, by label.
QString explained(const QList<PriceExplanationRow>& rows, const QString& label, QString PriceExplanationRow::*column)
{
    // Returns the chosen column of the first row with a matching label, or "(no row)" so that an
    // absent row fails the comparison visibly.
    for (const PriceExplanationRow& row : rows)
        if (row.Label == label)
            return row.*column;
    return QStringLiteral("(no row)");
}

// minimumDays, days and fee are set before the explanation; rental and figure are the expected
// Rental row.
struct ExplanationCase {
    const char* name;
    int minimumDays;
    const char* days;
    const char* fee;
    const char* rental;  // the rental row's calculation
    const char* figure;
};
void PrintTo(const ExplanationCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExplanationCaseTest : public testing::TestWithParam<ExplanationCase> {};

// The rental row says what RecalculateRental charged, the minimum days included.
TEST_P(ExplanationCaseTest, TheRentalRowShowsTheDaysPriced)
{
    const ExplanationCase& c = GetParam();
    OfflineContext offline;
    TestCostLines lines;
    clsHirePrice price(offline.context, lines);
    // MinimumDays is set before the days, so the recalculation in SetDaysCharged already applies
    // it.
    price.MinimumDays = c.minimumDays;
    price.RentalFee = QLatin1String(c.fee);
    price.SetDaysCharged(QLatin1String(c.days));
    const QDateTime start(d1, QTime(8, 0));
    // The dates passed here are two days apart, but the Rental row follows the typed days; "KM" is
    // the distance rate code.
    const auto rows = price.Explanation(start, start.addDays(2), QStringLiteral("KM"));
    EXPECT_EQ(explained(rows, QStringLiteral("Rental"), &PriceExplanationRow::Calculation),
              QString::fromUtf8(c.rental));
    EXPECT_EQ(explained(rows, QStringLiteral("Rental"), &PriceExplanationRow::Figure), QLatin1String(c.figure));
    EXPECT_EQ(explained(rows, QStringLiteral("Days charged"), &PriceExplanationRow::Figure), QLatin1String(c.days));
}

// A minimum of 1 turns 0 days into one charged day, with a note. A minimum of 3 lifts 1 day to 3,
// giving 300.00. Negative days or a non-numeric fee leave the calculation empty and the figure
// 0.00.
INSTANTIATE_TEST_SUITE_P(
    HirePrice, ExplanationCaseTest,
    testing::Values(ExplanationCase{"ThreeDays", 1, "3", "100", "100 \u00d7 3 days", "300.00"},
                    ExplanationCase{"OneDay", 1, "1", "100", "100 \u00d7 1 day", "100.00"},
                    ExplanationCase{"ZeroDaysChargedAsOne", 1, "0", "100",
                                    "100 \u00d7 1 day (a hire of 0 days is charged as one day)", "100.00"},
                    // A part of a changed-over hire has no minimum: 0 days cost nothing.
                    ExplanationCase{"ZeroDaysWithoutAMinimum", 0, "0", "100", "100 \u00d7 0 days", "0.00"},
                    ExplanationCase{"OneDayBelowAMinimumOfThree", 3, "1", "100",
                                    "100 \u00d7 3 days (a hire of 1 day is charged as 3 days)", "300.00"},
                    ExplanationCase{"NegativeDaysExplainNothing", 1, "-1", "100", "", "0.00"},
                    ExplanationCase{"FeeNotANumberExplainsNothing", 1, "2", "abc", "", "0.00"}),
    caseName<ExplanationCase>);

TEST(HirePriceExplanation, TheGracePeriodSaysWhenAReturnAddsNoDay)
{
    struct Case {
        int grace;
        QTime start;
        const char* expected;
    };
    // The cutoff is start plus grace: 08:00 + 1h = 09:00 and 10:30 + 3h = 13:30. At 23:00 + 2h the
    // cutoff passes midnight and the wording changes.
    for (const Case& c : {Case{1, QTime(8, 0), "1 hour: back before 09:00 adds no day"},
                          Case{3, QTime(10, 30), "3 hours: back before 13:30 adds no day"},
                          Case{0, QTime(8, 0), "0 hours: back before 08:00 adds no day"},
                          Case{2, QTime(23, 0), "2 hours: the last day adds no day"}}) {
        OfflineContext offline(false, c.grace);
        TestCostLines lines;
        clsHirePrice price(offline.context, lines);
        const QDateTime start(d1, c.start);
        // Back two days later, half an hour after the start time: a third day unless a grace covers it.
        const auto rows = price.Explanation(start, start.addDays(2).addSecs(1800), QStringLiteral("KM"));
        EXPECT_EQ(explained(rows, QStringLiteral("Grace period"), &PriceExplanationRow::Calculation),
                  QLatin1String(c.expected));
        // The return is 30 minutes after the start time. That is within every grace of 1 hour or
        // more, so 2 days out; with grace 0 it adds a third day.
        EXPECT_EQ(explained(rows, QStringLiteral("Days out"), &PriceExplanationRow::Figure),
                  QString::number(c.grace >= 1 ? 2 : 3))
            << c.expected;
    }
}

// Rates INS at 50 and KM at 2.5, and category LUX at 500 with 100. Below, that 100 shows up as 100
// free kilometres per charged day. CAR1 uses INS for insurance and KM for distance.
class HirePriceOnDatabase : public PricingTest {
protected:
    void SetUp() override
    {
        PricingTest::SetUp();
        // Adds no rows when the base setup skipped the test or failed.
        if (IsSkipped() || HasFailure())
            return;
        addRate(QStringLiteral("INS"), "50");
        addRate(QStringLiteral("KM"), "2.5");
        addCategory(QStringLiteral("LUX"), "500", 100);
        addItem(QStringLiteral("CAR1"), QStringLiteral("LUX"), QStringLiteral("INS"), QStringLiteral("KM"));
    }
    // Gives customer ACME a KM price with equal excl and incl unit prices.
    void customerPrice(const char* price)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO CustomerRatePrices (CustomerCode, RateCode, ExclUnitPrice, "
                                       "InclUnitPrice) VALUES ('ACME', 'KM', ?, ?)"),
                        {moneyValue(price), moneyValue(price)});
    }
};

TEST_P(HirePriceOnDatabase, ACustomersCategoryDiscountLowersTheRentalFee)
{
    // The discount row uses lowercase 'lux' yet applies to LUX, so category codes match regardless
    // of case.
    db().ExecuteSql(
        QStringLiteral("INSERT INTO CustomerVehCatPrices (CustCode, RateCode, DiscountPerc) "
                       "VALUES ('ACME', 'lux', 10)"));
    TestCostLines lines;
    clsHirePrice price(*context, lines);
    price.SetItem(QStringLiteral("CAR1"));
    price.SetCategory(QStringLiteral("LUX"));
    price.SetHireDates(d1, QTime(8, 0), d3, QTime(8, 0));

    // 500 less 10% is 450; over the 3 days from 1 May to 3 May that is 1350. A customer with no
    // discount gets 500 and 1500.
    price.ApplyCategoryPrices(QStringLiteral("LUX"), QStringLiteral("ACME"));
    EXPECT_EQ(price.RentalFee, QStringLiteral("450.00"));
    EXPECT_EQ(price.PriceIncl, money("1350"));

    price.ApplyCategoryPrices(QStringLiteral("LUX"), QStringLiteral("OTHER"));
    EXPECT_EQ(price.RentalFee, QStringLiteral("500.00"));
    EXPECT_EQ(price.PriceIncl, money("1500"));
    // CategoryText joins code and description with "  -  ", and CategoryCodeOf recovers the code
    // from it.
    EXPECT_EQ(price.CategoryText, QStringLiteral("LUX  -  LUX cars"));
    EXPECT_EQ(clsHirePrice::CategoryCodeOf(price.CategoryText), QStringLiteral("LUX"));
}

TEST_P(HirePriceOnDatabase, InsuranceLinesAreChargedPerDayUntilInvoiced)
{
    TestCostLines lines(money("50"));
    // The lowercase "ins" line still matches the item's INS insurance rate. The OTHER line must
    // stay at quantity 1.
    lines.SetLineQty(lines.AddWithCode(QStringLiteral("ins")), 1);
    lines.SetLineQty(lines.AddWithCode(QStringLiteral("OTHER")), 1);
    clsHirePrice price(*context, lines);
    price.SetItem(QStringLiteral("CAR1"));
    price.SetCategory(QStringLiteral("LUX"));

    price.SetHireDates(d1, QTime(8, 0), d3, QTime(8, 0));
    // The insurance quantity follows the 3 days charged: 3 × 50 = 150. Free kilometres are 3 ×
    // 100.
    EXPECT_EQ(lines.lines[0].qty, 3);
    EXPECT_EQ(lines.LineInclAmount(0), money("150"));
    EXPECT_EQ(lines.lines[1].qty, 1);
    EXPECT_EQ(price.KMFree, QStringLiteral("300"));

    // Typing -1 days drops the insurance quantity to 0.
    price.SetDaysCharged(QStringLiteral("-1"));
    EXPECT_EQ(lines.lines[0].qty, 0);

    price.Invoiced = true;
    price.SetHireDates(d1, QTime(8, 0), QDate(2024, 5, 10), QTime(8, 0));
    // The typed -1 left 4 days uncharged.
    EXPECT_EQ(price.DaysCharged, QStringLiteral("6"));
    // Once invoiced, the date change updates DaysCharged but leaves the insurance quantity and
    // KMFree as the -1 days left them.
    EXPECT_EQ(lines.lines[0].qty, 0);
    EXPECT_EQ(price.KMFree, QStringLiteral("0"));
}

TEST_P(HirePriceOnDatabase, TheExcessLineTakesTheRateOrALowerMatrixPrice)
{
    customerPrice("2");
    TestCostLines lines;
    clsHirePrice price(*context, lines);
    price.SetItem(QStringLiteral("CAR1"));
    price.SetKMFree(QStringLiteral("200"));
    price.SetKMOut(QStringLiteral("1000"));
    price.SetKMIn(QStringLiteral("1250"));
    // 1250 − 1000 − 200 free = 50 km, at the KM rate of 2.5, gives one line of 125.
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.lines[0].rateCode, QStringLiteral("KM"));
    EXPECT_EQ(lines.lines[0].qty, 50);
    EXPECT_EQ(lines.LineUnitPrice(0), money("2.5"));
    EXPECT_EQ(lines.LineInclAmount(0), money("125"));

    price.CustomerCode = QStringLiteral("ACME");
    // With ACME's matrix price of 2 below the rate, the same single line now carries 100 km × 2 =
    // 200.
    price.SetKMIn(QStringLiteral("1300"));
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.lines[0].qty, 100);
    EXPECT_EQ(lines.LineUnitPrice(0), money("2"));
    EXPECT_EQ(lines.LineInclAmount(0), money("200"));

    // Once invoiced the line stays as it was charged.
    price.Invoiced = true;
    price.SetKMIn(QStringLiteral("1500"));
    // KMCharged still follows the readings (1500 − 1000 − 200), but the invoiced line keeps 100.
    EXPECT_EQ(price.KMCharged, 300);
    EXPECT_EQ(lines.lines[0].qty, 100);
}

TEST_P(HirePriceOnDatabase, AMatrixPriceAboveTheRateIsNotApplied)
{
    // ACME's 3 is above the rate of 2.5, so the rate stays: 10 km × 2.5 = 25.
    customerPrice("3");
    TestCostLines lines;
    clsHirePrice price(*context, lines);
    price.SetItem(QStringLiteral("CAR1"));
    price.CustomerCode = QStringLiteral("ACME");
    price.SetKMIn(QStringLiteral("10"));
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.LineUnitPrice(0), money("2.5"));
    EXPECT_EQ(lines.LineInclAmount(0), money("25"));
}

TEST_P(HirePriceOnDatabase, AnItemWithoutADistanceRateGetsNoExcessLine)
{
    addItem(QStringLiteral("CAR2"), QStringLiteral("LUX"));
    // CAR2 has no distance rate and CAR3 names GONE, which was never added. Kilometres are still
    // counted, but no line is written.
    addItem(QStringLiteral("CAR3"), QStringLiteral("LUX"), {}, QStringLiteral("GONE"));
    for (const QString& item : {QStringLiteral("CAR2"), QStringLiteral("CAR3")}) {
        TestCostLines lines;
        clsHirePrice price(*context, lines);
        price.SetItem(item);
        price.SetKMIn(QStringLiteral("100"));
        EXPECT_EQ(price.KMCharged, 100);
        EXPECT_EQ(lines.Count(), 0) << item.toStdString();
    }
}

TEST_P(HirePriceOnDatabase, TaxFollowsTheItemAndTheReservationsValuesRoundTrip)
{
    // Tax is switched on, and FREE is added with its last argument false; with it, a fee of 115 ×
    // 2 stays 230 excluding tax.
    taxOn();
    addItem(QStringLiteral("FREE"), QStringLiteral("LUX"), {}, {}, false);
    TestCostLines lines;
    clsHirePrice price(*context, lines);
    price.SetItem(QStringLiteral("FREE"));
    price.SetRentalFee(QStringLiteral("115"));
    price.SetDaysCharged(QStringLiteral("2"));
    EXPECT_EQ(price.PriceExcl, money("230"));
    // Switching to CAR1 and recalculating applies tax: 230 / 1.15 = 200.
    price.SetItem(QStringLiteral("CAR1"));
    price.RecalculateRental();
    EXPECT_EQ(price.PriceExcl, money("200"));

    // Values carries the price including tax (230), the days (2) and the fee (115). Loading them
    // for CAR1 reproduces the same price and the fee formatted to two decimals.
    const HirePriceValues values = price.Values();
    EXPECT_EQ(values.ItemPrice, money("230"));
    EXPECT_EQ(values.DurationCharged, 2);
    EXPECT_EQ(values.ARRental, money("115"));
    clsHirePrice again(*context, lines);
    again.SetItem(QStringLiteral("CAR1"));
    again.Load(values);
    EXPECT_EQ(again.Values().ItemPrice, values.ItemPrice);
    EXPECT_EQ(again.PriceExcl, money("200"));
    EXPECT_EQ(again.RentalFee, QStringLiteral("115.00"));
}

RVH_INSTANTIATE_DATABASE_TEST(HirePriceOnDatabase);

}  // namespace
}  // namespace rvh
