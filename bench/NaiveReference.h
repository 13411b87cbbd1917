#pragma once

// The straightforward algorithms the fast paths must agree with: item by item, night by
// night, one statement at a time, written for clarity rather than speed.

#include "Money.h"
#include "reservations/Availability.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace rvh {
class Connection;
}

namespace bench {

// Every live reservation of the item, other than the numbered one, within the tolerance
// of the period, by number; read as the item's whole history and tested row by row.
std::vector<qint64> naiveOverlaps(rvh::Connection& connection, int tolerance, qint64 bookingNumber,
                                  const QDate& arrival, const QDate& departure, const QString& itemCode);

// The overlap query with its values written into the text, prepared anew on every call.
qint64 naiveCheckOverlap(rvh::Connection& connection, int tolerance, qint64 bookingNumber, const QDate& arrival,
                         const QDate& departure, const QString& itemCode);

// The occupied reservations of the period, the candidate items, and for each free one a
// query for its next reservation.
std::vector<rvh::AvailableItem> naiveAvailability(rvh::Connection& connection, const rvh::AvailabilityPeriod& period,
                                                  const std::optional<QStringList>& categories = std::nullopt);

// The price of a stay including tax, the season and its price looked up night by night.
rvh::Money naiveSeasonTotal(rvh::Connection& connection, const QString& itemCode, const QDate& start, int nights);

}  // namespace bench
