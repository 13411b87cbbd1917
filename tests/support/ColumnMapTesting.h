#pragma once

// Round-trip helpers for classes whose columns are declared as a column map.

#include "Connection.h"
#include "RecordMapping.h"

#include <gtest/gtest.h>
#include <span>

namespace rvh {

// A column map held against its table: every mapped column is declared by the
// table with a type its member holds, and the database the updater created has it.
template <class T>
void expectMapFitsTable(Connection& connection, const QString& table, std::span<const ColumnMap<T>> map)
{
    EXPECT_EQ(misfitsOf(table, map).join(QLatin1Char('\n')), QString()) << table.toStdString();
    const QStringList created = connection.columnNames(table);
    for (const ColumnMap<T>& c : map)
        EXPECT_TRUE(created.contains(QLatin1String(c.column), Qt::CaseInsensitive))
            << table.toStdString() << "." << c.column << " is not in the created database";
}

// The column's value as text, so two objects compare column by column.
template <class T>
QString columnText(const T& object, const ColumnMap<T>& c)
{
    return std::visit(
        [&](auto member) -> QString {
            using V = std::remove_cvref_t<decltype(object.*member)>;
            const V& v = object.*member;
            if constexpr (std::is_same_v<V, QString>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return v ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<V, Money>)
                return v.toSqlText();
            else if constexpr (std::is_same_v<V, QDate> || std::is_same_v<V, QDateTime> || std::is_same_v<V, QTime>)
                return v.toString(Qt::ISODate);
            else
                return QString::number(v);
        },
        c.member);
}

// The key and the stamps that a record's save writes itself.
template <class T>
bool writtenBySave(const ColumnMap<T>& c)
{
    const QLatin1String name(c.column);
    return name == QLatin1String("Code") || name == QLatin1String("GUID") || name == QLatin1String("DateCreated") ||
           name == QLatin1String("DateModified");
}

// Gives every column but the skipped ones a value that differs from its
// neighbours', from the defaults and from other rounds; Booleans alternate
// with the round, so two rounds set each both ways.
template <class T, class Skip>
void fillColumns(T& object, std::span<const ColumnMap<T>> map, int round, Skip skip)
{
    int i = 0;
    for (const ColumnMap<T>& c : map) {
        ++i;
        if (skip(c))
            continue;
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(object.*member)>;
                V& v = object.*member;
                if constexpr (std::is_same_v<V, QString>)
                    v = QStringLiteral("v%1r%2").arg(i).arg(round);
                else if constexpr (std::is_same_v<V, bool>)
                    v = (i + round) % 2 == 1;
                else if constexpr (std::is_same_v<V, Money>)
                    v = Money::fromUnits(10000 * i + 1234 + round);
                else if constexpr (std::is_same_v<V, QDate>)
                    v = QDate(2020 + round, 1 + i % 12, 1 + i % 28);
                else if constexpr (std::is_same_v<V, QTime>)
                    v = QTime(i % 24, round, i % 60);
                else if constexpr (std::is_same_v<V, QDateTime>)
                    v = QDateTime(QDate(2021, 1 + i % 12, 1 + i % 28), QTime(i % 24, round, 0));
                else if constexpr (std::is_same_v<V, double>)
                    v = i + 0.25 + round;
                else
                    v = 3 + i + 100 * round;
            },
            c.member);
    }
}

}  // namespace rvh
