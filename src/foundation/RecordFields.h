#pragma once

// A record as a map of field name to value, built from the same column maps
// that load and save its table: for stores that are not tables, such as an
// accounting package's ledger. Values are plain (text, number, Boolean);
// money travels as its exact text.

#include "RecordMapping.h"

#include <QVariantMap>

namespace rvh {

template <class T>
QVariantMap fieldsOf(const T& object, std::span<const ColumnMap<T>> map)
{
    QVariantMap fields;
    for (const ColumnMap<T>& c : map) {
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(object.*member)>;
                if constexpr (std::is_same_v<V, Money>)
                    fields.insert(QString::fromLatin1(c.column), (object.*member).toSqlText());
                else
                    fields.insert(QString::fromLatin1(c.column), QVariant(object.*member));
            },
            c.member);
    }
    return fields;
}

// Sets every member whose field is present; the others keep their values.
template <class T>
void loadFields(T& object, const QVariantMap& fields, std::span<const ColumnMap<T>> map)
{
    for (const ColumnMap<T>& c : map) {
        const auto found = fields.constFind(QString::fromLatin1(c.column));
        if (found == fields.constEnd() || found->isNull())
            continue;
        const QVariant& v = *found;
        std::visit(
            [&](auto member) {
                using V = std::remove_reference_t<decltype(object.*member)>;
                if constexpr (std::is_same_v<V, QString>)
                    object.*member = v.toString();
                else if constexpr (std::is_same_v<V, int>)
                    object.*member = v.toInt();
                else if constexpr (std::is_same_v<V, qint64>)
                    object.*member = v.toLongLong();
                else if constexpr (std::is_same_v<V, bool>)
                    object.*member = v.toBool();
                else if constexpr (std::is_same_v<V, double>)
                    object.*member = v.toDouble();
                else if constexpr (std::is_same_v<V, Money>)
                    object.*member = Money::parse(v.toString()).value_or(Money());
                else
                    object.*member = v.value<V>();
            },
            c.member);
    }
}

}  // namespace rvh
