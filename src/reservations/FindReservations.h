#pragma once

// The reservations a clerk looks for: by number, customer, item, a period they touch
// and status, newest first.

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

namespace rvh {

class Context;

// What to look for; an empty criterion does not narrow the list.
struct ReservationCriteria {
    qint64 number = 0;
    QString customer;  // part of the customer's code or name, any case
    QString item;      // part of the item's code, any case
    QDate from;        // reservations that end on or after this day
    QDate to;          // reservations that start on or before this day
    QString status;    // a status code ("P", "L", ...)
};

struct FoundReservation {
    qint64 number = 0;
    QString clientCode;
    QString clientName;
    QString itemCode;
    QDate start;
    QTime startTime;
    QDate end;
    QTime endTime;
    QString status;
};

// The matching reservations, highest number first, at most `limit` of them; none that
// ended longer ago than the signed-in user's NumberOfYearsBack allows. A period
// that ends before it starts is refused (Refusal, field "To"). Text typed by the user
// is matched as text: % and _ are no wildcards.
std::vector<FoundReservation> FindReservations(Context& context, const ReservationCriteria& criteria, int limit = 500);

}  // namespace rvh
