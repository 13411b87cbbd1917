/*
 * Checks that the customer master and details column maps fit their tables on each database the
 * suite is instantiated for.
 */
#include "ColumnMapTesting.h"
#include "TestDatabase.h"
#include "customers/Customer.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

class CustomerColumnMaps : public DatabaseTest {};

TEST_P(CustomerColumnMaps, FitTheirTables)
{
    expectMapFitsTable(connection(), QStringLiteral("CustomerMaster"), clsCustomer::masterColumns());
    expectMapFitsTable(connection(), QStringLiteral("CustomerDetails"), clsCustomer::detailsColumns());
}

RVH_INSTANTIATE_DATABASE_TEST(CustomerColumnMaps);

}  // namespace
}  // namespace rvh
