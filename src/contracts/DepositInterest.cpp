#include "DepositInterest.h"

#include "Context.h"
#include "DataAccess.h"
#include "InterestRates.h"

namespace rvh {

std::span<const ColumnMap<clsDepositInterestEntry>> clsDepositInterestEntry::columns()
{
    using E = clsDepositInterestEntry;
    static const ColumnMap<E> map[] = {
        {"Id", &E::Id, Loaded},
        {"ContractDepositId", &E::ContractDepositId},
        {"CalculatedTimestamp", &E::CalculatedTimestamp},
        {"Amount", &E::InterestAccrued},
        {"DateStart", &E::DateFrom},
        {"DateEnd", &E::DateTo},
        {"UserId", &E::UserID},
    };
    return map;
}

void clsDepositInterestEntry::Save(Context& context)
{
    if (Id != 0)
        throw Refusal(QStringLiteral("Invalid Operation. Cannot save an existing interest entry."));
    Id = insertRow(context.connection(), QStringLiteral("ContractDepositInterest"), *this, columns());
}

void collDepositInterest::Load(Context& context, qint64 contractDepositId)
{
    Clear();
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT * FROM ContractDepositInterest WHERE ContractDepositId = ? ORDER BY DateStart"),
        {contractDepositId});
    for (; !rs.eof(); rs.moveNext()) {
        clsDepositInterestEntry entry;
        loadColumns(entry, rs, clsDepositInterestEntry::columns());
        append(entry);
    }
}

Money collDepositInterest::Total() const
{
    Money total;
    for (const clsDepositInterestEntry& entry : *this)
        total += entry.InterestAccrued;
    return total;
}

Money collDepositInterest::TotalAtSpecificDate(const QDate& day) const
{
    Money total;
    for (const clsDepositInterestEntry& entry : *this)
        if (entry.DateTo <= day)
            total += entry.InterestAccrued;
    return total;
}

clsDepositInterestEntry clsInterestCalculator::CalculateInterestAccrued(const QDate& dateStart, const QDate& dateEnd,
                                                                        qint64 contractDepositId,
                                                                        const std::vector<DepositMovement>& movements,
                                                                        const collInterestRates& rates, Money capital)
{
    clsDepositInterestEntry entry;
    entry.DateFrom = dateStart;
    entry.DateTo = dateEnd;
    entry.ContractDepositId = contractDepositId;
    Money balance = capital;
    for (QDate day = dateStart; day <= dateEnd; day = day.addDays(1)) {
        const double dailyRate = rates.GetInterestRateForDate(day).toDouble() / day.daysInYear();
        const Money interest = balance * (dailyRate / 100.0);  // to four decimals
        Money moved;
        for (const DepositMovement& m : movements)
            if (m.Date == day)
                moved += m.Amount;
        balance += interest + moved;
        entry.InterestAccrued += interest;
    }
    return entry;
}

}  // namespace rvh
