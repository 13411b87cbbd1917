#pragma once

// The change-over: the item of a running reservation is replaced from a given
// moment, the hire continuing on the new item under a new reservation.

#include "fleet/Item.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

namespace rvh {

class Context;
class clsReservation;

enum class ChangeOverView { AvailableItems, AllItems };

// The items that may replace the reservation's item: neither disposed nor sub-hire
// items, nor the item itself, by code. With AvailableItems, items still out on a
// live reservation at the change-over moment, or booked from then until the
// reservation's end date, are left out.
std::vector<clsItemMinimal> ChangeOverCandidates(Context& context, const clsReservation& reservation,
                                                 const QDate& changeOverDate, const QTime& changeOverTime,
                                                 ChangeOverView view);

struct ChangeOverRequest {
    qint64 BookingNumber = 0;
    QString ReplacementItem;
    QDate ChangeOverDate;
    QTime ChangeOverTime;
    qint64 KMIn = 0;  // the replaced item's odometer at the change-over
};

// Ends the reservation at the change-over moment and continues its hire on the
// replacement item under a new number, which is returned; all in one
// transaction. Refusals throw Refusal and change nothing.
qint64 ChangeOver(Context& context, const ChangeOverRequest& request);

}  // namespace rvh
