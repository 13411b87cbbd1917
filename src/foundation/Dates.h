#pragma once

#include <QDate>
#include <QDateTime>

namespace rvh {

// The years the program handles: older years are typing mistakes, and four digits
// are all that dates are written and stored with.
inline constexpr int kFirstHandledYear = 1900;
inline constexpr int kLastHandledYear = 9999;

// A real date within the handled years; false for a null date.
inline bool isHandledDate(const QDate& date)
{
    return date.isValid() && date.year() >= kFirstHandledYear && date.year() <= kLastHandledYear;
}

// A valid date and time whose date is within the handled years.
inline bool isHandledDateTime(const QDateTime& dateTime)
{
    return dateTime.isValid() && isHandledDate(dateTime.date());
}

}  // namespace rvh
