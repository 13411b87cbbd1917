#pragma once

// Cashier shifts (TransactionShift) and the supervisor shifts they fall under.

#include "Money.h"
#include "RecordMapping.h"
#include "Users.h"

#include <QDateTime>
#include <QString>
#include <span>
#include <vector>

namespace rvh {

class Context;
class Recordset;

// One cashier shift.
class clsTransactionShift {
public:
    explicit clsTransactionShift(Context& context);

    static std::span<const ColumnMap<clsTransactionShift>> columns();

    QString ShiftNumber;
    int UserID = 0;
    bool Status = false;  // true while open
    QDateTime ShiftStart;
    QDateTime ShiftEnd;
    Money ShiftTotal;
    bool CashUpStatus = false;
    QString InvoiceNum;
    QString InvoiceNum1;
    int Location = 0;
    QString SupervisorShiftNumber;

    void LoadFromRs(const Recordset& rs);
    // False when there is no such shift; the object keeps its values then.
    bool LoadFromNumber(const QString& shiftNumber);
    // The user's open shift, or a new one (CreateShift) when there is none.
    void OpenShift(qint64 userId);
    // Opens a shift for UserID under the supervisor shift of the user's
    // supervisor, or under none; returns its number (SFT00001 first).
    QString CreateShift();
    // Writes the columns back to the shift's row.
    void SaveShift();

    // Empty when the user has no open shift.
    QString GetUserShiftNumber(qint64 userId);
    // The open supervisor shift of the user's supervisor; empty when none.
    QString SupervisorShiftOfUser(qint64 userId);

private:
    Context& m_context;
};

// A supervisor shift (TransactionSupervisorShift); open while Status is false.
struct SupervisorShift {
    QString Number;
    qint64 UserId = 0;
    bool Status = false;
};

// The supervisor may open supervisor shifts: the "Supervisor Cashup" right or the supervisor pattern.
bool IsShiftSupervisor(const clsUser& user);
// The supervisor's open supervisor shift, or a new one numbered SUP00001,
// SUP00002, ...; refused (Error) for a user who is not a supervisor.
QString OpenSupervisorShift(Context& context);
// The supervisor shift the supervisor has open; empty when none.
QString OpenSupervisorShiftOf(Context& context, qint64 supervisorId);
// Refused (Refusal naming each user and shift) while users other than the signed-in
// supervisor still have a shift open under the supervisor shift.
void RefuseWhileUsersWorkUnder(Context& context, const QString& number);
// Takes the supervisor shift's closed cashier shifts into the cash-up and
// closes it. Refused while one of its cashier shifts is still open.
void CashUpSupervisorShift(Context& context, const QString& number);

// The supervisor's list of users (frmSelectSuperShiftUsrs).
struct SupervisedUser {
    qint64 UserId = 0;
    QString UserName;
    QString Shown;  // name with the station suffix
};
// " (Restaurant)", " (Bar)", " (Shop)" or " (Front Desk)", by the user's rights.
QString StationSuffix(const clsUser& user);
// Users without a supervisor, by name.
std::vector<SupervisedUser> AvailableSupervisedUsers(Context& context);
// The supervisor's current users.
std::vector<SupervisedUser> SupervisorChildren(Context& context, qint64 supervisorId);
bool UserHasOpenShift(Context& context, qint64 userId);
// Replaces the supervisor's list. Removing a user with an open shift is refused
// (Refusal) and nothing changes.
void SaveSupervisorChildren(Context& context, qint64 supervisorId, const std::vector<qint64>& userIds);

inline const QString kRemoveUserWithOpenShift =
    QStringLiteral("Unable to remove user. First close the shift of this user and try again.");

}  // namespace rvh
