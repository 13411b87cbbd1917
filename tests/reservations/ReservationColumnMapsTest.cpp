/*
 * Checks that the column maps of reservations, deposits and damages fit the Bookings, Deposits and
 * Damages tables of the test database.
 */
#include "ColumnMapTesting.h"
#include "TestDatabase.h"
#include "reservations/Damage.h"
#include "reservations/Deposits.h"
#include "reservations/Reservation.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

class ReservationColumnMaps : public DatabaseTest {};

TEST_P(ReservationColumnMaps, FitTheirTables)
{
    expectMapFitsTable(connection(), QStringLiteral("Bookings"), clsReservation::columns());
    expectMapFitsTable(connection(), QStringLiteral("Deposits"), clsDeposits::columns());
    expectMapFitsTable(connection(), QStringLiteral("Damages"), clsDamage::columns());
}

RVH_INSTANTIATE_DATABASE_TEST(ReservationColumnMaps);

}  // namespace
}  // namespace rvh
