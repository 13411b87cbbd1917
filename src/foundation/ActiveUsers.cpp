/*
 * Clears the list, then queries the Users and TransactionShift tables for one supervisor shift.
 * Each result row becomes one entry.
 */
#include "ActiveUsers.h"

#include "Context.h"
#include "DataAccess.h"
#include "Users.h"

namespace rvh {

void collActiveUsers::Load(const QString& supervisorShiftNumber)
{
    Clear();
    // Is 0 when no user is signed in.
    const qint64 signedIn = m_context->gUser ? m_context->gUser->UserId : 0;
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT u.UserName, u.FirstName, u.LastName, ts.ShiftNumber "
                       "FROM (Users u INNER JOIN TransactionShift ts ON u.UserId = ts.UserId) "
                       "WHERE ts.SupervisorShiftNumber = ? AND ts.Status = True AND u.Profile = ? "
                       "AND u.UserId <> ? ORDER BY ts.UserId"),
        {supervisorShiftNumber, int(kProfileCustom), signedIn});
    // Fields are read by position, in the SELECT's column order.
    for (; !rs.eof(); rs.moveNext())
        m_items.push_back(
            {rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toString()});
}

}  // namespace rvh
