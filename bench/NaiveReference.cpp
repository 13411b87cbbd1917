/*
 * Gives slow, direct versions of overlap checks, availability and season pricing for the fast
 * paths to be compared against. Each goes through rvh::Connection with plain statements, filtering
 * in C++ or issuing one query per step, such as one per night or per free item.
 */
#include "NaiveReference.h"

#include "DataAccess.h"

#include <algorithm>

namespace bench {

using rvh::Recordset;

std::vector<qint64> naiveOverlaps(rvh::Connection& connection, int tolerance, qint64 bookingNumber,
                                  const QDate& arrival, const QDate& departure, const QString& itemCode)
{
    // The period is narrowed by tolerance at both ends. With tolerance 1 and a stay from day 10 to
    // day 15, a reservation counts if it arrives by day 14 and departs on or after day 11.
    const QDate lastDay = departure.addDays(-tolerance);
    const QDate firstDay = arrival.addDays(tolerance);
    std::vector<qint64> found;
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT BookingNumber, ItemCode, ArrivalDate, DepartureDate, Status FROM Bookings "
                       "WHERE ItemCode LIKE ?"),
        {itemCode});
    // Every row of the item is read; the given booking and cancelled ones (status C) are skipped
    // here rather than in SQL.
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.field(0).toLong() == bookingNumber || rs.field(4).toString() == QLatin1String("C"))
            continue;
        if (rs.field(2).toDate() <= lastDay && rs.field(3).toDate() >= firstDay)
            found.push_back(rs.field(0).toLong());
    }
    // Sorted by number, so results compare element by element whatever the row order.
    std::sort(found.begin(), found.end());
    return found;
}

qint64 naiveCheckOverlap(rvh::Connection& connection, int tolerance, qint64 bookingNumber, const QDate& arrival,
                         const QDate& departure, const QString& itemCode)
{
    // The three-argument arg fills %1 to %3, then the second call fills %4 with the booking
    // number. TOP 1 without ORDER BY returns any one matching row.
    Recordset rs = connection.OpenRecordset(
        QStringLiteral(
            "SELECT TOP 1 Bookings.BookingNumber From Bookings WHERE "
            "(((Bookings.ItemCode)='%1') AND ((Bookings.ArrivalDate)<='%2') AND ((Bookings.DepartureDate)>='%3') "
            "AND ((Bookings.BookingNumber)<>%4) AND ((Bookings.Status)<>'C'))")
            .arg(rvh::SqlQuote(itemCode), rvh::SqlQuote(departure.addDays(-tolerance).toString(Qt::ISODate)),
                 rvh::SqlQuote(arrival.addDays(tolerance).toString(Qt::ISODate)))
            .arg(bookingNumber));
    // 0 when no other live reservation overlaps.
    return rs.eof() ? 0 : rs.field(0).toLong();
}

std::vector<rvh::AvailableItem> naiveAvailability(rvh::Connection& connection, const rvh::AvailabilityPeriod& period,
                                                  const std::optional<QStringList>& categories)
{
    // An empty category list means no item qualifies, whereas no list at all means every category.
    if (categories && categories->isEmpty())
        return {};
    // The occupied reservations, in item order, held in full.
    Recordset occupied = connection.OpenRecordset(
        QStringLiteral("SELECT BookingNumber, ItemCode, ClientCode, ArrivalDate, ArrivalTime, DepartureDate, "
                       "DepartureTime FROM Bookings WHERE ((ArrivalDate < ? AND DepartureDate > ?) "
                       "OR (ArrivalDate = ? AND ArrivalTime < ?) OR (DepartureDate = ? AND DepartureTime > ?)) "
                       "AND Status NOT IN ('C', 'O') ORDER BY ItemCode"),
        {period.EndDate, period.StartDate, period.EndDate, period.EndTime, period.StartDate, period.StartTime},
        rvh::adOpenStatic);
    // Each candidate is sought from the first occupied row on, as a find by item code would.
    const auto isOccupied = [&occupied](const QString& code) {
        // The cursor is rewound for every candidate, so the cost grows with items × occupied rows.
        // Codes compare case-insensitively.
        for (occupied.moveFirst(); !occupied.eof(); occupied.moveNext())
            if (occupied.field(1).toString().compare(code, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QVariantList params;
    QString sql = QStringLiteral(
        "SELECT Code, Description, Registration, Manufacturer FROM Item WHERE SubhireItem = FALSE AND ShowOnGrid = "
        "TRUE");
    if (categories) {
        QStringList marks;
        for (const QString& c : *categories) {
            marks << QStringLiteral("?");
            params << c;
        }
        // One placeholder per category, bound in list order from params.
        sql += QStringLiteral(" AND Category IN (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    sql += QStringLiteral(" ORDER BY Code");
    std::vector<rvh::AvailableItem> items;
    Recordset rs = connection.OpenRecordset(sql, params, rvh::adOpenStatic);
    for (; !rs.eof(); rs.moveNext()) {
        rvh::AvailableItem item;
        item.Code = rs.field(0).toString();
        // An occupied item is dropped before its other fields are read.
        if (isOccupied(item.Code))
            continue;
        item.Description = rs.field(1).toString();
        item.Registration = rs.field(2).toString();
        item.Manufacturer = rs.field(3).toString();
        // The earliest reservation arriving after the period's end date gives the next arrival,
        // and an item with none keeps its defaults.
        Recordset next = connection.OpenRecordset(
            QStringLiteral("SELECT TOP 1 ArrivalDate, ArrivalTime FROM Bookings WHERE ItemCode LIKE ? "
                           "AND ArrivalDate > ? ORDER BY ArrivalDate, ArrivalTime"),
            {item.Code, period.EndDate});
        if (!next.eof()) {
            item.NextArrivalDate = next.field(0).toDate();
            item.NextArrivalTime = next.field(1).toTime();
        }
        items.push_back(item);
    }
    return items;
}

rvh::Money naiveSeasonTotal(rvh::Connection& connection, const QString& itemCode, const QDate& start, int nights)
{
    rvh::Money total;
    for (int n = 1; n <= nights; ++n) {
        // Nights are the days after start: start day D with 3 nights prices D+1, D+2 and D+3.
        const QDate night = start.addDays(n);
        // Of the seasons covering the night the lowest code is used, and a night outside every
        // season adds nothing.
        Recordset season = connection.OpenRecordset(
            QStringLiteral("SELECT TOP 1 Code FROM Seasons WHERE DateStart <= ? AND DateEnd >= ? ORDER BY Code"),
            {night, night});
        if (season.eof())
            continue;
        // The item's category for that season gives BuyingPrice1, and a night with no price row
        // adds nothing.
        Recordset price = connection.OpenRecordset(
            QStringLiteral("SELECT BuyingPrice1 FROM SeasonalPrices, Categories WHERE Item LIKE ? AND Season = ? "
                           "AND Category = CategoryName"),
            {itemCode, season.field(0).toLong()});
        if (!price.eof())
            total = total + price.field(0).toMoney();
    }
    return total;
}

}  // namespace bench
