/*
 * Builds one query on Bookings from the criteria that are filled, adding a condition and its bound
 * value for each, and reads the rows highest number first. Typed text is first turned into a
 * pattern that can match more rows than it should, so the loop checks each row again in code and
 * drops those whose code or name does not contain the text, ignoring case. Only the rows that pass
 * count toward the limit, and only they have their remaining fields read.
 */
#include "FindReservations.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "Users.h"

#include <QStringList>
#include <QVariantList>

namespace rvh {

namespace {

// A pattern that finds at least every row holding the text: the characters a pattern
// would read as wildcards or escapes match any one character here, and the rows are
// then checked for the text itself.
QString containsPattern(const QString& text)
{
    // Each special character is replaced by the one-character wildcard: "10%" becomes "%10_%",
    // which also matches "10x", and that row is then dropped by holds().
    QString pattern = text;
    for (QChar& c : pattern)
        if (c == u'%' || c == u'_' || c == u'\\' || c == u'[')
            c = u'_';
    // The surrounding % signs let the text match anywhere in the column.
    return QLatin1Char('%') + pattern + QLatin1Char('%');
}

bool holds(const QString& value, const QString& text)
{
    // This exact check, ignoring case, is what decides a text match; the SQL pattern only narrows
    // the rows read.
    return value.contains(text, Qt::CaseInsensitive);
}

}  // namespace

std::vector<FoundReservation> FindReservations(Context& context, const ReservationCriteria& criteria, int limit)
{
    // The order of the ends is checked only when both are given; a period with one open end is
    // never refused.
    if (criteria.from.isValid() && criteria.to.isValid() && criteria.to < criteria.from)
        throw Refusal(QStringLiteral("The end of the period is before its start."), kAppTitle,
                      Interaction::Icon::Exclamation, QStringLiteral("To"));
    const QString customer = criteria.customer.trimmed();
    const QString item = criteria.item.trimmed();
    QStringList where;
    QVariantList values;
    // A number of 0 or less adds no condition.
    if (criteria.number > 0) {
        where << QStringLiteral("BookingNumber = ?");
        values << criteria.number;
    }
    if (!customer.isEmpty()) {
        where << QStringLiteral("(ClientCode ALIKE ? OR ClientDescription ALIKE ?)");
        // The same pattern is bound twice, once for each ? in the condition, in the order they
        // appear.
        values << containsPattern(customer) << containsPattern(customer);
    }
    if (!item.isEmpty()) {
        where << QStringLiteral("ItemCode ALIKE ?");
        values << containsPattern(item);
    }
    // The two date conditions select reservations that overlap the period: with from on the 1st
    // and to on the 10th, one running from the previous month's 28th to the 2nd is found.
    if (criteria.to.isValid()) {
        where << QStringLiteral("ArrivalDate <= ?");
        values << criteria.to;
    }
    if (criteria.from.isValid()) {
        where << QStringLiteral("DepartureDate >= ?");
        values << criteria.from;
    }
    // The signed-in user looks back no further than their NumberOfYearsBack (0: no limit).
    if (const int yearsBack = context.gUser ? context.gUser->NumberOfYearsBack : 0; yearsBack > 0) {
        where << QStringLiteral("DepartureDate >= ?");
        // The cut-off is counted from the context clock's today: with 2 years back, anything that
        // departed more than two years before today is left out.
        values << context.clock().today().addYears(-yearsBack);
    }
    if (!criteria.status.isEmpty()) {
        where << QStringLiteral("Status = ?");
        values << criteria.status;
    }
    QString sql = QStringLiteral(
        "SELECT BookingNumber, ClientCode, ClientDescription, ItemCode, ArrivalDate, "
        "ArrivalTime, DepartureDate, DepartureTime, Status FROM Bookings");
    // Without any condition the query reads the whole of Bookings, bounded only by the limit in
    // the loop.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY BookingNumber DESC");

    std::vector<FoundReservation> found;
    Recordset rs = context.connection().OpenRecordset(sql, values);
    // The limit counts kept rows only; rows dropped by the text check below do not use it up.
    for (; !rs.eof() && int(found.size()) < limit; rs.moveNext()) {
        FoundReservation r;
        r.clientCode = rs[QStringLiteral("ClientCode")].toString();
        r.clientName = rs[QStringLiteral("ClientDescription")].toString();
        r.itemCode = rs[QStringLiteral("ItemCode")].toString();
        // A customer matches on either the code or the name, as the SQL condition allows.
        if (!customer.isEmpty() && !holds(r.clientCode, customer) && !holds(r.clientName, customer))
            continue;
        if (!item.isEmpty() && !holds(r.itemCode, item))
            continue;
        // The remaining columns are read only for rows that survive the text checks.
        r.number = rs[QStringLiteral("BookingNumber")].toLong();
        r.start = rs[QStringLiteral("ArrivalDate")].toDate();
        r.startTime = rs[QStringLiteral("ArrivalTime")].toTime();
        r.end = rs[QStringLiteral("DepartureDate")].toDate();
        r.endTime = rs[QStringLiteral("DepartureTime")].toTime();
        r.status = rs[QStringLiteral("Status")].toString();
        found.push_back(r);
    }
    return found;
}

}  // namespace rvh
