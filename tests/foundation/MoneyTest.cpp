/*
 * Money holds an amount as a 64-bit count of ten-thousandths, so 12.5 is 125000 units. The tests
 * check exact parsing with half-to-even rounding at the fifth decimal, rounding from doubles, two-
 * and four-decimal formatting, and exact arithmetic. They also check that every conversion or
 * operation leaving the 64-bit range throws Error instead of wrapping.
 */
#include "Money.h"

#include "Errors.h"
#include "QtPrinters.h"
#include "Recordset.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>

namespace rvh {
namespace {

struct ParseCase {
    const char* text;
    std::int64_t units;
};
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class MoneyParse : public testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParse, ReadsExactlyAndRoundsTheFifthDecimalHalfToEven)
{
    const auto m = Money::parse(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->units(), GetParam().units);
}

// 1.00005 is exactly half a unit and rounds to the even 10000, while 1.00015 rounds up to 10002.
// Anything past the half, such as 1.000050001, rounds up. Negatives round the same way, and
// surrounding spaces and exponents are accepted.
INSTANTIATE_TEST_SUITE_P(Money, MoneyParse,
                         testing::Values(ParseCase{"0", 0}, ParseCase{"12.5", 125000}, ParseCase{"-0.0001", -1},
                                         ParseCase{"12345678901.2345", 123456789012345}, ParseCase{"1.00005", 10000},
                                         ParseCase{"1.00015", 10002}, ParseCase{"1.000050001", 10001},
                                         ParseCase{"-2.50005", -25000}, ParseCase{" 7 ", 70000},
                                         ParseCase{"1e3", 10000000}));

TEST(Money, RejectsText)
{
    for (const char* bad : {"", "abc", "1.2.3", "--1", "."})
        EXPECT_FALSE(Money::parse(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Money, FromDoubleRoundsHalvesToEven)
{
    EXPECT_EQ(Money::fromDouble(0.00005).units(), 0);
    // 1.5 units rounds to the even 2.
    EXPECT_EQ(Money::fromDouble(0.00015).units(), 2);
    EXPECT_EQ(Money::fromDouble(2.67495).units(), 26750);  // the decimal half, not the binary neighbour
    EXPECT_EQ(Money::fromDouble(-1.23456).units(), -12346);
    EXPECT_EQ(Money::fromDouble(19.99).units(), 199900);
}

TEST(Money, FormatsWithTwoOrFourDecimals)
{
    const Money m = *Money::parse(QStringLiteral("1234.5650"));
    EXPECT_EQ(m.format(), QStringLiteral("1234.56"));  // half to even
    // 1234.575 is also an exact half at two places, and it goes up to the even 8.
    EXPECT_EQ(Money::parse(QStringLiteral("1234.575"))->format(), QStringLiteral("1234.58"));
    EXPECT_EQ(m.format(true), QStringLiteral("1234.5650"));
    // A result that rounds to zero prints without a minus sign.
    EXPECT_EQ(Money::parse(QStringLiteral("-0.004"))->format(), QStringLiteral("0.00"));
    EXPECT_EQ(Money::parse(QStringLiteral("-3.1"))->format(), QStringLiteral("-3.10"));
    EXPECT_EQ(Money().format(), QStringLiteral("0.00"));
    // toSqlText always writes all four decimals.
    EXPECT_EQ(Money::parse(QStringLiteral("-3.1"))->toSqlText(), QStringLiteral("-3.1000"));
}

TEST(Money, ArithmeticStaysExact)
{
    Money total;
    for (int i = 0; i < 10; ++i)
        total += *Money::parse(QStringLiteral("0.1"));
    EXPECT_EQ(total, *Money::parse(QStringLiteral("1")));
    // 10 × 0.15 is 15000 units and 10/3 is 33333 units. 2.345 to two places is an exact half, so
    // it goes down to the even 2.34.
    EXPECT_EQ((*Money::parse(QStringLiteral("10")) * 0.15).units(), 15000);
    EXPECT_EQ((*Money::parse(QStringLiteral("10")) / 3).units(), 33333);
    EXPECT_EQ(Money::parse(QStringLiteral("2.345"))->rounded(2).units(), 23400);
    EXPECT_LT(-Money::fromUnits(1), Money());
}

// INT64_MAX units is 922337203685477.5807.
const Money kLargest = Money::fromUnits(INT64_MAX);
const Money kSmallest = Money::fromUnits(INT64_MIN);

TEST(Money, ConversionsAndArithmeticBeyondTheRangeThrow)
{
    // Each case must throw Error. The cases cover doubles past the range, infinity and NaN, a
    // whole amount whose scaling by 10000 overflows, sums and differences past the ends, negating
    // INT64_MIN, scaling, division by zero, rounding kLargest up to a whole number, and fields
    // holding too large a value.
    const std::pair<const char*, std::function<Money()>> cases[] = {
        {"HugeDouble", [] { return Money::fromDouble(1e300); }},
        {"JustPastTheRange", [] { return Money::fromDouble(922337203685477.6); }},
        {"NegativeHugeDouble", [] { return Money::fromDouble(-1e16); }},
        {"Infinity", [] { return Money::fromDouble(std::numeric_limits<double>::infinity()); }},
        {"NaN", [] { return Money::fromDouble(std::numeric_limits<double>::quiet_NaN()); }},
        {"HugeWhole", [] { return Money::fromWhole(std::int64_t(1) << 60); }},
        {"SumPastTheTop", [] { return kLargest + Money::fromUnits(1); }},
        {"DifferencePastTheBottom", [] { return kSmallest - Money::fromUnits(1); }},
        {"AddingInPlace",
         [] {
             Money m = kLargest;
             m += kLargest;
             return m;
         }},
        {"SubtractingInPlace",
         [] {
             Money m = -kLargest;
             m -= kLargest;
             return m;
         }},
        {"NegatingTheSmallest", [] { return -kSmallest; }},
        {"Scaling", [] { return kLargest * 1.5; }},
        {"ScalingByNaN", [] { return Money::fromUnits(1) * std::numeric_limits<double>::quiet_NaN(); }},
        {"DividingByZero", [] { return Money::fromUnits(10000) / 0.0; }},
        {"ZeroByZero", [] { return Money() / 0.0; }},
        {"RoundingUpPastTheTop", [] { return kLargest.rounded(0); }},
        {"FieldOfHugeInteger", [] { return Field(QVariant(qlonglong(INT64_MAX)), nullptr).toMoney(); }},
        {"FieldOfHugeText", [] { return Field(QVariant(QStringLiteral("1e19")), nullptr).toMoney(); }},
    };
    for (const auto& [name, operation] : cases)
        EXPECT_THROW(operation(), Error) << name;
}

TEST(Money, TextBeyondTheRangeIsNotAnAmount)
{
    EXPECT_EQ(Money::parse(QStringLiteral("922337203685477.5807")), kLargest);
    EXPECT_EQ(Money::parse(QStringLiteral("-922337203685477.5807")), -kLargest);
    // Half-to-even rounding can carry text over the top: .58075 rounds to .5808, one unit past
    // kLargest, so it is not an amount.
    for (const char* text : {"922337203685477.5808", "922337203685477.58075", "-922337203685477.5808",
                             "99999999999999999999", "1e300", "-1e19"})
        EXPECT_EQ(Money::parse(QString::fromUtf8(text)), std::nullopt) << text;
}

TEST(Money, TheEndsOfTheRangeFormatAndRoundWithoutOverflow)
{
    // kSmallest has no positive counterpart, yet it prints without negating its units.
    EXPECT_EQ(kSmallest.toSqlText(), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(kSmallest.format(true), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(kSmallest.format(), QStringLiteral("-922337203685477.58"));
    EXPECT_EQ(kLargest.format(), QStringLiteral("922337203685477.58"));
    // Rounding kLargest to two places drops its last 07 units, which are below half.
    EXPECT_EQ(kLargest.rounded(2).units(), INT64_MAX - 7);
    EXPECT_EQ(Money::fromWhole(-5).units(), -50000);
    EXPECT_EQ(kLargestStoredAmount.format(), QStringLiteral("99999999999.99"));
}

}  // namespace
}  // namespace rvh
