#pragma once

// Text longer than its column's declared size: neither engine refuses it, so the record's
// save does, naming the column.

#include "RecordMapping.h"

#include <QStringList>
#include <QVariantList>
#include <span>

namespace rvh {

// Refuses (Refusal, the column as its field) the first value longer than its Text column;
// the values are those of the columns, in order.
void refuseOverlongText(const QString& table, const QStringList& columns, const QVariantList& values);

// The same for the object's values of the columns the map writes.
template <class T>
void refuseOverlongText(const QString& table, const T& object, std::span<const ColumnMap<T>> map)
{
    const auto written = ColumnUse(Inserted | Updated);
    refuseOverlongText(table, columnNames(map, written), columnValues(object, map, written));
}

}  // namespace rvh
