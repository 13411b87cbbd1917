#pragma once

// Internal to the data access layer: what the driver needs and gives back.

#include "Recordset.h"
#include "SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <memory>

namespace rvh {

class Clock;

// Dates, times and money are bound as text, so that both engines store the
// business's wall-clock values and exact amounts whatever the zones involved.
QVariant toBindValue(const QVariant& value, Engine engine);

// Why a value cannot be stored and read back unchanged on every engine, or "" when it
// can: text holding a NUL character or half of a UTF-16 pair, an amount beyond
// kLargestStoredAmount, a date outside the handled years or an invalid date and time.
QString unstorableReason(const QVariant& value);

// SUM and TOTAL that add money without drift over many rows, and a NOCASE collation
// that folds every letter, as PostgreSQL's citext does. Throws DatabaseError when the
// collation cannot be registered: writing codes without it would leave indexes unsorted.
void registerSqliteFunctions(QSqlDatabase& db);

Recordset makeRecordset(QSqlQuery query, bool forwardOnly, const Clock* clock);

}  // namespace rvh
