#pragma once

#include "Users.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace rvh {

class Context;

// "Add user" / "Edit user": the user's details, profile and rights. Saving
// goes through the core, which refuses what may not be saved.
class frmAddUser : public QDialog {
    Q_OBJECT
public:
    // userId 0 adds a new user.
    frmAddUser(Context& context, qint64 userId = 0, QWidget* parent = nullptr);

    qint64 UserID() const { return m_user.UserId; }
    QString UserName() const { return m_user.UserName; }
    QString ProfileDescription() const;
    // The profile stays "Administrator" (for the first user of a database).
    void setForceAdministrator(bool force);
    bool ForceAdministrator() const { return m_forceAdministrator; }

private:
    QTableWidget* rightsGrid(AccessKind kind, const QString& title);
    void showRights(qint64 mask);
    void profileChanged();
    qint64 mask() const;
    void save();

    Context& m_context;
    clsUser m_user;
    bool m_forceAdministrator = false;

    QLineEdit* m_userName;
    QLineEdit* m_firstName;
    QLineEdit* m_lastName;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
    QLineEdit* m_tagCode;
    QCheckBox* m_removeTag;
    QComboBox* m_profile;
    QSpinBox* m_yearsBack;
    QTableWidget* m_moduleRights;
    QTableWidget* m_setupRights;

    QCheckBox* m_cashDrawer;
    QCheckBox* m_serial;
    QSpinBox* m_portNumber;
    QSpinBox* m_baudRate;
    QSpinBox* m_dataBits;
    QSpinBox* m_stopBits;
    QComboBox* m_parity;
    QLineEdit* m_sendChars;
    QCheckBox* m_kickCash;
    QCheckBox* m_kickCC;
    QCheckBox* m_kickAccount;
    QCheckBox* m_kickCheque;
    QCheckBox* m_kickOther;

    QLineEdit* m_multiStoreCode;
    QLineEdit* m_multiStoreCodeEvo;
    QSpinBox* m_evoCustUserId;
    QSpinBox* m_evoSuppUserId;
    QLineEdit* m_pasCustUserId;
    QLineEdit* m_pasSuppUserId;
    QLineEdit* m_myobUserName;
    QLineEdit* m_myobPassword;
    QLineEdit* m_gratuityRateCode;
};

}  // namespace rvh
