/*
 * Shared fixtures for the pricing tests. PricingTest opens a Context on the fresh test database
 * with a fixed clock at kNow, loads captions and parameters, sends every prompt to a scripted
 * interaction and gives the user the administrator mask; its helpers then insert tax types, rates,
 * categories and items straight through SQL. TestCostLines is an in-memory AddCostLines whose
 * inclusive amount is unit price times quantity, recomputed whenever either changes, with the
 * exclusive amount taken out of it at a fixed tax percentage. caseName lets parameterised tests
 * take their names from their cases.
 */
#pragma once

#include "Context.h"
#include "DataAccess.h"
#include "MoneyTesting.h"
#include "QtPrinters.h"
#include "ScriptedInteraction.h"
#include "TestDatabase.h"
#include "Users.h"
#include "pricing/AddCostList.h"
#include "pricing/Tax.h"

#include <memory>
#include <vector>

namespace rvh {

// Parses the text as money and wraps it in a QVariant so it can be bound as a SQL parameter.
inline QVariant moneyValue(const char* text)
{
    return QVariant::fromValue(money(text));
}

// A workstation on a fresh database: captions, company settings, a fixed clock
// and a scripted user.
class PricingTest : public DatabaseTest {
protected:
    // The time every test sees: saved rates are stamped with it, and its date is the start offered
    // when no season exists yet.
    static inline const QDateTime kNow{QDate(2024, 3, 15), QTime(10, 20, 30)};

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Leaves the context unbuilt when the base fixture skipped or failed, so no test runs
        // against a database that was not set up.
        if (IsSkipped() || HasFailure())
            return;
        // The raw pointer is taken before ownership moves into the Context, so it stays usable
        // only while context is alive.
        auto clock = std::make_unique<FixedClock>(kNow);
        fixedClock = clock.get();
        context = std::make_unique<Context>(std::move(clock));
        // The database is opened first because captions and parameters are then loaded through the
        // connection it creates.
        context->openDatabase(database().location());
        context->loadCaptionsAndParameters(*context->gConnection);
        context->setInteraction(&interaction);
        context->gUser->Permission = kAdministratorMask;
    }
    void TearDown() override
    {
        // Releases the Context before the base fixture tears down the database it opened.
        context.reset();
        DatabaseTest::TearDown();
    }

    Connection& db() { return *context->gConnection; }
    qint64 count(const QString& sql, const QVariantList& params = {})
    {
        // Returns the first column of the first row as an integer, for COUNT(*) and other
        // single-value queries.
        return db().OpenRecordset(sql, params).field(0).toLong();
    }
    // Tax on, with 15 % under code 1 as the default.
    void taxOn()
    {
        // Tax code 1 at 15 %, so 115.00 inclusive is 100.00 exclusive and 200.00 exclusive is
        // 230.00 inclusive.
        db().ExecuteSql(QStringLiteral("INSERT INTO RavlonTaxTypes (RavlonTaxRateID, TaxPercentage, TaxDescription) "
                                       "VALUES (1, ?, 'VAT')"),
                        {moneyValue("15")});
        context->gParameters->TaxAllow = true;
        context->gParameters->DefaultTaxType = 1;
        // Reloads the context's tax types so the row just inserted is the one prices are converted
        // with.
        RefreshTaxTypes(*context);
    }
    void addRate(const QString& code, const char* price, bool allowTax = true, int taxCode = 1)
    {
        // The description is the code followed by " charge", e.g. "A" gives "A charge", which the
        // description lookups rely on.
        db().ExecuteSql(QStringLiteral("INSERT INTO Rates (Code, Description, Rate, AllowTax, TaxCode) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {code, code + QStringLiteral(" charge"), moneyValue(price), allowTax, taxCode});
    }
    void addCategory(const QString& name, const char* rental, int freeKm = 0, bool nonVatable = false)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, Description, RentalPrice, FreeKM, "
                                       "NonVATAble) VALUES (?, ?, ?, ?, ?)"),
                        {name, name + QStringLiteral(" cars"), moneyValue(rental), freeKm, nonVatable});
    }
    void addItem(const QString& code, const QString& category, const QString& rateInsurance = {},
                 const QString& rateKm = {}, bool allowTax = true)
    {
        // Every item gets tax code 1; empty rate codes are stored as empty strings.
        db().ExecuteSql(QStringLiteral("INSERT INTO Item (Code, Description, Category, RateInsurance, RateKM, "
                                       "AllowTax, TaxCode) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                        {code, code, category, rateInsurance, rateKm, allowTax});
    }

    ScriptedInteraction interaction;
    FixedClock* fixedClock = nullptr;
    std::unique_ptr<Context> context;
};

// Charge lines in memory, priced without tax unless a percentage is given.
class TestCostLines : public AddCostLines {
public:
    // One charge line; incl is its inclusive amount, kept equal to unitPrice times qty.
    struct Line {
        QString rateCode;
        double qty = 0;
        Money unitPrice;
        Money incl;
    };

    // rateUnitPrice is the price every new line starts with; taxPercent is used only to split
    // amounts into exclusive and tax.
    explicit TestCostLines(Money rateUnitPrice = Money(), double taxPercent = 0)
        : m_rateUnitPrice(rateUnitPrice), m_taxPercent(taxPercent)
    {
    }

    int Count() const override { return int(lines.size()); }
    // First line whose code matches ignoring case, or -1 when none does.
    int FindAddCostWithCode(const QString& rateCode) const override
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rateCode.compare(rateCode, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    int AddWithCode(const QString& rateCode) override
    {
        // A new line has quantity 0 and a zero amount until its quantity or price is set.
        lines.push_back({rateCode, 0, m_rateUnitPrice, Money()});
        return Count() - 1;
    }
    void RemoveByCode(const QString& rateCode) override
    {
        // Removes every line with the code, ignoring case, not only the first.
        std::erase_if(lines, [&](const Line& l) { return l.rateCode.compare(rateCode, Qt::CaseInsensitive) == 0; });
    }
    // The accessors use at(), so an index out of range throws instead of reading past the vector.
    QString LineRateCode(int i) const override { return lines.at(size_t(i)).rateCode; }
    double LineQty(int i) const override { return lines.at(size_t(i)).qty; }
    Money LineUnitPrice(int i) const override { return lines.at(size_t(i)).unitPrice; }
    void SetLineQty(int i, double qty) override
    {
        lines.at(size_t(i)).qty = qty;
        reprice(i);
    }
    void SetLineUnitPrice(int i, Money price) override
    {
        lines.at(size_t(i)).unitPrice = price;
        reprice(i);
    }
    Money LineInclAmount(int i) const override { return lines.at(size_t(i)).incl; }
    Money LineExclAmount(int i) const override
    {
        // Takes tax out of the inclusive amount, e.g. 115.00 at 15 % gives 100 × 115 / 115 =
        // 100.00; with 0 % it returns the inclusive amount.
        return Money::fromDouble(100.0 * LineInclAmount(i).toDouble() / (100.0 + m_taxPercent));
    }
    // Tax is the difference, so exclusive plus tax always equals the inclusive amount.
    Money LineTax(int i) const override { return LineInclAmount(i) - LineExclAmount(i); }
    Money TotalExcl() const override { return sum(&TestCostLines::LineExclAmount); }
    Money TotalTax() const override { return sum(&TestCostLines::LineTax); }
    Money TotalIncl() const override { return sum(&TestCostLines::LineInclAmount); }

    std::vector<Line> lines;

private:
    // No tax is added, so unit prices count as inclusive: 2 × 50.00 gives 100.00.
    void reprice(int i) { lines.at(size_t(i)).incl = lines.at(size_t(i)).unitPrice * lines.at(size_t(i)).qty; }
    // Adds up one per-line amount, chosen by member pointer, over all lines; zero when there are
    // none.
    Money sum(Money (TestCostLines::*amount)(int) const) const
    {
        Money total;
        for (int i = 0; i < Count(); ++i)
            total += (this->*amount)(i);
        return total;
    }

    Money m_rateUnitPrice;
    double m_taxPercent;
};

// Test names from the cases' own name field.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    // The name must hold only letters, digits and underscores, as gtest requires of parameter
    // names.
    return param.param.name;
}

}  // namespace rvh
