/*
 * Provides a pricing fixture whose user holds the administrator mask and which writes categories
 * and items straight into their tables. It also provides TestCostLines, an in-memory AddCostLines
 * for driving charge calculations without a database. TestCostLines keeps each line's inclusive
 * amount as unit price times quantity, recomputed whenever either one changes. It derives the
 * exclusive amount and the tax from that amount with one tax percentage. The totals sum the
 * per-line values, so exclusive plus tax adds up to inclusive for the whole list as well as per
 * line.
 */
#pragma once

#include "QtPrinters.h"
#include "Users.h"
#include "WorkstationTest.h"
#include "pricing/AddCostList.h"

#include <vector>

namespace rvh {

// A workstation for pricing, used by an administrator.
class PricingTest : public WorkstationTest {
protected:
    // Keeps the base workstation and only replaces the user's permission with the administrator
    // mask.
    std::unique_ptr<Context> makeWorkstation() override
    {
        auto c = WorkstationTest::makeWorkstation();
        c->gUser->Permission = kAdministratorMask;
        return c;
    }

    // rental is text in the tests' amount notation, such as "45.00", and moneyValue turns it into
    // Money; the description is the name plus " cars".
    void addCategory(const QString& name, const char* rental, int freeKm = 0, bool nonVatable = false)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, Description, RentalPrice, FreeKM, "
                                       "NonVATAble) VALUES (?, ?, ?, ?, ?)"),
                        {name, name + QStringLiteral(" cars"), moneyValue(rental), freeKm, nonVatable});
    }
    // Every item is stored with TaxCode 1 and with its code as its description.
    void addItem(const QString& code, const QString& category, const QString& rateInsurance = {},
                 const QString& rateKm = {}, bool allowTax = true)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Item (Code, Description, Category, RateInsurance, RateKM, "
                                       "AllowTax, TaxCode) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                        {code, code, category, rateInsurance, rateKm, allowTax});
    }
};

// Charge lines in memory, priced without tax unless a percentage is given.
class TestCostLines : public AddCostLines {
public:
    struct Line {
        QString rateCode;
        double qty = 0;
        Money unitPrice;
        Money incl;
    };

    // rateUnitPrice becomes the unit price of each line that AddWithCode creates, and taxPercent
    // is the rate taken to be inside every inclusive amount.
    explicit TestCostLines(Money rateUnitPrice = Money(), double taxPercent = 0)
        : m_rateUnitPrice(rateUnitPrice), m_taxPercent(taxPercent)
    {
    }

    int Count() const override { return int(lines.size()); }
    // Compares codes without regard to case and returns the index of the first match, or -1 when
    // there is none.
    int FindAddCostWithCode(const QString& rateCode) const override
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rateCode.compare(rateCode, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    int AddWithCode(const QString& rateCode) override
    {
        // A new line starts at quantity 0 with a zero inclusive amount until SetLineQty or
        // SetLineUnitPrice reprices it.
        lines.push_back({rateCode, 0, m_rateUnitPrice, Money()});
        return Count() - 1;
    }
    void RemoveByCode(const QString& rateCode) override
    {
        // Removes every line with the code, ignoring case, so the indexes of later lines shift
        // down.
        std::erase_if(lines, [&](const Line& l) { return l.rateCode.compare(rateCode, Qt::CaseInsensitive) == 0; });
    }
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
    // Backs the tax out of the inclusive amount; with 15 percent, an inclusive 115.00 gives 100 ×
    // 115 / 115 = 100.00 exclusive, rounded by fromDouble.
    Money LineExclAmount(int i) const override
    {
        return Money::fromDouble(100.0 * LineInclAmount(i).toDouble() / (100.0 + m_taxPercent));
    }
    // Taken as the difference, so that exclusive plus tax gives back the line's inclusive amount
    // whatever fromDouble rounded.
    Money LineTax(int i) const override { return LineInclAmount(i) - LineExclAmount(i); }
    Money TotalExcl() const override { return sum(&TestCostLines::LineExclAmount); }
    Money TotalTax() const override { return sum(&TestCostLines::LineTax); }
    Money TotalIncl() const override { return sum(&TestCostLines::LineInclAmount); }

    std::vector<Line> lines;

private:
    // The unit price is treated as tax-inclusive; for example, 20.00 at quantity 2.5 gives an
    // inclusive 50.00.
    void reprice(int i) { lines.at(size_t(i)).incl = lines.at(size_t(i)).unitPrice * lines.at(size_t(i)).qty; }
    // Adds one per-line amount over all lines, with amount choosing which one, so the three totals
    // share this loop.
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

}  // namespace rvh
