#pragma once

#include "customers/Customer.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace rvh {

class Context;
class ctlNumericEdit;

// The customer window: one customer's account, details and flags. The core
// keeps every rule; the window fills a clsCustomer and shows what it answers.
class frmAddCustomer : public QDialog {
    Q_OBJECT
public:
    explicit frmAddCustomer(Context& context, QWidget* parent = nullptr);

    // An empty form for a new customer.
    void NewCustomer();
    // False, after telling the user, when no customer has the code.
    bool LoadCustomer(const QString& code);
    const clsCustomer& Customer() const { return m_customer; }

    // The user the notes are written by.
    qint64 UserID = 0;

    QTabWidget* tabs;
    QLineEdit* txtCode;
    QLineEdit* txtDescription;
    QComboBox* cboCategory;
    QRadioButton* optActive;
    QRadioButton* optInActive;
    QLineEdit* txtAddress[5];
    QLineEdit* txtDelivAddress[5];
    QLineEdit* txtTelephone;
    QLineEdit* txtFax;
    QLineEdit* txtCellPhone;
    QLineEdit* txtEmail;
    QLineEdit* txtTaxExempt;
    QLineEdit* txtTaxRefNum;
    QLineEdit* txtUserDefined[5];
    QCheckBox* chkCorporate;
    QCheckBox* chkMonthlyBilling;
    QCheckBox* chkAccessSuspended;
    QLineEdit* txtPaymentRef;
    QSpinBox* spnContractMonthStartDay;
    // The package's account fields, shown only with a linked package.
    QLineEdit* txtContact;
    ctlNumericEdit* txtCredLimit;
    QSpinBox* spnPaymentTerms;
    QCheckBox* chkBlocked;
    QCheckBox* chkOpenItem;
    QPushButton* btnNotes;
    QPushButton* btnSave;
    QPushButton* btnClose;

    // With a code typed for a new customer that is taken, offers the nearest unused one.
    void CheckCode();
    // True when saved; otherwise the user has been told why and the window stays open.
    bool SaveCustomer();

private:
    void showCustomer();
    bool readForm();
    void openNotes();

    Context& m_context;
    clsCustomer m_customer;
    QWidget* m_accountPage;
};

}  // namespace rvh
