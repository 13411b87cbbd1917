#pragma once

// The accounts and entry types deposits are posted with: one row of
// DepositParameter, or of its twin for the accounting package in use.

#include "RecordMapping.h"

#include <QString>
#include <span>

namespace rvh {

class Context;

class clsDepositParameter {
public:
    explicit clsDepositParameter(Context& context);

    // The table of the accounting interface the workstation uses.
    QString TableName() const;
    // Reads the row; an empty table leaves every setting empty.
    void Load();
    // Stores the row (the only one). Refuses (Refusal) without the Third Party Interface
    // right, or a default percentage outside 0 to 100.
    void Save();

    static std::span<const ColumnMap<clsDepositParameter>> columns();

    QString ControlAcc;
    QString ForfeitAcc;
    QString InterestAcc;
    QString ForfeitItem;
    double DepositDefaultPerc = 0.0;
    QString DueAcc;
    QString ETRaised;
    QString ETApplied;
    QString ETRefund;
    QString ETInterest;
    QString BankAccount;

private:
    Context* m_context;
};

}  // namespace rvh
