#pragma once

// A reservation priced by pricing's hire-price object: the lines the price works on are
// the reservation's own charge lines, and what the price works out goes back to the
// reservation's columns.

#include "pricing/AddCostList.h"
#include "pricing/HirePrice.h"

namespace rvh {

class Context;
class ICollAddCosts;
class clsReservation;

// Any list of charge lines as the hire price sees it.
class ChargeLinesView : public AddCostLines {
public:
    explicit ChargeLinesView(ICollAddCosts& list) : m_list(list) {}

    int Count() const override;
    int FindAddCostWithCode(const QString& rateCode) const override;
    int AddWithCode(const QString& rateCode) override;
    void RemoveByCode(const QString& rateCode) override;
    QString LineRateCode(int index) const override;
    double LineQty(int index) const override;
    Money LineUnitPrice(int index) const override;
    void SetLineQty(int index, double qty) override;
    void SetLineUnitPrice(int index, Money inclUnitPrice) override;
    Money LineInclAmount(int index) const override;
    Money LineExclAmount(int index) const override;
    Money LineTax(int index) const override;
    Money TotalExcl() const override;
    Money TotalTax() const override;
    Money TotalIncl() const override;

private:
    ICollAddCosts& m_list;
};

class clsReservationPrice {
public:
    // Takes the item, category, customer and the price the reservation stores; nothing
    // is recalculated. The reservation must outlive this object.
    clsReservationPrice(Context& context, clsReservation& reservation);

    clsHirePrice& Price() { return m_price; }

    // A fresh price from the reservation as it stands: the category's fees with the
    // customer's discount, the days charged from the dates and times less the uncharged
    // days, the insurance quantity, and the distance line from the readings.
    void Recalculate(int unchargedDays = 0);
    // The reservation takes the price: item price, days charged, fees, readings and free
    // distance; a new or changed item price not yet invoiced takes the tax code and
    // percentage it is worked out with.
    void Store();

private:
    clsReservation& m_reservation;
    ChargeLinesView m_lines;
    clsHirePrice m_price;
};

}  // namespace rvh
