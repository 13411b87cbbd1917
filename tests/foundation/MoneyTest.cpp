#include "Money.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

struct ParseCase {
    const char* text;
    std::int64_t units;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class MoneyParse : public testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParse, ReadsExactlyAndRoundsTheFifthDecimalHalfToEven)
{
    const auto m = Money::parse(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->units(), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(Money, MoneyParse,
                         testing::Values(ParseCase{"0", 0}, ParseCase{"12.5", 125000}, ParseCase{"-0.0001", -1},
                                         ParseCase{"12345678901.2345", 123456789012345},
                                         ParseCase{"1.00005", 10000}, ParseCase{"1.00015", 10002},
                                         ParseCase{"1.000050001", 10001}, ParseCase{"-2.50005", -25000},
                                         ParseCase{" 7 ", 70000}, ParseCase{"1e3", 10000000}));

TEST(Money, RejectsText)
{
    for (const char* bad : {"", "abc", "1.2.3", "--1", "."})
        EXPECT_FALSE(Money::parse(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Money, FromDoubleRoundsHalvesToEven)
{
    EXPECT_EQ(Money::fromDouble(0.00005).units(), 0);
    EXPECT_EQ(Money::fromDouble(0.00015).units(), 2);
    EXPECT_EQ(Money::fromDouble(2.67495).units(), 26750);  // the decimal half, not the binary neighbour
    EXPECT_EQ(Money::fromDouble(-1.23456).units(), -12346);
    EXPECT_EQ(Money::fromDouble(19.99).units(), 199900);
}

TEST(Money, FormatsWithTwoOrFourDecimals)
{
    const Money m = *Money::parse(QStringLiteral("1234.5650"));
    EXPECT_EQ(m.format(), QStringLiteral("1234.56"));  // half to even
    EXPECT_EQ(Money::parse(QStringLiteral("1234.575"))->format(), QStringLiteral("1234.58"));
    EXPECT_EQ(m.format(true), QStringLiteral("1234.5650"));
    EXPECT_EQ(Money::parse(QStringLiteral("-0.004"))->format(), QStringLiteral("0.00"));
    EXPECT_EQ(Money::parse(QStringLiteral("-3.1"))->format(), QStringLiteral("-3.10"));
    EXPECT_EQ(Money().format(), QStringLiteral("0.00"));
    EXPECT_EQ(Money::parse(QStringLiteral("-3.1"))->toSqlText(), QStringLiteral("-3.1000"));
}

TEST(Money, ArithmeticStaysExact)
{
    Money total;
    for (int i = 0; i < 10; ++i)
        total += *Money::parse(QStringLiteral("0.1"));
    EXPECT_EQ(total, *Money::parse(QStringLiteral("1")));
    EXPECT_EQ((*Money::parse(QStringLiteral("10")) * 0.15).units(), 15000);
    EXPECT_EQ((*Money::parse(QStringLiteral("10")) / 3).units(), 33333);
    EXPECT_EQ(Money::parse(QStringLiteral("2.345"))->rounded(2).units(), 23400);
    EXPECT_LT(-Money::fromUnits(1), Money());
}

}  // namespace
}  // namespace rvh
