/*
 * Implements the conversions, rounding and text forms of Money, whose value is a count of
 * ten-thousandths. Conversions from doubles go through roundHalfEven in long double, while integer
 * rescaling goes through divideHalfEven. Each step that could leave the 64-bit range reports it,
 * by throwOutOfRange or, in parse, by returning nothing.
 */
#include "Money.h"

#include "Errors.h"

#include <algorithm>
#include <cmath>

namespace rvh {

namespace {

// Rounds to a whole number, halves to even; nothing for a NaN, an infinity or a
// value beyond 64 bits.
std::optional<std::int64_t> roundHalfEven(long double scaled)
{
    // 2^63, exactly: the first value past the 64-bit range.
    constexpr long double limit = 9223372036854775808.0L;
    // The upper bound is exclusive because 2^63 does not fit; -2^63 does, so the lower bound lets
    // it through.
    if (!std::isfinite(scaled) || scaled < -limit || scaled >= limit)
        return std::nullopt;
    long double floorPart = std::floor(scaled);
    long double diff = scaled - floorPart;
    auto result = static_cast<std::int64_t>(floorPart);
    // Doubles such as 2.675 are 2.67499999...: decide the half on the decimal text's meaning
    // by allowing a tiny tolerance around one half.
    constexpr long double eps = 1e-9L;
    // Example: 2.5 gives floor 2, diff 0.5 and an even result, so it stays 2; 3.5 gives odd 3 and
    // becomes 4; -2.5 gives floor -3, odd, and becomes -2.
    if (diff > 0.5L + eps || (std::fabs(diff - 0.5L) <= eps && (result % 2 != 0))) {
        // Stepping up from the largest floor that fits can still overflow, so the increment is
        // checked too.
        if (__builtin_add_overflow(result, 1, &result))
            return std::nullopt;
    }
    return result;
}

// Returns 1 for n of zero or less; callers here pass at most 4, so the product never overflows.
std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Divides by 10^digits, rounding halves to even.
std::int64_t divideHalfEven(std::int64_t value, int digits)
{
    if (digits <= 0)
        return value;
    const std::int64_t d = pow10(digits);
    // Integer division truncates toward zero, so q and r take the sign of value and the step goes
    // away from zero. Example with 2 digits: 12345 gives r 45, twice 90 < 100, so 123; 12350 gives
    // a half with q odd, so 124; -12350 gives -124.
    std::int64_t q = value / d;
    std::int64_t r = value % d;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > d || (twice == d && q % 2 != 0))
        q += (value < 0) ? -1 : 1;
    return q;
}

// The magnitude, also of the most negative value.
std::uint64_t magnitude(std::int64_t value)
{
    // Negating in unsigned arithmetic wraps, so -2^63 yields 2^63 instead of overflowing.
    return value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
}

}  // namespace

void Money::throwOutOfRange()
{
    throw Error(QStringLiteral("The amount is too large to be calculated."));
}

Money Money::fromWhole(std::int64_t amount)
{
    std::int64_t units = 0;
    // Whole amounts beyond about 922 trillion do not fit once scaled to ten-thousandths.
    if (__builtin_mul_overflow(amount, 10000, &units))
        throwOutOfRange();
    return Money(units);
}

Money Money::fromDouble(double value)
{
    // Within the tolerance, a double just below a decimal half counts as the half, so 1.23455
    // scales to about 12345.5 and rounds to the even 12346.
    const std::optional<std::int64_t> units = roundHalfEven(static_cast<long double>(value) * 10000.0L);
    if (!units)
        throwOutOfRange();
    return Money(*units);
}

std::optional<Money> Money::parse(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Text with an exponent takes the double path, so it rounds as fromDouble does instead of
    // being read digit by digit.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        const std::optional<std::int64_t> units = roundHalfEven(static_cast<long double>(d) * 10000.0L);
        return units ? std::optional(Money(*units)) : std::nullopt;
    }
    int i = 0;
    bool negative = false;
    // One leading sign is accepted; "-" or "+" alone is rejected later because no digit follows.
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    std::int64_t whole = 0;
    std::int64_t fraction = 0;  // as digits after the point, up to 5 kept for rounding
    int fractionDigits = 0;
    bool sticky = false;  // any non-zero digit beyond the fifth
    bool seenDigit = false;
    bool seenPoint = false;
    // Only digits and a single point are accepted: a second point, a comma or a space rejects the
    // text, while "5." and ".5" both parse.
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (!c.isDigit())
            return std::nullopt;
        seenDigit = true;
        const int digit = c.digitValue();
        if (!seenPoint) {
            if (__builtin_mul_overflow(whole, 10, &whole) || __builtin_add_overflow(whole, digit, &whole))
                return std::nullopt;
        } else if (fractionDigits < 5) {
            fraction = fraction * 10 + digit;
            ++fractionDigits;
        } else if (digit != 0) {
            sticky = true;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    // Padding to five digits makes the fifth decimal the rounding digit: "1.2" becomes fraction
    // 20000.
    while (fractionDigits < 5) {
        fraction *= 10;
        ++fractionDigits;
    }
    // fraction now holds five digits: round the fifth away, halves to even.
    std::int64_t units = 0;
    // Example: "1.23455" gives whole 1 and fraction 23455, so units 12345 and last digit 5 with
    // nothing after; units is odd, so it becomes 12346, while "1.234551" sets sticky and rounds up
    // whatever the parity.
    if (__builtin_mul_overflow(whole, 10000, &units) || __builtin_add_overflow(units, fraction / 10, &units))
        return std::nullopt;
    const int last = int(fraction % 10);
    if ((last > 5 || (last == 5 && (sticky || units % 2 != 0))) && __builtin_add_overflow(units, 1, &units))
        return std::nullopt;
    // Rounding is done on the magnitude, so halves go to even on both signs; negating cannot
    // overflow since units is between 0 and 2^63-1.
    return Money(negative ? -units : units);
}

QString Money::toSqlText() const
{
    // The fraction is padded to four digits: -12345 units prints as "-1.2345" and 5 units as
    // "0.0005".
    const std::uint64_t a = magnitude(m_units);
    return QStringLiteral("%1%2.%3")
        .arg(m_units < 0 ? QStringLiteral("-") : QString())
        .arg(a / 10000)
        .arg(a % 10000, 4, 10, QLatin1Char('0'));
}

Money Money::rounded(int decimals) const
{
    // Decimals are clamped to 0-4, and drop is the count of trailing digits to clear: 2 decimals
    // on 12350 units divides by 100 to 124, halves to even, and multiplies back to 12400.
    const int drop = 4 - std::clamp(decimals, 0, 4);
    std::int64_t units = 0;
    // Rounding away from zero near the limit can push the rescaled value out of range, hence the
    // checked multiply.
    if (__builtin_mul_overflow(divideHalfEven(m_units, drop), pow10(drop), &units))
        throwOutOfRange();
    return Money(units);
}

QString Money::format(bool fourDecimals) const
{
    const int decimals = fourDecimals ? 4 : 2;
    // Two decimals round away the last two digits first: 12350 units formats as "1.24", 12250 as
    // "1.22".
    const std::int64_t v = divideHalfEven(m_units, 4 - decimals);
    const std::uint64_t a = magnitude(v);
    const std::uint64_t scale = std::uint64_t(pow10(decimals));
    return QStringLiteral("%1%2.%3")
        .arg(v < 0 ? QStringLiteral("-") : QString())
        .arg(a / scale)
        .arg(a % scale, decimals, 10, QLatin1Char('0'));
}

Money Money::operator*(double factor) const
{
    // The product is rounded to whole units: 3 units times 1.5 is 4.5, which goes to the even 4.
    const std::optional<std::int64_t> units = roundHalfEven(static_cast<long double>(m_units) * factor);
    if (!units)
        throwOutOfRange();
    return Money(*units);
}

Money Money::operator/(double divisor) const
{
    // A zero divisor yields an infinity or a NaN, which roundHalfEven rejects, so the call ends in
    // throwOutOfRange.
    const std::optional<std::int64_t> units = roundHalfEven(static_cast<long double>(m_units) / divisor);
    if (!units)
        throwOutOfRange();
    return Money(*units);
}

}  // namespace rvh
