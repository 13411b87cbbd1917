/*
 * Connects a reservation to the hire-price object. ChargeLinesView passes each line request of the
 * price on to the reservation's additional costs. clsReservationPrice loads the price from the
 * reservation's columns, recalculates it and writes it back. The price changes the charge lines
 * directly through the view, while the item price, days and fees reach the reservation only when
 * Store is called.
 */
#include "ReservationPrice.h"

#include "Reservation.h"

namespace rvh {

int ChargeLinesView::Count() const
{
    return m_list.Count();
}

int ChargeLinesView::FindAddCostWithCode(const QString& rateCode) const
{
    // Indices are those of the list; -1 when no line has the code, compared without regard to
    // case.
    for (int i = 0; i < m_list.Count(); ++i)
        if (m_list.Item(i).RateCode().compare(rateCode, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ChargeLinesView::AddWithCode(const QString& rateCode)
{
    // The new line starts with quantity 0 and is the last one, so its index is the count less one.
    m_list.Add(rateCode, 0);
    return m_list.Count() - 1;
}

void ChargeLinesView::RemoveByCode(const QString& rateCode)
{
    // From the end down, so erasing does not shift lines still to check.
    for (int i = m_list.Count() - 1; i >= 0; --i)
        if (m_list.Item(i).RateCode().compare(rateCode, Qt::CaseInsensitive) == 0)
            m_list.Remove(i);
}

QString ChargeLinesView::LineRateCode(int index) const
{
    return m_list.Item(index).RateCode();
}

double ChargeLinesView::LineQty(int index) const
{
    return m_list.Item(index).Qty();
}

Money ChargeLinesView::LineUnitPrice(int index) const
{
    return m_list.Item(index).UnitPrice();
}

void ChargeLinesView::SetLineQty(int index, double qty)
{
    m_list.Item(index).setQty(qty);
}

void ChargeLinesView::SetLineUnitPrice(int index, Money inclUnitPrice)
{
    m_list.Item(index).setUnitPrice(inclUnitPrice);
}

Money ChargeLinesView::LineInclAmount(int index) const
{
    return m_list.Item(index).InclAmount();
}

Money ChargeLinesView::LineExclAmount(int index) const
{
    return m_list.Item(index).ExclAmount();
}

Money ChargeLinesView::LineTax(int index) const
{
    return m_list.Item(index).Tax();
}

Money ChargeLinesView::TotalExcl() const
{
    return m_list.TotalExcl();
}

Money ChargeLinesView::TotalTax() const
{
    return m_list.TotalTax();
}

Money ChargeLinesView::TotalIncl() const
{
    return m_list.TotalIncl();
}

// m_lines is declared before m_price, so the view is built before the price that is given it.
clsReservationPrice::clsReservationPrice(Context& context, clsReservation& reservation)
    : m_reservation(reservation), m_lines(reservation.AddCosts()), m_price(context, m_lines)
{
    clsReservation& r = m_reservation;
    m_price.Invoiced = r.Invoiced;
    m_price.CustomerCode = r.ClientCode;
    // A reservation not yet priced takes the company's tax type.
    if (r.BookingNumber != 0 || r.TaxCode != 0)
        m_price.ReservationTaxCode = int(r.TaxCode);
    m_price.SetItem(r.ItemCode);
    m_price.SetCategory(r.Category);
    HirePriceValues stored;
    stored.ItemPrice = r.ItemPrice;
    stored.DurationCharged = r.DurationCharged;
    stored.ARRental = r.ARRental;
    stored.ARInsurance = r.ARInsurance;
    stored.ARContract = r.ARContract;
    stored.ARStandardPremium = r.ARStandardPremium;
    stored.ARStandardAmount = r.ARStandardAmount;
    stored.ARSuperPremium = r.ARSuperPremium;
    stored.ARSuperAmount = r.ARSuperAmount;
    stored.KMOut = r.KMOut;
    stored.KMIn = r.KMIn;
    stored.KMFree = r.KMFree;
    m_price.Load(stored);
}

void clsReservationPrice::Recalculate(int unchargedDays)
{
    const clsReservation& r = m_reservation;
    // The steps run in this order on each call, and none writes to the reservation until Store.
    m_price.ApplyCategoryPrices(r.Category, r.ClientCode);
    m_price.ChargedDays(r.ArrivalDate, r.ArrivalTime, r.DepartureDate, r.DepartureTime, unchargedDays);
    m_price.RecalculateKilometres();
}

void clsReservationPrice::Store()
{
    const HirePriceValues v = m_price.Values();
    clsReservation& r = m_reservation;
    // The tax belongs to the price it was fixed with: a price that did not change, or
    // was invoiced, keeps it though the tax settings may have changed since.
    if (!r.Invoiced && (r.BookingNumber == 0 || v.ItemPrice != r.ItemPrice)) {
        // Example: an invoiced reservation keeps its tax code whatever the price; a saved one
        // priced 500 that still comes to 500 keeps it; a new one, with BookingNumber 0, always
        // takes the price's.
        r.TaxCode = m_price.TaxCode();
        r.TaxPerc = m_price.TaxPercentage();
    }
    // The other values are copied whether or not the tax was taken.
    r.ItemPrice = v.ItemPrice;
    r.DurationCharged = v.DurationCharged;
    r.ARRental = v.ARRental;
    r.ARInsurance = v.ARInsurance;
    r.ARContract = v.ARContract;
    r.ARStandardPremium = v.ARStandardPremium;
    r.ARStandardAmount = v.ARStandardAmount;
    r.ARSuperPremium = v.ARSuperPremium;
    r.ARSuperAmount = v.ARSuperAmount;
    r.KMOut = v.KMOut;
    r.KMIn = v.KMIn;
    r.KMFree = v.KMFree;
}

}  // namespace rvh
