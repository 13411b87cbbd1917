#pragma once

// The charge lines of a reservation as the hire price sees them.

#include "Money.h"

#include <QString>

namespace rvh {

class AddCostLines {
public:
    virtual ~AddCostLines() = default;

    virtual int Count() const = 0;
    // The position of the first line priced by the rate (codes compared without regard
    // to case), or -1.
    virtual int FindAddCostWithCode(const QString& rateCode) const = 0;
    // Appends a line for the rate, priced at the rate's own price with quantity 0 and the
    // rate's tax code, and returns its position.
    virtual int AddWithCode(const QString& rateCode) = 0;
    // Takes out every line priced by the rate; a stored line is deleted on the next save.
    virtual void RemoveByCode(const QString& rateCode) = 0;

    // Lines by position, 0..Count()-1.
    virtual QString LineRateCode(int index) const = 0;
    virtual double LineQty(int index) const = 0;
    // The price of one unit, tax included.
    virtual Money LineUnitPrice(int index) const = 0;
    // Setting the quantity or the unit price recomputes the line's amounts:
    // amount with tax = quantity × unit price; without tax and tax by the line's tax rules.
    virtual void SetLineQty(int index, double qty) = 0;
    virtual void SetLineUnitPrice(int index, Money inclUnitPrice) = 0;
    virtual Money LineInclAmount(int index) const = 0;
    virtual Money LineExclAmount(int index) const = 0;
    virtual Money LineTax(int index) const = 0;

    virtual Money TotalExcl() const = 0;
    virtual Money TotalTax() const = 0;
    virtual Money TotalIncl() const = 0;
};

}  // namespace rvh
