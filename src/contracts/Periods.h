#pragma once

// The billing periods of a contract item: consecutive date ranges, each billed
// by one reservation (and, for a sub-hired item, one sub-hire).

#include "RecordList.h"
#include "reservations/Reservation.h"
#include "reservations/Subhire.h"

#include <QDate>
#include <optional>
#include <vector>

namespace rvh {

// Contracts.ContractType.
enum ContractType : int {
    kFixedMonthly = 0,
    kMonthToMonth = 1,
    kFixedWeekly = 2,
    kMonthToMonthWeekly = 3,
};
// Types 2 and 3 bill in seven-day periods, the others by the month.
bool isWeeklyContract(int contractType);

// A period's dates and the length of the regular period it belongs to; a period
// cut by the contract's start or end is shorter than that.
struct PeriodDates {
    QDate start;
    QDate end;
    int regularDays = 0;

    int days() const { return int(start.daysTo(end)) + 1; }
    bool operator==(const PeriodDates&) const = default;
};

// The periods from start to end, none running past end. Weekly contracts: seven days
// each from the start. Monthly ones: every period ends on the same day of the month (the
// month's last day when the month is shorter): without a billing day (0) the month's last
// day; with billing day B the first period ends on the next day B when the contract starts
// before day B of its month, else on the day before the next billing day, and the later
// periods end on that same day each month.
std::vector<PeriodDates> billingPeriods(const QDate& start, const QDate& end, int contractType, int billingDay);

// The last day of a contract of that many months from start: the day before the same day
// that many months on (the last day of that month when it is shorter); a weekly contract
// runs on to the end of its last seven-day period.
QDate contractEndDate(const QDate& start, int months, int contractType);

class clsPeriod {
public:
    clsPeriod(const QDate& start, const QDate& end) : StartDate(start), EndDate(end) {}

    QDate StartDate;
    QDate EndDate;
    // Days of the regular period this one belongs to (its own length when it is whole).
    int RegularDays = 0;
    // The period's reservation and, for an item hired in, its sub-hire, when made.
    std::optional<clsReservation> Reservation;
    std::optional<clsSubhire> Subhire;

    int Days() const { return int(StartDate.daysTo(EndDate)) + 1; }
    bool Contains(const QDate& date) const { return date >= StartDate && date <= EndDate; }
};

// A contract item's periods, kept in order of their start dates.
class collPeriods : public RecordList<clsPeriod> {
public:
    // Added in its place by start date.
    clsPeriod& Add(const QDate& start, const QDate& end);
    clsPeriod& AddPeriod(clsPeriod period);
    // The period with exactly these dates, or null.
    clsPeriod* GetPeriod(const QDate& start, const QDate& end);
    // The seven-day period starting on start, or null.
    clsPeriod* GetWeekPeriod(const QDate& start);
    // The period holding the date, or null.
    clsPeriod* PeriodFor(const QDate& date);
    clsPeriod& Period(int index) { return Item(index); }
};

}  // namespace rvh
