#pragma once

// How a record's members sit in the columns of its table. The table itself (names,
// types, sizes, key) is declared once in the schema; a record's column map only
// binds members to those columns by name, with the use of each (column, member,
// use, rule). Loading, INSERT, UPDATE and the save by key are built from the two.

#include "Connection.h"
#include "Errors.h"
#include "Money.h"
#include "Recordset.h"
#include "Schema.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <span>
#include <utility>
#include <variant>

namespace rvh {

enum ColumnUse : unsigned {
    Loaded = 1,    // read by LoadFromRs
    Inserted = 2,  // written by INSERT
    Updated = 4,   // written by UPDATE
    AllUses = Loaded | Inserted | Updated,
};

template <class T>
struct ColumnMap {
    using Member = std::variant<QString T::*, int T::*, qint64 T::*, bool T::*, double T::*, Money T::*, QDate T::*,
                                QTime T::*, QDateTime T::*>;
    const char* column;
    Member member;
    unsigned use = AllUses;
    // Run on the object right after the column is read, for the columns whose
    // stored value is not taken as it stands (a default for empty, a range).
    void (*loadRule)(T& object, const ColumnMap& column) = nullptr;
};

// The member a column maps to, by its type: std::get<V> of the variant.
template <class V, class T>
V& memberOf(T& object, const ColumnMap<T>& column)
{
    return object.*std::get<V T::*>(column.member);
}

// Reads every Loaded column present in the recordset's current row, null-safely.
template <class T>
void loadColumns(T& object, const Recordset& rs, std::span<const ColumnMap<T>> map)
{
    for (const ColumnMap<T>& c : map) {
        if (!(c.use & Loaded))
            continue;
        const QString name = QString::fromLatin1(c.column);
        if (!rs.hasField(name))
            continue;
        const Field f = rs.field(name);
        std::visit(
            [&](auto member) {
                using V = std::remove_reference_t<decltype(object.*member)>;
                if constexpr (std::is_same_v<V, QString>)
                    object.*member = f.toString();
                else if constexpr (std::is_same_v<V, int>)
                    object.*member = f.toInt();
                else if constexpr (std::is_same_v<V, qint64>)
                    object.*member = f.toLong();
                else if constexpr (std::is_same_v<V, bool>)
                    object.*member = f.toBool();
                else if constexpr (std::is_same_v<V, double>)
                    object.*member = f.toDouble();
                else if constexpr (std::is_same_v<V, Money>)
                    object.*member = f.toMoney();
                else if constexpr (std::is_same_v<V, QDate>)
                    object.*member = f.toDate();
                else if constexpr (std::is_same_v<V, QTime>)
                    object.*member = f.toTime();
                else
                    object.*member = f.toDateTime();
            },
            c.member);
        if (c.loadRule)
            c.loadRule(object, c);
    }
}

template <class T>
QStringList columnNames(std::span<const ColumnMap<T>> map, ColumnUse use)
{
    QStringList names;
    for (const ColumnMap<T>& c : map)
        if (c.use & use)
            names << QString::fromLatin1(c.column);
    return names;
}

// The member's value, ready to bind.
template <class T>
QVariant columnValue(const T& object, const ColumnMap<T>& column)
{
    return std::visit(
        [&](auto member) {
            using V = std::remove_cvref_t<decltype(object.*member)>;
            if constexpr (std::is_same_v<V, Money>)
                return QVariant::fromValue(object.*member);
            else
                return QVariant(object.*member);
        },
        column.member);
}

// The values of the columns with the use, in declaration order, ready to bind.
template <class T>
QVariantList columnValues(const T& object, std::span<const ColumnMap<T>> map, ColumnUse use)
{
    QVariantList values;
    for (const ColumnMap<T>& c : map)
        if (c.use & use)
            values << columnValue(object, c);
    return values;
}

// "INSERT INTO table (a, b) VALUES (?, ?)"
template <class T>
QString insertStatement(const QString& table, std::span<const ColumnMap<T>> map)
{
    const QStringList names = columnNames(map, Inserted);
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// "UPDATE table SET a = ?, b = ? WHERE <where>"; the where clause's values bind after the columns'.
// An empty where updates every row (single-row tables such as Parameter).
template <class T>
QString updateStatement(const QString& table, std::span<const ColumnMap<T>> map, const QString& where)
{
    QStringList sets;
    for (const QString& name : columnNames(map, Updated))
        sets << name + QStringLiteral(" = ?");
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", ")));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

// ---- Rows written by the table's key

namespace detail {

// "[A] = ? AND [B] = ?" and the object's values of the key columns, whatever their use.
template <class T>
std::pair<QString, QVariantList> keyOf(const T& object, const TableDef& table, std::span<const ColumnMap<T>> map)
{
    QStringList clause;
    QVariantList values;
    for (const QString& key : keyColumns(table)) {
        const auto found = std::find_if(map.begin(), map.end(), [&](const ColumnMap<T>& c) {
            return key.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0;
        });
        if (found == map.end())
            throw Error(QStringLiteral("The key column %1.%2 has no member.").arg(QLatin1String(table.name), key));
        clause << QLatin1Char('[') + key + QStringLiteral("] = ?");
        values << columnValue(object, *found);
    }
    return {clause.join(QStringLiteral(" AND ")), values};
}

}  // namespace detail

// Updates the object's row, found by the table's key (every row of a table
// without one); returns the number of rows touched.
template <class T>
int updateRow(Connection& connection, const QString& table, const T& object, std::span<const ColumnMap<T>> map)
{
    auto [where, keyValues] = detail::keyOf(object, tableOf(table), map);
    return connection.ExecuteSql(updateStatement(table, map, where), columnValues(object, map, Updated) + keyValues);
}

// Inserts the object's row; returns the number the table's Counter column gave
// it, 0 for a table without one.
template <class T>
qint64 insertRow(Connection& connection, const QString& table, const T& object, std::span<const ColumnMap<T>> map)
{
    const QString counter = counterColumn(tableOf(table));
    const QVariantList values = columnValues(object, map, Inserted);
    if (counter.isEmpty()) {
        connection.ExecuteSql(insertStatement(table, map), values);
        return 0;
    }
    return connection.OpenRecordset(insertStatement(table, map) + QStringLiteral(" RETURNING ") + counter, values)
        .field(0)
        .toLong();
}

// The one save of a record's row: an update by the table's key unless the
// object is new, and an insert when it is new or the update touched no row (a
// row removed meanwhile by another workstation is written again rather than
// lost). beforeInsert runs on the object just before an insert, for the values
// only a new row takes. True when it inserted.
template <class T, class BeforeInsert>
bool saveRow(Connection& connection, const QString& table, T& object, std::span<const ColumnMap<T>> map, bool isNew,
             BeforeInsert&& beforeInsert)
{
    if (!isNew && updateRow(connection, table, object, map) > 0)
        return false;
    beforeInsert(object);
    insertRow(connection, table, object, map);
    return true;
}

template <class T>
bool saveRow(Connection& connection, const QString& table, const T& object, std::span<const ColumnMap<T>> map,
             bool isNew = false)
{
    if (!isNew && updateRow(connection, table, object, map) > 0)
        return false;
    insertRow(connection, table, object, map);
    return true;
}

// ---- The map held against the table's declaration

// Whether a member of type V holds a column of the type, both ways.
template <class V>
bool memberHolds(ColumnType type)
{
    if constexpr (std::is_same_v<V, QString>)
        return type == ColumnType::Text || type == ColumnType::Memo;
    else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, qint64>)
        return type == ColumnType::Integer || type == ColumnType::Long || type == ColumnType::Counter ||
               type == ColumnType::Colour;
    else if constexpr (std::is_same_v<V, bool>)
        return type == ColumnType::Boolean;
    else if constexpr (std::is_same_v<V, double>)
        return type == ColumnType::Double;
    else if constexpr (std::is_same_v<V, Money>)
        return type == ColumnType::Money;
    else if constexpr (std::is_same_v<V, QDate>)
        return type == ColumnType::Date || type == ColumnType::Text;  // a card's expiry is kept as ISO text
    else if constexpr (std::is_same_v<V, QTime>)
        return type == ColumnType::Time;
    else
        return type == ColumnType::DateTime;
}

// What keeps the map from fitting the table's declaration, one line per column
// (not declared, or of a type its member cannot hold); empty when it fits.
template <class T>
QStringList misfitsOf(const QString& table, std::span<const ColumnMap<T>> map)
{
    const TableDef* declared = findTable(table);
    if (!declared)
        return {QStringLiteral("%1 is not declared").arg(table)};
    QStringList misfits;
    for (const ColumnMap<T>& c : map) {
        const ColumnDef* column = findColumn(*declared, QLatin1String(c.column));
        if (!column)
            misfits << QStringLiteral("%1.%2 is not declared").arg(table, QLatin1String(c.column));
        else if (!std::visit(
                     [&](auto member) {
                         using V = std::remove_cvref_t<decltype(std::declval<const T&>().*member)>;
                         return memberHolds<V>(column->type);
                     },
                     c.member))
            misfits << QStringLiteral("%1.%2 is declared of another type than its member")
                           .arg(table, QLatin1String(c.column));
    }
    return misfits;
}

}  // namespace rvh
