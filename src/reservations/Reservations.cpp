/*
 * Loads reservations from Bookings into the list and saves them together. Find builds the query
 * and hands its recordset to FillFromRS. Save writes every member inside one transaction on the
 * context's connection.
 */
#include "Reservations.h"

#include "Context.h"
#include "DataAccess.h"

namespace rvh {

clsReservation& collReservations::Add(const clsReservation& reservation)
{
    return append(reservation);
}

void collReservations::FillFromRS(Recordset& rs)
{
    for (; !rs.eof(); rs.moveNext()) {
        clsReservation reservation(*m_context);
        reservation.LoadFromRs(rs);
        m_items.push_back(std::move(reservation));
    }
}

void collReservations::Find(const QString& filter, const QString& orderBy, const QVariantList& values)
{
    QString sql = QStringLiteral("SELECT * FROM Bookings");
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    Recordset rs = m_context->connection().OpenRecordset(sql, values);
    m_items.clear();
    FillFromRS(rs);
}

clsReservation* collReservations::FindId(qint64 bookingNumber)
{
    for (clsReservation& r : m_items)
        if (r.BookingNumber == bookingNumber)
            return &r;
    return nullptr;
}

// The turns of all members are gathered before the transaction, so it waits on each of them.
// Members are written as copies, and the copies are moved back only after the transaction returns,
// so a throw leaves m_items as it was.
void collReservations::Save()
{
    std::vector<clsReservation> saved;
    Turns turns;
    for (const clsReservation& r : m_items)
        turns += r.SaveTurns();
    runInTransaction(m_context->connection(), turns, [&] {
        // Each attempt starts again from the members as they were.
        saved = m_items;
        for (clsReservation& r : saved)
            r.Save();
    });
    m_items = std::move(saved);
}

}  // namespace rvh
