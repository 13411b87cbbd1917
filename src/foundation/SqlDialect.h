#pragma once

#include <QString>
#include <QStringList>

namespace rvh {

enum class Engine { SQLite, PostgreSQL };

// The Access-dialect rewrites a SQL Server connection would need, done on tokens
// so that string literals and quoted names are never touched.
QString TranslateToSqlServer(const QString& accessSql);

// The column each ? of the statement stands for, where the text shows it: an INSERT's
// column list, "Name = ?" (or <>, <, >, LIKE...) in SET and WHERE, "? = Name". Empty
// where it does not; used to name the field in messages about a value.
QStringList parameterColumns(const QString& accessSql);

// Rewrites Access-dialect SQL for the engine at hand. Each distinct text is
// translated once and cached.
QString translateForEngine(const QString& accessSql, Engine engine);

// The ? of a statement numbered $1, $2... as PostgreSQL's own prepared statements take them.
QString numberPlaceholders(const QString& sql);

}  // namespace rvh
