#pragma once

// What a reservation's documents charge: the hire line, then each additional cost,
// with the amounts without tax, the tax and the amounts with it.

#include "Money.h"

#include <QString>
#include <vector>

namespace rvh {

class clsReservation;

struct ChargeLine {
    QString Code;  // the rate; empty for a hire without one
    QString Description;
    double Qty = 0;
    Money Excl;
    Money Tax;
    Money Incl;
    bool RemarkOnly = false;  // a line of text, no amount
};

struct ReservationCharges {
    std::vector<ChargeLine> Lines;
    Money TotalExcl;
    Money TotalTax;
    Money TotalIncl;
};

// The totals are those of the reservation's invoice (GetInvoice…Total).
ReservationCharges ChargesOf(clsReservation& reservation);

}  // namespace rvh
