/*
 * Computes the date ranges a contract item is billed over and the last day of a contract of a set
 * number of months, and keeps a contract item's periods sorted by start date. The free functions
 * work on dates alone and return PeriodDates values. collPeriods holds clsPeriod objects, each
 * able to carry its reservation and sub-hire, and its lookups return a pointer into the list or
 * null.
 */
#include "Periods.h"

#include <algorithm>

namespace rvh {

bool isWeeklyContract(int contractType)
{
    return contractType == kFixedWeekly || contractType == kMonthToMonthWeekly;
}

namespace {

// Asking clampedDay for day 31 always lands on the month's last day, whatever the month's length.
constexpr int kMonthEnd = 31;

// Day `day` of the month of `inMonth`, or the month's last day when it has fewer days.
QDate clampedDay(const QDate& inMonth, int day)
{
    return QDate(inMonth.year(), inMonth.month(), std::min(day, inMonth.daysInMonth()));
}

QDate firstOfMonth(const QDate& date)
{
    return QDate(date.year(), date.month(), 1);
}

// The first period end on or after `from` for periods ending on `endDay` each month.
QDate nextPeriodEnd(const QDate& from, int endDay)
{
    const QDate inMonth = clampedDay(from, endDay);
    // From 20 January with end day 15, 15 January is before it, so the answer is 15 February;
    // starting from the first of the month keeps the month step independent of the day of from.
    return inMonth >= from ? inMonth : clampedDay(firstOfMonth(from).addMonths(1), endDay);
}

}  // namespace

std::vector<PeriodDates> billingPeriods(const QDate& start, const QDate& end, int contractType, int billingDay)
{
    std::vector<PeriodDates> periods;
    if (!start.isValid() || !end.isValid() || end < start)
        return periods;
    // Each weekly period counts as a seven-day regular period, including a last one cut short by
    // end.
    if (isWeeklyContract(contractType)) {
        for (QDate s = start; s <= end; s = s.addDays(7))
            periods.push_back({s, std::min(s.addDays(6), end), 7});
        return periods;
    }
    // A billing day outside 1 to 31, including 0, leaves every period ending on its month's last
    // day.
    int endDay = kMonthEnd;
    if (billingDay >= 1 && billingDay <= kMonthEnd) {
        // Day 0 of a month is the last day of the month before.
        endDay = start.day() < billingDay ? billingDay : (billingDay == 1 ? kMonthEnd : billingDay - 1);
    }
    for (QDate s = start; s <= end;) {
        // The regular length runs from the same end day a month earlier. Starting 10 January with
        // billing day 15 gives 10 to 15 January with 31 regular days (from 15 December), then 16
        // January to 15 February, also 31.
        const QDate regularEnd = nextPeriodEnd(s, endDay);
        const QDate previousEnd = clampedDay(firstOfMonth(regularEnd).addMonths(-1), endDay);
        periods.push_back({s, std::min(regularEnd, end), int(previousEnd.daysTo(regularEnd))});
        s = regularEnd.addDays(1);
    }
    return periods;
}

QDate contractEndDate(const QDate& start, int months, int contractType)
{
    if (!start.isValid() || months <= 0)
        return start;
    const QDate month = firstOfMonth(start).addMonths(months);
    // A start day past the end of the target month ends on that month's last day, so 31 January
    // plus one month ends on February's last day, not the day before it.
    const QDate monthlyEnd =
        start.day() > month.daysInMonth() ? clampedDay(month, kMonthEnd) : clampedDay(month, start.day()).addDays(-1);
    if (!isWeeklyContract(contractType))
        return monthlyEnd;
    // Rounds the contract's days up to whole weeks: 1 January plus one month reaches 31 January,
    // 31 days, so five weeks, ending 4 February.
    const qint64 weeks = (start.daysTo(monthlyEnd) + 7) / 7;
    return start.addDays(weeks * 7 - 1);
}

clsPeriod& collPeriods::Add(const QDate& start, const QDate& end)
{
    return AddPeriod(clsPeriod(start, end));
}

clsPeriod& collPeriods::AddPeriod(clsPeriod period)
{
    // A RegularDays of 0 counts the period as whole.
    if (period.RegularDays == 0)
        period.RegularDays = period.Days();
    // upper_bound places the period after any with the same start, so ties keep the order they
    // were added in.
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), period.StartDate,
                                     [](const QDate& d, const clsPeriod& p) { return d < p.StartDate; });
    return *m_items.insert(at, std::move(period));
}

clsPeriod* collPeriods::GetPeriod(const QDate& start, const QDate& end)
{
    for (clsPeriod& p : m_items)
        if (p.StartDate == start && p.EndDate == end)
            return &p;
    return nullptr;
}

clsPeriod* collPeriods::GetWeekPeriod(const QDate& start)
{
    for (clsPeriod& p : m_items)
        if (p.StartDate == start && p.Days() <= 7)
            return &p;
    return nullptr;
}

clsPeriod* collPeriods::PeriodFor(const QDate& date)
{
    // Scans in start order and returns the first period holding the date.
    for (clsPeriod& p : m_items)
        if (p.Contains(date))
            return &p;
    return nullptr;
}

}  // namespace rvh
