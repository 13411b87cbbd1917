#pragma once

#include "Context.h"
#include "DataAccess.h"
#include "MoneyTesting.h"
#include "QtPrinters.h"
#include "ScriptedInteraction.h"
#include "TestDatabase.h"
#include "Users.h"
#include "WindowTestSupport.h"
#include "pricing/Tax.h"

#include <QAbstractButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

namespace rvh {

// A workstation on a fresh database for the pricing windows, with a fixed clock
// and a scripted user.
class PricingWindowTest : public DatabaseTest {
protected:
    static inline const QDateTime kNow{QDate(2024, 3, 15), QTime(10, 20, 30)};

    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        context = std::make_unique<Context>(std::make_unique<FixedClock>(kNow));
        context->openDatabase(database().location());
        context->loadCaptionsAndParameters(*context->gConnection);
        context->setInteraction(&interaction);
        context->gUser->Permission = kAdministratorMask;
    }
    void TearDown() override
    {
        context.reset();
        DatabaseTest::TearDown();
    }

    Connection& db() { return *context->gConnection; }
    qint64 count(const QString& sql, const QVariantList& params = {})
    {
        return db().OpenRecordset(sql, params).field(0).toLong();
    }
    // Tax on, with 15 % under code 1 as the default.
    void taxOn()
    {
        db().ExecuteSql(
            QStringLiteral("INSERT INTO RavlonTaxTypes (RavlonTaxRateID, TaxPercentage, TaxDescription) "
                           "VALUES (1, 15, 'VAT')"));
        context->gParameters->TaxAllow = true;
        context->gParameters->DefaultTaxType = 1;
        RefreshTaxTypes(*context);
    }
    void addRate(const QString& code, const char* price, bool allowTax = true)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Rates (Code, Description, Rate, AllowTax, TaxCode) "
                                       "VALUES (?, ?, ?, ?, 1)"),
                        {code, code + QStringLiteral(" charge"), QVariant::fromValue(money(price)), allowTax});
    }
    static void click(QWidget& window, const char* name)
    {
        QTest::mouseClick(child<QAbstractButton>(window, name), Qt::LeftButton);
    }
    static QString cell(QTableWidget* grid, int row, int column) { return grid->item(row, column)->text(); }

    ScriptedInteraction interaction;
    std::unique_ptr<Context> context;
};

}  // namespace rvh
