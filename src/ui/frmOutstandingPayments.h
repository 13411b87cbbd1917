#pragma once

#include "cashiering/TransactionLists.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace rvh {

class Context;
class ctlNumericEdit;

// What a reservation still owes, and the receipt that pays it. Refuses to
// open when the user has no shift.
class frmOutstandingPayments : public QDialog {
    Q_OBJECT
public:
    frmOutstandingPayments(Context& context, qint64 bookingNumber, QWidget* parent = nullptr);

    // The Id of the last receipt taken here; 0 when none.
    qint64 LastReceiptId() const { return m_lastReceiptId; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool refuseWithoutShift();
    void Refresh();
    Money amountToPay(bool* valid = nullptr) const;
    void payNowChanged();
    void tenderChanged();
    void takePayment();
    void showTransactions();

    Context& m_context;
    qint64 m_bookingNumber;
    std::optional<ReservationAccount> m_account;
    bool m_activated = false;
    bool m_filling = false;
    qint64 m_lastReceiptId = 0;

    QLabel* m_reservation;
    QLabel* m_customer;
    QLabel* m_item;
    QTableWidget* m_charges;
    QLabel* m_due;
    QLabel* m_paid;
    QLabel* m_outstanding;
    QLabel* m_amount;
    QCheckBox* m_deposit;
    ctlNumericEdit* m_cash;
    ctlNumericEdit* m_card;
    QComboBox* m_cardType;
    QLineEdit* m_cardNumber;
    QLineEdit* m_cardExpiry;
    ctlNumericEdit* m_cheque;
    QLineEdit* m_chequeNumber;
    ctlNumericEdit* m_bankTransfer;
    QLineEdit* m_bank;
    QLineEdit* m_bankAccount;
    ctlNumericEdit* m_voucher;
    QLabel* m_change;
};

}  // namespace rvh
