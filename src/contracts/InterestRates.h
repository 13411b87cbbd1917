#pragma once

// The yearly interest rates paid on contract deposits, each over a range of days.

#include "Money.h"
#include "RecordList.h"
#include "RecordMapping.h"

#include <QDate>
#include <span>

namespace rvh {

class Context;

struct clsInterestRate {
    qint64 Id = 0;
    Money Percentage;  // a year's interest, in percent
    QDate StartDate;
    QDate EndDate;  // null: the rate runs on with no end

    bool Covers(const QDate& day) const { return StartDate <= day && (EndDate.isNull() || day <= EndDate); }
    static std::span<const ColumnMap<clsInterestRate>> columns();
};

class collInterestRates : public RecordList<clsInterestRate> {
public:
    // The stored rates in order of their start.
    void Load(Context& context);
    // Replaces the stored rates by this list, in one transaction. Refuses (Refusal)
    // a rate without a start, ending before it starts, or below 0 %.
    void Save(Context& context) const;
    void Validate() const;

    clsInterestRate& Add(Money percentage, const QDate& start, const QDate& end = QDate());
    // The rate in force on the day: of those covering it, the one that started last; 0 when none does.
    Money GetInterestRateForDate(const QDate& day) const;
    // The earliest start; null when there are no rates.
    QDate FirstInterestRatePeriodStart() const;
    // True when a rate covers some day of the range.
    bool AnyInEffect(const QDate& from, const QDate& to) const;
};

}  // namespace rvh
