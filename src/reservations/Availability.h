#pragma once

// The availability list: which items are free for a period, and when each is
// next hired out.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <vector>

namespace rvh {

class clsCaptions;
class Connection;

struct AvailabilityPeriod {
    QDate StartDate;
    QTime StartTime;
    QDate EndDate;
    QTime EndTime;
};

struct AvailableItem {
    QString Code;
    QString Description;
    QString Registration;
    QString Manufacturer;
    // The start of the item's next reservation after the end date, of any status; null when none.
    QDate NextArrivalDate;
    QTime NextArrivalTime;

    bool HasNextReservation() const { return NextArrivalDate.isValid(); }
};

// The items shown on the chart and not hired in that no live reservation holds
// during the period (cancelled and on-notice ones leave the item free), by code.
// Without categories every category counts; with them only those (none: no items).
std::vector<AvailableItem> ListAvailability(Connection& connection, const AvailabilityPeriod& period,
                                            const std::optional<QStringList>& categories = std::nullopt);

inline const QString kAvailabilityTitle = QStringLiteral("List Of Availability");

// The list as an HTML page; every value is escaped.
QString AvailabilityReport(const clsCaptions& captions, const AvailabilityPeriod& period,
                           const std::vector<AvailableItem>& items);

}  // namespace rvh
