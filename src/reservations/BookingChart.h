#pragma once

// What the booking chart shows and how it changes reservations: its items, the
// reservations within its days, the reservations changed since it last looked,
// and the move or stretch of one reservation.

#include "Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace rvh {

class Connection;
class Context;

// One reservation as the chart draws it.
struct ChartReservation {
    qint64 BookingNumber = 0;
    QDate ArrivalDate;
    QDate DepartureDate;
    QString ClientDescription;
    QString ItemCode;
    QString Status;
    qint64 SubhireNum = 0;
    QString BookingsInvoiceNum;
    qint64 RANumber = 0;
    qint64 ReplacedBy = 0;
    qint64 GroupNumber = 0;
    bool BookingInvoiced = false;
    bool SubhireInvoiced = false;
    QString SubhiresInvoiceNum;
};

// The item orders offered under "View Items By".
enum class ChartItemOrder { Code, InShop, Available, RatePerPerson, Registration };
// The words kept in the workstation settings, and back (an unknown word orders by code).
QString chartItemOrderName(ChartItemOrder order);
ChartItemOrder chartItemOrderFromName(const QString& name);

// One row of the chart.
struct ChartItem {
    QString Code;
    QString Description;
    QString Registration;
    int Branch = 0;  // the branch's colour, 0 for none
    QString BranchName;
    bool Disposed = false;
    Money PricePerQty;
    // Row indicators as of the day asked for.
    bool ServiceDue = false;
    bool LicenceExpired = false;
    bool Reminder1Due = false;
    bool Reminder2Due = false;
    // The end of a running contract of the item within the next month (null when none).
    QDate ContractEnds;
    // Today's state, for the "In Shop" and "Available" orders.
    bool OnRentToday = false;
    bool BookedToday = false;
};

// The items shown on the grid (ShowOnGrid) that the user has not hidden, in the order.
std::vector<ChartItem> LoadChartItems(Context& context, qint64 userId, ChartItemOrder order);

// Whether the company has a branch yet (a reservation needs one).
bool BranchesExist(Connection& connection);
// The number of items in the fleet, shown on the grid or not.
int FleetItemCount(Connection& connection);

// The reservations holding any day from first to last on the items the user's chart
// shows (as LoadChartItems), by booking number.
std::vector<ChartReservation> LoadChartReservations(Connection& connection, const QDate& first, const QDate& last,
                                                    qint64 userId);
// The reservation by number, whatever its dates; false when there is none.
bool LoadChartReservation(Connection& connection, qint64 bookingNumber, ChartReservation& out);

// The highest UpdateLog.ID so far; 0 when the log is empty.
qint64 LastUpdateLogId(Connection& connection);

// What changed since the chart last looked.
struct ChartChanges {
    qint64 LastId = 0;  // the newest UpdateLog.ID read (the one given when nothing is new)
    // Every reservation logged since: the chart drops its cells of these, then draws Rows.
    std::vector<qint64> Changed;
    // Those of them that hold a day from first to last, as they are now.
    std::vector<ChartReservation> Rows;
};
ChartChanges ReadChartChanges(Connection& connection, qint64 afterId, const QDate& first, const QDate& last);

// A reservation dragged to another item or days, or stretched at an end.
struct ReservationMove {
    qint64 BookingNumber = 0;
    QString ItemCode;
    QDate ArrivalDate;
    QDate DepartureDate;
};

struct MoveOutcome {
    bool Moved = false;
    // The live reservation that holds some of the days asked for; 0 when moved.
    qint64 CollidesWith = 0;
};

// Moves or stretches the reservation in one transaction: the days charged follow
// the new dates, the overlap check runs on the stored rows, and the save's own
// refusals apply (thrown as Refusal). A collision saves nothing and names the
// reservation collided with. An unknown number or a disposed target item throws Refusal.
// The reservation's sub-hire takes its new dates and item in the same transaction.
MoveOutcome MoveReservation(Context& context, const ReservationMove& move);

}  // namespace rvh
