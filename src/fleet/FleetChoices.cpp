/*
 * Builds code and description pairs for the fleet editors' pick lists. Most come from one query
 * through choices(); suppliers come from the supplier collection, sorted by description.
 */
#include "FleetChoices.h"

#include "Context.h"
#include "DataAccess.h"
#include "SupplierList.h"

namespace rvh {

namespace {

std::vector<FleetChoice> choices(Context& context, const QString& sql)
{
    std::vector<FleetChoice> list;
    Recordset rs = context.connection().OpenRecordset(sql);
    // A one-column query, as for countries, gives empty descriptions; with two or more columns,
    // column 1 is the description and the rest are ignored.
    const bool described = rs.fieldCount() > 1;
    for (; !rs.eof(); rs.moveNext())
        list.push_back({rs.field(0).toString(), described ? rs.field(1).toString() : QString()});
    return list;
}

}  // namespace

std::vector<FleetChoice> RateChoices(Context& context)
{
    return choices(context, QStringLiteral("SELECT Code, Description FROM Rates ORDER BY Code"));
}

std::vector<FleetChoice> CategoryChoices(Context& context)
{
    return choices(context, QStringLiteral("SELECT CategoryName, Description FROM Categories ORDER BY CategoryName"));
}

std::vector<FleetChoice> SeasonChoices(Context& context)
{
    return choices(context, QStringLiteral("SELECT Code, Description FROM Seasons ORDER BY DateStart, Code"));
}

std::vector<FleetChoice> SupplierChoices(Context& context)
{
    // From the supplier store: with a package linked, its ledger holds them, not SupplierMaster.
    collSuppliers suppliers(context);
    // Every supplier is loaded and sorted by description before the pairs of number and
    // description are copied out.
    suppliers.LoadAllSuppliers();
    suppliers.SortByDescription();
    std::vector<FleetChoice> list;
    for (const clsSupplier& s : suppliers)
        list.push_back({s.Number, s.Description});
    return list;
}

std::vector<FleetChoice> UserChoices(Context& context)
{
    return choices(context, QStringLiteral("SELECT UserId, UserName FROM Users ORDER BY UserName"));
}

std::vector<FleetChoice> CountryChoices(Context& context)
{
    return choices(context, QStringLiteral("SELECT Country FROM Countries ORDER BY Country"));
}

}  // namespace rvh
