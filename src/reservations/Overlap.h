#pragma once

// When two reservations of one item collide, and which items are free for a
// group's period.

#include "fleet/Item.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <vector>

namespace rvh {

class Connection;
class Context;

// A filter over Bookings with its values.
struct BookingsFilter {
    QString filter;
    QVariantList values;
};

// "column <= the latest departure of a hire that starts by a date", the date bound as
// its one value: the date plus the longest hire on record (HireSpan, kept by the
// database). Lets a search by departure date stop there instead of reading an item's
// whole future.
QString DepartureBound(const QString& column);

// The overlap rule: the live (not cancelled) reservations of the item, other
// than the numbered one, whose dates come within the tolerance of the period:
// ArrivalDate <= departure - tolerance and DepartureDate >= arrival + tolerance.
// Times play no part. The item code is compared exactly, without regard to case.
BookingsFilter OverlapFilter(int tolerance, qint64 bookingNumber, const QDate& arrival, const QDate& departure,
                             const QString& itemCode);

// The first reservation of the item that the period collides with by that rule, 0 when none.
qint64 FirstOverlapping(Connection& connection, int tolerance, qint64 bookingNumber, const QDate& arrival,
                        const QDate& departure, const QString& itemCode);

// The overlap rule for values that are not in a reservation object yet.
class clsResOverlapChecker {
public:
    explicit clsResOverlapChecker(Context& context) : m_context(&context) {}

    // Uses the workstation's tolerance (gOverlapMode).
    bool IsOverlappingExistingReservation(qint64 bookingNumber, const QDate& arrival, const QDate& departure,
                                          const QString& itemCode);

private:
    Context* m_context;
};

// The items not disposed of that no live reservation holds on any day from start
// to end (both included, no tolerance), by code.
std::vector<clsItemMinimal> GroupAvailableItems(Context& context, const QDate& start, const QDate& end);

}  // namespace rvh
