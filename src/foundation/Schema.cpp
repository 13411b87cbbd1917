#include "Schema.h"

#include "schema/SchemaTables.h"

namespace rvh {

const std::vector<TableDef>& allTables()
{
    static const std::vector<TableDef> tables = [] {
        std::vector<TableDef> all;
        for (auto part : {schema::foundationTables, schema::fleetTables, schema::pricingTables,
                          schema::customerTables, schema::reservationTables, schema::cashieringTables,
                          schema::contractTables, schema::accountingTables, schema::tripTables,
                          schema::otherTables}) {
            auto some = part();
            all.insert(all.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
        }
        return all;
    }();
    return tables;
}

const TableDef* findTable(const QString& name)
{
    for (const TableDef& t : allTables())
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

}  // namespace rvh
