#pragma once

#include "fleet/Supplier.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace rvh {

class Context;

// The supplier window: one supplier's account and details, and the way to
// its price list.
class frmAddSupplier : public QDialog {
    Q_OBJECT
public:
    explicit frmAddSupplier(Context& context, QWidget* parent = nullptr);

    void NewSupplier();
    // False, after telling the user, when no supplier has the code.
    bool LoadSupplier(const QString& code);
    const clsSupplier& Supplier() const { return m_supplier; }

    QTabWidget* tabs;
    QLineEdit* txtCode;
    QLineEdit* txtDescription;
    QLineEdit* txtTelephone;
    QLineEdit* txtFax;
    QLineEdit* txtCellPhone;
    QLineEdit* txtEmail;
    QLineEdit* txtAddress[5];
    QLineEdit* txtDeliveryAddress[5];
    QLineEdit* txtUserDefined[5];
    QLineEdit* txtLinkedCust;
    QLineEdit* txtLinkedSupp;
    QSpinBox* spnType;
    QPushButton* btnPrices;
    QPushButton* btnSave;
    QPushButton* btnClose;

    // True when saved; otherwise the user has been told why and the window stays open.
    bool SaveSupplier();

private:
    void showSupplier();

    Context& m_context;
    clsSupplier m_supplier;
};

}  // namespace rvh
