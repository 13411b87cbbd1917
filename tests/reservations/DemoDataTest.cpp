#include "DataFolders.h"
#include "ReservationTestSupport.h"
#include "reservations/Reservation.h"

#include <gtest/gtest.h>
#include <QSet>

namespace rvh {
namespace {

const QString kDemoFile = QStringLiteral(RVH_SOURCE_DIR "/resources/demo/demo.sql");

using DemoData = ReservationTest;

TEST_P(DemoData, HoldsOnlyWhatTheCoreWouldSave)
{
    RebuildDemoDatabase(db(), kDemoFile, today());

    QSet<QString> statuses;
    std::vector<qint64> numbers;
    Recordset rs = db().OpenRecordset(QStringLiteral(
        "SELECT BookingNumber, Status, ArrivalDate, DepartureDate FROM Bookings ORDER BY BookingNumber"));
    for (; !rs.eof(); rs.moveNext()) {
        numbers.push_back(rs.field(0).toLong());
        statuses.insert(rs.field(1).toString());
        EXPECT_LE(rs.field(2).toDate(), rs.field(3).toDate())
            << "reservation " << numbers.back() << " ends before it starts";
    }
    rs.close();
    for (const char* status : {"C", "P", "D", "L", "A", "N", "Q"})
        EXPECT_TRUE(statuses.contains(QLatin1String(status))) << "no demo reservation is " << status;

    // Each one saves again through the core: no collision, nothing it refuses.
    for (qint64 number : numbers) {
        SCOPED_TRACE(number);
        clsReservation r(*context);
        ASSERT_TRUE(r.LoadFromId(number));
        EXPECT_EQ(r.CheckOverlap(), 0);
        EXPECT_NO_THROW(r.Save());
    }
    // The on-hire car is not free today.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ItemCode = ? AND Status = ? AND ArrivalDate <= ? "
                             "AND DepartureDate >= ?"),
              {QStringLiteral("A01"), QStringLiteral("L"), today(), today()}),
        1);

    // Every item stands at a branch that exists (items keep their branch's colour).
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Item WHERE Branch NOT IN (SELECT Colour FROM Branch)")), 0);
}

RVH_INSTANTIATE_DATABASE_TEST(DemoData);

}  // namespace
}  // namespace rvh
