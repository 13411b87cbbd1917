#pragma once

// What a reservation asks of pricing: the price of its hire. Pricing's
// hire-price object answers; the reservation stores the answer.

#include "Money.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace rvh {

class ICollAddCosts;

struct HirePriceRequest {
    QString ItemCode;
    QString Category;
    QString ClientCode;
    QDate ArrivalDate;
    QTime ArrivalTime;
    QDate DepartureDate;
    QTime DepartureTime;
    qint64 KMOut = 0;
    qint64 KMIn = 0;
    int DurationCharged = 0;  // as the reservation holds it
    int TaxCode = 0;
    bool Invoiced = false;  // an invoiced hire keeps its distance and insurance lines
};

struct HirePriceResult {
    Money ItemPrice;  // with tax
    int DurationCharged = 0;
    Money ARRental;
    Money ARInsurance;
    Money ARContract;
    qint64 KMOut = 0;
    qint64 KMIn = 0;
    qint64 KMFree = 0;
    int TaxCode = 0;
    Money TaxPerc;
};

class IHirePrice {
public:
    virtual ~IHirePrice() = default;
    // Prices the hire; the priced lines (insurance per day, excess distance) go into addCosts.
    virtual HirePriceResult PriceHire(const HirePriceRequest& request, ICollAddCosts& addCosts) = 0;
};

}  // namespace rvh
