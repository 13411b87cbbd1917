#pragma once

#include "Users.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rvh {

class Context;

// The login window: a password typed and accepted, or a code from the tag
// reader; where the workstation cannot find a user by password alone, the user name too. Wrong ones are told and the
// window stays open until a valid login or Cancel.
class frmAuth : public QDialog, public LoginPrompt {
    Q_OBJECT
public:
    explicit frmAuth(Context& context, QWidget* parent = nullptr);

    bool run(const std::function<LoginOutcome(const LoginAttempt&)>& check) override;
    void requireUserName(const QString& reason) override;
    bool ValidLogin() const { return m_validLogin; }

public slots:
    // Where the key-tag reader delivers a code.
    void TagCodeRead(const QString& code);

private:
    void tryAttempt(const LoginAttempt& attempt);

    Context& m_context;
    QLineEdit* m_userName;
    QLabel* m_userNameLabel;
    QLabel* m_reason;
    QLineEdit* m_password;
    QPushButton* m_accept;
    std::function<LoginOutcome(const LoginAttempt&)> m_check;
    bool m_validLogin = false;
};

}  // namespace rvh
