#pragma once

#include "SupervisorPrompt.h"

#include <QDialog>

class QLineEdit;

namespace rvh {

class Context;

// Asks for a supervisor's password; accepted only for a supervisor's.
class frmConfirmSupervisor : public QDialog {
    Q_OBJECT
public:
    explicit frmConfirmSupervisor(Context& context, QWidget* parent = nullptr);

    bool ValidSupervisor() const { return m_validSupervisor; }
    const QString& SupervisorUserName() const { return m_supervisorUserName; }

private:
    void confirm();

    Context& m_context;
    QLineEdit* m_password;
    bool m_validSupervisor = false;
    QString m_supervisorUserName;
};

// The core's supervisor confirmation shown as frmConfirmSupervisor over the active window.
class ConfirmSupervisorWindow : public SupervisorPrompt {
public:
    bool confirm(Context& context) override;
};

}  // namespace rvh
