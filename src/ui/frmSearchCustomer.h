#pragma once

#include "customers/Customers.h"
#include "frmSearchAccount.h"

class QRadioButton;

namespace rvh {

// The customer window in search mode: active or inactive customers, found by
// code or name; opens the editor and the notes, or hands back a choice.
class frmSearchCustomer : public frmSearchAccount {
    Q_OBJECT
public:
    explicit frmSearchCustomer(Context& context, QWidget* parent = nullptr);

    // The user that notes are written by.
    qint64 UserID = 0;

    QRadioButton* optActive;
    QRadioButton* optInActive;
    QTableWidget* grdCustomers;
    QPushButton* btnNotes;
    // Deletes the chosen customer when nothing refers to it.
    QPushButton* btnDelete;

private:
    void deleteCurrent();
    void loadAccounts() override;
    QList<QStringList> matchingRows(const QString& wanted) const override;
    void edit(const QString& code) override;

    collCustomers m_customers;
};

}  // namespace rvh
