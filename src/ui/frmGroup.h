#pragma once

// A group's window: its description, customer, dates and notes, its members
// (ticked when arrived), new members chosen from the items free over the
// group's dates, and the group's additional costs.

#include <QDialog>
#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace rvh {

class Context;
class clsGroupReservation;
class collGroupArrivalsList;
class ctlAddCosts;

class frmGroup : public QDialog {
    Q_OBJECT
public:
    // 0 opens a new group.
    frmGroup(Context& context, qint64 groupNumber, QWidget* parent = nullptr);
    ~frmGroup() override;

    const clsGroupReservation& group() const { return *m_group; }

    QLineEdit* txtDescription;
    // Enter looks the code up, F4 or the button opens the customer search.
    QLineEdit* txtClientCode;
    QPushButton* cmdSearchCustomer;
    QLabel* lblClientName;
    QDateEdit* dpDateStart;
    QDateEdit* dpDateEnd;
    QPlainTextEdit* txtNotes;
    QListWidget* lstMembers;
    QListWidget* lstItems;
    QPushButton* btnAddItem;
    QPushButton* btnRemove;
    ctlAddCosts* costs;
    // The group's invoice: Update saves the group first, then invoices it as saved.
    QPushButton* btnUpdateInvoice;
    QPushButton* btnUnupdateInvoice;
    // The group's invoice number; a stored group only.
    QLabel* lblInvoiceNum = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void customerTyped();
    void searchCustomer(const QString& typed);
    void chooseCustomer(const QString& code);
    void showMembers();
    void fillItems();
    void addItem();
    void removeMember();
    void save();
    // Saves the window's group; false (the error shown) when it cannot be saved.
    bool store();
    void invoice(bool unupdate);
    void showInvoiceCommands();

    Context& m_context;
    std::unique_ptr<clsGroupReservation> m_group;
    std::unique_ptr<collGroupArrivalsList> m_arrivals;
    QString m_clientCode;  // the customer chosen, as stored
};

}  // namespace rvh
