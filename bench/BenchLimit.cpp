/*
 * Gives each engine a thin RawConnection over its C client library, and openRaw picks the SQLite
 * or libpq class. prepare keeps a statement and returns an integer handle, and run binds values as
 * text and returns each row's first column. lines runs one ad hoc statement and joins all its
 * columns. Failures to open, prepare or run throw std::runtime_error with the engine's message,
 * and a handle is meaningful only on the connection that made it.
 */
#include "BenchLimit.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {

namespace {

class RawSqlite : public RawConnection {
public:
    explicit RawSqlite(const QString& path)
    {
        // Opens read-write without the create flag, so a missing file throws instead of making an
        // empty database.
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // Mapped as the program maps it, so that both read the pages alike.
        sqlite3_exec(m_db, "PRAGMA mmap_size=2147418112", nullptr, nullptr, nullptr);
    }
    ~RawSqlite() override
    {
        // Statements from prepare live until here, and each is finalized before the database is
        // closed.
        for (sqlite3_stmt* s : m_statements)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }

    int prepare(const QString& sql) override
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        m_statements.push_back(s);
        // The handle is the statement's index in m_statements, so the first prepare returns 0.
        return int(m_statements.size()) - 1;
    }

    std::vector<QString> run(int statement, const QStringList& values) override
    {
        sqlite3_stmt* s = m_statements[size_t(statement)];
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray v = values[i].toUtf8();
            // Positions are 1-based, and SQLITE_TRANSIENT makes SQLite copy the text, since v is
            // freed at the end of each pass.
            sqlite3_bind_text(s, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        std::vector<QString> rows;
        while (sqlite3_step(s) == SQLITE_ROW)
            rows.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
        // Reset lets the next run step the statement from the start; its bindings stay until
        // overwritten.
        sqlite3_reset(s);
        return rows;
    }

    QStringList lines(const QString& sql) override
    {
        QStringList out;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList columns;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
            out << columns.join(QStringLiteral(" | "));
        }
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
};

class RawPostgres : public RawConnection {
public:
    explicit RawPostgres(const QString& conninfo)
    {
        m_db = PQconnectdb(conninfo.toUtf8().constData());
        if (PQstatus(m_db) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(m_db));
    }
    ~RawPostgres() override { PQfinish(m_db); }

    int prepare(const QString& sql) override
    {
        const int id = m_count++;
        // Server-side statements are named s0, s1, … by a per-connection counter, and run rebuilds
        // the name from the handle.
        const QByteArray name = "s" + QByteArray::number(id);
        PGresult* r = PQprepare(m_db, name.constData(), sql.toUtf8().constData(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(m_db));
        return id;
    }

    std::vector<QString> run(int statement, const QStringList& values) override
    {
        std::vector<QByteArray> bytes;
        std::vector<const char*> params;
        // All byte arrays are built before any pointer is taken, so each pointer refers to an
        // element that lives until the call returns.
        bytes.reserve(size_t(values.size()));
        params.reserve(size_t(values.size()));
        for (const QString& v : values)
            bytes.push_back(v.toUtf8());
        for (const QByteArray& b : bytes)
            params.push_back(b.constData());
        const QByteArray name = "s" + QByteArray::number(statement);
        // Null lengths and formats send every parameter as text, and the final 0 asks for text
        // results.
        PGresult* r = PQexecPrepared(m_db, name.constData(), int(params.size()), params.data(), nullptr, nullptr, 0);
        // Only a result with rows counts as success, so a statement returning none, such as a
        // plain INSERT, throws.
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            PQclear(r);
            throw std::runtime_error(PQerrorMessage(m_db));
        }
        std::vector<QString> rows;
        rows.reserve(size_t(PQntuples(r)));
        for (int i = 0; i < PQntuples(r); ++i)
            rows.push_back(QString::fromUtf8(PQgetvalue(r, i, 0)));
        PQclear(r);
        return rows;
    }

    QStringList lines(const QString& sql) override
    {
        PGresult* r = PQexec(m_db, sql.toUtf8().constData());
        QStringList out;
        for (int i = 0; i < PQntuples(r); ++i) {
            QStringList columns;
            for (int c = 0; c < PQnfields(r); ++c)
                columns << QString::fromUtf8(PQgetvalue(r, i, c));
            out << columns.join(QStringLiteral(" | "));
        }
        PQclear(r);
        return out;
    }

private:
    PGconn* m_db = nullptr;
    int m_count = 0;
};

}  // namespace

std::unique_ptr<RawConnection> openRaw(const QString& location, bool postgres)
{
    // location is a libpq connection string for PostgreSQL and a file path for SQLite.
    if (postgres)
        return std::make_unique<RawPostgres>(location);
    return std::make_unique<RawSqlite>(location);
}

}  // namespace bench
