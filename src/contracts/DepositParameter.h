#pragma once

// The accounts and entry types deposits are posted with: one row of
// DepositParameter, or of its twin for the accounting package in use.

#include "ContractAddCosts.h"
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
    // Reads the row and the standard forfeit costs; an empty table leaves every setting empty.
    void Load();
    // Stores the row (the only one) and the forfeit costs in one transaction. Refuses
    // (Refusal) without the Third Party Interface right, a default percentage outside 0 to
    // 100, or a forfeit cost without a known rate code or with a quantity or amount below zero.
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
    // The costs charged against every forfeited contract deposit, whatever the accounting
    // package: the forfeit cost lines kept under contract number 0.
    collContractDepForfAC ForfeitCosts;

private:
    Context* m_context;
};

}  // namespace rvh
