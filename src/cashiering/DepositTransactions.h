#pragma once

// The transactions of a deposit's steps: raised (type 4), applied (type 5) and
// refunded (type 6), each posted once; and the amount paid of a deposit kept in
// step with its payments (type 3).

#include "Money.h"

#include <QString>

namespace rvh {

class Connection;
class Context;

// Whose deposit: a contract's (ContractNum) or a reservation's (BookingNum).
struct DepositOwner {
    qint64 ContractNum = 0;
    qint64 BookingNum = 0;
};

// True when the step's transaction was posted and not voided.
bool DepositStepPosted(Connection& connection, const DepositOwner& owner, int transactionType);

// Posts the step's transaction in the user's shift, numbered, unless it was posted
// already; returns its Id (0 when it was posted before). Call it inside the database
// transaction that saves the deposit, after LockDocumentNumbers.
qint64 PostDepositStep(Context& context, const DepositOwner& owner, int transactionType, const QString& customerCode,
                       Money price1, Money price2 = Money());

// The deposit payments (type 3, not voided) of the owner, as the deposit's AmountPaid.
Money DepositPaid(Connection& connection, const DepositOwner& owner);

// Writes DepositPaid into the owner's deposit row (ContractDeposits or Deposits), when it has one.
void RefreshDepositPaid(Connection& connection, const DepositOwner& owner);

}  // namespace rvh
