/*
 * Does the integer money arithmetic for escalation and pro-rating. A cent is 100 units, so units
 * are ten-thousandths. Products are formed in 128 bits, so multiplying units by a scaled
 * percentage or by a day count cannot overflow before centsOf rounds to whole cents.
 */
#include "Escalation.h"

#include <cstdint>

namespace rvh {

namespace {

constexpr std::int64_t kUnitsPerCent = 100;

// numerator / denominator in units rounded to whole cents, halves away from zero.
Money centsOf(__int128 numerator, __int128 denominator)
{
    const bool negative = (numerator < 0) != (denominator < 0);
    const __int128 n = numerator < 0 ? -numerator : numerator;
    const __int128 d = (denominator < 0 ? -denominator : denominator) * kUnitsPerCent;
    // Adding half the divisor rounds the magnitude half up, and the sign is applied afterwards.
    // For example, 1.005 is 10050 units; with d = 100, (20100 + 100) / 200 = 101 cents, giving
    // 1.01.
    const __int128 cents = (n * 2 + d) / (d * 2);
    const __int128 units = cents * kUnitsPerCent;
    return Money::fromUnits(std::int64_t(negative ? -units : units));
}

}  // namespace

Money escalateOnce(Money amount, Money percentage)
{
    // amount * (1 + p / 100) with p in ten-thousandths: a * (1'000'000 + p) / 1'000'000.
    constexpr std::int64_t kScale = 100 * 10'000;
    // For example, 1000.00 at 10% is 10,000,000 × (1,000,000 + 100,000) / 1,000,000 = 11,000,000
    // units, which is 1100.00.
    const __int128 numerator = __int128(amount.units()) * (kScale + percentage.units());
    return centsOf(numerator, kScale);
}

int escalationSteps(const QDate& contractStart, int escalationMonth, const QDate& periodStart)
{
    if (escalationMonth < 1 || escalationMonth > 12 || !contractStart.isValid() || !periodStart.isValid())
        return 0;
    const int firstYear = contractStart.month() <= escalationMonth ? contractStart.year() : contractStart.year() + 1;
    const QDate first(firstYear, escalationMonth, 1);
    if (periodStart < first)
        return 0;
    // For a contract starting in May with escalation month March, the first step falls in the next
    // year. A period starting in April of the year after that counts 1 + 1 = 2 steps.
    return periodStart.year() - firstYear + (periodStart.month() >= escalationMonth ? 1 : 0);
}

Money escalatedAmount(Money initial, Money percentage, const QDate& contractStart, int escalationMonth,
                      const QDate& periodStart)
{
    Money amount = initial;
    if (percentage.isZero())
        return amount;
    for (int i = escalationSteps(contractStart, escalationMonth, periodStart); i > 0; --i)
        amount = escalateOnce(amount, percentage);
    return amount;
}

Money proRated(Money amount, int days, int regularDays)
{
    if (regularDays <= 0 || days >= regularDays)
        return amount;
    // For example, 1000.00 for 10 of 31 days: 100,000,000 units over 31 rounds to 32258 cents,
    // which is 322.58.
    return centsOf(__int128(amount.units()) * days, regularDays);
}

}  // namespace rvh
