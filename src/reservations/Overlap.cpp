#include "Overlap.h"

#include "Context.h"
#include "Reservations.h"

namespace rvh {

QString DepartureBound(const QString& column)
{
    // Without the row every date passes; past year 9999 SQLite's date() gives null.
    return column + QStringLiteral(
                        " <= COALESCE(DateAdd('d', (SELECT COALESCE(MAX(LongestDays), 100000) "
                        "FROM HireSpan), ?), '9999-12-31')");
}

BookingsFilter OverlapFilter(int tolerance, qint64 bookingNumber, const QDate& arrival, const QDate& departure,
                             const QString& itemCode)
{
    const QDate lastArrival = departure.addDays(-tolerance);
    return {QStringLiteral("ItemCode LIKE ? AND DepartureDate >= ? AND ") +
                DepartureBound(QStringLiteral("DepartureDate")) +
                QStringLiteral(" AND ArrivalDate <= ? AND BookingNumber <> ? AND Status <> 'C'"),
            {itemCode, arrival.addDays(tolerance), lastArrival, lastArrival, bookingNumber}};
}

bool clsResOverlapChecker::IsOverlappingExistingReservation(qint64 bookingNumber, const QDate& arrival,
                                                            const QDate& departure, const QString& itemCode)
{
    const BookingsFilter overlap = OverlapFilter(m_context->gOverlapMode, bookingNumber, arrival, departure, itemCode);
    collReservations found(*m_context);
    found.Find(overlap.filter, QString(), overlap.values);
    return found.Count() > 0;
}

std::vector<clsItemMinimal> GroupAvailableItems(Context& context, const QDate& start, const QDate& end)
{
    // NOT EXISTS rather than NOT IN: a booking without an item code must not empty the list.
    return clsItemMinimal::Load(context,
                                QStringLiteral("Disposed = FALSE AND NOT EXISTS (SELECT BookingNumber FROM Bookings "
                                               "WHERE Bookings.ItemCode = Item.Code AND Bookings.ArrivalDate <= ? "
                                               "AND Bookings.DepartureDate >= ? AND ") +
                                    DepartureBound(QStringLiteral("Bookings.DepartureDate")) +
                                    QStringLiteral(" AND Bookings.Status <> 'C')"),
                                QStringLiteral("Code"), {end, start, end});
}

}  // namespace rvh
