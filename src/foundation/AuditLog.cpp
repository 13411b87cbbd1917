/*
 * Maps audit action codes to their text and back, and writes and reads the AuditLog rows of a
 * reservation. Codes that name a reservation status take their text from the caller's UserCaptions
 * through kStatusActions. The remaining codes use the fixed English phrases in fixedText.
 * GetActionPerformed inverts GetActionPerformedDescription by trying every code in turn, so the
 * two stay consistent. Rows are written stamped to the second, and are read back joined to Users
 * for the user's name.
 */
#include "AuditLog.h"

#include "Clock.h"
#include "Connection.h"

namespace rvh {

namespace {

// Codes that name a reservation status, with the status table's index.
constexpr std::pair<int, int> kStatusActions[] = {{1, 0}, {2, 1}, {3, 2},   {4, 3}, {5, 4},
                                                  {6, 5}, {9, 9}, {11, 10}, {12, 8}};

QString fixedText(int code)
{
    switch (code) {
    case kActionNewBooking:
        return QStringLiteral("New Booking");
    case kActionUpdateCustomerInvoice:
        return QStringLiteral("Update Customer Invoice");
    case kActionUpdateSupplierInvoice:
        return QStringLiteral("Update Supplier Invoice");
    case kActionCommissionTransferred:
        return QStringLiteral("Commission Transferred");
    case kActionUnupdateCustomerInvoice:
        return QStringLiteral("Unupdate Customer Invoice");
    case kActionUnupdateSupplierInvoice:
        return QStringLiteral("Unupdate Supplier Invoice");
    default:
        return QString();
    }
}

}  // namespace

QString GetActionPerformedDescription(int code, const UserCaptions& captions)
{
    // A status code reads its caption at the paired index, so the caption can differ between
    // installations. For example, code 12 (kActionPaid) reads StatusCaption[8]. Codes missing from
    // the table, such as 0, 7, 8, 10, 13 and 14, drop through to fixedText.
    for (const auto& [action, status] : kStatusActions)
        if (action == code)
            return captions.StatusCaption[size_t(status)];
    return fixedText(code);
}

int GetActionPerformed(const QString& text, const UserCaptions& captions)
{
    // Tries every code from 0 to 14 against the generated text. When two codes give the same text,
    // the lower code wins. Empty or unmatched text returns 0, so a caller cannot tell it apart
    // from a real "New Booking".
    for (int code = kActionNewBooking; code <= kActionUnupdateSupplierInvoice; ++code)
        if (!text.isEmpty() && GetActionPerformedDescription(code, captions) == text)
            return code;
    return kActionNewBooking;
}

void WriteAuditRow(Connection& connection, const Clock& clock, qint64 bookingNumber, qint64 userId, int actionCode,
                   const QString& notes)
{
    QDateTime now = clock.now();
    // Rebuilding the time from its hour, minute and second drops any milliseconds, so the stored
    // stamps compare and sort at one-second resolution.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    connection.ExecuteSql(QStringLiteral("INSERT INTO AuditLog (BookingNumber, UserId, ActionPerformed, "
                                         "[TimeStamp],Notes) VALUES (?, ?, ?, ?, ?)"),
                          {bookingNumber, userId, actionCode, now, notes});
}

std::vector<AuditRow> LoadAuditLog(Connection& connection, qint64 bookingNumber)
{
    std::vector<AuditRow> rows;
    // The LEFT JOIN keeps audit rows whose UserId has no Users row, and their Username comes back
    // null. Ordering by action code after the timestamp gives a stable order to actions written in
    // the same second.
    Recordset rs =
        connection.OpenRecordset(QStringLiteral("SELECT a.*, u.Username FROM AuditLog a "
                                                "LEFT JOIN Users u ON a.UserId = u.UserId WHERE "
                                                "a.BookingNumber = ? ORDER BY a.[TimeStamp], a.ActionPerformed"),
                                 {bookingNumber});
    for (; !rs.eof(); rs.moveNext()) {
        AuditRow row;
        row.TimeStamp = rs.field(QStringLiteral("TimeStamp")).toDateTime();
        row.ActionPerformed = rs.field(QStringLiteral("ActionPerformed")).toInt();
        row.BookingNumber = rs.field(QStringLiteral("BookingNumber")).toLong();
        row.UserId = rs.field(QStringLiteral("UserId")).toLong();
        const Field name = rs.field(QStringLiteral("Username"));
        // A null Username, from a missing user row, shows as kDefaultUserName rather than an empty
        // name.
        row.UserName = name.isNull() ? kDefaultUserName : name.toString();
        row.Notes = rs.field(QStringLiteral("Notes")).toString();
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace rvh
