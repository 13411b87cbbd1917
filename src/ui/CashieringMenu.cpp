/*
 * Builds the Cashiering menu on the menu bar and runs each entry either as a modal form over the
 * window or as a call into the shifts layer. Commands that need the user's own shift look it up
 * first, and supervisor commands check the supervisor right first; when a check fails the user is
 * told and the command stops. Commands wrapped in a try block show any Error through the
 * interaction, so a failure ends with a message instead of leaving the slot.
 */
#include "CashieringMenu.h"

#include "AskReservation.h"
#include "CashieringWidgets.h"
#include "Context.h"
#include "Errors.h"
#include "Users.h"
#include "cashiering/Shifts.h"
#include "frmCashUp.h"
#include "frmOutstandingPayments.h"
#include "frmSelectSuperShiftUsrs.h"
#include "frmTransactionList.h"

#include <QMenu>
#include <QMenuBar>

namespace rvh {

// The window is the QObject parent, so this object is deleted with it; the QMenu itself is created
// and owned by the menu bar.
CashieringMenu::CashieringMenu(Context& context, QMenuBar* menuBar, QWidget* window)
    : QObject(window), m_context(context), m_window(window), m_menu(menuBar->addMenu(QStringLiteral("&Cashiering")))
{
    m_menu->setObjectName(QStringLiteral("mnuCashiering"));
    // Each entry gets an object name, so it can be found by name, and a connection from its
    // triggered signal to one member command.
    const auto add = [this](const char* name, const QString& text, void (CashieringMenu::*command)()) {
        QAction* action = m_menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, command);
    };
    add("mnuOutstandingPayments", QStringLiteral("&Outstanding Payments..."), &CashieringMenu::OutstandingPayments);
    add("mnuReservationTransactions", QStringLiteral("&Reservation Transactions..."),
        &CashieringMenu::ReservationTransactions);
    add("mnuShiftTransactions", QStringLiteral("S&hift Transactions..."), &CashieringMenu::ShiftTransactions);
    add("mnuCashUp", QStringLiteral("Cash &Up..."), &CashieringMenu::CashUpShift);
    m_menu->addSeparator();
    add("mnuOpenSupervisorShift", QStringLiteral("Open &Supervisor Shift"),
        &CashieringMenu::OpenSupervisorShiftCommand);
    add("mnuSupervisorUsers", QStringLiteral("Supervisor Shift Users..."), &CashieringMenu::SupervisorUsers);
    add("mnuSupervisorCashUp", QStringLiteral("Supervisor Cash Up..."), &CashieringMenu::SupervisorCashUp);
    // Money is only taken by a logged-in user.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        // The enabled state is recomputed each time the menu opens, so a login or logout in
        // between is reflected without any other signal. All entries share this one flag; the
        // supervisor right is checked only when a supervisor command runs.
        for (QAction* action : m_menu->actions())
            action->setEnabled(m_context.gUser->ActiveSession);
    });
}

QString CashieringMenu::openShiftOrTell()
{
    // Only looks up an existing shift. An empty number means there is none, and the user is told
    // by name.
    QString shift = clsTransactionShift(m_context).GetUserShiftNumber(m_context.gUser->UserId);
    if (shift.isEmpty())
        m_context.interaction().inform(QStringLiteral("'%1' has no open shift.").arg(m_context.gUser->UserName),
                                       kAppTitle, Interaction::Icon::Information);
    return shift;
}

bool CashieringMenu::supervisorOrTell()
{
    if (IsShiftSupervisor(*m_context.gUser))
        return true;
    m_context.interaction().inform(QStringLiteral("Only a supervisor can do this."), kAppTitle,
                                   Interaction::Icon::Exclamation);
    return false;
}

void CashieringMenu::OutstandingPayments()
{
    try {
        // A 0 means the prompt was cancelled or the user was already told the number was invalid,
        // so no window opens.
        if (const qint64 number = AskReservationNumber(m_context)) {
            frmOutstandingPayments window(m_context, number, m_window);
            window.exec();
        }
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void CashieringMenu::ReservationTransactions()
{
    try {
        // The transaction list returned by the factory is run modally.
        if (const qint64 number = AskReservationNumber(m_context))
            frmTransactionList::forReservation(m_context, number, m_window)->exec();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void CashieringMenu::ShiftTransactions()
{
    try {
        const QString shift = openShiftOrTell();
        if (!shift.isEmpty())
            frmTransactionList::forShift(m_context, shift, m_window)->exec();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void CashieringMenu::CashUpShift()
{
    try {
        const QString shift = openShiftOrTell();
        if (!shift.isEmpty()) {
            frmCashUp window(m_context, shift, m_window);
            window.exec();
        }
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void CashieringMenu::OpenSupervisorShiftCommand()
{
    try {
        if (!supervisorOrTell())
            return;
        // Opens a supervisor shift through the shifts layer and reports the number it gives back.
        const QString number = OpenSupervisorShift(m_context);
        m_context.interaction().inform(QStringLiteral("Supervisor shift %1 is open.").arg(number), kAppTitle,
                                       Interaction::Icon::Information);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void CashieringMenu::SupervisorUsers()
{
    if (!supervisorOrTell())
        return;
    // The form is given the current user's id as the supervisor.
    frmSelectSuperShiftUsrs window(m_context, m_context.gUser->UserId, m_window);
    window.exec();
}

void CashieringMenu::SupervisorCashUp()
{
    // Fetched before the try block so that the catch block can use it too.
    Interaction& interaction = m_context.interaction();
    try {
        if (!supervisorOrTell())
            return;
        // Looks up the current user's own open supervisor shift; an empty number means there is
        // none, and nothing is cashed up.
        const QString number = OpenSupervisorShiftOf(m_context, m_context.gUser->UserId);
        if (number.isEmpty()) {
            interaction.inform(QStringLiteral("You have no open supervisor shift."), kAppTitle,
                               Interaction::Icon::Information);
            return;
        }
        // Who still works under it is told before the question.
        RefuseWhileUsersWorkUnder(m_context, number);
        // The cash-up runs only after a Yes; a No leaves the shift open and says nothing more.
        if (!interaction.askYesNo(QStringLiteral("Supervisor shift %1 will be cashed up and closed.\n\n"
                                                 "Do you wish to continue ?")
                                      .arg(number)))
            return;
        CashUpSupervisorShift(m_context, number);
        interaction.inform(QStringLiteral("Supervisor shift %1 has been cashed up.").arg(number), kAppTitle,
                           Interaction::Icon::Information);
    } catch (const Error& e) {
        showError(interaction, e);
    }
}

}  // namespace rvh
