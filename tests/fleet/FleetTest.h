/*
 * Holds the fixture that every database-backed fleet test runs on, plus small SQL helpers. SetUp
 * first runs DatabaseTest::SetUp, then builds a Context on the test database that owns a
 * FixedClock pinned at kNow, loads captions and parameters, and points questions at the
 * ScriptedInteraction. TearDown releases the context before the base teardown. caseName lets
 * parameterized suites take test names from their cases.
 */
#pragma once

#include "Context.h"
#include "DataAccess.h"
#include "ScriptedInteraction.h"
#include "TestDatabase.h"

#include <memory>

namespace rvh {

// A workstation on a fresh database: captions, company settings, a fixed clock
// and a scripted user.
class FleetTest : public DatabaseTest {
protected:
    static inline const QDateTime kNow{QDate(2024, 3, 15), QTime(10, 20, 30)};

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Stops when the base setup skipped or failed, leaving context null.
        if (IsSkipped() || HasFailure())
            return;
        auto clock = std::make_unique<FixedClock>(kNow);
        // The raw pointer is kept because ownership of the clock moves into the Context on the
        // next line.
        fixedClock = clock.get();
        context = std::make_unique<Context>(std::move(clock));
        context->openDatabase(database().location());
        context->loadCaptionsAndParameters(*context->gConnection);
        context->setInteraction(&interaction);
    }
    void TearDown() override
    {
        // The context, which holds the connection opened in SetUp, is released before the database
        // is torn down.
        context.reset();
        DatabaseTest::TearDown();
    }

    Connection& db() { return *context->gConnection; }
    int count(const QString& sql, const QVariantList& params = {})
    {
        // Reads field 0 of the result as an int, so it suits COUNT and MAX queries.
        return db().OpenRecordset(sql, params).field(0).toInt();
    }
    void addBooking(int number, const QString& item, const QString& status, const QDate& from, const QDate& to,
                    const QString& category = {})
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, Status, ArrivalDate, "
                                       "DepartureDate, Category) VALUES (?, ?, ?, ?, ?, ?)"),
                        {number, item, status, from, to, category});
    }

    ScriptedInteraction interaction;
    FixedClock* fixedClock = nullptr;
    std::unique_ptr<Context> context;
};

// Test names from the cases' own name field.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

}  // namespace rvh
