#include "Overlap.h"

#include "Context.h"
#include "Reservations.h"

namespace rvh {

BookingsFilter OverlapFilter(int tolerance, qint64 bookingNumber, const QDate& arrival, const QDate& departure,
                             const QString& itemCode)
{
    return {QStringLiteral("ItemCode LIKE ? AND ArrivalDate <= ? AND DepartureDate >= ? "
                           "AND BookingNumber <> ? AND Status <> 'C'"),
            {itemCode, departure.addDays(-tolerance), arrival.addDays(tolerance), bookingNumber}};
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
                                               "AND Bookings.DepartureDate >= ? AND Bookings.Status <> 'C')"),
                                QStringLiteral("Code"), {end, start});
}

}  // namespace rvh
