/*
 * Loads a contract's checklist as the whole setup list plus the set of setup IDs the contract has
 * ticked, lets callers tick and untick entries in memory, checks the required groups, and rewrites
 * the contract's ticked rows. Validate and Save work only from the two in-memory collections, so
 * they reflect whatever Load and setTicked left there.
 */
#include "CheckList.h"

#include "Connection.h"
#include "Errors.h"

namespace rvh {

void clsContractCheckList::Load(Connection& connection, qint64 contractId)
{
    // Clearing first lets Load run again for another contract without keeping its entries or
    // ticks.
    m_setup.clear();
    m_ticked.clear();
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT ID, CheckListGroup, Description, Required FROM ContractCheckListSetup "
                       "ORDER BY CheckListGroup, Description, ID"));
    for (; !rs.eof(); rs.moveNext())
        m_setup.push_back({rs.field(0).toLong(), rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toBool()});
    Recordset ticked = connection.OpenRecordset(
        QStringLiteral("SELECT CheckListSetupID FROM ContractCheckList WHERE ContractID = ?"), {contractId});
    for (; !ticked.eof(); ticked.moveNext())
        m_ticked.insert(ticked.field(0).toLong());
}

void clsContractCheckList::setTicked(qint64 setupId, bool ticked)
{
    if (ticked)
        m_ticked.insert(setupId);
    else
        m_ticked.erase(setupId);
}

void clsContractCheckList::Validate() const
{
    for (const clsCheckListSetupEntry& required : m_setup) {
        // A group with several required entries is checked once for each of them; the first group
        // with no tick refuses.
        if (!required.Required)
            continue;
        bool any = false;
        for (const clsCheckListSetupEntry& e : m_setup)
            if (e.CheckListGroup.compare(required.CheckListGroup, Qt::CaseInsensitive) == 0 && IsTicked(e.ID))
                any = true;
        if (!any)
            throw Refusal(QStringLiteral("At least one ") + required.CheckListGroup +
                          QStringLiteral(" is required in the Checklist Setup."));
    }
}

void clsContractCheckList::Save(Connection& connection, qint64 contractId) const
{
    // Deleting every row and inserting the set means unticked entries need no separate tracking;
    // Remarks is always written empty.
    connection.ExecuteSql(QStringLiteral("DELETE FROM ContractCheckList WHERE ContractID = ?"), {contractId});
    for (qint64 id : m_ticked)
        connection.ExecuteSql(
            QStringLiteral("INSERT INTO ContractCheckList (ContractID, CheckListSetupID, Remarks) VALUES (?, ?, ?)"),
            {contractId, id, QString()});
}

}  // namespace rvh
