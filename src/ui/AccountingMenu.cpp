/*
 * Adds the Accounting menu to the main window's menu bar and opens the accounting settings windows
 * from it. Each time the menu is about to show, its two actions are enabled again from the current
 * session and rights. Because of that, logins and logouts need no other wiring to keep the menu up
 * to date.
 */
#include "AccountingMenu.h"

#include "Context.h"
#include "Users.h"
#include "frmPastelParameter.h"

#include <QMenu>
#include <QMenuBar>

namespace rvh {

// With the window as its QObject parent, this object lives as long as the window and is deleted
// with it.
AccountingMenu::AccountingMenu(Context& context, QMenuBar* menuBar, QWidget* window)
    : QObject(window), m_context(context), m_window(window), m_menu(menuBar->addMenu(QStringLiteral("&Accounting")))
{
    m_menu->setObjectName(QStringLiteral("mnuAccounting"));
    QAction* parameters = m_menu->addAction(QStringLiteral("Accounting &Parameters..."));
    parameters->setObjectName(QStringLiteral("mnuAccountingParameters"));
    connect(parameters, &QAction::triggered, this, [this] {
        // Said rather than greyed out, so that nobody hunts for a way to enable it.
        if (m_context.gAccountingInterface == AccountingInterface::None) {
            m_context.interaction().inform(
                QStringLiteral("No accounting package is linked to this workstation: invoices are numbered in-house, "
                               "so there are no package parameters to set."),
                kAppTitle, Interaction::Icon::Information);
            return;
        }
        // Reached only with a linked package; the dialog runs modally over the main window.
        frmPastelParameter(m_context, m_window).exec();
    });
    QAction* types = m_menu->addAction(QStringLiteral("Evolution &Transaction Types..."));
    types->setObjectName(QStringLiteral("mnuEvoTransactionTypes"));
    connect(types, &QAction::triggered, this, [this] { frmEvoTransactionTypes(m_context, m_window).exec(); });
    // The settings belong to the accounting link: a linked package and the Third Party Interface right.
    connect(m_menu, &QMenu::aboutToShow, this, [this, parameters, types] {
        const bool allowed = m_context.gUser->ActiveSession && HoldsRight(m_context, kThirdPartyInterface);
        const AccountingInterface linked = m_context.gAccountingInterface;
        parameters->setEnabled(allowed);
        // The transaction types entry is shown only when Evolution is the linked package; with any
        // other package it stays hidden.
        types->setVisible(linked == AccountingInterface::PastelEVO);
        types->setEnabled(allowed);
    });
}

}  // namespace rvh
