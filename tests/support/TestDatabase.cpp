/*
 * Creates and removes the per-test databases and runs the per-engine fixture's setup. For SQLite,
 * create only chooses a file path in a new temporary folder. For PostgreSQL, it creates a randomly
 * named database on the server named by RVH_TEST_PG, and the destructor drops it again.
 * DatabaseTest::SetUp opens a connection and builds either the scratch table alone or the full
 * schema.
 */
#include "TestDatabase.h"

#include "DatabaseUpdater.h"
#include "Schema.h"

#include <QRandomGenerator>
#include <cstdlib>

namespace rvh {

std::unique_ptr<TestDatabase> TestDatabase::create(Engine engine)
{
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    db->m_engine = engine;
    if (engine == Engine::SQLite) {
        db->m_dir = std::make_unique<QTemporaryDir>();
        db->m_location = db->m_dir->filePath(QStringLiteral("test.db"));
        return db;
    }
    const QString server = qEnvironmentVariable("RVH_TEST_PG");
    if (server.isEmpty())
        return nullptr;
    db->m_adminLocation = server;
    // A random 64-bit value in hex keeps databases on a shared server apart; for example, 255
    // gives rvh_test_ff.
    db->m_name = QStringLiteral("rvh_test_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    Connection admin(server);
    admin.open();
    admin.executeNative(QStringLiteral("CREATE DATABASE %1").arg(db->m_name));
    // The location is the server's connection string with the new database name appended.
    db->m_location = server + QStringLiteral(" dbname=") + db->m_name;
    return db;
}

TestDatabase::~TestDatabase()
{
    if (m_engine != Engine::PostgreSQL)
        return;
    try {
        Connection admin(m_adminLocation);
        admin.open();
        // FORCE drops the database even while connections are still open on it.
        admin.executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (const std::exception&) {
        // The server goes away with the test run anyway.
    }
}

void DatabaseTest::SetUp()
{
    m_database = TestDatabase::create(GetParam());
    if (!m_database) {
        if (qEnvironmentVariableIntValue("RVH_REQUIRE_PG") == 1)
            FAIL() << "RVH_REQUIRE_PG is set but RVH_TEST_PG names no server";
        GTEST_SKIP() << "no PostgreSQL test server (set RVH_TEST_PG)";
    }
    m_connection = std::make_unique<Connection>(m_database->location());
    m_connection->open();
    // A scratch table replaces the full schema, and withSchema is consulted only when there is no
    // scratch table.
    if (const TableDef* table = scratchTable()) {
        // Text columns are citext on PostgreSQL, as the updater makes them.
        if (GetParam() == Engine::PostgreSQL)
            m_connection->executeNative(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        for (const QString& sql : createTableStatements(*table, GetParam()))
            m_connection->executeNative(sql);
    } else if (withSchema()) {
        updateDatabase(*m_connection);
    }
}

void DatabaseTest::TearDown()
{
    // The connection is released first, so this fixture no longer holds the database open when it
    // is dropped.
    m_connection.reset();
    m_database.reset();
}

std::string engineName(const ::testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace rvh
