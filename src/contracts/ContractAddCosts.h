#pragma once

// A contract's additional costs, copied onto each of its period reservations, and the
// yearly escalations of those costs by rate code.

#include "Money.h"
#include "RecordList.h"
#include "RecordMapping.h"

#include <QDate>
#include <QString>
#include <span>
#include <vector>

namespace rvh {

class Connection;
class clsReservation;

class clsContractAddCost {
public:
    qint64 Id = 0;  // 0 until stored
    qint64 ContractNum = 0;
    int Type = 0;
    QString Rate;
    Money Qty;
    Money Amount;  // the line's amount with tax, each period
    QString Remarks;
    bool OldTaxSystem = false;
    Money TaxPerc;
    qint64 TaxCode = 0;
    double EscPercentage = 0;
    int EscMonth = 0;
};

// The lines of one contract in one table. Saving deletes removed lines, updates stored
// ones and inserts new ones, taking their Ids.
class ContractCostList : public RecordList<clsContractAddCost> {
public:
    clsContractAddCost& Add(clsContractAddCost line) { return append(std::move(line)); }
    // A stored line is deleted on the next save.
    void Remove(int index);
    void Load(Connection& connection, qint64 contractId);
    void Save(Connection& connection, qint64 contractId);
    // The first line of the rate code (without regard to case), or null.
    const clsContractAddCost* FindRate(const QString& rateCode) const;

protected:
    ContractCostList(const char* table, std::span<const ColumnMap<clsContractAddCost>> columns)
        : m_table(table), m_columns(columns)
    {
    }

private:
    const char* m_table;
    std::span<const ColumnMap<clsContractAddCost>> m_columns;
    std::vector<qint64> m_removedIds;
};

// Table ContractAdditionalCosts: charged to the customer with each period.
class collContractAddCosts : public ContractCostList {
public:
    collContractAddCosts();
    static std::span<const ColumnMap<clsContractAddCost>> columns();
};

// Table ContractSubhireFixedAddCosts: fixed costs of the supplier side.
class collContractSHAddCosts : public ContractCostList {
public:
    collContractSHAddCosts();
    static std::span<const ColumnMap<clsContractAddCost>> columns();
};

// Table ContractDepositForfeitAddCosts: costs charged against a forfeited deposit.
class collContractDepForfAC : public ContractCostList {
public:
    collContractDepForfAC();
    static std::span<const ColumnMap<clsContractAddCost>> columns();
};

struct clsAddCostEscalation {
    QString RateCode;
    Money EscalationPercentage;
    int EscalationMonth = 0;
    // The contract's amount of the cost, which every escalation starts from.
    Money InitialAmount;
};

class collAddCostEscalations : public RecordList<clsAddCostEscalation> {
public:
    clsAddCostEscalation& Add(clsAddCostEscalation entry) { return append(std::move(entry)); }
    const clsAddCostEscalation* Find(const QString& rateCode) const;
};

// The escalations of a contract's additional costs, kept on the cost lines of their rate.
class clsContractAddCostEsc {
public:
    void SetContract(qint64 contractId) { m_contractId = contractId; }
    // Each entry starts from the contract's amount of its rate.
    void TakeInitialAmounts(const collContractAddCosts& costs);
    collAddCostEscalations& Escalations() { return m_escalations; }
    const collAddCostEscalations& Escalations() const { return m_escalations; }
    // One entry per rate code escalated on the contract's stored cost lines.
    void ResyncWithContractAddCosts(Connection& connection);
    // Writes each entry onto the contract's lines of its rate.
    void Save(Connection& connection) const;
    // Gives each line of the reservation with an escalated rate the contract's amount
    // escalated as due for the reservation's start.
    void ApplyEscalationToReservation(clsReservation& reservation, const QDate& contractStart) const;

private:
    qint64 m_contractId = 0;
    collAddCostEscalations m_escalations;
};

}  // namespace rvh
