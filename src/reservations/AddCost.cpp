#include "AddCost.h"

#include "DataAccess.h"
#include "fleet/FleetRefusal.h"
#include "pricing/Tax.h"

namespace rvh {

namespace {

AddCostRate rateFromRow(const Recordset& rs)
{
    AddCostRate rate;
    rate.Code = rs.field(QStringLiteral("Code")).toString();
    rate.Description = rs.field(QStringLiteral("Description")).toString();
    rate.RateIncl = rs.field(QStringLiteral("Rate")).toMoney();
    rate.AllowTax = rs.field(QStringLiteral("AllowTax")).toBool();
    rate.TaxCode = rs.field(QStringLiteral("TaxCode")).toInt();
    rate.SuppTaxCode = rs.field(QStringLiteral("SuppTaxCode")).toInt();
    rate.Found = true;
    return rate;
}

}  // namespace

Money ExclOfIncl(Money amountIncl, Money taxPerc)
{
    const double p = taxPerc.toDouble();
    if (p == 0)
        return amountIncl;
    if (p <= -100.0)
        throw Error(QStringLiteral("The tax percentage %1 is not valid.").arg(taxPerc.format()));
    return Money::fromDouble(amountIncl.toDouble() * 100.0 / (100.0 + p));
}

AddCostRate LoadAddCostRate(Context& context, const QString& code)
{
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT Code, Description, Rate, AllowTax, TaxCode, SuppTaxCode FROM Rates WHERE Code LIKE ?"),
        {code});
    if (rs.eof()) {
        AddCostRate unknown;
        unknown.Code = code;
        return unknown;
    }
    return rateFromRow(rs);
}

std::vector<AddCostRate> LoadAddCostRates(Context& context)
{
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT Code, Description, Rate, AllowTax, TaxCode, SuppTaxCode FROM Rates "
                       "WHERE Blocked = FALSE ORDER BY Code"));
    std::vector<AddCostRate> rates;
    for (; !rs.eof(); rs.moveNext())
        rates.push_back(rateFromRow(rs));
    return rates;
}

clsAddCost::clsAddCost(Context& context) : m_context(&context) {}

void clsAddCost::setRateCode(const QString& code)
{
    setRate(LoadAddCostRate(*m_context, code));
}

void clsAddCost::setRate(const AddCostRate& rate)
{
    m_rate = rate;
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
    m_qty = qty;
    price();
}

void clsAddCost::setAmount(Money amountIncl)
{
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
    m_isRemarkLine = incl.isZero() && m_rate.RateIncl.isZero();
}

bool clsAddCost::taxApplies() const
{
    return fleet::parametersOf(*m_context).TaxAllow && m_rate.AllowTax;
}

void clsAddCost::price()
{
    if (m_isRemarkLine)
        m_amount = Money();
    else if (m_rate.Found)
        m_amount = m_rate.RateIncl * m_qty;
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

}  // namespace rvh
