#pragma once

#include "Recordset.h"
#include "SqlDialect.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class QSqlQuery;

namespace rvh {

class Clock;
class HotStatement;
class PgStatements;
class SqliteStatements;
class StatementCache;
struct PreparedStatement;

// Cursor kinds of OpenRecordset. Forward-only reads rows as it moves and is the
// cheap default; static reads them all at once, so it can move back and count them.
enum CursorType { adOpenForwardOnly = 0, adOpenStatic = 3 };

// Where a database lives: a SQLite file, or a PostgreSQL server given as a
// postgresql:// URI or a "host=... dbname=..." string.
struct DatabaseLocation {
    Engine engine = Engine::SQLite;
    QString path;  // SQLite file
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    QString options;  // further key=value pairs for the driver

    // Throws Error for a location this platform cannot open (a SQL Server connection string).
    static DatabaseLocation parse(const QString& location);
    // For windows and messages: never shows the password.
    QString display() const;
};

// One database connection of a workstation (gConnection). Every statement is
// written in the Access dialect with its values bound as ? parameters.
class Connection {
public:
    explicit Connection(QString location, const Clock* clock = nullptr);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open();  // throws DatabaseError
    void close();
    bool isOpen() const;

    const QString& location() const { return m_location; }
    const DatabaseLocation& parsedLocation() const { return m_parsed; }
    Engine engine() const { return m_parsed.engine; }
    const Clock* clock() const { return m_clock; }
    void setClock(const Clock* clock) { m_clock = clock; }

    Recordset OpenRecordset(const QString& sql, const QVariantList& params = {}, CursorType cursor = adOpenForwardOnly);
    // A hot path's statement: a static recordset of its rows, read through the engine's own
    // client on SQLite (see HotStatement), in the same transaction as every other statement.
    Recordset OpenRecordset(const HotStatement& statement, const QVariantList& params = {});
    // A statement that is a whole transaction by itself, after the statements of `serverLocks`
    // (LOCK TABLE ..., sent on PostgreSQL only): there the begin, the locks, the statement and
    // the commit go to the server in one message, so that the locks are held while the server
    // works and never while this workstation waits for its answer. A static recordset of its
    // rows. Only outside a transaction; serialization failures are the caller's to retry. On
    // SQLite, or while the driver still reads a result, it runs as an ordinary transaction.
    Recordset RunAlone(const QString& sql, const QVariantList& params, const QStringList& serverLocks);
    // Returns the number of rows affected.
    int ExecuteSql(const QString& sql, const QVariantList& params = {});
    // Highest value of the field, 0 when the table has no rows.
    qint64 GetMaxValue(const QString& table, const QString& field);

    // Runs SQL text as it stands, without dialect rewrites (schema work only).
    void executeNative(const QString& sql);
    // The engine client's own connection (a PGconn* or sqlite3* in the variant), for the
    // tests that watch what goes to the server.
    QVariant driverHandle() const;
    bool tableExists(const QString& table) const;
    QStringList columnNames(const QString& table) const;
    QStringList tableNames() const;

    // Used by the transaction guard.
    int transactionDepth() const { return m_depth; }
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();  // an inner guard only marks the whole for rollback

private:
    // Binds and executes the statement, prepared once per connection; the caller gives it
    // back to the cache (keyed by the returned text) when done with its result.
    PreparedStatement run(const QString& accessSql, const QVariantList& params, bool forwardOnly, QString& sql);
    void giveBack(const QString& sql, PreparedStatement statement);
    void refuseWhileAborted() const;
    void clearStatements();
    [[noreturn]] void fail(const QSqlQuery& query, const QString& statement);

    QString m_location;
    DatabaseLocation m_parsed;
    QString m_name;  // the driver's connection name
    const Clock* m_clock;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    // PostgreSQL ends a transaction at its first failed statement: it is rolled
    // back at once, so that statements released while the error unwinds are
    // freed, and the rest of the operation is refused until its guard ends it.
    bool m_aborted = false;
    QString m_abortCode;
    std::shared_ptr<StatementCache> m_statements;
    std::unique_ptr<SqliteStatements> m_hot;  // SQLite only, made on first use
    std::unique_ptr<PgStatements> m_alone;    // PostgreSQL only, made on first use
};

}  // namespace rvh
