#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace rvh {

// Column types as the business sees them; each engine maps them to its own.
enum class ColumnType {
    Text,      // short text, compared without regard to case (codes, names)
    Memo,      // long text
    Integer,   // 16/32-bit whole number
    Long,      // 32-bit whole number
    Counter,   // auto-numbered key (Long)
    Boolean,   // never null, false by default
    Date,      // calendar date
    Time,      // time of day
    DateTime,  // date and time of day, one-second resolution
    Money,     // exact, four decimals
    Double,    // floating point (rates, percentages, distances)
    Colour,    // RGB colour as a Long
};

struct ColumnDef {
    const char* name;
    ColumnType type;
    int size = 0;                        // Text: maximum length (0 = 255)
    bool required = false;               // NOT NULL
    const char* defaultValue = nullptr;  // SQL literal: "0", "''", "TRUE"
};

struct IndexDef {
    const char* name;
    std::vector<const char*> columns;
    bool unique = false;
};

struct TableDef {
    const char* name;
    std::vector<ColumnDef> columns;
    std::vector<const char*> primaryKey;  // empty: no primary key (a Counter column is its own key)
    std::vector<IndexDef> indexes;
};

// Every table of the system, in creation order.
const std::vector<TableDef>& allTables();
const TableDef* findTable(const QString& name);
// The declaration of a table the program writes; throws Error when there is none.
const TableDef& tableOf(const QString& name);
const ColumnDef* findColumn(const TableDef& table, const QString& name);

// The columns a row is found by: the primary key, else the Counter column; none
// for a single-row table such as Parameter.
QStringList keyColumns(const TableDef& table);
// The Counter column, empty when the table has none.
QString counterColumn(const TableDef& table);

}  // namespace rvh
