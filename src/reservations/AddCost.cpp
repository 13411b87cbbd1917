/*
 * Prices one charge line and converts amounts with tax into amounts without. A line holds its
 * rate, quantity, an optional unit price of its own and its amounts. The rate, remark-flag,
 * quantity and unit-price setters go through price(), which sets the amount with tax to unit price
 * times quantity and then calls followTax(). followTax() takes the tax percentage from the tax
 * code and works out the amount without tax. setStored fills every field directly and prices
 * nothing, so a stored line keeps its figures until it is next set.
 */
#include "AddCost.h"

#include "Context.h"
#include "Errors.h"
#include "Tax.h"
#include "pricing/PriceMatrices.h"
#include "pricing/Rate.h"

namespace rvh {

namespace {

// Copies the fields a line needs and marks the rate as found; every other way of making an
// AddCostRate leaves Found false.
AddCostRate rateOf(const clsRate& stored)
{
    AddCostRate rate;
    rate.Code = stored.Code;
    rate.Description = stored.Description;
    rate.RateIncl = stored.RateIncl;
    rate.AllowTax = stored.AllowTax;
    rate.TaxCode = stored.TaxCode;
    rate.SuppTaxCode = stored.SuppTaxCode;
    rate.Found = true;
    return rate;
}

}  // namespace

// Example: 115.00 at 15 gives 115 * 100 / 115 = 100.00.
Money ExclOfIncl(Money amountIncl, Money taxPerc)
{
    const double p = taxPerc.toDouble();
    if (p == 0)
        return amountIncl;
    // At -100 the divisor is zero, and below it the sign flips, so these are refused rather than
    // computed.
    if (p <= -100.0)
        throw Error(QStringLiteral("The tax percentage %1 is not valid.").arg(taxPerc.format()));
    return Money::fromDouble(amountIncl.toDouble() * 100.0 / (100.0 + p));
}

AddCostRate LoadAddCostRate(Context& context, const QString& code)
{
    collRates rates(context);
    rates.Load(QStringLiteral("Code LIKE ?"), {}, {code});
    // No match gives a rate carrying only the code, with Found false and a zero price.
    if (rates.Count() == 0) {
        AddCostRate unknown;
        unknown.Code = code;
        return unknown;
    }
    // Only the first matching row is used.
    return rateOf(rates.Item(0));
}

std::vector<AddCostRate> LoadAddCostRates(Context& context)
{
    collRates rates(context);
    rates.Load(QStringLiteral("Blocked = FALSE"), QStringLiteral("Code"));
    std::vector<AddCostRate> result;
    result.reserve(size_t(rates.Count()));
    for (int i = 0; i < rates.Count(); ++i)
        result.push_back(rateOf(rates.Item(i)));
    return result;
}

clsAddCost::clsAddCost(Context& context) : m_context(&context) {}

void clsAddCost::setRateCode(const QString& code)
{
    setRate(LoadAddCostRate(*m_context, code));
}

void clsAddCost::setRate(const AddCostRate& rate)
{
    m_rate = rate;
    // Drops any best or stored price, so the new rate's own price applies.
    m_unitPrice.reset();
    // An unknown rate leaves the line's current tax code in place.
    if (m_rate.Found)
        m_taxCode = UseRateSuppTaxCode ? m_rate.SuppTaxCode : m_rate.TaxCode;
    price();
}

void clsAddCost::setIsRemarkLine(bool remarkOnly)
{
    m_isRemarkLine = remarkOnly;
    price();
}

void clsAddCost::setQty(double qty)
{
    // The same quantity leaves the amounts as they are: a stored line's unit price is
    // its amount divided by its quantity, and multiplying back need not give the amount.
    if (qty == m_qty)
        return;
    m_qty = qty;
    price();
}

void clsAddCost::setUnitPrice(Money inclUnitPrice)
{
    m_unitPrice = inclUnitPrice;
    price();
}

void clsAddCost::setAmount(Money amountIncl)
{
    // Unlike the setters that call price(), this keeps the given amount and only recomputes the
    // tax, until the next price().
    m_amount = m_isRemarkLine ? Money() : amountIncl;
    followTax();
}

void clsAddCost::setTaxCode(int taxCode)
{
    m_taxCode = taxCode;
    followTax();
}

void clsAddCost::setStored(const AddCostRate& rate, double qty, Money excl, Money incl, Money taxPerc, int taxCode)
{
    m_rate = rate;
    m_qty = qty;
    m_excl = excl;
    m_amount = incl;
    m_taxPerc = taxPerc;
    m_taxCode = taxCode;
    // A zero stored amount counts as a remark line only when the rate's price is also zero; a
    // zero-priced rate with an amount does not.
    m_isRemarkLine = incl.isZero() && m_rate.RateIncl.isZero();
    // A new quantity keeps the price the line was charged at.
    if (qty != 0)
        m_unitPrice = incl / qty;
    else
        m_unitPrice.reset();
}

bool clsAddCost::taxApplies() const
{
    return m_context->parameters().TaxAllow && m_rate.AllowTax;
}

void clsAddCost::price()
{
    if (m_isRemarkLine)
        m_amount = Money();
    else if (m_rate.Found)
        m_amount = UnitPrice() * m_qty;
    else
        return;  // an unknown rate: the stored amounts stand
    followTax();
}

void clsAddCost::followTax()
{
    // Lines of an unknown rate keep the percentage they were stored with.
    if (m_rate.Found)
        m_taxPerc = taxApplies() ? TaxPercentageOf(TaxTypesOf(*m_context), m_taxCode) : Money();
    m_excl = ExclOfIncl(m_amount, m_taxPerc);
}

void ApplyBestPrice(clsAddCost& line, const clsPriceMatricesMaster& matrices, const QString& customerCode)
{
    const Money best = matrices.GetBestPrice(line.RateCode(), customerCode);
    // The kNoPrice marker leaves the line's current unit price in place.
    if (best != kNoPrice)
        line.setUnitPrice(best);
}

}  // namespace rvh
