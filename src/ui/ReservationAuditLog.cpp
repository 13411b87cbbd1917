/*
 * Opens the modal audit-log dialog for a reservation, or tells the user that an unsaved
 * reservation (number 0) has none. Also builds a Ctrl+L menu action that asks a callback for the
 * reservation number each time it is triggered.
 */
#include "ReservationAuditLog.h"

#include "Context.h"
#include "frmAuditLog.h"

#include <QAction>
#include <QWidget>

namespace rvh {

void ShowReservationAuditLog(Context& context, qint64 bookingNumber, QWidget* parent)
{
    // The caption word falls back to "Reservation" when no captions are loaded.
    if (bookingNumber == 0) {
        const QString word =
            context.gCaptions ? context.gCaptions->ReservationCaption() : QStringLiteral("Reservation");
        context.interaction().inform(QStringLiteral("This ") + word.toLower() +
                                         QStringLiteral(" has not been saved yet, so it has no audit log."),
                                     kAppTitle, Interaction::Icon::Information);
        return;
    }
    // exec blocks until the user closes the log.
    frmAuditLog form(context, bookingNumber, parent);
    form.exec();
}

QAction* CreateAuditLogAction(Context& context, std::function<qint64()> bookingNumber, QWidget* parent)
{
    auto* action = new QAction(QStringLiteral("Audit &Log"), parent);
    action->setObjectName(QStringLiteral("mnuAuditLog"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // The number is read when the action fires, not when it is made, so one action follows
    // whichever reservation is current. The context is captured by reference and must outlive the
    // action.
    QObject::connect(action, &QAction::triggered, parent, [&context, bookingNumber = std::move(bookingNumber), parent] {
        ShowReservationAuditLog(context, bookingNumber(), parent);
    });
    return action;
}

}  // namespace rvh
