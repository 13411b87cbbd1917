/*
 * Keeps the charge lines of one owner's number in memory and writes them back to the table a
 * layout names. Load and Save fill the lines together with a snapshot of each stored row, keyed by
 * Id. Edits change the lines, and Remove records the Ids of stored lines that went. Save inserts
 * lines with Id 0, updates lines whose values differ from their snapshot, deletes the recorded Ids
 * and reads the list back. Index always follows a line's position, since every change to the
 * list's order ends in renumber, and the three list classes differ only in the layout they pass.
 */
#include "ReservationAddCosts.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "RecordList.h"

#include <algorithm>

namespace rvh {

namespace {

// Only this table has separate ExclCharge and InclCharge columns; the other two hold one Amount
// with tax, from which the amount without tax is worked out on reading.
constexpr AddCostTableLayout kReservationAddCosts{"ReservationAdditionalCosts", "ReservationNum", "RateCode", true};
constexpr AddCostTableLayout kRefundableCharges{"ReservationRefundableCharges", "ResNum", "RateCode", false};
// This table names its rate column Rate, not RateCode.
constexpr AddCostTableLayout kDepositForfeitCosts{"ReservationDepositForfeitAddCosts", "ResNum", "Rate", false};

// Table and column names go into the SQL text through arg, since only values, not names, can be
// bound as parameters.
QString name(const char* text)
{
    return QString::fromLatin1(text);
}

}  // namespace

// The layout is kept by pointer, so it must outlive the list; the three layouts here are constants
// with static storage.
AddCostTable::AddCostTable(Context& context, const AddCostTableLayout& layout) : m_context(&context), m_layout(&layout)
{
}

clsAddCost& AddCostTable::Add(const QString& rateCode, double qty, const QString& remarks)
{
    // A new line has Id 0 until a save, so Save inserts it.
    clsAddCost line(*m_context);
    line.Remarks = remarks;
    line.setRateCode(rateCode);
    line.setQty(qty);
    return AddAddCost(line);
}

clsAddCost& AddCostTable::AddAddCost(const clsAddCost& line)
{
    // The list keeps a copy; the reference returned points into the vector and holds only until
    // the list next grows or loses a line.
    m_lines.push_back(line);
    // An Id belongs to the row of the list the line came from, never to this one.
    m_lines.back().ID = 0;
    renumber();
    return m_lines.back();
}

void AddCostTable::Clear()
{
    m_lines.clear();
    m_removedIds.clear();
    m_stored.clear();
}

void AddCostTable::Remove(int index)
{
    checkSubscript(index, Count());
    const auto at = m_lines.begin() + index;
    // A stored line leaves its Id in m_removedIds for Save to delete; a line never saved just
    // goes.
    if (at->ID != 0)
        m_removedIds.push_back(at->ID);
    m_lines.erase(at);
    // Lines after the removed one move down by one, so their Index is set again.
    renumber();
}

clsAddCost& AddCostTable::Item(int index)
{
    checkSubscript(index, Count());
    return m_lines[size_t(index)];
}

const clsAddCost& AddCostTable::Item(int index) const
{
    checkSubscript(index, Count());
    return m_lines[size_t(index)];
}

void AddCostTable::setAddCost(int index, const clsAddCost& line)
{
    clsAddCost& at = Item(index);
    // The replacement takes the old line's Id, so Save updates the same row instead of inserting
    // another one.
    const qint64 id = at.ID;
    at = line;
    at.ID = id;
    renumber();
}

Money AddCostTable::TotalExcl() const
{
    // An empty list gives the default Money.
    Money total;
    for (const clsAddCost& line : m_lines)
        total += line.Excl();
    return total;
}

Money AddCostTable::TotalTax() const
{
    Money total;
    for (const clsAddCost& line : m_lines)
        total += line.Tax();
    return total;
}

Money AddCostTable::TotalIncl() const
{
    Money total;
    for (const clsAddCost& line : m_lines)
        total += line.Amount();
    return total;
}

// Compares codes without regard to case; the pointer returned points into the list and holds only
// until the list changes.
clsAddCost* AddCostTable::FindAddCostWithCode(const QString& rateCode)
{
    for (clsAddCost& line : m_lines)
        if (line.RateCode().compare(rateCode, Qt::CaseInsensitive) == 0)
            return &line;
    return nullptr;
}

// Only stored lines have a nonzero Id, so an Id of 0 finds the first unsaved line, if any.
clsAddCost* AddCostTable::FindAddCostWithId(qint64 id)
{
    for (clsAddCost& line : m_lines)
        if (line.ID == id)
            return &line;
    return nullptr;
}

bool AddCostTable::RemarkExistsAsAddCost(const QString& remarks) const
{
    // Remarks are compared exactly, case included.
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const clsAddCost& line) { return line.Remarks == remarks; });
}

int AddCostTable::RemoveByCode(const QString& rateCode)
{
    int removed = 0;
    // Going from the end down keeps the indices still to visit in place as lines are erased; with
    // codes A, B, a it removes index 2, skips 1, removes 0 and returns 2.
    for (int i = Count() - 1; i >= 0; --i) {
        if (m_lines[size_t(i)].RateCode().compare(rateCode, Qt::CaseInsensitive) == 0) {
            Remove(i);
            ++removed;
        }
    }
    return removed;
}

int AddCostTable::RemoveByRemark(const QString& remarks)
{
    int removed = 0;
    // The same backward walk as RemoveByCode, with remarks compared exactly.
    for (int i = Count() - 1; i >= 0; --i) {
        if (m_lines[size_t(i)].Remarks == remarks) {
            Remove(i);
            ++removed;
        }
    }
    return removed;
}

void AddCostTable::RemoveAll()
{
    // Unlike Clear, each line goes through Remove, so the stored ones are deleted at the next
    // save.
    while (Count() > 0)
        Remove(Count() - 1);
}

void AddCostTable::RemoveAddCost(const clsAddCost& line)
{
    for (int i = 0; i < Count(); ++i) {
        // Lines are matched by address: an equal line that is not an element of this list is not
        // found, and the call throws.
        if (&m_lines[size_t(i)] == &line) {
            Remove(i);
            return;
        }
    }
    throw Error(QStringLiteral("The line is not one of this list's."));
}

void AddCostTable::DetachFromStored()
{
    // With every Id 0 and no snapshot or removed Ids left, the next Save inserts every line and
    // neither updates nor deletes any row of the old owner.
    for (clsAddCost& line : m_lines)
        line.ID = 0;
    m_removedIds.clear();
    m_stored.clear();
}

AddCostTable::StoredLine AddCostTable::storedForm(const clsAddCost& line, qint64 owner) const
{
    StoredLine s;
    s.owner = owner;
    s.type = line.AddCostType;
    s.rateCode = line.RateCode();
    s.qty = line.Qty();
    // The single-amount layouts store no amount without tax, so it is left at zero on both sides
    // of the comparison in Save; only stored columns can make a line count as changed.
    s.excl = m_layout->exclAndIncl ? line.Excl() : Money();
    s.incl = line.Amount();
    s.remarks = line.Remarks;
    s.taxPerc = line.TaxPerc();
    s.taxCode = line.TaxCode();
    return s;
}

std::vector<clsAddCost> AddCostTable::readLines(qint64 ownerNumber, std::map<qint64, StoredLine>& stored) const
{
    struct Row {
        qint64 id = 0;
        StoredLine values;
    };
    // The rows are read to the end before the rates are: a second query would cut a forward-only read short.
    std::vector<Row> rows;
    {
        Recordset rs =
            m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY Id")
                                                      .arg(name(m_layout->table), name(m_layout->ownerColumn)),
                                                  {ownerNumber});
        for (; !rs.eof(); rs.moveNext()) {
            Row row;
            row.id = rs.field(QStringLiteral("Id")).toLong();
            StoredLine& v = row.values;
            v.owner = ownerNumber;
            v.type = rs.field(QStringLiteral("Type")).toInt();
            v.rateCode = rs.field(name(m_layout->rateColumn)).toString();
            v.qty = rs.field(QStringLiteral("Qty")).toDouble();
            v.taxPerc = rs.field(QStringLiteral("TaxPerc")).toMoney();
            v.taxCode = rs.field(QStringLiteral("TaxCode")).toInt();
            v.remarks = rs.field(QStringLiteral("Remarks")).toString();
            if (m_layout->exclAndIncl) {
                v.incl = rs.field(QStringLiteral("InclCharge")).toMoney();
                v.excl = rs.field(QStringLiteral("ExclCharge")).toMoney();
            } else {
                v.incl = rs.field(QStringLiteral("Amount")).toMoney();
                // The stored Amount includes tax, so the amount without it is worked out from the
                // tax percentage.
                v.excl = ExclOfIncl(v.incl, v.taxPerc);
            }
            rows.push_back(std::move(row));
        }
    }
    std::map<QString, AddCostRate> rates;
    std::vector<clsAddCost> lines;
    for (const Row& row : rows) {
        const StoredLine& v = row.values;
        // Rates are looked up once per code, without regard to case: lines coded CDW and cdw share
        // one load.
        const QString key = v.rateCode.toLower();
        if (!rates.contains(key)) {
            AddCostRate unknown;
            unknown.Code = v.rateCode;
            // A line without a code gets a rate with only its code set, and no lookup is made.
            rates[key] = v.rateCode.isEmpty() ? unknown : LoadAddCostRate(*m_context, v.rateCode);
        }
        AddCostRate rate = rates[key];
        rate.Code = v.rateCode;  // as the line stored it
        clsAddCost line(*m_context);
        line.ID = row.id;
        line.AddCostType = v.type;
        line.Remarks = v.remarks;
        line.setStored(rate, v.qty, v.excl, v.incl, v.taxPerc, v.taxCode);
        // The snapshot is taken from the line as built, so Save compares like with like.
        stored[line.ID] = storedForm(line, ownerNumber);
        lines.push_back(std::move(line));
    }
    return lines;
}

void AddCostTable::Load(qint64 ownerNumber)
{
    std::map<qint64, StoredLine> stored;
    // The rows are read into locals first: if reading throws, the list, its removed Ids and its
    // snapshot stay as they were.
    std::vector<clsAddCost> lines = readLines(ownerNumber, stored);
    m_owner = ownerNumber;
    m_lines = std::move(lines);
    m_removedIds.clear();
    m_stored = std::move(stored);
    renumber();
}

void AddCostTable::Save(qint64 ownerNumber)
{
    // Example: a list loaded for 120 writes under 120 with Save(); Save(340) writes under 340 and
    // keeps 340 as its number afterwards.
    const qint64 owner = ownerNumber == -1 ? m_owner : ownerNumber;
    const QString table = name(m_layout->table);
    const QString amounts = m_layout->exclAndIncl ? QStringLiteral("ExclCharge, InclCharge") : QStringLiteral("Amount");
    const QString insert = QStringLiteral(
                               "INSERT INTO %1 (%2, Type, %3, Qty, %4, Remarks, OldTaxSystem, TaxPerc, TaxCode) "
                               "VALUES (?, ?, ?, ?, %5, ?, ?, ?, ?)")
                               .arg(table, name(m_layout->ownerColumn), name(m_layout->rateColumn), amounts,
                                    m_layout->exclAndIncl ? QStringLiteral("?, ?") : QStringLiteral("?"));
    // OldTaxSystem is written on insert only.
    const QString update = QStringLiteral(
                               "UPDATE %1 SET %2 = ?, Type = ?, %3 = ?, Qty = ?, %4, Remarks = ?, "
                               "TaxPerc = ?, TaxCode = ? WHERE Id = ?")
                               .arg(table, name(m_layout->ownerColumn), name(m_layout->rateColumn),
                                    m_layout->exclAndIncl ? QStringLiteral("ExclCharge = ?, InclCharge = ?")
                                                          : QStringLiteral("Amount = ?"));
    // The values follow the column order of both statements: owner, Type, rate, Qty, ExclCharge if
    // the layout has it, the amount with tax, Remarks. The insert then adds OldTaxSystem, TaxPerc
    // and TaxCode, ten values in all for the two-amount layout and nine for the other; the update
    // adds TaxPerc, TaxCode and the Id.
    const auto values = [&](const clsAddCost& line) {
        QVariantList v{owner, line.AddCostType, line.RateCode(), line.Qty()};
        if (m_layout->exclAndIncl)
            v << QVariant::fromValue(line.Excl());
        v << QVariant::fromValue(line.Amount()) << line.Remarks;
        return v;
    };

    Connection& connection = m_context->connection();
    std::map<qint64, StoredLine> stored;
    std::vector<clsAddCost> lines;
    runInTransaction(connection, [&] {
        for (const clsAddCost& line : m_lines) {
            if (line.ID == 0) {
                connection.ExecuteSql(insert, values(line)
                                                  << false << QVariant::fromValue(line.TaxPerc()) << line.TaxCode());
                continue;
            }
            const auto was = m_stored.find(line.ID);
            // The snapshot holds the owner, so saving under a new number makes every stored line
            // differ and rewrites it under that number; a line with an Id but no snapshot is
            // always written.
            if (was != m_stored.end() && was->second == storedForm(line, owner))
                continue;
            connection.ExecuteSql(update, values(line)
                                              << QVariant::fromValue(line.TaxPerc()) << line.TaxCode() << line.ID);
        }
        // Deletes run after the inserts and updates, within the same transaction.
        for (qint64 id : m_removedIds)
            connection.ExecuteSql(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(table), {id});
        // Emptied first, so the read back starts from nothing each time the body runs.
        stored.clear();
        // Reading back inside the transaction gives the new rows their Ids and puts the list in
        // the database's Id order.
        lines = readLines(owner, stored);
    });
    // The members are set only after runInTransaction returns, so a throw from it leaves the
    // unsaved lines and removed Ids in place.
    m_owner = owner;
    m_lines = std::move(lines);
    m_removedIds.clear();
    m_stored = std::move(stored);
    renumber();
}

void AddCostTable::renumber()
{
    // Index is the position in the list, counted from 0.
    int index = 0;
    for (clsAddCost& line : m_lines)
        line.Index = index++;
}

collReservationAddCosts::collReservationAddCosts(Context& context) : AddCostTable(context, kReservationAddCosts) {}

collResRefundCharges::collResRefundCharges(Context& context) : AddCostTable(context, kRefundableCharges) {}

collResDepForfeitAC::collResDepForfeitAC(Context& context) : AddCostTable(context, kDepositForfeitCosts) {}

}  // namespace rvh
