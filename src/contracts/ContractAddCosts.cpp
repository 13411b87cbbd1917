/*
 * Keeps a contract's additional cost lines in three tables that share one column map, and the
 * escalations of those costs by rate code. ContractCostList loads the lines of one contract,
 * queues the Ids of removed stored lines, and on save deletes them before writing the remaining
 * lines. clsContractAddCostEsc builds its entries from the stored ContractAdditionalCosts lines,
 * takes each entry's starting amount from the contract's line of that rate, writes percentage and
 * month back onto those lines, and reprices reservation cost lines from the starting amount.
 */
#include "ContractAddCosts.h"

#include "Connection.h"
#include "Escalation.h"
#include "reservations/Reservation.h"

namespace rvh {

namespace {

using C = clsContractAddCost;

// EscPercentage and EscMonth must stay the last two entries, because the tables without escalation
// take this map minus its last kEscalationColumns entries.
constexpr ColumnMap<C> kCostColumns[] = {
    {"Id", &C::Id, Loaded},
    {"ContractNum", &C::ContractNum},
    {"Type", &C::Type},
    {"Rate", &C::Rate},
    {"Qty", &C::Qty},
    {"Amount", &C::Amount},
    {"Remarks", &C::Remarks},
    {"OldTaxSystem", &C::OldTaxSystem},
    {"TaxPerc", &C::TaxPerc},
    {"TaxCode", &C::TaxCode},
    {"EscPercentage", &C::EscPercentage},
    {"EscMonth", &C::EscMonth},
};
constexpr std::size_t kEscalationColumns = 2;

}  // namespace

// A line that was never stored (Id 0) just leaves the list; only a stored one is queued for
// deletion.
void ContractCostList::Remove(int index)
{
    if (const qint64 id = Item(index).Id)
        m_removedIds.push_back(id);
    RecordList::Remove(index);
}

void ContractCostList::Load(Connection& connection, qint64 contractId)
{
    Clear();
    // Reloading drops any deletions still queued, since they refer to the lines read before.
    m_removedIds.clear();
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE ContractNum = ? ORDER BY Id").arg(QLatin1String(m_table)), {contractId});
    for (; !rs.eof(); rs.moveNext()) {
        clsContractAddCost line;
        loadColumns(line, rs, m_columns);
        append(std::move(line));
    }
}

void ContractCostList::Save(Connection& connection, qint64 contractId)
{
    const QString table = QLatin1String(m_table);
    for (qint64 id : m_removedIds)
        connection.ExecuteSql(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(table), {id});
    for (clsContractAddCost& line : m_items) {
        line.ContractNum = contractId;
        // An update that touches no row, as when the stored row was deleted meanwhile, falls
        // through to an insert and the line takes the new Id.
        if (line.Id == 0 || updateRow(connection, table, line, m_columns) == 0)
            line.Id = insertRow(connection, table, line, m_columns);
    }
    m_removedIds.clear();
}

const clsContractAddCost* ContractCostList::FindRate(const QString& rateCode) const
{
    for (const clsContractAddCost& line : m_items)
        if (line.Rate.compare(rateCode, Qt::CaseInsensitive) == 0)
            return &line;
    return nullptr;
}

collContractAddCosts::collContractAddCosts() : ContractCostList("ContractAdditionalCosts", columns()) {}

std::span<const ColumnMap<clsContractAddCost>> collContractAddCosts::columns()
{
    return kCostColumns;
}

collContractSHAddCosts::collContractSHAddCosts() : ContractCostList("ContractSubhireFixedAddCosts", columns()) {}

std::span<const ColumnMap<clsContractAddCost>> collContractSHAddCosts::columns()
{
    // Twelve entries less the two escalation columns: these tables store the first ten columns
    // only.
    return std::span<const ColumnMap<C>>(kCostColumns).first(std::size(kCostColumns) - kEscalationColumns);
}

collContractDepForfAC::collContractDepForfAC() : ContractCostList("ContractDepositForfeitAddCosts", columns()) {}

std::span<const ColumnMap<clsContractAddCost>> collContractDepForfAC::columns()
{
    return collContractSHAddCosts::columns();
}

const clsAddCostEscalation* collAddCostEscalations::Find(const QString& rateCode) const
{
    for (const clsAddCostEscalation& e : m_items)
        if (e.RateCode.compare(rateCode, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

void clsContractAddCostEsc::TakeInitialAmounts(const collContractAddCosts& costs)
{
    // An entry whose rate has no cost line keeps the InitialAmount it had.
    for (clsAddCostEscalation& e : m_escalations)
        if (const clsContractAddCost* cost = costs.FindRate(e.RateCode))
            e.InitialAmount = cost->Amount;
}

void clsContractAddCostEsc::ResyncWithContractAddCosts(Connection& connection)
{
    m_escalations.Clear();
    // Reads the stored lines, so cost lines not yet saved play no part.
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT Rate, EscPercentage, EscMonth, Amount FROM ContractAdditionalCosts "
                       "WHERE ContractNum = ? ORDER BY Id"),
        {m_contractId});
    for (; !rs.eof(); rs.moveNext()) {
        const QString rate = rs.field(0).toString();
        const double perc = rs.field(1).toDouble();
        const int month = rs.field(2).toInt();
        // A line with neither a percentage nor a month is not escalated; a later line of a rate
        // already taken (matched without regard to case) is skipped, so the line with the lowest
        // Id gives the entry.
        if ((perc == 0 && month == 0) || m_escalations.Find(rate))
            continue;
        m_escalations.Add({rate, Money::fromDouble(perc), month, rs.field(3).toMoney()});
    }
}

void clsContractAddCostEsc::Save(Connection& connection) const
{
    // The match uses LIKE on the rate, so every line of the contract with that rate gets the same
    // percentage and month.
    for (const clsAddCostEscalation& e : m_escalations)
        connection.ExecuteSql(QStringLiteral("UPDATE ContractAdditionalCosts SET EscPercentage = ?, EscMonth = ? "
                                             "WHERE ContractNum = ? AND Rate LIKE ?"),
                              {e.EscalationPercentage.toDouble(), e.EscalationMonth, m_contractId, e.RateCode});
}

void clsContractAddCostEsc::ApplyEscalationToReservation(clsReservation& reservation, const QDate& contractStart) const
{
    collReservationAddCosts& lines = reservation.AddCosts();
    for (int i = 0; i < lines.Count(); ++i) {
        clsAddCost& line = lines.Item(i);
        const clsAddCostEscalation* e = m_escalations.Find(line.RateCode());
        if (!e)
            continue;
        // From the contract's amount of the cost, so applying again changes nothing.
        line.setAmount(escalatedAmount(e->InitialAmount, e->EscalationPercentage, contractStart, e->EscalationMonth,
                                       reservation.ArrivalDate));
    }
}

}  // namespace rvh
