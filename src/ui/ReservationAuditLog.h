#pragma once

#include <QtGlobal>
#include <functional>

class QAction;
class QWidget;

namespace rvh {

class Context;

// Shows the audit log of a saved reservation; an unsaved one has none, and the user is told so.
void ShowReservationAuditLog(Context& context, qint64 bookingNumber, QWidget* parent);

// "Audit Log" (Ctrl+L) for the reservation windows and the booking chart's menus:
// shows the log of the reservation the function names when triggered.
QAction* CreateAuditLogAction(Context& context, std::function<qint64()> bookingNumber, QWidget* parent);

}  // namespace rvh
