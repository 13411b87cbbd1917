/*
 * Builds the Contracts menu and, each time it opens, enables each entry from the login state and
 * the user's rights. The two contract entries call frmAddContract's static helpers, and the three
 * deposit entries each open their form modally.
 */
#include "ContractsMenu.h"

#include "Context.h"
#include "Users.h"
#include "frmAddContract.h"
#include "frmDepositInterestRates.h"
#include "frmDepositParameter.h"
#include "frmInterestRoll.h"

#include <QMenu>
#include <QMenuBar>

namespace rvh {

// The window is the QObject parent, so this object is deleted with it; the QMenu belongs to the
// menu bar.
ContractsMenu::ContractsMenu(Context& context, QMenuBar* menuBar, QWidget* window)
    : QObject(window), m_context(context), m_window(window), m_menu(menuBar->addMenu(QStringLiteral("C&ontracts")))
{
    m_menu->setObjectName(QStringLiteral("mnuContracts"));
    QAction* newContract = m_menu->addAction(QStringLiteral("&New Contract..."));
    newContract->setObjectName(QStringLiteral("mnuNewContract"));
    connect(newContract, &QAction::triggered, this, [this] { frmAddContract::NewContract(m_context, m_window); });
    QAction* openContract = m_menu->addAction(QStringLiteral("&Open Contract..."));
    openContract->setObjectName(QStringLiteral("mnuOpenContract"));
    connect(openContract, &QAction::triggered, this, [this] { frmAddContract::OpenContract(m_context, m_window); });
    m_menu->addSeparator();
    QAction* rates = m_menu->addAction(QStringLiteral("Deposit &Interest Rates..."));
    rates->setObjectName(QStringLiteral("mnuDepositInterestRates"));
    // The form is a temporary built and run inside the slot, and it is destroyed when it closes.
    connect(rates, &QAction::triggered, this, [this] { frmDepositInterestRates(m_context, m_window).exec(); });
    QAction* roll = m_menu->addAction(QStringLiteral("Deposit Interest &Roll..."));
    roll->setObjectName(QStringLiteral("mnuInterestRoll"));
    connect(roll, &QAction::triggered, this, [this] { frmInterestRoll(m_context, m_window).exec(); });
    QAction* settings = m_menu->addAction(QStringLiteral("Deposit &Settings..."));
    settings->setObjectName(QStringLiteral("mnuDepositSettings"));
    connect(settings, &QAction::triggered, this, [this] { frmDepositParameter(m_context, m_window).exec(); });
    // The deposit interest is bookkeeping: it needs the right to update invoices; the
    // deposit accounts belong to the accounting link.
    connect(m_menu, &QMenu::aboutToShow, this, [this, newContract, openContract, rates, roll, settings] {
        // When no user is logged in, all five entries are disabled whatever rights are held.
        const bool in = m_context.gUser->ActiveSession;
        // Contracts make reservations: they need the booking chart's right.
        newContract->setEnabled(in && HoldsRight(m_context, kItemGrid));
        openContract->setEnabled(in && HoldsRight(m_context, kItemGrid));
        rates->setEnabled(in && HoldsRight(m_context, kUpdateInvoices));
        roll->setEnabled(in && HoldsRight(m_context, kUpdateInvoices));
        settings->setEnabled(in && HoldsRight(m_context, kThirdPartyInterface));
    });
}

}  // namespace rvh
