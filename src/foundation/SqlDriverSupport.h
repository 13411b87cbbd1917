#pragma once

// Internal to the data access layer: what the driver needs and gives back.

#include "Recordset.h"
#include "SqlDialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace rvh {

class Clock;
class HotStatement;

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

// The columns of one statement's result, looked up once per statement rather than per row.
struct ResultColumns {
    QStringList names;
    QHash<QString, int> exact;
    QHash<QString, int> folded;  // lower-cased, for names written in another case

    static std::shared_ptr<const ResultColumns> of(const QSqlQuery& query);
    static std::shared_ptr<const ResultColumns> of(const QStringList& names);
    int indexOf(const QString& name) const;
};

// A prepared statement with its result's columns, once known.
struct PreparedStatement {
    QSqlQuery query;
    std::shared_ptr<const ResultColumns> columns;
    // How many values its last run bound: the driver keeps them, so a run with fewer would
    // silently take the rest from the run before.
    qsizetype boundValues = -1;

    PreparedStatement() = default;
    PreparedStatement(QSqlQuery q, std::shared_ptr<const ResultColumns> c, qsizetype bound)
        : query(std::move(q)), columns(std::move(c)), boundValues(bound)
    {
    }
    PreparedStatement(PreparedStatement&&) noexcept = default;
    PreparedStatement& operator=(PreparedStatement&&) noexcept = default;
};

// The prepared statements of one connection, by their text as the engine runs it, so that
// a statement run again is bound and executed without being prepared anew. A statement
// an open recordset still reads is out of the cache until the recordset is done with it.
class StatementCache {
public:
    explicit StatementCache(int capacity) : m_capacity(capacity) {}
    std::optional<PreparedStatement> take(const QString& sql);
    // Finishes the statement's result and keeps it, dropping the least recently used one
    // when full.
    void give(const QString& sql, PreparedStatement statement);
    void clear();
    int size() const { return int(m_entries.size()); }

private:
    struct Entry {
        PreparedStatement statement;
        quint64 lastUse = 0;
    };
    int m_capacity;
    quint64 m_uses = 0;
    std::unordered_map<QString, Entry> m_entries;
};

// Called once when a recordset no longer needs its statement.
using StatementRelease = std::function<void(QSqlQuery&)>;

Recordset makeRecordset(QSqlQuery query, bool forwardOnly, const Clock* clock,
                        std::shared_ptr<const ResultColumns> columns = {}, StatementRelease release = {});
// A static recordset over rows already read.
Recordset makeRecordset(std::vector<std::vector<QVariant>> rows, std::shared_ptr<const ResultColumns> columns,
                        const Clock* clock);

// The hot statements of one SQLite connection, each prepared on its first run and kept
// until the connection closes or its tables change.
class SqliteStatements {
public:
    explicit SqliteStatements(sqlite3* db) : m_db(db) {}
    ~SqliteStatements();
    SqliteStatements(const SqliteStatements&) = delete;
    SqliteStatements& operator=(const SqliteStatements&) = delete;

    // Binds the values by position, reads every row as the driver would give it and resets
    // the statement, failed or not, so that it holds nothing open in the transaction.
    Recordset run(const HotStatement& statement, const QVariantList& params, const Clock* clock);

private:
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        QString sql;  // as the engine runs it, for errors
        std::shared_ptr<const ResultColumns> columns;
    };
    Prepared& prepare(const HotStatement& statement);
    [[noreturn]] void fail(int code, const QString& sql) const;

    sqlite3* m_db;
    std::vector<Prepared> m_prepared;  // by the statement's number
};

// The connection's sqlite3 handle, from the driver.
sqlite3* sqliteHandleOf(const QSqlDatabase& db);

// Statements that are whole transactions by themselves on one PostgreSQL connection, sent
// through libpq beside the driver: each is prepared on the server on its first run and kept
// for the session.
class PgStatements {
public:
    explicit PgStatements(pg_conn* server) : m_server(server) {}

    // Sends `begin`, the statements of `ahead` (without values), the statement and a commit
    // in one message, and reads every row as the driver would give it. Nothing, with nothing
    // sent, while the driver is still reading a result on the connection. On failure the
    // server's transaction is ended and DatabaseError carries its SQLSTATE.
    std::optional<Recordset> runAlone(const QString& begin, const QStringList& ahead, const QString& sql,
                                      const QVariantList& bindValues, const Clock* clock);

private:
    // The server's name of the prepared statement, or "" while the connection is busy.
    QByteArray prepare(const QString& sql);

    pg_conn* m_server;
    QHash<QString, QByteArray> m_names;  // by the statement's text as the server runs it
};

// The connection's PGconn, from the driver.
pg_conn* pgHandleOf(const QSqlDatabase& db);

}  // namespace rvh
