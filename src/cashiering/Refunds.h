#pragma once

// Money handed back on a reservation: its refundable charges paid out, and a
// receipt reversed. Both are transactions of the user's open shift, numbered in
// their own series, with every amount negative so that the shift's takings drop.

#include "Money.h"
#include "Payments.h"

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <vector>

namespace rvh {

class Context;

// What of one refundable charge is still to be refunded. Only money taken in can go
// back: what the receipts paid of the charge (never more than was charged), less
// what the refunds not voided have paid back.
struct RefundableCharge {
    QString Rate;
    QString Description;
    Money Charged;
    Money Collected;
    Money Refunded;
    Money Owed() const { return std::min(Charged, Collected) - Refunded; }
};

// The reservation's refundable charges by rate, with what was collected and refunded of each.
std::vector<RefundableCharge> RefundableChargesOf(Context& context, qint64 bookingNumber);
Money RefundableChargesOwed(Context& context, qint64 bookingNumber);

// Pays out what is owed of the reservation's refundable charges: a pay-out (type 7,
// PAO series) on the reservation with one line per rate, handed back with the
// tender. Refuses a reservation that owes nothing (saying whether the charges were
// never collected, invoiced and not paid, or refunded already) and a tender that does
// not make up what is owed. Returns the pay-out's Id.
qint64 RefundRefundableCharges(Context& context, qint64 bookingNumber, const Tender& tender);
// The refusal RefundRefundableCharges would give for owing nothing; empty when something is owed.
QString WhyNothingToRefund(Context& context, qint64 bookingNumber);

// A receipt whose part on the reservation can still be reversed.
struct ReversiblePayment {
    qint64 TransactionId = 0;
    QString DocumentNum;
    QDateTime PaymentDate;
    int TransactionType = 0;
    Money Amount;  // its part on the reservation
};

// Tendered receipts on the reservation (matched or raised on it) that are not
// void and not reversed already, by Id. Deposits go back through the deposit.
std::vector<ReversiblePayment> ReversiblePaymentsOf(Context& context, qint64 bookingNumber);

// Reverses the receipt's part on the reservation: a payment reversal (type 9, PR
// series) of the negative amount, matched to the reservation, going out by the way
// the receipt came in; what the receipt paid of the additional costs is owed again.
// Refuses an empty reason, a receipt that is not reversible on the reservation and
// one reversed already. Returns the reversal's Id.
qint64 ReversePayment(Context& context, qint64 bookingNumber, qint64 transactionId, const QString& reason);

inline const QString kReversalReasonMissing = QStringLiteral("Please provide a reason for this reversal.");

}  // namespace rvh
