/*
 * Builds the Reservations menu on the main window's menu bar and runs its commands. Every command
 * except the availability list first checks the booking chart right through chartRightOrTell, then
 * opens a modal window. Change-over and opening a group first turn a number typed by the user into
 * a stored record. Error exceptions raised by those two commands and by New Group are shown to the
 * user instead of being passed on. Each time the menu opens, all of its entries are enabled or
 * disabled according to the user's active session.
 */
#include "ReservationsMenu.h"

#include "AskReservation.h"
#include "Context.h"
#include "Errors.h"
#include "Users.h"
#include "frmAvailable.h"
#include "frmChangeOver.h"
#include "frmDetailsVehicle.h"
#include "frmFindReservation.h"
#include "frmGroup.h"
#include "reservations/Group.h"
#include "reservations/Reservation.h"

#include <QMenu>
#include <QMenuBar>

namespace rvh {

// The menu title uses the plural caption, so gCaptions must be set before this runs. The object is
// parented to the window and is destroyed with it.
ReservationsMenu::ReservationsMenu(Context& context, QMenuBar* menuBar, QWidget* window)
    : QObject(window), m_context(context), m_window(window),
      m_menu(menuBar->addMenu(QStringLiteral("&") + context.gCaptions->ReservationCaptionPlural()))
{
    m_menu->setObjectName(QStringLiteral("mnuReservations"));
    // Adds a named action and connects it to one of this menu's commands.
    const auto add = [this](const char* name, const QString& text, void (ReservationsMenu::*command)()) {
        QAction* action = m_menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, command);
    };
    add("mnuNewReservation", QStringLiteral("&New ") + context.gCaptions->ReservationCaption() + QStringLiteral("..."),
        &ReservationsMenu::NewReservation);
    add("mnuOpenReservation",
        QStringLiteral("&Open ") + context.gCaptions->ReservationCaption() + QStringLiteral("..."),
        &ReservationsMenu::OpenReservation);
    add("mnuFindReservation",
        QStringLiteral("&Find ") + context.gCaptions->ReservationCaption() + QStringLiteral("..."),
        &ReservationsMenu::FindReservation);
    // The action added last is Find, so it gets the platform's Find shortcut.
    m_menu->actions().constLast()->setShortcut(QKeySequence::Find);
    m_menu->addSeparator();
    add("mnuAvailability", QStringLiteral("List Of &Availability..."), &ReservationsMenu::ListOfAvailability);
    add("mnuChangeOver", QStringLiteral("Record &Change-Over..."), &ReservationsMenu::RecordChangeOver);
    m_menu->addSeparator();
    add("mnuNewGroup", QStringLiteral("New &Group..."), &ReservationsMenu::NewGroup);
    add("mnuOpenGroup", QStringLiteral("Open Gro&up..."), &ReservationsMenu::OpenGroup);
    m_menu->addSeparator();
    // The enabled state is worked out again on every opening, so logging in or out needs no extra
    // call. It covers every action then in the menu.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        for (QAction* action : m_menu->actions())
            action->setEnabled(m_context.gUser->ActiveSession);
    });
}

void ReservationsMenu::NewReservation()
{
    if (chartRightOrTell())
        frmDetailsVehicle::NewReservation(m_context, m_window);
}

void ReservationsMenu::OpenReservation()
{
    if (chartRightOrTell())
        frmDetailsVehicle::OpenReservation(m_context, m_window);
}

void ReservationsMenu::FindReservation()
{
    if (chartRightOrTell())
        frmFindReservation(m_context, m_window).exec();
}

// Unlike the other commands, the availability list needs no booking chart right.
void ReservationsMenu::ListOfAvailability()
{
    frmAvailable(m_context, m_window).exec();
}

void ReservationsMenu::RecordChangeOver()
{
    if (!chartRightOrTell())
        return;
    // 0 means there is no reservation to use, and any message about it has already been shown.
    const qint64 number = askStoredReservation();
    if (number == 0)
        return;
    try {
        frmChangeOver(m_context, number, m_window).exec();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void ReservationsMenu::NewGroup()
{
    if (!chartRightOrTell())
        return;
    try {
        // Passes 0 as the group number, where OpenGroup passes the number of a group it has
        // loaded.
        frmGroup(m_context, 0, m_window).exec();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void ReservationsMenu::OpenGroup()
{
    if (!chartRightOrTell())
        return;
    const std::optional<QString> text = m_context.interaction().askText(QStringLiteral("Group number ?"), kAppTitle);
    // Cancel or blank input ends quietly.
    if (!text || text->trimmed().isEmpty())
        return;
    bool ok = false;
    const qint64 number = text->trimmed().toLongLong(&ok);
    try {
        clsGroupReservation group(m_context);
        // Text that is not a positive whole number, or a number with no stored group, is refused
        // with the text as typed. For example, "12a" gives "There is no group 12a." The group is
        // loaded only to check that it exists; the window gets just the number.
        if (!ok || number <= 0 || !group.LoadFromId(number))
            throw Refusal(QStringLiteral("There is no group %1.").arg(text->trimmed()));
        frmGroup(m_context, number, m_window).exec();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

qint64 ReservationsMenu::askStoredReservation()
{
    const qint64 number = AskReservationNumber(m_context);
    if (number == 0)
        return 0;
    try {
        clsReservation reservation(m_context);
        // When LoadFromId returns false, the user is told the reservation was not found. An Error
        // while loading is shown instead. In both cases 0 is returned.
        if (reservation.LoadFromId(number))
            return number;
        TellReservationNotFound(m_context);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    return 0;
}

bool ReservationsMenu::chartRightOrTell()
{
    // kItemGrid is the one right checked for every reservation and group command in this menu.
    if (m_context.gUser->CheckPermission(kItemGrid))
        return true;
    m_context.interaction().inform(QStringLiteral("You do not have the rights to make or change %1.")
                                       .arg(m_context.gCaptions->ReservationCaptionPlural().toLower()),
                                   kAppTitle, Interaction::Icon::Exclamation);
    return false;
}

}  // namespace rvh
