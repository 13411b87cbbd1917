#pragma once

#include <QString>

namespace rvh {

enum class Engine { SQLite, PostgreSQL };

// The Access-dialect rewrites a SQL Server connection would need, done on tokens
// so that string literals and quoted names are never touched.
QString TranslateToSqlServer(const QString& accessSql);

// Rewrites Access-dialect SQL for the engine at hand. Each distinct text is
// translated once and cached.
QString translateForEngine(const QString& accessSql, Engine engine);

}  // namespace rvh
