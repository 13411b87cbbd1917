/*
 * Loads specials with their schedule lines, decides whether a special is in effect by testing each
 * line against a moment, and writes or deletes a special with its lines inside a transaction. The
 * column map of clsScheduleItem serves both for reading a line and for building the values that
 * Save inserts. collSpecials keeps its list in step with the stored rows: Remove and RevertSpecial
 * take out an entry whose row is gone, and RevertSpecial reloads an entry from its stored row. The
 * in-memory ID or list changes only after the database work has returned.
 */
#include "Special.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"

#include <QLocale>

namespace rvh {

namespace {

// Drops milliseconds, so 17:00:00.500 compares equal to a stored window end of 17:00:00 and still
// matches.
QTime toTheSecond(const QTime& t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

// Weekday as the schedule counts it: Sunday = 1 ... Saturday = 7.
int weekdayFromSunday(const QDate& date)
{
    // Qt gives Monday = 1 … Sunday = 7, so Sunday becomes 7 % 7 + 1 = 1, Monday 1 % 7 + 1 = 2 and
    // Saturday 6 + 1 = 7.
    return date.dayOfWeek() % 7 + 1;
}

}  // namespace

QString OrdinalSuffix(int number)
{
    // The absolute value is taken first, so -1 gives "st" and -12 gives "nd".
    switch ((number < 0 ? -number : number) % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

std::span<const ColumnMap<clsScheduleItem>> clsScheduleItem::columns()
{
    using S = clsScheduleItem;
    // Built once. The order of these entries is the order of the values that Save inserts,
    // matching its column list "Type, Detail, DateSpecified, ScheduledStart, ScheduledEnd", so
    // reordering one side alone would store values in the wrong columns.
    static const ColumnMap<S> map[] = {
        {"Type", &S::ScheduleType},           {"Detail", &S::Detail},
        {"DateSpecified", &S::SpecifiedDate}, {"ScheduledStart", &S::ScheduledStart},
        {"ScheduledEnd", &S::ScheduledEnd},
    };
    return map;
}

void clsScheduleItem::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
}

QString clsScheduleItem::Description() const
{
    const QLocale locale;
    switch (ScheduleType) {
    case ScheduleDaily:
        return QStringLiteral("Daily");
    case ScheduleWeekly: {
        // Detail counts from Sunday; Qt counts from Monday.
        const QString day = Detail >= 1 && Detail <= 7 ? locale.dayName(Detail == 1 ? 7 : Detail - 1) : QString();
        return day + QStringLiteral(" (Weekly)");
    }
    case ScheduleMonthly:
        return QString::number(Detail) + OrdinalSuffix(Detail) + QStringLiteral(" (Monthly)");
    case ScheduleEndOfMonth:
        return QStringLiteral("End Of Every Month");
    case ScheduleOnDate:
        return locale.toString(SpecifiedDate, QLocale::LongFormat);
    case ScheduleBetweenDates:
        return locale.toString(ScheduledStart.date(), QLocale::ShortFormat) + QStringLiteral(" To ") +
               locale.toString(ScheduledEnd.date(), QLocale::ShortFormat);
    default:
        return QString();
    }
}

bool clsScheduleItem::Matches(const QDateTime& now) const
{
    const QDate today = now.date();
    // Only the date parts count here, and the daily time window is not applied.
    if (ScheduleType == ScheduleBetweenDates)
        return ScheduledStart.date() <= today && today <= ScheduledEnd.date();
    // With type 5 handled above, only types 0 to 4 reach the time window; any other value never
    // matches.
    if (ScheduleType < ScheduleDaily || ScheduleType > ScheduleOnDate)
        return false;
    const QTime time = toTheSecond(now.time());
    // For types 0 to 4 only the time parts of ScheduledStart and ScheduledEnd are used, and both
    // ends are included.
    if (time < toTheSecond(ScheduledStart.time()) || time > toTheSecond(ScheduledEnd.time()))
        return false;
    switch (ScheduleType) {
    case ScheduleWeekly:
        return weekdayFromSunday(today) == Detail;
    case ScheduleMonthly:
        return today.day() == Detail;
    case ScheduleEndOfMonth:
        return today.day() == today.daysInMonth();
    case ScheduleOnDate:
        return today == SpecifiedDate;
    default:
        // Daily lines, once inside the time window, match on every day.
        return true;
    }
}

void clsSpecial::LoadFromRs(const Recordset& rs)
{
    // ID is read first because the schedule query below is keyed on it.
    ID = rs.field(QStringLiteral("Id")).toLong();
    Description = rs.field(QStringLiteral("Description")).toString();
    // Cleared so that reloading replaces the lines instead of appending them again.
    ScheduleItems.clear();
    Recordset lines = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT * FROM SpecialScheduleItems WHERE SpecialId = ?"), {ID});
    for (; !lines.eof(); lines.moveNext()) {
        clsScheduleItem line;
        line.LoadFromRs(lines);
        ScheduleItems.push_back(std::move(line));
    }
}

bool clsSpecial::InEffect() const
{
    return InEffectAt(m_context->clock().now());
}

bool clsSpecial::InEffectAt(const QDateTime& now) const
{
    for (const clsScheduleItem& line : ScheduleItems)
        if (line.Matches(now))
            return true;
    return false;
}

bool clsSpecial::IsDescriptionUnique() const
{
    // Excluding its own ID lets a saved special keep its unchanged description, while a new
    // special (ID 0) is compared with every stored one.
    return m_context->connection()
        .OpenRecordset(QStringLiteral("SELECT Id FROM Specials WHERE Description LIKE ? AND Id <> ?"),
                       {Description, ID})
        .eof();
}

void clsSpecial::Save()
{
    Connection& connection = m_context->connection();
    qint64 id = ID;
    runInTransaction(connection, [&] {
        // Each run of the body starts again from the current ID; ID itself is set only after
        // runInTransaction returns, so a refusal or failure leaves it unchanged.
        id = ID;
        if (Description.trimmed().isEmpty())
            throw Refusal(QStringLiteral("Please enter a description for the special."));
        if (!IsDescriptionUnique())
            throw Refusal(QStringLiteral("Another special already has this description."));
        // A special deleted meanwhile by another workstation is stored again as a new one.
        if (id == 0 || connection.ExecuteSql(QStringLiteral("UPDATE Specials SET Description = ? WHERE Id = ?"),
                                             {Description, id}) == 0) {
            connection.ExecuteSql(QStringLiteral("INSERT INTO Specials (Description) VALUES (?)"), {Description});
            // The new row's ID is taken as the highest Id in the table once the insert is done.
            id = connection.GetMaxValue(QStringLiteral("Specials"), QStringLiteral("Id"));
        }
        // The schedule is replaced wholesale: every stored line goes and the current list is
        // inserted, so lines removed in memory disappear from the database too.
        connection.ExecuteSql(QStringLiteral("DELETE FROM SpecialScheduleItems WHERE SpecialId = ?"), {id});
        for (const clsScheduleItem& line : ScheduleItems) {
            QVariantList values = columnValues(line, clsScheduleItem::columns(), Inserted);
            // The special's id goes last, for the final SpecialId placeholder.
            values << id;
            connection.ExecuteSql(QStringLiteral("INSERT INTO SpecialScheduleItems (Type, Detail, DateSpecified, "
                                                 "ScheduledStart, ScheduledEnd, SpecialId) VALUES (?, ?, ?, ?, ?, ?)"),
                                  values);
        }
    });
    ID = id;
}

void collSpecials::LoadAll()
{
    Recordset rs =
        m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Specials ORDER BY Id"), {}, adOpenStatic);
    // The list is cleared only after the query has opened.
    m_items.clear();
    for (; !rs.eof(); rs.moveNext()) {
        clsSpecial special(*m_context);
        special.LoadFromRs(rs);
        m_items.push_back(std::move(special));
    }
}

clsSpecial& collSpecials::Add(const clsSpecial& special)
{
    return append(special);
}

void collSpecials::Remove(qint64 id)
{
    Connection& connection = m_context->connection();
    runInTransaction(connection, [&] {
        // Left behind, the schedule and prices would attach to nothing or to a later special.
        connection.ExecuteSql(QStringLiteral("DELETE FROM SpecialScheduleItems WHERE SpecialId = ?"), {id});
        connection.ExecuteSql(QStringLiteral("DELETE FROM SpecialRatePrices WHERE SpecialId = ?"), {id});
        connection.ExecuteSql(QStringLiteral("DELETE FROM Specials WHERE Id = ?"), {id});
    });
    // The list entry goes only once the transaction has returned, so a failed delete leaves it in
    // place.
    std::erase_if(m_items, [id](const clsSpecial& s) { return s.ID == id; });
}

void collSpecials::RevertSpecial(qint64 id)
{
    Recordset rs = m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Specials WHERE Id = ?"), {id},
                                                         adOpenStatic);
    clsSpecial* special = ItemById(id);
    if (rs.eof()) {
        std::erase_if(m_items, [id](const clsSpecial& s) { return s.ID == id; });
        return;
    }
    // A special that is stored but missing from the list is appended blank and then filled from
    // its row.
    if (!special)
        special = &Add(clsSpecial(*m_context));
    special->LoadFromRs(rs);
}

clsSpecial* collSpecials::ItemById(qint64 id)
{
    for (clsSpecial& s : m_items)
        if (s.ID == id)
            return &s;
    return nullptr;
}

const clsSpecial* collSpecials::ItemById(qint64 id) const
{
    // Reuses the non-const search; the search only reads the list.
    return const_cast<collSpecials*>(this)->ItemById(id);
}

}  // namespace rvh
