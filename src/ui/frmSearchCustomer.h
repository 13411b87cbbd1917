#pragma once

#include "customers/collCustomers.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace rvh {

class Context;

// The customer window in search mode: active or inactive customers, found by
// code or name; opens the editor and the notes, or hands back a choice.
class frmSearchCustomer : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchCustomer(Context& context, QWidget* parent = nullptr);

    // For another window that needs a customer: Select (or Enter) closes the
    // window with SelectedCode.
    void setSelectMode(bool select);
    QString SelectedCode;
    // The user that notes are written by.
    qint64 UserID = 0;

    QLineEdit* txtSearch;
    QRadioButton* optActive;
    QRadioButton* optInActive;
    QTableWidget* grdCustomers;
    QPushButton* btnNew;
    QPushButton* btnEdit;
    QPushButton* btnNotes;
    QPushButton* btnSelect;
    QPushButton* btnClose;

    // Reads the customers again and shows those that match.
    void Refresh();

private:
    void showMatches();
    QString currentCode() const;
    void edit(const QString& code);
    void chooseCurrent();

    Context& m_context;
    collCustomers m_customers;
    bool m_selectMode = false;
};

}  // namespace rvh
