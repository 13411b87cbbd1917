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

// The steps a deposit has taken and what each posts.
struct DepositSteps {
    bool Raised = false;
    Money Amount;  // raised
    bool Applied = false;
    bool Refunded = false;
    Money Held;           // what was paid, with any interest earned: applied, or refunded less the forfeit
    Money ForfeitAmount;  // kept back at a refund
};

// Posts the transactions of the steps taken that are not posted yet (a raise of
// nothing posts nothing), for the owner's customer, in the user's shift, numbered.
// Call it inside the database transaction that saves the deposit, after LockDocumentNumbers.
void PostDepositSteps(Context& context, const DepositOwner& owner, const DepositSteps& steps);

// The deposit payments (type 3, not voided) of the owner, as the deposit's AmountPaid.
Money DepositPaid(Connection& connection, const DepositOwner& owner);

// Writes DepositPaid into the owner's deposit row (ContractDeposits or Deposits), when it has one.
void RefreshDepositPaid(Connection& connection, const DepositOwner& owner);

}  // namespace rvh
