#pragma once

// Taking money: receipts on reservations and contracts, unallocated funds,
// and voiding a payment. Every flow runs in one database transaction inside
// the user's open cashier shift.

#include "Money.h"
#include "TransactionTypes.h"
#include "Users.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace rvh {

class Context;
class clsTransaction;

// What was handed over, and with what.
struct Tender {
    Money CashAmount;
    Money CreditCardAmount;
    Money ChequeAmount;
    Money VoucherAmount;
    Money BankTransferAmount;
    Money ChangeAmount;
    QString CreditCardType;
    QString CreditCardNumber;  // as typed; only the last four digits are kept
    QString CreditCardExpiry;
    QString ChequeNumber;
    QString BankAccountNumber;
    QString BankType;

    static Tender Cash(Money amount);
    // What the tender pays: every part less the change.
    Money Total() const;
};

// Refuses (Refusal) an amount of 0.00 or less, a tender that does not
// make up the amount, and change beyond the cash.
void CheckTender(const Tender& tender, Money amount);
// The tender's amounts and details on the transaction.
void ApplyTender(clsTransaction& transaction, const Tender& tender);

// "'anna' , no shift has been opened yet." and the advice below it.
QString NoShiftMessage(const QString& userName);
// The logged-in user's open shift, opened when needed; refused (Refusal,
// NoShiftMessage) when none can be opened.
QString RequireShift(Context& context);

struct AdditionalCostPayment {
    QString Rate;
    Money Amount;
};

// A payment taken on the outstanding-payments screen.
struct BookingReceipt {
    Money Amount;
    int TransactionType = kTransAccPayments;
    qint64 ContractId = 0;     // 1 or more: a receipt on the contract
    qint64 BookingNumber = 0;  // otherwise on this reservation
    QString CustomerCode;
    Tender tender;
    // Paid additional costs of the reservation, by rate; they become the receipt's lines.
    std::vector<AdditionalCostPayment> AdditionalCosts;
    // A deposit paid by card: the card goes onto the reservation, masked.
    bool RecordDepositCard = false;
};

// Saves the receipt with its document number, matches it to the reservation
// (BookingReceiptMatch) and adds the paid additional costs to
// AdditionalCostsPaymentReceived, all or nothing. Returns the new Id.
qint64 RecordBookingReceipt(Context& context, const BookingReceipt& receipt);

// A receipt for a customer, not yet allocated to a reservation (type 8).
qint64 RecordUnallocatedFunds(Context& context, const QString& customerCode, Money amount, const Tender& tender);

struct UnallocatedReceipt {
    qint64 TransactionId = 0;
    QString DocumentNum;
    QDateTime PaymentDate;
    Money Amount;  // still unallocated
};
// The customer's receipts with funds left to allocate; void receipts are left out.
std::vector<UnallocatedReceipt> UnallocatedReceiptsOf(Context& context, const QString& customerCode);
Money UnallocatedFundsOf(Context& context, const QString& customerCode);
// Moves part of an unallocated receipt onto a reservation.
void AllocateUnallocatedFunds(Context& context, qint64 transactionId, qint64 bookingNumber, Money amount);

inline const QString kVoidReasonMissing = QStringLiteral("Please provide a reason for this void.");
inline const QString kVoidSuccessful = QStringLiteral("Void Successful");
inline const QString kUnableToDelete = QStringLiteral("Unable to Delete.");

// Voids a payment in the user's open shift: a TransactionDeletedPayments row
// with the reason; the header stays, and the amount leaves every total (the
// reservation's paid additional costs are taken back too). Refuses an empty
// reason (kVoidReasonMissing), a missing transaction (kUnableToDelete), a
// transaction already void and a receipt whose reversal stands.
void VoidPayment(Context& context, qint64 transactionId, const QString& reason);

// Removes lines from a saved point-of-sale order, logging each removed item
// with the reason; refuses an empty reason like VoidPayment.
void RemoveOrderLines(Context& context, clsTransaction& order, std::vector<int> lineIndexes, const QString& reason);

}  // namespace rvh
