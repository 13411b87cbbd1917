#pragma once

#include "WorkstationTest.h"

namespace rvh {

// A workstation for the fleet, with bookings written as the reservations would leave them.
class FleetTest : public WorkstationTest {
protected:
    void addBooking(int number, const QString& item, const QString& status, const QDate& from, const QDate& to,
                    const QString& category = {})
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, Status, ArrivalDate, "
                                       "DepartureDate, Category) VALUES (?, ?, ?, ?, ?, ?)"),
                        {number, item, status, from, to, category});
    }
};

}  // namespace rvh
