#pragma once

// The deposit of one reservation: its row of Deposits, keyed by the booking number.

#include "Money.h"
#include "RecordMapping.h"

#include <QDate>
#include <QString>
#include <span>

namespace rvh {

class Context;

class clsDeposits {
public:
    explicit clsDeposits(Context& context);

    // A missing row leaves a new deposit (nothing raised) under the number. True when found.
    bool LoadFromResNum(qint64 resNum);
    void LoadFromRs(const Recordset& rs);
    // Inserts or updates the row under ResNum and posts the transactions of the
    // steps taken (raised, applied, refunded) that are not posted yet, in the
    // user's shift (refused without one). Call it inside the reservation's save.
    // A deposit that was never raised and has no row yet writes nothing.
    void Save();

    // The deposit is set against what the customer owes.
    void Apply(const QDate& date);
    // The deposit goes back to the customer less the forfeited percentage of what was paid.
    void Refund(const QDate& date, double forfeitPerc);

    static std::span<const ColumnMap<clsDeposits>> columns();

    qint64 ResNum = 0;
    Money Amount;
    bool Raised = false;
    bool Applied = false;
    bool Refunded = false;
    Money ForfeitAmount;
    Money ForfeitPerc;
    QDate DateRaised;     // null until set
    QDate DateCompleted;  // null until applied or refunded
    QString InvNum;
    Money AmountPaid;
    QDate DateDue;

private:
    Context* m_context;
    bool m_stored = false;
};

// The percentage of a paid deposit kept back when a reservation is cancelled:
// DepositDefaultPerc of the deposit settings of the accounting link in use (0 without settings).
double DepositDefaultPerc(Context& context);

}  // namespace rvh
