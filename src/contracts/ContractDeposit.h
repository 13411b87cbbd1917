#pragma once

// The deposit of a contract (one row of ContractDeposits per contract): raised,
// paid at the cash desk, then applied or refunded less a forfeit. Each step is a
// transaction of its own, posted once when the deposit is saved.

#include "DepositInterest.h"
#include "Money.h"
#include "RecordMapping.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <span>
#include <vector>

namespace rvh {

class Context;

// A payment of the deposit taken at the cash desk.
struct ReceivedPayment {
    qint64 Id = 0;
    QString DocumentNum;
    QDateTime PaymentDate;
    Money Amount;
};

class clsContractDeposit {
public:
    explicit clsContractDeposit(Context& context);

    // A missing row leaves a new deposit (nothing raised) for the contract. True when found.
    bool LoadFromContractID(qint64 contractId);
    void LoadFromRs(const Recordset& rs);
    // The deposit payments (not voided) in the order they were made.
    std::vector<ReceivedPayment> GetReceivedPayments() const;
    Money GetTotalInterestAccrued() const;
    collDepositInterest InterestEntries() const;

    // Raises the deposit. Refuses (Refusal) an amount below 0.00 or below what was
    // paid; 0.00 is raised only when the user agrees (false when not).
    bool Raise(Money amount, const QDate& date, const QDate& due = QDate());
    // Sets the deposit and its interest against what the customer owes.
    void Apply(const QDate& date);
    // Hands the deposit and its interest back, keeping forfeitPerc % of what was paid.
    // Refuses (Refusal) a percentage outside 0 to 100.
    void Refund(const QDate& date, double forfeitPerc);
    // Stores the row and posts the transactions of the steps taken and not yet
    // posted, in one database transaction, in the user's shift. Refuses (Refusal) a
    // deposit both applied and refunded, or raised at 0.00 or less with nothing to post.
    void Save();

    static std::span<const ColumnMap<clsContractDeposit>> columns();

    qint64 Id = 0;
    qint64 ContractId = 0;
    Money Amount;
    bool Raised = false;
    bool Applied = false;
    bool Refunded = false;
    Money ForfeitAmount;
    Money ForfeitPerc;
    QDate DateRaised;     // null until raised
    QDate DateCompleted;  // null until applied or refunded
    QString InvNum;
    Money AmountPaid;
    QDate DateDue;
    Money TakeOnAmount;

private:
    Context* m_context;
};

}  // namespace rvh
