#pragma once

#include "contracts/Contract.h"
#include "contracts/ContractDeposit.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace rvh {

class Context;

// Adding or editing a contract: the customer and dates, the items with their monthly
// amounts and escalations, the costs, the sub-hire side, the checklist, and the periods
// with their reservations, and the deposit. The core refuses invoiced dates, taken items and an
// incomplete checklist; the window shows its words.
class frmAddContract : public QDialog {
    Q_OBJECT
public:
    // 0 adds a new contract.
    frmAddContract(Context& context, qint64 contractId = 0, QWidget* parent = nullptr);

    const clsContract& Contract() const { return m_contract; }
    const clsContractDeposit& Deposit() const { return m_deposit; }

    // The window on a new contract, or on a stored one whose number the user gives.
    static void NewContract(Context& context, QWidget* parent);
    static void OpenContract(Context& context, QWidget* parent);
    // Ends the reservation's contract with the reservation's period after the user
    // confirms; the later periods' reservations are cancelled. False when nothing changed.
    static bool GiveNotice(Context& context, const clsReservation& reservation, QWidget* parent);

private:
    void showContract();
    void showItems();
    void itemEdited();
    void showCosts(QTableWidget* table, const ContractCostList& costs, bool withEscalation);
    void showPeriods();
    void showBillingDay();
    void chooseCustomer();
    void addItem();
    void removeItem();
    void addCost(QTableWidget* table, bool withEscalation);
    void removeCost();
    void removeSubhireCost();
    void startChanged();
    void monthsOrTypeChanged();
    void endChanged();
    void showContractDates();
    bool collect();
    void save();
    void cancelContract();
    void showDeposit();
    void raiseDeposit();
    void applyDeposit();
    void refundDeposit();

    Context& m_context;
    clsContract m_contract;
    clsContractDeposit m_deposit;
    // A step taken in the window and stored only when the contract is saved.
    bool m_depositPending = false;
    bool m_showing = false;
    // The proposed amount last shown, replaced while the user has not typed another.
    QString m_proposedDeposit;

    QLineEdit* txtNumber;
    QLineEdit* txtCustomer;
    QLabel* lblBillingDay;
    QLineEdit* txtOrderNum;
    QDateEdit* dtpStart;
    QSpinBox* txtMonths;
    QComboBox* cboType;
    QDateEdit* dtpEnd;
    QSpinBox* txtPaymentDay;
    QComboBox* cboItem;
    QTableWidget* grdItems;
    QTableWidget* grdCosts;
    QTableWidget* grdSubhireCosts;
    QListWidget* lstCheckList;
    QTableWidget* grdPeriods;
    QLineEdit* txtDepositAmount;
    QDateEdit* dtpDepositDue;
    QLabel* lblDepositState;
    QLabel* lblDepositPaid;
    QLabel* lblDepositInterest;
    QDoubleSpinBox* txtForfeitPerc;
    QPushButton* cmdRaiseDeposit;
    QPushButton* cmdApplyDeposit;
    QPushButton* cmdRefundDeposit;
};

}  // namespace rvh
