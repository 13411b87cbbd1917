/*
 * Checks that the column maps of the fleet classes fit their tables, once for each database the
 * suite is instantiated over. Suppliers have two maps, so SupplierDetails and SupplierMaster are
 * each checked against their own.
 */
#include "ColumnMapTesting.h"
#include "TestDatabase.h"
#include "fleet/Branch.h"
#include "fleet/Category.h"
#include "fleet/Item.h"
#include "fleet/ItemDetailsVehicle.h"
#include "fleet/Supplier.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

class FleetColumnMaps : public DatabaseTest {};

TEST_P(FleetColumnMaps, FitTheirTables)
{
    expectMapFitsTable(connection(), QStringLiteral("Item"), clsItem::columns());
    expectMapFitsTable(connection(), QStringLiteral("Categories"), clsCategory::columns());
    expectMapFitsTable(connection(), QStringLiteral("Branch"), clsBranch::columns());
    expectMapFitsTable(connection(), QStringLiteral("ItemDetailsVehicle"), clsItemDetailsVehicle::columns());
    expectMapFitsTable(connection(), QStringLiteral("SupplierDetails"), clsSupplierDetails::columns());
    expectMapFitsTable(connection(), QStringLiteral("SupplierMaster"), clsSupplier::masterColumns());
}

RVH_INSTANTIATE_DATABASE_TEST(FleetColumnMaps);

}  // namespace
}  // namespace rvh
