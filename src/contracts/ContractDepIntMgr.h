#pragma once

// The monthly interest roll of contract deposits: month by month, from the first
// month with a deposit payment, one interest entry per deposit still held at the
// month's end.

#include "Money.h"

#include <QDate>
#include <QString>
#include <functional>

namespace rvh {

class Context;

class clsContractDepIntMgr {
public:
    explicit clsContractDepIntMgr(Context& context);

    // The first day of the month the next roll is for: the month after the last
    // one rolled, or the month of the earliest deposit payment; null when no
    // deposit was ever paid.
    QDate NextRollMonth() const;
    // Why the next roll cannot run now; empty when it can.
    QString IsRollPossible() const;
    // Rolls the next month in one transaction, reporting (done, of) after each
    // deposit; returns the number of deposits that earned. A month without any
    // deposit held is marked rolled by an entry of no deposit (ContractDepositId 0). The
    // month's interest journals go to the linked accounting package as one batch, last,
    // so a journal the package refuses leaves the month unrolled. Refuses (Refusal) a
    // roll that is not possible; runs once per manager.
    int ExecuteInterestRoll(const std::function<void(int done, int of)>& progress = {});
    // The last day of the last month rolled; null before the first roll.
    QDate GetLastRollMonth() const;
    Money GetAccruedInterestOnContractDeposit(qint64 contractDepositId) const;

private:
    // One attempt at the roll, inside its transaction; `filed` is the journal batch it filed.
    int rollNextMonth(const std::function<void(int, int)>& progress, QString& filed);

    Context* m_context;
    bool m_executed = false;
};

}  // namespace rvh
