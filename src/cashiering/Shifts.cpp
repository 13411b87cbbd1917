/*
 * Keeps cashier shifts and supervisor shifts in their tables. clsTransactionShift maps
 * TransactionShift columns through one static table used for both loading and saving, and opens a
 * user's shift by reusing an open one or drawing a new number as the highest plus one under a
 * table lock. A cashier shift is open while its Status is TRUE, but a supervisor shift is open
 * while its Status is FALSE. Its cash-up sets TRUE. Supervisor cash-up and the supervisor-to-user
 * links refuse changes while supervised users still have open shifts.
 */
#include "Shifts.h"

#include "ActiveUsers.h"
#include "Codes.h"
#include "Context.h"
#include "DataAccess.h"

#include <algorithm>

namespace rvh {

namespace {

// Shift numbers are drawn as the highest plus one: on a shared server the
// drawing transactions take turns, from their first statement.
void lockTable(Connection& c, const QString& table)
{
    // The lock is taken only on PostgreSQL. SHARE ROW EXCLUSIVE conflicts with itself, so a second
    // drawing transaction waits for the first to commit. Other engines run no lock statement.
    if (c.engine() == Engine::PostgreSQL)
        c.executeNative(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
}

// The recordset is read to its end. Each row's display name is the user name followed by its
// station suffix, as in "clerk (Bar)".
std::vector<SupervisedUser> usersOf(Context& context, Recordset& rs)
{
    std::vector<SupervisedUser> users;
    for (; !rs.eof(); rs.moveNext()) {
        clsUser u(context);
        u.LoadFromRs(rs);
        users.push_back({u.UserId, u.UserName, u.UserName + StationSuffix(u)});
    }
    return users;
}

}  // namespace

clsTransactionShift::clsTransactionShift(Context& context) : m_context(context) {}

// Both LoadFromRs and SaveShift use this one static table, so a field added without an entry here
// is neither loaded nor saved.
std::span<const ColumnMap<clsTransactionShift>> clsTransactionShift::columns()
{
    using S = clsTransactionShift;
    static const ColumnMap<S> map[] = {
        {"ShiftNumber", &S::ShiftNumber},
        {"UserID", &S::UserID},
        {"Status", &S::Status},
        {"ShiftStart", &S::ShiftStart},
        {"ShiftEnd", &S::ShiftEnd},
        {"ShiftTotal", &S::ShiftTotal},
        {"CashUpStatus", &S::CashUpStatus},
        {"InvoiceNum", &S::InvoiceNum},
        {"InvoiceNum1", &S::InvoiceNum1},
        {"Location", &S::Location},
        {"SupervisorShiftNumber", &S::SupervisorShiftNumber},
    };
    return map;
}

void clsTransactionShift::LoadFromRs(const Recordset& rs)
{
    // A NULL end is reset to an invalid QDateTime, so callers test isValid() to tell an open
    // shift.
    loadColumns(*this, rs, columns());
    // An open shift has no end yet.
    if (rs.field(QStringLiteral("ShiftEnd")).isNull())
        ShiftEnd = QDateTime();
}

// The number is matched with LIKE and only the first row is loaded. When nothing matches, false is
// returned and the fields are left as they were.
bool clsTransactionShift::LoadFromNumber(const QString& shiftNumber)
{
    Recordset rs = m_context.connection().OpenRecordset(
        QStringLiteral("SELECT * FROM TransactionShift WHERE ShiftNumber LIKE ?"), {shiftNumber});
    if (rs.eof())
        return false;
    LoadFromRs(rs);
    return true;
}

void clsTransactionShift::OpenShift(qint64 userId)
{
    Connection& c = m_context.connection();
    // The lock comes before the check for an open shift, so two openings for the same user on
    // PostgreSQL cannot both create one. An open shift the user already has is loaded instead of a
    // second one being created.
    runInTransaction(c, [&] {
        lockTable(c, QStringLiteral("TransactionShift"));
        Recordset rs = c.OpenRecordset(
            QStringLiteral("SELECT * FROM TransactionShift WHERE UserID = ? AND Status = TRUE"), {userId});
        if (!rs.eof()) {
            LoadFromRs(rs);
            return;
        }
        rs.close();
        // UserID must be set before CreateShift, which reads it for both the insert and the
        // supervisor lookup.
        UserID = int(userId);
        const QString number = CreateShift();
        LoadFromNumber(number);
    });
}

QString clsTransactionShift::CreateShift()
{
    Connection& c = m_context.connection();
    return runInTransaction(c, [&] {
        lockTable(c, QStringLiteral("TransactionShift"));
        Recordset rs =
            c.OpenRecordset(QStringLiteral("SELECT MAX(ShiftNumber) AS LastShiftNumber FROM TransactionShift"));
        // The first shift is "SFT00001". Later numbers increment the highest existing one. MAX
        // compares text, so that order holds only while the codes keep the same width.
        QString number = rs.field(0).isNull() ? QStringLiteral("SFT00001") : IncrementCode(rs.field(0).toString());
        rs.close();
        // The new shift is tied to the open supervisor shift of this user's supervisor, or to an
        // empty number when there is none.
        const QString supervisorShift = SupervisorShiftOfUser(UserID);
        // The new row is open (Status TRUE), starts at the context clock's time and has no end.
        c.ExecuteSql(QStringLiteral("INSERT INTO TransactionShift (ShiftNumber, UserID, Status, ShiftStart, "
                                    "SupervisorShiftNumber) VALUES (?, ?, TRUE, ?, ?)"),
                     {number, UserID, m_context.clock().now(), supervisorShift});
        return number;
    });
}

void clsTransactionShift::SaveShift()
{
    // An open shift's empty end is stored as NULL.
    updateRow(m_context.connection(), QStringLiteral("TransactionShift"), *this, columns());
}

// An empty string means the user has no open shift.
QString clsTransactionShift::GetUserShiftNumber(qint64 userId)
{
    Recordset rs = m_context.connection().OpenRecordset(
        QStringLiteral("SELECT ShiftNumber FROM TransactionShift WHERE UserID = ? AND Status = TRUE"), {userId});
    return rs.eof() ? QString() : rs.field(0).toString();
}

// Status FALSE marks the supervisor's shift as open. When several match, the first row returned is
// used.
QString clsTransactionShift::SupervisorShiftOfUser(qint64 userId)
{
    Recordset rs = m_context.connection().OpenRecordset(
        QStringLiteral("SELECT [Number] FROM TransactionSupervisorShift TSS, TransactionSupervisorChild TSC "
                       "WHERE TSC.UserId = ? AND TSS.UserId = TSC.SupervisorId AND TSS.Status = FALSE"),
        {userId});
    return rs.eof() ? QString() : rs.field(0).toString();
}

bool IsShiftSupervisor(const clsUser& user)
{
    // Either the supervisor cash-up permission or the exact supervisor permission value qualifies
    // the user.
    return user.CheckPermission(kSupervisorCashup) || ToBin(user.Permission) == kSupervisorPermission;
}

QString OpenSupervisorShiftOf(Context& context, qint64 supervisorId)
{
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT [Number] FROM TransactionSupervisorShift WHERE UserId = ? AND Status = FALSE "
                       "ORDER BY [Number]"),
        {supervisorId});
    // The lowest-numbered open supervisor shift is returned, or an empty string when there is
    // none.
    return rs.eof() ? QString() : rs.field(0).toString();
}

QString OpenSupervisorShift(Context& context)
{
    const clsUser& supervisor = *context.gUser;
    if (!IsShiftSupervisor(supervisor))
        throw Refusal(QStringLiteral("Only a supervisor can open a supervisor shift."));
    Connection& c = context.connection();
    return runInTransaction(c, [&] {
        lockTable(c, QStringLiteral("TransactionSupervisorShift"));
        // A supervisor who already has an open shift gets that number back instead of a second
        // shift.
        QString open = OpenSupervisorShiftOf(context, supervisor.UserId);
        if (!open.isEmpty())
            return open;
        Recordset rs = c.OpenRecordset(QStringLiteral("SELECT MAX([Number]) FROM TransactionSupervisorShift"));
        // With no rows, the "SUP00000" seed is itself incremented, unlike CreateShift, which uses
        // its seed as the first number.
        QString number = IncrementCode(rs.field(0).isNull() ? QStringLiteral("SUP00000") : rs.field(0).toString());
        rs.close();
        c.ExecuteSql(
            QStringLiteral("INSERT INTO TransactionSupervisorShift ([Number], UserId, Status) VALUES (?, ?, FALSE)"),
            {number, supervisor.UserId});
        return number;
    });
}

// Does nothing when no active users are loaded for the number. Otherwise each user is listed as
// "user (First Last) - shift N", with the bracket dropped when both names are blank, and the
// refusal is thrown.
void RefuseWhileUsersWorkUnder(Context& context, const QString& number)
{
    collActiveUsers working(context);
    working.Load(number);
    if (working.Count() == 0)
        return;
    QStringList who;
    for (const clsActiveUser& user : working) {
        const QString name = (user.FirstName + QLatin1Char(' ') + user.LastName).trimmed();
        who << user.UserName + (name.isEmpty() ? QString() : QStringLiteral(" (") + name + QLatin1Char(')')) +
                   QStringLiteral(" - shift ") + user.ShiftNumber;
    }
    throw Refusal(QStringLiteral("These users still have a shift open under supervisor shift %1:\n\n%2\n\n"
                                 "Their shifts must be cashed up before the supervisor cash-up.")
                      .arg(number, who.join(QLatin1Char('\n'))),
                  QStringLiteral("Supervisor Cash Up"));
}

void CashUpSupervisorShift(Context& context, const QString& number)
{
    Connection& c = context.connection();
    // Both refusals come before the three updates, so nothing is flagged while any supervised
    // shift is still active or open. The transactions, the child shifts and then the supervisor
    // shift itself are marked.
    runInTransaction(c, [&] {
        RefuseWhileUsersWorkUnder(context, number);
        Recordset open = c.OpenRecordset(
            QStringLiteral("SELECT ts.ShiftNumber, u.UserName FROM TransactionShift ts LEFT JOIN Users u "
                           "ON ts.UserID = u.UserId WHERE ts.SupervisorShiftNumber LIKE ? AND ts.Status = TRUE "
                           "ORDER BY ts.ShiftNumber"),
            {number});
        if (!open.eof())
            throw Refusal(QStringLiteral("The shift %1 of '%2' is still open. It must be cashed up first.")
                              .arg(open.field(0).toString(), open.field(1).toString()));
        open.close();
        c.ExecuteSql(QStringLiteral("UPDATE TransactionHeader SET SupervisorCashupStatus = TRUE WHERE ShiftNumber IN "
                                    "(SELECT ShiftNumber FROM TransactionShift WHERE SupervisorShiftNumber LIKE ?)"),
                     {number});
        c.ExecuteSql(
            QStringLiteral("UPDATE TransactionShift SET CashUpStatus = TRUE WHERE SupervisorShiftNumber LIKE ?"),
            {number});
        c.ExecuteSql(QStringLiteral("UPDATE TransactionSupervisorShift SET Status = TRUE WHERE [Number] LIKE ?"),
                     {number});
    });
}

// The first matching permission wins: Restaurant, then Bar, then Shop. A user with none of them is
// Front Desk.
QString StationSuffix(const clsUser& user)
{
    if (user.CheckPermission(kRestaurant))
        return QStringLiteral(" (Restaurant)");
    if (user.CheckPermission(kBar))
        return QStringLiteral(" (Bar)");
    if (user.CheckPermission(kShop))
        return QStringLiteral(" (Shop)");
    return QStringLiteral(" (Front Desk)");
}

// The left join with IS NULL keeps only users linked to no supervisor at all.
std::vector<SupervisedUser> AvailableSupervisedUsers(Context& context)
{
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT U.* FROM Users U LEFT JOIN TransactionSupervisorChild TSC ON U.UserId = TSC.UserId "
                       "WHERE TSC.UserId IS NULL ORDER BY UserName"));
    return usersOf(context, rs);
}

std::vector<SupervisedUser> SupervisorChildren(Context& context, qint64 supervisorId)
{
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT Users.* FROM Users INNER JOIN TransactionSupervisorChild "
                       "ON Users.UserId = TransactionSupervisorChild.UserId WHERE SupervisorId = ? ORDER BY UserName"),
        {supervisorId});
    return usersOf(context, rs);
}

bool UserHasOpenShift(Context& context, qint64 userId)
{
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT Status FROM TransactionShift WHERE UserId = ? AND Status = TRUE"), {userId});
    return !rs.eof();
}

// Only links being removed are checked for an open shift, and the check runs before the delete.
// All of the supervisor's links are then replaced by userIds in the order given.
void SaveSupervisorChildren(Context& context, qint64 supervisorId, const std::vector<qint64>& userIds)
{
    Connection& c = context.connection();
    runInTransaction(c, [&] {
        for (const SupervisedUser& current : SupervisorChildren(context, supervisorId)) {
            const bool kept = std::find(userIds.begin(), userIds.end(), current.UserId) != userIds.end();
            if (!kept && UserHasOpenShift(context, current.UserId))
                throw Refusal(kRemoveUserWithOpenShift);
        }
        c.ExecuteSql(QStringLiteral("DELETE FROM TransactionSupervisorChild WHERE SupervisorId = ?"), {supervisorId});
        for (qint64 userId : userIds)
            c.ExecuteSql(QStringLiteral("INSERT INTO TransactionSupervisorChild (SupervisorId, UserId) VALUES (?, ?)"),
                         {supervisorId, userId});
    });
}

}  // namespace rvh
