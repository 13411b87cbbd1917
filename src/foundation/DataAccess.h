#pragma once

// The data access layer: the connection, recordsets and the small helpers
// that format values for SQL text and read fields null-safely.

#include "Connection.h"
#include "Errors.h"
#include "Recordset.h"
#include "Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace rvh {

// Turns a null into the default of a type word ("STRING", "INTEGER", "LONG",
// "BOOLEAN", "DATE", "TIME", "CURRENCY", "COLOUR"); see each word's rule.
QVariant NullToDefault(const QVariant& value, const QString& typeWord, const QDate& today = QDate::currentDate());
bool IsNullOrEmpty(const QVariant& value);

// Formatting for SQL text. Business statements bind their values instead;
// these stay for reports and for the texts the database sets keep.
QString SqlQuote(const QString& text);
QString SqlDate(const QDate& date, bool abbreviate = false);
QString SqlTime(const QTime& time);

// Pieces of connection strings.
QString GetMdbPath(const QString& connectionString);
QString GetConnectionValue(const QString& connectionString, const QString& key);

inline constexpr int kLightGrey = 0xC0C0C0;

}  // namespace rvh
