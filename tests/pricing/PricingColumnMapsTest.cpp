/*
 * Checks, on each database the suite is instantiated for, that the column maps of rates, tax types
 * and special schedule items each match the columns of the table they are stored in.
 */
#include "ColumnMapTesting.h"
#include "Tax.h"
#include "TestDatabase.h"
#include "pricing/Rate.h"
#include "pricing/Special.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

class PricingColumnMaps : public DatabaseTest {};

TEST_P(PricingColumnMaps, FitTheirTables)
{
    expectMapFitsTable(connection(), QStringLiteral("Rates"), clsRate::columns());
    expectMapFitsTable(connection(), QStringLiteral("RavlonTaxTypes"), clsRavlonTaxType::columns());
    expectMapFitsTable(connection(), QStringLiteral("SpecialScheduleItems"), clsScheduleItem::columns());
}

RVH_INSTANTIATE_DATABASE_TEST(PricingColumnMaps);

}  // namespace
}  // namespace rvh
