#pragma once

namespace rvh {

class clsReservation;

// The accounting package's side of a reservation's status changes.
class ReservationAccounting {
public:
    virtual ~ReservationAccounting() = default;
    // Posts the reservation's customer invoice without asking (after On Rent and Confirmed).
    virtual void PostCustomerInvoice(clsReservation& reservation) = 0;
};

}  // namespace rvh
