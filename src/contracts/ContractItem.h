#pragma once

// One item hired on a contract: its monthly amounts (to the customer and, when the item
// is hired in, to the supplier) with their yearly escalations, and its billing periods.

#include "Periods.h"
#include "RecordList.h"
#include "RecordMapping.h"

#include <QString>
#include <span>

namespace rvh {

class clsContractItem {
public:
    static std::span<const ColumnMap<clsContractItem>> columns();

    qint64 ContractID = 0;
    QString ItemCode;
    Money InitialAmount;
    Money EscPerc;
    int EscMonth = 0;
    Money SubhireInitialAmount;
    Money SubhireEscPerc;
    int SubhireEscMonth = 0;
    Money MarketRelatedAmount;
    Money StandardAmount;
    Money Floorspace;

    collPeriods& Periods() { return m_periods; }
    const collPeriods& Periods() const { return m_periods; }

    // Sets the periods to the dates given: a period with the same dates stays (with its
    // reservation), the others are added; periods no longer among them are handed back.
    std::vector<clsPeriod> SetPeriods(const std::vector<PeriodDates>& dates);

    // The monthly amount due for a period starting on periodStart, escalated.
    Money MonthlyAmount(const QDate& contractStart, const QDate& periodStart) const;
    Money SubhireMonthlyAmount(const QDate& contractStart, const QDate& periodStart) const;
    // What the period is billed: its monthly amount, pro-rated by days when the period is short.
    Money PeriodAmount(const QDate& contractStart, const clsPeriod& period) const;
    Money SubhirePeriodAmount(const QDate& contractStart, const clsPeriod& period) const;

    // Prices every period reservation (sub-hire) not yet invoiced at its period's
    // amount; invoiced ones keep their price.
    void ApplyEscalation(const QDate& contractStart);
    void ApplySubhireEscalation(const QDate& contractStart);

    // A period reservation or sub-hire has been invoiced.
    bool HasUpdatedReservationsOrSubhires() const;

private:
    collPeriods m_periods;
};

// A contract's items, one per item code (compared without regard to case).
class collContractItems : public RecordList<clsContractItem> {
public:
    clsContractItem& Add(clsContractItem item) { return append(std::move(item)); }
    // The item's index, or -1.
    int IndexOf(const QString& itemCode) const;
    clsContractItem* Find(const QString& itemCode);
};

}  // namespace rvh
