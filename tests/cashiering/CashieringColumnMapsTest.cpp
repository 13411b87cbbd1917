/*
 * Checks that the column map of each of four cashiering classes fits its table in the test
 * database, once per instantiated database.
 */
#include "ColumnMapTesting.h"
#include "TestDatabase.h"
#include "cashiering/Shifts.h"
#include "cashiering/Transactions.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// Empty: it only gives the parameterized tests a fixture with a database connection.
class CashieringColumnMaps : public DatabaseTest {};

TEST_P(CashieringColumnMaps, FitTheirTables)
{
    expectMapFitsTable(connection(), QStringLiteral("TransactionShift"), clsTransactionShift::columns());
    expectMapFitsTable(connection(), QStringLiteral("TransactionHeader"), clsTransaction::columns());
    expectMapFitsTable(connection(), QStringLiteral("TransactionLines"), clsTransactionLine::columns());
    expectMapFitsTable(connection(), QStringLiteral("TransactionLinePreparations"),
                       clsTransactionLinePreparation::columns());
}

RVH_INSTANTIATE_DATABASE_TEST(CashieringColumnMaps);

}  // namespace
}  // namespace rvh
