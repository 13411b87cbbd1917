#pragma once

// Transactions of a reservation or a shift, and what a reservation still owes.

#include "Money.h"
#include "Transactions.h"

#include <QString>
#include <optional>
#include <vector>

namespace rvh {

class Context;

// Raised on the reservation or matched to it, by Id.
collTransactions TransactionsOfReservation(Context& context, qint64 bookingNumber);
// Raised in the shift, by Id.
collTransactions TransactionsOfShift(Context& context, const QString& shiftNumber);

// One thing a reservation charges: the hire itself (empty rate) or an additional cost.
struct OutstandingLine {
    QString Rate;
    QString Description;
    Money Due;
    Money Paid;
    Money Outstanding() const { return Due - Paid; }
};

struct ReservationAccount {
    qint64 BookingNumber = 0;
    qint64 ContractId = 0;
    QString ClientCode;
    QString ClientDescription;
    QString ItemCode;
    std::vector<OutstandingLine> Lines;
    Money Due() const;
    Money Paid() const;
    Money Outstanding() const { return Due() - Paid(); }
};

// Empty when there is no such reservation. Paid counts the matched receipts
// that are not void; what was paid of the additional costs is taken from the
// hire's share.
std::optional<ReservationAccount> LoadReservationAccount(Context& context, qint64 bookingNumber);

}  // namespace rvh
