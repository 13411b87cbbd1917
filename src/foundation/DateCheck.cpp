/*
 * Turns a day and a year typed as text, with a month number, into a date, or throws a Refusal
 * naming the day or the year as invalid.
 */
#include "DateCheck.h"

namespace rvh {

QDate dateFromParts(const QString& dayText, int month, const QString& yearText)
{
    bool dayOk = false;
    const int day = dayText.trimmed().toInt(&dayOk);
    bool yearOk = false;
    const int year = yearText.trimmed().toInt(&yearOk);
    // The day is checked before the year, so text that is bad in both is refused as an invalid
    // day.
    if (!dayOk || day < 1 || day > 31)
        throw Refusal(QStringLiteral("Invalid day. Please enter a valid day (1-31)."), QStringLiteral("Invalid Day"));
    if (!yearOk || year < 1)
        throw Refusal(QStringLiteral("Invalid year. Please enter a valid year."), QStringLiteral("Invalid Year"));
    const QDate date(year, month, day);
    // 31 in a 30-day month is no date either.
    if (!date.isValid())
        throw Refusal(QStringLiteral("Invalid day. Please enter a valid day (1-31)."), QStringLiteral("Invalid Day"));
    return date;
}

}  // namespace rvh
