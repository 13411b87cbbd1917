/*
 * Keeps an in-memory list of sub-hires read from the Subhires table and writes it back. Find and
 * FillFromRS fill the list from rows. Remove records the numbers of stored members it drops, and
 * Save later deletes those through DeleteSubhire and saves every remaining member inside one
 * transaction. DeleteSubhire can also be called on its own; it refuses an invoiced sub-hire and
 * clears the link from the bookings that named it.
 */
#include "Subhires.h"

#include "Captions.h"
#include "Context.h"
#include "DataAccess.h"
#include "Reservation.h"

#include <optional>

namespace rvh {

clsSubhire& collSubhires::Add(const clsSubhire& subhire)
{
    return append(subhire);
}

void collSubhires::FillFromRS(Recordset& rs)
{
    // Starts at the recordset's current row, so rows already passed are skipped, and leaves the
    // recordset at its end.
    for (; !rs.eof(); rs.moveNext()) {
        clsSubhire subhire(*m_context);
        subhire.LoadFromRs(rs);
        m_items.push_back(std::move(subhire));
    }
}

void collSubhires::FillFromCollection(const collSubhires& other)
{
    for (const clsSubhire& s : other)
        m_items.push_back(s);
}

void collSubhires::Find(const QString& filter, const QString& orderBy, const QVariantList& values)
{
    QString sql = QStringLiteral("SELECT * FROM Subhires");
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    Recordset rs = m_context->connection().OpenRecordset(sql, values);
    // Pending deletions are dropped along with the old members, so a Save after Find deletes
    // nothing that was removed before it.
    m_items.clear();
    m_removed.clear();
    FillFromRS(rs);
}

clsSubhire* collSubhires::FindId(qint64 number)
{
    for (clsSubhire& s : m_items)
        if (s.Number == number)
            return &s;
    return nullptr;
}

void collSubhires::Remove(int index)
{
    const clsSubhire& s = Item(index);
    // A new or unnumbered sub-hire has no stored row, so dropping it needs no delete.
    if (!CollectionOnly && !s.IsNew() && s.Number != 0)
        m_removed.push_back(s.Number);
    RecordList<clsSubhire>::Remove(index);
}

void collSubhires::Save()
{
    if (CollectionOnly)
        return;
    Turns turns;
    for (const clsSubhire& s : m_items)
        turns += s.SaveTurns(s.Number);
    std::vector<clsSubhire> saved;
    runInTransaction(m_context->connection(), turns, [&] {
        // Each attempt starts again from the members as they were.
        saved = m_items;
        // Deletions run before the saves, inside the same attempt.
        for (qint64 number : m_removed)
            DeleteSubhire(*m_context, number);
        for (clsSubhire& s : saved)
            s.Save();
    });
    // Reached only when the transaction returns; if it throws, these two steps are skipped, so the
    // members and the pending removals stay as they were and Save can be tried again.
    m_items = std::move(saved);
    m_removed.clear();
}

void DeleteSubhire(Context& context, qint64 number)
{
    Connection& connection = context.connection();
    runInTransaction(connection, [&] {
        Recordset rs = connection.OpenRecordset(
            QStringLiteral("SELECT Invoiced, InvoiceNum FROM Subhires WHERE Number = ?"), {number});
        // A number with no stored row deletes nothing and is not an error.
        if (rs.eof())
            return;
        // Its supplier invoice must be reversed first, or the books would name a sub-hire that is gone.
        if (rs.field(0).toBool() || !rs.field(1).toString().isEmpty())
            throw Refusal(QStringLiteral("This ") + context.captions().SubhireCaption().toLower() +
                          QStringLiteral(" cannot be deleted because it has been invoiced."));
        // The bookings are listed before the UPDATE below sets their SubhireNum to 0, because
        // after that they could no longer be found to log.
        std::vector<qint64> covered;
        {
            Recordset b = connection.OpenRecordset(
                QStringLiteral("SELECT BookingNumber FROM Bookings WHERE SubhireNum = ? ORDER BY BookingNumber"),
                {number});
            for (; !b.eof(); b.moveNext())
                covered.push_back(b.field(0).toLong());
        }
        // The additional costs go first, then the sub-hire row, all inside the one transaction.
        connection.ExecuteSql(QStringLiteral("DELETE FROM SubhireAdditionalCosts WHERE SubhireNum = ?"), {number});
        connection.ExecuteSql(QStringLiteral("DELETE FROM Subhires WHERE Number = ?"), {number});
        connection.ExecuteSql(QStringLiteral("UPDATE Bookings SET SubhireNum = 0 WHERE SubhireNum = ?"), {number});
        // The charts redraw the reservations that lost their sub-hire.
        for (qint64 booking : covered)
            LogReservationUpdate(connection, booking, 0);
    });
}

}  // namespace rvh
