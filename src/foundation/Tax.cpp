/*
 * Converts amounts between tax-inclusive and tax-exclusive forms by looking up a percentage for
 * each tax code, and maps RavlonTaxTypes rows to objects. TaxTypesOf builds the list once per
 * context and keeps it until RefreshTaxTypes drops it. Every conversion gets its percentage
 * through percentageOf, so an invalid percentage throws before any arithmetic is done.
 * collRavlonTaxTypes loads whole rows through the column map so they can be edited.
 */
#include "Tax.h"

#include "Context.h"
#include "DataAccess.h"

namespace rvh {

namespace {

// p as a double; a percentage of -100 or below would divide by zero or flip the sign.
double percentageOf(const TaxTypeList& taxTypes, int taxCode)
{
    const double p = TaxPercentageOf(taxTypes, taxCode).toDouble();
    if (p <= -100.0)
        throw Error(QStringLiteral("Tax type %1 has an invalid percentage (%2).")
                        .arg(taxCode)
                        .arg(TaxPercentageOf(taxTypes, taxCode).format(true)));
    return p;
}

}  // namespace

TaxTypeList LoadRavlonTaxTypes(Connection& connection)
{
    TaxTypeList list;
    Recordset rs = connection.OpenRecordset(QStringLiteral(
        "SELECT RavlonTaxRateID, TaxPercentage, TaxDescription FROM RavlonTaxTypes ORDER BY RavlonTaxRateID"));
    for (; !rs.eof(); rs.moveNext())
        list.types.push_back({rs.field(0).toInt(), rs.field(1).toMoney(), rs.field(2).toString()});
    return list;
}

const TaxTypeList& TaxTypesOf(Context& context)
{
    // The list is shared and const: it is built once, and every caller reads the same list until
    // RefreshTaxTypes resets the pointer.
    if (!context.gTaxTypes) {
        if (!context.gConnection)
            throw Error(QStringLiteral("No database is open."));
        // When no parameters are loaded, tax counts as allowed. When TaxAllow is false the list
        // stays empty, so every code finds no type and converts at 0%.
        const bool taxAllow = !context.gParameters || context.gParameters->TaxAllow;
        context.gTaxTypes =
            std::make_shared<const TaxTypeList>(taxAllow ? LoadRavlonTaxTypes(*context.gConnection) : TaxTypeList{});
    }
    return *context.gTaxTypes;
}

void RefreshTaxTypes(Context& context)
{
    context.gTaxTypes.reset();
}

Money TaxPercentageOf(const TaxTypeList& taxTypes, int taxCode)
{
    for (const TaxType& t : taxTypes.types)
        if (t.code == taxCode)
            return t.percentage;
    return Money();
}

Money ExclFromIncl(const TaxTypeList& taxTypes, Money amount, int taxCode)
{
    const double p = percentageOf(taxTypes, taxCode);
    // For example, with p = 15 and an amount of 115.00: 100 × 115 ÷ 115 = 100.00.
    return Money::fromDouble(100.0 * amount.toDouble() / (100.0 + p));
}

Money InclFromExcl(const TaxTypeList& taxTypes, Money amount, int taxCode)
{
    const double p = percentageOf(taxTypes, taxCode);
    // For example, with p = 15 and an amount of 100.00: 100 + 100 × 15 ÷ 100 = 115.00. The
    // arithmetic is done in double and turned back into Money by Money::fromDouble.
    return Money::fromDouble(amount.toDouble() + amount.toDouble() * p / 100.0);
}

Money TaxOfAmount(const TaxTypeList& taxTypes, Money amount, int taxCode, bool amountIsInclusive)
{
    const double p = percentageOf(taxTypes, taxCode);
    const double a = amount.toDouble();
    // With p = 15, an inclusive 115.00 gives 115 × 15 ÷ 115 = 15.00, and an exclusive 100.00 gives
    // 100 × 15 ÷ 100 = 15.00.
    return Money::fromDouble(amountIsInclusive ? a * p / (100.0 + p) : a * p / 100.0);
}

std::span<const ColumnMap<clsRavlonTaxType>> clsRavlonTaxType::columns()
{
    using T = clsRavlonTaxType;
    // The code is read on load and written on insert but never updated, because it is the
    // business's key for the row.
    static const ColumnMap<T> map[] = {
        {"RavlonTaxRateID", &T::RavlonTaxRateID, Loaded | Inserted},
        {"TaxPercentage", &T::TaxPercentage},
        {"TaxDescription", &T::TaxDescription},
    };
    return map;
}

void clsRavlonTaxType::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
}

void collRavlonTaxTypes::LoadAll()
{
    // Tax types are edited only against an open database, so without one nothing is read.
    if (!m_context->gConnection)
        throw Error(QStringLiteral("No database is open."));
    Recordset rs =
        m_context->gConnection->OpenRecordset(QStringLiteral("SELECT * FROM RavlonTaxTypes ORDER BY RavlonTaxRateID"));
    // The items are cleared only after the query has opened, so a query that fails leaves the
    // previous items in place.
    m_items.clear();
    for (; !rs.eof(); rs.moveNext()) {
        clsRavlonTaxType type;
        type.LoadFromRs(rs);
        m_items.push_back(std::move(type));
    }
}

clsRavlonTaxType& collRavlonTaxTypes::Add(const clsRavlonTaxType& type)
{
    return append(type);
}

int collRavlonTaxTypes::Find(int code) const
{
    // Returns the position of the first match in load order; callers index the collection with it.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].RavlonTaxRateID == code)
            return int(i);
    return -1;
}

}  // namespace rvh
