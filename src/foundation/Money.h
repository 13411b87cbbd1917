#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace rvh {

// An exact amount with four decimals, kept as a count of ten-thousandths.
class Money {
public:
    constexpr Money() = default;

    static constexpr Money fromUnits(std::int64_t tenThousandths) { return Money(tenThousandths); }
    // Rounds to four decimals, halves to even.
    static Money fromDouble(double value);
    // Exact parse of "123", "-123.4567", "1e3" forms; more than four decimals round halves to even.
    static std::optional<Money> parse(const QString& text);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / 10000.0; }
    // "0.00" (two decimals) or "0.0000" (four), halves to even, point as separator.
    QString format(bool fourDecimals = false) const;
    // Full-precision text for storing: "-123.4567".
    QString toSqlText() const;

    // Rounded to the given number of decimals (0..4), halves to even.
    Money rounded(int decimals) const;

    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    Money& operator+=(Money o) { m_units += o.m_units; return *this; }
    Money& operator-=(Money o) { m_units -= o.m_units; return *this; }
    // Scaling by a quantity or a factor rounds the result halves to even.
    Money operator*(double factor) const;
    Money operator/(double divisor) const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

}  // namespace rvh

Q_DECLARE_METATYPE(rvh::Money)
