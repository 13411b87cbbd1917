/*
 * Maps contract item fields to ContractItems columns, keeps an item's billing periods in step with
 * a new set of period dates, and prices each period from the escalated monthly amount, pro-rated
 * when the period is short. The customer side (reservation) and the supplier side (sub-hire) share
 * escalatedAmount and proRated and differ only in which amount, percentage and month they pass.
 * ApplyEscalation and ApplySubhireEscalation write those prices into uninvoiced periods, so they
 * should run after SetPeriods has settled the periods and their RegularDays.
 */
#include "ContractItem.h"

#include "Escalation.h"

namespace rvh {

std::span<const ColumnMap<clsContractItem>> clsContractItem::columns()
{
    using C = clsContractItem;
    static const ColumnMap<C> map[] = {
        {"ContractID", &C::ContractID},
        {"ItemCode", &C::ItemCode},
        {"InitialAmount", &C::InitialAmount},
        {"EscPerc", &C::EscPerc},
        {"EscMonth", &C::EscMonth},
        {"SubhireInitialAmount", &C::SubhireInitialAmount},
        {"SubhireEscPerc", &C::SubhireEscPerc},
        {"SubhireEscMonth", &C::SubhireEscMonth},
        {"MarketRelatedAmount", &C::MarketRelatedAmount},
        {"StandardAmount", &C::StandardAmount},
        {"Floorspace", &C::Floorspace},
    };
    return map;
}

// Builds the new list in the order of the dates given. For periods Jan, Feb, Mar and dates Feb,
// Mar, Apr, Feb and Mar keep their reservations, Apr is created, and Jan is returned.
std::vector<clsPeriod> clsContractItem::SetPeriods(const std::vector<PeriodDates>& dates)
{
    collPeriods kept;
    for (const PeriodDates& d : dates) {
        clsPeriod* existing = m_periods.GetPeriod(d.start, d.end);
        // A matched period is moved out, leaving a moved-from object in m_periods until m_periods
        // is replaced below.
        clsPeriod period = existing ? std::move(*existing) : clsPeriod(d.start, d.end);
        // Clearing StartDate marks the period as taken, so the second loop, which returns only
        // periods that still have a valid StartDate, does not hand it back.
        if (existing)
            existing->StartDate = QDate();  // taken
        // Kept periods also take the new RegularDays, so their pro-rating follows the new dates.
        period.RegularDays = d.regularDays;
        kept.AddPeriod(std::move(period));
    }
    std::vector<clsPeriod> dropped;
    for (clsPeriod& p : m_periods)
        if (p.StartDate.isValid())
            dropped.push_back(std::move(p));
    m_periods = std::move(kept);
    return dropped;
}

Money clsContractItem::MonthlyAmount(const QDate& contractStart, const QDate& periodStart) const
{
    return escalatedAmount(InitialAmount, EscPerc, contractStart, EscMonth, periodStart);
}

Money clsContractItem::SubhireMonthlyAmount(const QDate& contractStart, const QDate& periodStart) const
{
    return escalatedAmount(SubhireInitialAmount, SubhireEscPerc, contractStart, SubhireEscMonth, periodStart);
}

Money clsContractItem::PeriodAmount(const QDate& contractStart, const clsPeriod& period) const
{
    // The period is escalated by its own start date and then pro-rated. For example, 1000.00
    // monthly for a 15-day period of a regular 30 days gives 500.00.
    return proRated(MonthlyAmount(contractStart, period.StartDate), period.Days(), period.RegularDays);
}

Money clsContractItem::SubhirePeriodAmount(const QDate& contractStart, const clsPeriod& period) const
{
    return proRated(SubhireMonthlyAmount(contractStart, period.StartDate), period.Days(), period.RegularDays);
}

void clsContractItem::ApplyEscalation(const QDate& contractStart)
{
    // Invoiced reservations are skipped, so a price already billed is never rewritten.
    for (clsPeriod& p : m_periods)
        if (p.Reservation && !p.Reservation->Invoiced)
            p.Reservation->ItemPrice = PeriodAmount(contractStart, p);
}

void clsContractItem::ApplySubhireEscalation(const QDate& contractStart)
{
    for (clsPeriod& p : m_periods)
        if (p.Subhire && !p.Subhire->Invoiced)
            p.Subhire->Price = SubhirePeriodAmount(contractStart, p);
}

bool clsContractItem::HasUpdatedReservationsOrSubhires() const
{
    for (const clsPeriod& p : m_periods)
        if ((p.Reservation && p.Reservation->Invoiced) || (p.Subhire && p.Subhire->Invoiced))
            return true;
    return false;
}

int collContractItems::IndexOf(const QString& itemCode) const
{
    // A linear search; the first case-insensitive match wins, so "abc" finds "ABC".
    for (int i = 0; i < Count(); ++i)
        if (Item(i).ItemCode.compare(itemCode, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

clsContractItem* collContractItems::Find(const QString& itemCode)
{
    const int i = IndexOf(itemCode);
    return i < 0 ? nullptr : &Item(i);
}

}  // namespace rvh
