#include "Availability.h"

#include "Captions.h"
#include "DataAccess.h"
#include "Errors.h"
#include "Overlap.h"

#include <QDateTime>
#include <QLocale>

namespace rvh {

namespace {

// The items the list considers, as a condition on Item I, with its bound values.
QString candidateFilter(const std::optional<QStringList>& categories, QVariantList& params)
{
    QString filter = QStringLiteral("I.SubHireItem = FALSE AND I.ShowOnGrid = TRUE");
    if (!categories)
        return filter;
    QStringList placeholders;
    for (const QString& category : *categories) {
        placeholders << QStringLiteral("?");
        params << category;
    }
    return filter + QStringLiteral(" AND I.Category IN (") + placeholders.join(QStringLiteral(", ")) +
           QStringLiteral(")");
}

QString cell(const QString& text)
{
    return QStringLiteral("<td>") + text.toHtmlEscaped() + QStringLiteral("</td>");
}

}  // namespace

std::vector<AvailableItem> ListAvailability(Connection& connection, const AvailabilityPeriod& period,
                                            const std::optional<QStringList>& categories)
{
    // A period that ends before it starts would list every item as free.
    if (QDateTime(period.EndDate, period.EndTime) < QDateTime(period.StartDate, period.StartTime))
        throw Refusal(QStringLiteral("The period ends before it starts. Please correct the end date or time."),
                      kAvailabilityTitle, Interaction::Icon::Exclamation, QStringLiteral("EndDate"));
    if (categories && categories->isEmpty())
        return {};
    // A reservation holds the item when it spans a whole day of the period, starts on
    // the last day before the end time or ends on the first day after the start time.
    // Each of these also ends on or after the start date and starts on or before the end
    // date; saying so lets the item's reservations be sought by date in the index rather
    // than read through its whole history, and no hire is longer than the longest on
    // record, which ends the search soon after the end date.
    QVariantList params{period.EndDate};
    const QString candidates = candidateFilter(categories, params);
    const QVariantList heldValues{period.StartDate, period.EndDate, period.EndDate,   period.EndDate,  period.StartDate,
                                  period.EndDate,   period.EndTime, period.StartDate, period.StartTime};
    params << heldValues;
    const QString held = QStringLiteral("B.DepartureDate >= ? AND ") +
                         DepartureBound(QStringLiteral("B.DepartureDate")) +
                         QStringLiteral(
                             " AND B.ArrivalDate <= ? "
                             "AND ((B.ArrivalDate < ? AND B.DepartureDate > ?) "
                             "OR (B.ArrivalDate = ? AND B.ArrivalTime < ?) "
                             "OR (B.DepartureDate = ? AND B.DepartureTime > ?)) AND ");
    // The period's hires are read once, from an index that holds every column the test
    // needs (Bookings_HeldDays), into a set of their items; seeking each item's hires in
    // turn costs a search of the index per item of the fleet. SQLite folds the case of
    // plain letters as it compares. PostgreSQL compares its case-blind texts by
    // lower-casing both sides each time, which costs more than reading the hires: there
    // the codes are hashed as written, byte for byte. A code equal as written is equal
    // regardless of case, so that leaves only the free items and any held under a code
    // written in other letters; those few are sought case-blind, one by one (a scalar
    // subquery, so that it is not planned as a join over every hire).
    QString notHeld;
    if (connection.engine() == Engine::PostgreSQL) {
        notHeld = QStringLiteral(
                      " AND CAST(I.Code AS text) NOT IN (SELECT CAST(B.ItemCode AS text) FROM Bookings B "
                      "WHERE B.ItemCode IS NOT NULL AND ") +
                  held +
                  QStringLiteral(
                      "CAST(B.Status AS text) NOT IN ('C', 'c', 'O', 'o')) "
                      "AND NOT COALESCE((SELECT TRUE FROM Bookings B WHERE B.ItemCode = I.Code AND ") +
                  held + QStringLiteral("B.Status NOT IN ('C', 'O') LIMIT 1), FALSE)");
        params << heldValues;
    } else {
        notHeld =
            QStringLiteral(" AND I.Code NOT IN (SELECT B.ItemCode FROM Bookings B WHERE B.ItemCode IS NOT NULL AND ") +
            held + QStringLiteral("B.Status NOT IN ('C', 'O'))");
    }
    // The start of the next reservation of any status: the earliest later date, then
    // the earliest time on that date.
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT A.Code, A.Description, A.Registration, A.Manufacturer, A.NextDate, "
                       "(SELECT MIN(T.ArrivalTime) FROM Bookings T WHERE T.ItemCode = A.Code "
                       "AND T.ArrivalDate = A.NextDate) AS NextTime "
                       "FROM (SELECT I.Code, I.Description, I.Registration, I.Manufacturer, "
                       "(SELECT MIN(N.ArrivalDate) FROM Bookings N WHERE N.ItemCode = I.Code "
                       "AND N.ArrivalDate > ?) AS NextDate "
                       "FROM Item I WHERE ") +
            candidates + notHeld + QStringLiteral(") A ORDER BY A.Code"),
        params);
    std::vector<AvailableItem> items;
    for (; !rs.eof(); rs.moveNext()) {
        AvailableItem item;
        item.Code = rs.field(0).toString();
        item.Description = rs.field(1).toString();
        item.Registration = rs.field(2).toString();
        item.Manufacturer = rs.field(3).toString();
        if (const Field next = rs.field(4); !next.isNull()) {
            item.NextArrivalDate = next.toDate();
            item.NextArrivalTime = rs.field(5).toTime();
        }
        items.push_back(item);
    }
    return items;
}

QString AvailabilityReport(const clsCaptions& captions, const AvailabilityPeriod& period,
                           const std::vector<AvailableItem>& items)
{
    const QLocale locale;
    const QString dateFormat = QStringLiteral("dd MMMM yyyy");
    const QString title = kAvailabilityTitle.toHtmlEscaped();
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + title +
                   QStringLiteral("</title>\n</head>\n<body>\n<h2>") + title + QStringLiteral("</h2>\n<h3>") +
                   (QStringLiteral("From ") + locale.toString(period.StartDate, dateFormat) + QStringLiteral(" To  ") +
                    locale.toString(period.EndDate, dateFormat))
                       .toHtmlEscaped() +
                   QStringLiteral("</h3>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>");
    const QString nextReservation = QStringLiteral("Next ") + captions.ReservationCaption();
    for (const QString& heading : {captions.ItemCaption(), QStringLiteral("Description"), captions.serialNumber(),
                                   QStringLiteral("Manufacturer"), nextReservation, QStringLiteral("Time")})
        html += QStringLiteral("<th>") + heading.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (const AvailableItem& item : items) {
        html += QStringLiteral("<tr>") + cell(item.Code) + cell(item.Description) + cell(item.Registration) +
                cell(item.Manufacturer);
        if (item.HasNextReservation())
            html += cell(locale.toString(item.NextArrivalDate, dateFormat)) +
                    cell(locale.toString(item.NextArrivalTime, QStringLiteral("hh:mm:ss AP")));
        else
            html += cell(QString()) + cell(QString());
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

}  // namespace rvh
