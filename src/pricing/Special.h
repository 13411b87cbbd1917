#pragma once

// Specials: named offers whose prices compete for the best price while one of
// their schedule lines matches the clock.

#include "RecordList.h"
#include "RecordMapping.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <span>
#include <vector>

namespace rvh {

class Context;

enum ScheduleTypes : int {
    ScheduleDaily = 0,
    ScheduleWeekly = 1,
    ScheduleMonthly = 2,
    ScheduleEndOfMonth = 3,
    ScheduleOnDate = 4,
    ScheduleBetweenDates = 5,
};

// "st", "nd", "rd" or "th" by the last digit of the number alone (so 11 is "11st").
QString OrdinalSuffix(int number);

// One line of a special's schedule.
class clsScheduleItem {
public:
    // "Daily", "Monday (Weekly)", "21st (Monthly)", "End Of Every Month", the date in
    // long form, or "<start> To <end>" in short form.
    QString Description() const;
    // Types 0-4 match within the daily time window (both ends included) on their day;
    // type 5 matches on the days from its start to its end date. Other types never match.
    bool Matches(const QDateTime& now) const;

    void LoadFromRs(const Recordset& rs);
    static std::span<const ColumnMap<clsScheduleItem>> columns();

    int ScheduleType = ScheduleDaily;
    int Detail = 0;  // weekday (1 = Sunday) for weekly lines, day of the month for monthly ones
    QDate SpecifiedDate;
    QDateTime ScheduledStart;
    QDateTime ScheduledEnd;
};

class clsSpecial {
public:
    explicit clsSpecial(Context& context) : m_context(&context) {}

    // ID and Description, then the schedule of that special.
    void LoadFromRs(const Recordset& rs);
    // One of the schedule lines matches the context's clock now.
    bool InEffect() const;
    bool InEffectAt(const QDateTime& now) const;
    // No other special has this description (compared without regard to case).
    bool IsDescriptionUnique() const;
    // Writes the special (a new one takes its ID from the database) and replaces its
    // schedule, in one transaction. Refuses (Refusal) an empty or taken description.
    void Save();

    qint64 ID = 0;
    QString Description;
    std::vector<clsScheduleItem> ScheduleItems;

private:
    Context* m_context;
};

class collSpecials : public RecordList<clsSpecial> {
public:
    explicit collSpecials(Context& context) : m_context(&context) {}

    // Every special with its schedule, in ID order.
    void LoadAll();
    clsSpecial& Add(const clsSpecial& special);
    // Deletes the special with its schedule and prices, and takes it out of the list.
    // Hides the removal by position: a special leaves the list only with its rows.
    void Remove(qint64 id);
    // Reads the special again, dropping unsaved edits; a special no longer stored leaves the list.
    void RevertSpecial(qint64 id);
    // Null when the list holds no special with the ID.
    clsSpecial* ItemById(qint64 id);
    const clsSpecial* ItemById(qint64 id) const;

private:
    Context* m_context;
};

}  // namespace rvh
