#pragma once

#include "AccessItems.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace rvh {

class Clock;
class Connection;

// Codes of AuditLog.ActionPerformed.
enum AuditAction : int {
    kActionNewBooking = 0,
    kActionCancelled = 1,
    kActionProvisional = 2,
    kActionConfirmed = 3,
    kActionOnRent = 4,
    kActionTermed = 5,
    kActionNonRev = 6,
    kActionUpdateCustomerInvoice = 7,
    kActionUpdateSupplierInvoice = 8,
    kActionNonRevReturn = 9,
    kActionCommissionTransferred = 10,
    kActionSupplierPaid = 11,
    kActionPaid = 12,
    kActionUnupdateCustomerInvoice = 13,
    kActionUnupdateSupplierInvoice = 14,
};

// The code of an action's text; any other text gives 0 ("New Booking").
int GetActionPerformed(const QString& text, const UserCaptions& captions = UserCaptions());
// The text of a code; empty for an unknown code.
QString GetActionPerformedDescription(int code, const UserCaptions& captions = UserCaptions());

// One row of AuditLog stamped with the clock's now, to the second.
void WriteAuditRow(Connection& connection, const Clock& clock, qint64 bookingNumber, qint64 userId, int actionCode,
                   const QString& notes);

struct AuditRow {
    QDateTime TimeStamp;
    int ActionPerformed = 0;
    qint64 BookingNumber = 0;
    qint64 UserId = 0;
    QString UserName;  // "Default User" when the row names no user
    QString Notes;
};

inline const QString kDefaultUserName = QStringLiteral("Default User");

// The rows of one reservation, oldest first.
std::vector<AuditRow> LoadAuditLog(Connection& connection, qint64 bookingNumber);

}  // namespace rvh
