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
    // A whole amount; throws Error beyond the range of the type.
    static Money fromWhole(std::int64_t amount);
    // Rounds to four decimals, halves to even. Throws Error for an infinity, a NaN or
    // a value beyond the range of the type.
    static Money fromDouble(double value);
    // Exact parse of "123", "-123.4567", "1e3" forms; more than four decimals round halves to even.
    // Nothing for text that is not an amount or is one beyond the range of the type.
    static std::optional<Money> parse(const QString& text);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / 10000.0; }
    // "0.00" (two decimals) or "0.0000" (four), halves to even, point as separator.
    QString format(bool fourDecimals = false) const;
    // Full-precision text for storing: "-123.4567".
    QString toSqlText() const;

    // Rounded to the given number of decimals (0..4), halves to even.
    Money rounded(int decimals) const;

    // Arithmetic is checked: a result beyond the range of the type throws Error.
    constexpr Money operator-() const { return Money(checkedSubtract(0, m_units)); }
    constexpr Money operator+(Money o) const { return Money(checkedAdd(m_units, o.m_units)); }
    constexpr Money operator-(Money o) const { return Money(checkedSubtract(m_units, o.m_units)); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // Scaling by a quantity or a factor rounds the result halves to even; a result
    // out of range (or a division by zero) throws Error.
    Money operator*(double factor) const;
    Money operator/(double divisor) const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    [[noreturn]] static void throwOutOfRange();
    static constexpr std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
    {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum))
            throwOutOfRange();
        return sum;
    }
    static constexpr std::int64_t checkedSubtract(std::int64_t a, std::int64_t b)
    {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(a, b, &difference))
            throwOutOfRange();
        return difference;
    }
    std::int64_t m_units = 0;
};

// The largest amount every engine stores and reads back exactly: SQLite keeps money as a
// double, whose 15 significant digits hold 11 whole digits and 4 decimals.
inline constexpr Money kLargestStoredAmount = Money::fromUnits(999'999'999'999'900);  // 99,999,999,999.99

}  // namespace rvh

Q_DECLARE_METATYPE(rvh::Money)
