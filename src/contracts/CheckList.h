#pragma once

// A contract's checklist: the entries ticked from the checklist setup, where a group
// marked required needs at least one ticked entry.

#include "RecordList.h"

#include <QString>
#include <set>

namespace rvh {

class Connection;

struct clsCheckListSetupEntry {
    qint64 ID = 0;
    QString CheckListGroup;
    QString Description;
    bool Required = false;
};

class clsContractCheckList {
public:
    // The setup entries, by group and description, and the ones the contract has ticked.
    void Load(Connection& connection, qint64 contractId);
    const std::vector<clsCheckListSetupEntry>& Setup() const { return m_setup; }
    bool IsTicked(qint64 setupId) const { return m_ticked.contains(setupId); }
    void setTicked(qint64 setupId, bool ticked);
    // Refuses (Refusal) the first required group without a ticked entry.
    void Validate() const;
    // Rewrites the contract's ticked entries.
    void Save(Connection& connection, qint64 contractId) const;

private:
    std::vector<clsCheckListSetupEntry> m_setup;
    std::set<qint64> m_ticked;
};

}  // namespace rvh
