/*
 * Joins the table declarations of every business area into one list, built once, and looks up
 * tables and columns in it by name without regard to case. Lookups scan the list in order and
 * return pointers into the static list, which lives as long as the program.
 */
#include "Schema.h"

#include "Errors.h"
#include "schema/SchemaTables.h"

namespace rvh {

const std::vector<TableDef>& allTables()
{
    // The initialiser runs once, on the first call, even when callers arrive concurrently. It
    // appends the parts in the order of the list below, which gives the creation order.
    static const std::vector<TableDef> tables = [] {
        std::vector<TableDef> all;
        for (auto part : {schema::foundationTables, schema::fleetTables, schema::pricingTables, schema::customerTables,
                          schema::reservationTables, schema::cashieringTables, schema::contractTables,
                          schema::accountingTables, schema::tripTables, schema::otherTables}) {
            // Each part returns its vector by value, and its elements are moved onto the end of
            // the combined list.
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

const TableDef& tableOf(const QString& name)
{
    if (const TableDef* t = findTable(name))
        return *t;
    throw Error(QStringLiteral("The table %1 is not declared.").arg(name));
}

const ColumnDef* findColumn(const TableDef& table, const QString& name)
{
    for (const ColumnDef& c : table.columns)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList keyColumns(const TableDef& table)
{
    QStringList key;
    for (const char* k : table.primaryKey)
        key << QString::fromLatin1(k);
    // A table with no declared primary key falls back to its Counter column. When it has neither,
    // the list stays empty.
    if (key.isEmpty()) {
        if (const QString counter = counterColumn(table); !counter.isEmpty())
            key << counter;
    }
    return key;
}

QString counterColumn(const TableDef& table)
{
    // When a table has several Counter columns, the first one declared is returned.
    for (const ColumnDef& c : table.columns)
        if (c.type == ColumnType::Counter)
            return QString::fromLatin1(c.name);
    return QString();
}

}  // namespace rvh
