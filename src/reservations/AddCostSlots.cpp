/*
 * Keeps a reservation's charge lines in ten fixed slots of its Bookings row, each slot made of a
 * code, a quantity and an actual amount. Load reads that row once and turns each filled slot into
 * a line priced from its rate. Each line then takes the stored actual amount. The list renumbers
 * each line's Index as lines are added or removed. Save writes all thirty columns back in one
 * UPDATE, so slots are always written as a whole set.
 */
#include "AddCostSlots.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "RecordList.h"

#include <cmath>

namespace rvh {

namespace {

// For slot 1 this gives "AddCostCode1, AddCost1Qty, AddCostActual1"; ten slots give thirty names.
QString slotColumns()
{
    QStringList columns;
    for (int n = 1; n <= clsAddCosts::kSlots; ++n)
        columns << QStringLiteral("AddCostCode%1").arg(n) << QStringLiteral("AddCost%1Qty").arg(n)
                << QStringLiteral("AddCostActual%1").arg(n);
    return columns.join(QStringLiteral(", "));
}

}  // namespace

clsAddCosts::clsAddCosts(Context& context) : m_context(&context) {}

void clsAddCosts::Load(qint64 reservationNumber)
{
    struct Slot {
        QString code;
        int qty = 0;
        Money amount;
    };
    std::vector<Slot> used;
    {
        Recordset rs = m_context->connection().OpenRecordset(
            QStringLiteral("SELECT %1 FROM Bookings WHERE BookingNumber = ?").arg(slotColumns()), {reservationNumber});
        // Only the first row is read, and the loop stops when there is none; a slot with an empty
        // code is skipped.
        for (int n = 1; !rs.eof() && n <= kSlots; ++n) {
            const QString code = rs.field(QStringLiteral("AddCostCode%1").arg(n)).toString();
            if (!code.isEmpty())
                used.push_back({code, rs.field(QStringLiteral("AddCost%1Qty").arg(n)).toInt(),
                                rs.field(QStringLiteral("AddCostActual%1").arg(n)).toMoney()});
        }
    }
    // The current lines are replaced only after the row has been read.
    ReservationNumber = reservationNumber;
    m_lines.clear();
    for (const Slot& slot : used) {
        clsAddCost line(*m_context);
        // Prices at the rate, then at the stored quantity; setAmount then puts the stored actual
        // amount in place and recomputes the tax.
        line.setRateCode(slot.code);
        line.setQty(slot.qty);
        line.setAmount(slot.amount);
        // Taken before the push, so the first line gets Index 0.
        line.Index = Count();
        m_lines.push_back(std::move(line));
    }
}

clsAddCost& clsAddCosts::Add(const QString& rateCode, double qty)
{
    clsAddCost line(*m_context);
    line.setRateCode(rateCode);
    line.setQty(qty);
    return AddAddCost(line);
}

clsAddCost& clsAddCosts::AddAddCost(const clsAddCost& line)
{
    if (Count() >= kSlots)
        throw Error(QStringLiteral("No more than %1 additional costs can be kept here.").arg(kSlots));
    m_lines.push_back(line);
    m_lines.back().Index = Count() - 1;
    return m_lines.back();
}

void clsAddCosts::Clear()
{
    m_lines.clear();
    // A reservation that is already stored has its slots emptied in the row immediately.
    if (ReservationNumber != 0)
        Save();
}

void clsAddCosts::Remove(int index)
{
    checkSubscript(index, Count());
    m_lines.erase(m_lines.begin() + index);
    // Keeps Index equal to each line's position after the later lines shift down.
    for (int i = 0; i < Count(); ++i)
        m_lines[size_t(i)].Index = i;
}

void clsAddCosts::Save()
{
    QStringList sets;
    QVariantList values;
    for (int n = 1; n <= kSlots; ++n) {
        sets << QStringLiteral("AddCostCode%1 = ?").arg(n) << QStringLiteral("AddCost%1Qty = ?").arg(n)
             << QStringLiteral("AddCostActual%1 = ?").arg(n);
        if (n <= Count()) {
            const clsAddCost& line = m_lines[size_t(n - 1)];
            // Slots hold whole quantities: std::lround rounds 2.5 to 3.
            values << line.RateCode() << int(std::lround(line.Qty())) << QVariant::fromValue(line.Amount());
        } else {
            values << QStringLiteral("") << 0 << QVariant::fromValue(Money());
        }
    }
    // Added last to match the WHERE placeholder, which follows the thirty SET values.
    values << ReservationNumber;
    m_context->connection().ExecuteSql(
        QStringLiteral("UPDATE Bookings SET %1 WHERE BookingNumber = ?").arg(sets.join(QStringLiteral(", "))), values);
}

bool clsAddCosts::ExistingAddCost(const QString& rateCode) const
{
    for (const clsAddCost& line : m_lines)
        if (line.RateCode().compare(rateCode, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

clsAddCost& clsAddCosts::AddCost(int index)
{
    checkSubscript(index, Count());
    return m_lines[size_t(index)];
}

Money clsAddCosts::TotalInc() const
{
    Money total;
    for (const clsAddCost& line : m_lines)
        total += line.Amount();
    return total;
}

}  // namespace rvh
