#include "Money.h"

#include <algorithm>
#include <cmath>

namespace rvh {

namespace {

std::int64_t roundHalfEven(long double scaled)
{
    long double floorPart = std::floor(scaled);
    long double diff = scaled - floorPart;
    auto result = static_cast<std::int64_t>(floorPart);
    // Doubles such as 2.675 are 2.67499999...: decide the half on the decimal text's meaning
    // by allowing a tiny tolerance around one half.
    constexpr long double eps = 1e-9L;
    if (diff > 0.5L + eps || (std::fabs(diff - 0.5L) <= eps && (result % 2 != 0)))
        ++result;
    return result;
}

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
    std::int64_t q = value / d;
    std::int64_t r = value % d;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > d || (twice == d && q % 2 != 0))
        q += (value < 0) ? -1 : 1;
    return q;
}

}  // namespace

Money Money::fromDouble(double value)
{
    return Money(roundHalfEven(static_cast<long double>(value) * 10000.0L));
}

std::optional<Money> Money::parse(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? std::optional(fromDouble(d)) : std::nullopt;
    }
    int i = 0;
    bool negative = false;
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
            if (whole > (INT64_MAX / 10000 - digit) / 10)
                return std::nullopt;
            whole = whole * 10 + digit;
        } else if (fractionDigits < 5) {
            fraction = fraction * 10 + digit;
            ++fractionDigits;
        } else if (digit != 0) {
            sticky = true;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    while (fractionDigits < 5) {
        fraction *= 10;
        ++fractionDigits;
    }
    // fraction now holds five digits: round the fifth away, halves to even.
    std::int64_t units = whole * 10000 + fraction / 10;
    const int last = int(fraction % 10);
    if (last > 5 || (last == 5 && (sticky || units % 2 != 0)))
        ++units;
    return Money(negative ? -units : units);
}

QString Money::toSqlText() const
{
    const std::int64_t a = m_units < 0 ? -m_units : m_units;
    return QStringLiteral("%1%2.%3")
        .arg(m_units < 0 ? QStringLiteral("-") : QString())
        .arg(a / 10000)
        .arg(a % 10000, 4, 10, QLatin1Char('0'));
}

Money Money::rounded(int decimals) const
{
    const int drop = 4 - std::clamp(decimals, 0, 4);
    return Money(divideHalfEven(m_units, drop) * pow10(drop));
}

QString Money::format(bool fourDecimals) const
{
    const int decimals = fourDecimals ? 4 : 2;
    const std::int64_t v = divideHalfEven(m_units, 4 - decimals);
    const std::int64_t a = v < 0 ? -v : v;
    const std::int64_t scale = pow10(decimals);
    return QStringLiteral("%1%2.%3")
        .arg(v < 0 ? QStringLiteral("-") : QString())
        .arg(a / scale)
        .arg(a % scale, decimals, 10, QLatin1Char('0'));
}

Money Money::operator*(double factor) const
{
    return Money(roundHalfEven(static_cast<long double>(m_units) * factor));
}

Money Money::operator/(double divisor) const
{
    return Money(roundHalfEven(static_cast<long double>(m_units) / divisor));
}

}  // namespace rvh
