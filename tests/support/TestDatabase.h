#pragma once

#include "Connection.h"
#include "SqlDialect.h"

#include <QString>
#include <QTemporaryDir>
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace rvh {

struct TableDef;

inline void PrintTo(Engine engine, std::ostream* os)
{
    *os << (engine == Engine::SQLite ? "SQLite" : "PostgreSQL");
}

// A fresh, empty database for one test: a SQLite file in a temporary folder,
// or a new database on the test PostgreSQL server (RVH_TEST_PG).
class TestDatabase {
public:
    // Null when the engine is not available here; the caller skips.
    static std::unique_ptr<TestDatabase> create(Engine engine);
    ~TestDatabase();

    Engine engine() const { return m_engine; }
    const QString& location() const { return m_location; }

private:
    TestDatabase() = default;
    Engine m_engine = Engine::SQLite;
    QString m_location;
    QString m_adminLocation;
    QString m_name;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Base of the tests that run once per engine.
class DatabaseTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The open connection on the test database; withSchema creates the tables first.
    Connection& connection() { return *m_connection; }
    const TestDatabase& database() const { return *m_database; }
    Engine engine() const { return GetParam(); }
    virtual bool withSchema() const { return true; }
    // A test of the data layer itself gets only this table, created as the updater creates it.
    virtual const TableDef* scratchTable() const { return nullptr; }

private:
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<Connection> m_connection;
};

std::string engineName(const ::testing::TestParamInfo<Engine>& info);

}  // namespace rvh

#define RVH_INSTANTIATE_DATABASE_TEST(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(rvh::Engine::SQLite, rvh::Engine::PostgreSQL), \
                             rvh::engineName)
