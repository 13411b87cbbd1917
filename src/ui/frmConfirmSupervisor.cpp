/*
 * Asks for a supervisor password and checks it with ConfirmSupervisor. confirm accepts the dialog
 * only for a valid supervisor and stores that user name. Otherwise it shows the returned message
 * or the error, then clears the password and refocuses it for another try.
 * ConfirmSupervisorWindow::confirm runs the dialog modally over the active window and reports
 * whether it ended accepted with a valid supervisor.
 */
#include "frmConfirmSupervisor.h"

#include "Context.h"
#include "Errors.h"
#include "Users.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

frmConfirmSupervisor::frmConfirmSupervisor(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_password(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Supervisor Confirmation"));
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Supervisor &Password :"), m_password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    // OK goes to confirm instead of straight to accept, so a wrong password keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &frmConfirmSupervisor::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void frmConfirmSupervisor::confirm()
{
    try {
        const SupervisorConfirmation result = ConfirmSupervisor(m_context, m_password->text());
        if (result.ValidSupervisor) {
            m_validSupervisor = true;
            m_supervisorUserName = result.SupervisorUserName;
            accept();
            return;
        }
        // The message and its icon come from the check itself, so the dialog shows whatever reason
        // ConfirmSupervisor gives.
        m_context.interaction().inform(result.message, kAppTitle, result.icon);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    // This is reached only after a rejected password or an error, never after acceptance.
    m_password->clear();
    m_password->setFocus();
}

bool ConfirmSupervisorWindow::confirm(Context& context)
{
    frmConfirmSupervisor window(context, QApplication::activeWindow());
    // The result needs both an accepted dialog and a valid supervisor.
    return window.exec() == QDialog::Accepted && window.ValidSupervisor();
}

}  // namespace rvh
