/*
 * Builds the single overlap condition over Bookings, with its five values, and shares it among
 * three users. OverlapFilter hands both to a caller's own query, FirstOverlapping runs them as a
 * prepared TOP 1 statement, and clsResOverlapChecker loads the matching reservations through
 * collReservations. GroupAvailableItems uses the same departure bound inside a NOT EXISTS over
 * items. The values must stay in the order their placeholders appear in the condition.
 */
#include "Overlap.h"

#include "Context.h"
#include "HotStatement.h"
#include "Reservations.h"

namespace rvh {

QString DepartureBound(const QString& column)
{
    // Without the row every date passes; past year 9999 SQLite's date() gives null.
    return column + QStringLiteral(
                        " <= COALESCE(DateAdd('d', (SELECT COALESCE(MAX(LongestDays), 100000) "
                        "FROM HireSpan), ?), '9999-12-31')");
}

namespace {

const QString& overlapCondition()
{
    // Built once. The placeholders, in order, are the item code, the earliest departure, the bound
    // date, the latest arrival and the reservation's own number.
    static const QString condition = QStringLiteral("ItemCode LIKE ? AND DepartureDate >= ? AND ") +
                                     DepartureBound(QStringLiteral("DepartureDate")) +
                                     QStringLiteral(" AND ArrivalDate <= ? AND BookingNumber <> ? AND Status <> 'C'");
    return condition;
}

// Returns the values in the condition's placeholder order. For example, with tolerance 1, arrival
// on the 10th and departure on the 15th, another booking must depart on or after the 11th and
// arrive on or before the 14th. The bound also starts from the 14th, because no colliding hire can
// start later than that.
QVariantList overlapValues(int tolerance, qint64 bookingNumber, const QDate& arrival, const QDate& departure,
                           const QString& itemCode)
{
    const QDate lastArrival = departure.addDays(-tolerance);
    return {itemCode, arrival.addDays(tolerance), lastArrival, lastArrival, bookingNumber};
}

}  // namespace

BookingsFilter OverlapFilter(int tolerance, qint64 bookingNumber, const QDate& arrival, const QDate& departure,
                             const QString& itemCode)
{
    return {overlapCondition(), overlapValues(tolerance, bookingNumber, arrival, departure, itemCode)};
}

qint64 FirstOverlapping(Connection& connection, int tolerance, qint64 bookingNumber, const QDate& arrival,
                        const QDate& departure, const QString& itemCode)
{
    // Run on every save and for every cell a booking chart moves: prepared once per connection.
    static const HotStatement first(QStringLiteral("SELECT TOP 1 BookingNumber FROM Bookings WHERE ") +
                                    overlapCondition());
    const Recordset rs =
        connection.OpenRecordset(first, overlapValues(tolerance, bookingNumber, arrival, departure, itemCode));
    // An empty result gives 0.
    return rs.eof() ? 0 : rs.field(0).toLong();
}

bool clsResOverlapChecker::IsOverlappingExistingReservation(qint64 bookingNumber, const QDate& arrival,
                                                            const QDate& departure, const QString& itemCode)
{
    // Applies the same rule as FirstOverlapping, but loads whole reservations through the list's
    // Find instead of one number.
    const BookingsFilter overlap = OverlapFilter(m_context->gOverlapMode, bookingNumber, arrival, departure, itemCode);
    collReservations found(*m_context);
    found.Find(overlap.filter, QString(), overlap.values);
    return found.Count() > 0;
}

// The values bind as end, start, end: arrival on or before end, departure on or after start, and
// the departure bound counted from end.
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
