/*
 * Runs each ledger test over every pair of database engine and ledger store. SetUp creates a fresh
 * database and brings it to the current schema. It then loads captions and parameters and attaches
 * the scripted interaction. For the package store, it also registers one FilePackageConnector in a
 * temporary folder as both the customer and the supplier ledger. The macro instantiates the four
 * combinations, and PrintTo with storeCaseName gives each of them a readable name.
 */
#pragma once

#include "Context.h"
#include "DataAccess.h"
#include "DatabaseUpdater.h"
#include "ScriptedInteraction.h"
#include "TestDatabase.h"
#include "accounting/FilePackageConnector.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <tuple>

namespace rvh {

// The two homes of the customer ledger.
enum class Store { Ravlon, Package };

// Prints the engine followed by the store; for example, PostgreSQL with Package prints
// PostgreSQL_Package.
inline void PrintTo(const std::tuple<Engine, Store>& p, std::ostream* os)
{
    PrintTo(std::get<0>(p), os);
    *os << (std::get<1>(p) == Store::Ravlon ? "_OwnTables" : "_Package");
}

// Turns the printed pair into the name suffix that gtest gives each instantiated case.
inline std::string storeCaseName(const testing::TestParamInfo<std::tuple<Engine, Store>>& info)
{
    std::ostringstream os;
    PrintTo(info.param, &os);
    return os.str();
}

// A workstation on a fresh database, its ledgers in the system's tables or
// in a file package in a temporary folder.
class LedgerStoreTest : public testing::TestWithParam<std::tuple<Engine, Store>> {
protected:
    void SetUp() override
    {
        m_database = TestDatabase::create(std::get<0>(GetParam()));
        // create returns null only when RVH_TEST_PG is empty for PostgreSQL, and RVH_REQUIRE_PG=1
        // turns that skip into a failure, so a run that must cover PostgreSQL cannot pass by
        // skipping.
        if (!m_database) {
            if (qEnvironmentVariableIntValue("RVH_REQUIRE_PG") == 1)
                FAIL() << "RVH_REQUIRE_PG is set but RVH_TEST_PG names no server";
            GTEST_SKIP() << "no PostgreSQL test server (set RVH_TEST_PG)";
        }
        context.openDatabase(m_database->location());
        // The schema must exist before captions and parameters can be loaded from it.
        updateDatabase(*context.gConnection);
        context.loadCaptionsAndParameters(*context.gConnection);
        context.setInteraction(&interaction);
        if (store() == Store::Package) {
            ASSERT_TRUE(packageFolder.isValid());
            package = std::make_shared<FilePackageConnector>(packageFolder.path());
            context.setService<CustomerLedger>(package);
            context.setService<SupplierLedger>(package);
        }
    }
    void TearDown() override
    {
        // The context's connection is closed before m_database is reset, because resetting it
        // removes the database.
        context.closeDatabase();
        m_database.reset();
    }

    Store store() const { return std::get<1>(GetParam()); }
    // A customer or supplier saved under the code with only its name filled in.
    template <class Record>
    Record savedRecord(const QString& code, const QString& name)
    {
        // Save returns an empty string on success, so any message fails the test, yet the record
        // is still returned.
        Record r(context);
        r.Description = name;
        EXPECT_EQ(r.Save(code), QString());
        return r;
    }
    Connection& db() { return *context.gConnection; }
    int count(const QString& sql, const QVariantList& params = {})
    {
        return db().OpenRecordset(sql, params).field(0).toInt();
    }

    // The fixed clock makes every date the workstation stamps the same on each run.
    Context context{std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(10, 0)))};
    ScriptedInteraction interaction;
    QTemporaryDir packageFolder;
    std::shared_ptr<FilePackageConnector> package;

private:
    std::unique_ptr<TestDatabase> m_database;
};

#define RVH_INSTANTIATE_STORE_TEST(Suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Stores, Suite,                                                                  \
                             testing::Combine(testing::Values(rvh::Engine::SQLite, rvh::Engine::PostgreSQL), \
                                              testing::Values(rvh::Store::Ravlon, rvh::Store::Package)),     \
                             rvh::storeCaseName)

}  // namespace rvh
