#pragma once

// Columns of a table declared once, as (column, member, use, rule), so that
// loading a record and building its INSERT and UPDATE come from one list.

#include "Money.h"
#include "Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <span>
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

// The values of the columns with the use, in declaration order, ready to bind.
template <class T>
QVariantList columnValues(const T& object, std::span<const ColumnMap<T>> map, ColumnUse use)
{
    QVariantList values;
    for (const ColumnMap<T>& c : map) {
        if (!(c.use & use))
            continue;
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(object.*member)>;
                if constexpr (std::is_same_v<V, Money>)
                    values << QVariant::fromValue(object.*member);
                else
                    values << QVariant(object.*member);
            },
            c.member);
    }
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

}  // namespace rvh
