/*
 * Base fixture for workstation tests. Once the database fixture has set up without failure, it
 * opens a Context on the test database with a clock fixed at kNow, loads captions and parameters,
 * and connects the scripted interaction. The helpers reach the connection through db(), count rows
 * with a single-value query, and insert tax types and rates directly in SQL. The tax helpers
 * refresh the context's tax types after each change.
 */
#pragma once

#include "Context.h"
#include "DataAccess.h"
#include "MoneyTesting.h"
#include "ScriptedInteraction.h"
#include "Tax.h"
#include "TestCases.h"
#include "TestDatabase.h"

#include <memory>

namespace rvh {

// A workstation on a fresh database: captions, company settings, a fixed clock
// and a scripted user.
class WorkstationTest : public DatabaseTest {
protected:
    // The fixed time every default workstation starts at. Tests that move time do so through
    // clock().
    static inline const QDateTime kNow{QDate(2024, 3, 15), QTime(10, 20, 30)};

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Any failure so far, not only a fatal one, leaves context unset.
        if (IsSkipped() || HasFailure())
            return;
        context = makeWorkstation();
        context->setInteraction(&interaction);
    }
    void TearDown() override
    {
        context.reset();
        DatabaseTest::TearDown();
    }

    // A workstation on the test database; fixtures that want more on every
    // workstation (a second one included) add it here.
    virtual std::unique_ptr<Context> makeWorkstation() { return openWorkstation(kNow); }
    // Also used for a workstation at some other time, such as a second one sharing the same
    // database.
    std::unique_ptr<Context> openWorkstation(const QDateTime& now)
    {
        auto c = std::make_unique<Context>(std::make_unique<FixedClock>(now));
        c->openDatabase(database().location());
        c->loadCaptionsAndParameters(*c->gConnection);
        return c;
    }

    Connection& db() { return *context->gConnection; }
    // The cast holds only while the context's clock is the FixedClock that openWorkstation
    // installs.
    FixedClock& clock() { return static_cast<FixedClock&>(context->clock()); }
    qint64 count(const QString& sql, const QVariantList& params = {})
    {
        // Reads the first column of the first row, which suits COUNT(*) queries.
        return db().OpenRecordset(sql, params).field(0).toLong();
    }

    void addTaxType(int code, const QString& percentage)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO RavlonTaxTypes (RavlonTaxRateID, TaxPercentage, TaxDescription) "
                                       "VALUES (?, ?, ?)"),
                        {code, QVariant::fromValue(*Money::parse(percentage)), QStringLiteral("VAT")});
        // Refreshed so that the context sees the new row.
        RefreshTaxTypes(*context);
    }
    // Tax on, with 15 % under code 1 as the default.
    void taxOn()
    {
        addTaxType(1, QStringLiteral("15"));
        context->gParameters->TaxAllow = true;
        context->gParameters->DefaultTaxType = 1;
        // Refreshed again after TaxAllow and the default code are set.
        RefreshTaxTypes(*context);
    }
    // The description is the code plus " charge", for example "GPS charge". The price must parse
    // as Money, because the parse result is dereferenced.
    void addRate(const QString& code, const QString& price, bool allowTax = true, int taxCode = 1, int suppTaxCode = 0)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Rates (Code, Description, Rate, AllowTax, TaxCode, SuppTaxCode) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {code, code + QStringLiteral(" charge"), QVariant::fromValue(*Money::parse(price)), allowTax,
                         taxCode, suppTaxCode});
    }

    ScriptedInteraction interaction;
    std::unique_ptr<Context> context;
};

}  // namespace rvh
