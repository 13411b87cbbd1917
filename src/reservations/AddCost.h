#pragma once

// A priced charge line (an additional cost) and the interface every list of
// such lines offers, so that one editing control and the invoicing work on
// any of them.

#include "Money.h"

#include <QString>
#include <optional>
#include <vector>

namespace rvh {

class Context;
class clsPriceMatricesMaster;

// What a charge line needs of its rate: read with a small query on Rates.
struct AddCostRate {
    QString Code;
    QString Description;
    Money RateIncl;  // the price, tax included
    bool AllowTax = false;
    int TaxCode = 0;
    int SuppTaxCode = 0;
    bool Found = false;  // false for a code that is not a rate
};

// The amount without tax of an amount with tax at the percentage.
Money ExclOfIncl(Money amountIncl, Money taxPerc);

// The rate of the code (compared without regard to case); Found is false when there is none.
AddCostRate LoadAddCostRate(Context& context, const QString& code);
// The rates that may be charged, by code (blocked rates are left out).
std::vector<AddCostRate> LoadAddCostRates(Context& context);

class IAddCost {
public:
    virtual ~IAddCost() = default;
    virtual Money ExclAmount() const = 0;
    virtual Money Tax() const = 0;
    virtual Money InclAmount() const = 0;
    virtual double Qty() const = 0;
    virtual const AddCostRate& Rate() const = 0;
};

// One charge line. Setting its rate or quantity prices it at the rate; the
// amount without tax follows from the amount and the line's tax percentage.
class clsAddCost : public IAddCost {
public:
    explicit clsAddCost(Context& context);

    qint64 ID = 0;  // 0 until stored
    int AddCostType = 0;
    QString Remarks;
    bool UseRateSuppTaxCode = false;
    int Index = 0;  // position in its list, kept by the list

    const QString& RateCode() const { return m_rate.Code; }
    // Reads the rate of the code, takes its tax code and prices the line.
    void setRateCode(const QString& code);
    // The same with a rate already read.
    void setRate(const AddCostRate& rate);
    const AddCostRate& Rate() const override { return m_rate; }
    QString Description() const { return m_rate.Description; }
    QString RateDescription() const { return m_rate.Description; }
    Money RateAmount() const { return m_rate.RateIncl; }
    bool RateAllowTax() const { return m_rate.AllowTax; }

    // A text-only line: it carries no amount whatever its rate or quantity.
    bool IsRemarkLine() const { return m_isRemarkLine; }
    void setIsRemarkLine(bool remarkOnly);

    double Qty() const override { return m_qty; }
    // Prices the line at its unit price; a line whose rate is unknown keeps its amounts.
    void setQty(double qty);
    // The price of one unit with tax: the rate's, unless the line was given its own (a
    // best price, or the price a stored line was charged at). Setting the rate drops it.
    Money UnitPrice() const { return m_unitPrice.value_or(m_rate.RateIncl); }
    void setUnitPrice(Money inclUnitPrice);

    // The amount with tax; the amount without tax and the tax follow.
    Money Amount() const { return m_amount; }
    void setAmount(Money amountIncl);
    Money Excl() const { return m_excl; }
    Money Tax() const override { return m_amount - m_excl; }
    Money TaxAmount() const { return Tax(); }
    Money TaxPerc() const { return m_taxPerc; }
    int TaxCode() const { return m_taxCode; }
    // A tax code of the tax types; the percentage and the amount without tax follow.
    void setTaxCode(int taxCode);

    Money ExclAmount() const override { return m_excl; }
    Money InclAmount() const override { return m_amount; }

    // A line as it was stored: its amounts are kept as they stand; the rate is
    // attached for its description and settings only.
    void setStored(const AddCostRate& rate, double qty, Money excl, Money incl, Money taxPerc, int taxCode);

private:
    bool taxApplies() const;
    void price();
    void followTax();

    Context* m_context;
    AddCostRate m_rate;
    bool m_isRemarkLine = false;
    double m_qty = 0;
    std::optional<Money> m_unitPrice;
    Money m_amount;
    Money m_excl;
    Money m_taxPerc;
    int m_taxCode = 0;
};

// A line chosen for the customer is charged at the customer's best price of its rate in the
// price matrices (specials in effect and the customer's own prices), above or below the
// rate's price; without one it keeps the rate's price.
void ApplyBestPrice(clsAddCost& line, const clsPriceMatricesMaster& matrices, const QString& customerCode);

// Every list of charge lines: the reservation's additional costs, refundable
// charges and deposit-forfeit costs, and the group and sub-hire lists.
class ICollAddCosts {
public:
    virtual ~ICollAddCosts() = default;

    // A new line priced at the rate, added at the end.
    virtual clsAddCost& Add(const QString& rateCode, double qty, const QString& remarks = QString()) = 0;
    virtual clsAddCost& AddAddCost(const clsAddCost& line) = 0;
    virtual void Clear() = 0;
    // A stored line is deleted on the next save.
    virtual void Remove(int index) = 0;
    virtual int Count() const = 0;
    // Throws Error outside 0..Count()-1.
    virtual clsAddCost& Item(int index) = 0;
    virtual const clsAddCost& Item(int index) const = 0;

    virtual Money TotalExcl() const = 0;
    virtual Money TotalTax() const = 0;
    virtual Money TotalIncl() const = 0;
};

}  // namespace rvh
