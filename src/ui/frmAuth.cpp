/*
 * Login dialog implementing LoginPrompt. run stores a check function, shows the dialog modally and
 * returns whether any attempt passed that check. Attempts come from Accept, with the password and
 * user name, or from TagCodeRead, with a tag code. tryAttempt runs the check, closing the dialog
 * on a valid result and otherwise telling the user and clearing the password. requireUserName
 * reveals the normally hidden reason and user-name row.
 */
#include "frmAuth.h"

#include "Context.h"
#include "Errors.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

frmAuth::frmAuth(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_userName(new QLineEdit(this)),
      m_userNameLabel(new QLabel(QStringLiteral("&User Name :"), this)), m_reason(new QLabel(this)),
      m_password(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Login"));
    m_userName->setObjectName(QStringLiteral("txtUserName"));
    m_userNameLabel->setBuddy(m_userName);
    m_reason->setObjectName(QStringLiteral("lblReason"));
    m_reason->setWordWrap(true);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(m_reason);
    form->addRow(m_userNameLabel, m_userName);
    form->addRow(QStringLiteral("&Password :"), m_password);
    // The reason and user-name row stay hidden until requireUserName asks for them.
    for (QWidget* byName :
         {static_cast<QWidget*>(m_reason), static_cast<QWidget*>(m_userNameLabel), static_cast<QWidget*>(m_userName)})
        byName->hide();

    auto* buttons = new QDialogButtonBox(this);
    m_accept = buttons->addButton(QStringLiteral("&Accept"), QDialogButtonBox::AcceptRole);
    m_accept->setObjectName(QStringLiteral("cmdAccept"));
    m_accept->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmdCancel"));
    // Accept does not close the dialog by itself. Only a valid attempt in tryAttempt calls
    // accept().
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        tryAttempt({LoginAttempt::Kind::Password, m_password->text(), m_userName->text()});
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void frmAuth::requireUserName(const QString& reason)
{
    m_reason->setText(reason);
    for (QWidget* byName :
         {static_cast<QWidget*>(m_reason), static_cast<QWidget*>(m_userNameLabel), static_cast<QWidget*>(m_userName)})
        byName->show();
    setMinimumWidth(420);
}

bool frmAuth::run(const std::function<LoginOutcome(const LoginAttempt&)>& check)
{
    m_check = check;
    m_validLogin = false;
    m_password->clear();
    // Before exec the dialog itself is hidden, so the user-name box reports not visible. A
    // non-empty reason is what shows that requireUserName was called.
    if (m_userName->isVisible() || !m_reason->text().isEmpty())
        m_userName->setFocus();
    else
        m_password->setFocus();
    exec();
    // Clearing the check makes any later attempt return early in tryAttempt.
    m_check = nullptr;
    return m_validLogin;
}

void frmAuth::TagCodeRead(const QString& code)
{
    // Tag reads that arrive while the window is not showing are ignored.
    if (isVisible())
        tryAttempt({LoginAttempt::Kind::TagCode, code});
}

void frmAuth::tryAttempt(const LoginAttempt& attempt)
{
    if (!m_check)
        return;
    try {
        const LoginOutcome outcome = m_check(attempt);
        if (outcome.valid) {
            m_validLogin = true;
            accept();
            return;
        }
        m_context.interaction().inform(outcome.message, kAppTitle, Interaction::Icon::Critical);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    // After a refused or failed attempt the password is cleared for retyping, and the dialog stays
    // open.
    m_password->clear();
    m_password->setFocus();
}

}  // namespace rvh
