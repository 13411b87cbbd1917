#pragma once

// A list of reservations loaded by a filter over Bookings.

#include "RecordList.h"
#include "Reservation.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace rvh {

class collReservations : public RecordList<clsReservation> {
public:
    explicit collReservations(Context& context) : m_context(&context) {}

    clsReservation& Add(const clsReservation& reservation);
    // One reservation per remaining row of the recordset.
    void FillFromRS(Recordset& rs);
    // Replaces the contents with "SELECT * FROM Bookings", the filter (WHERE) and
    // order (ORDER BY) when given. The filter's ? take the values: the texts are
    // SQL, never a value typed by a user.
    void Find(const QString& filter = {}, const QString& orderBy = {}, const QVariantList& values = {});
    // Null when the list holds no reservation with the number.
    clsReservation* FindId(qint64 bookingNumber);
    // Every reservation under its own number, in one transaction; when one is
    // refused nothing is written and every member keeps its values.
    void Save();

private:
    Context* m_context;
};

}  // namespace rvh
