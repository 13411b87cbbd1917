/*
 * Runs HotStatements on SQLite through the engine's own client. Each HotStatement takes the next
 * number of a counter shared by the process. Each SqliteStatements object keeps a list indexed by
 * those numbers, and prepares an entry on its first run after translating the Access text for
 * SQLite and caching its column names. Each run checks and binds the values, reads every row into
 * variants and hands them to makeRecordset. A guard resets the statement so it can be reused.
 * Failures become DatabaseError with SQLite's message and result code.
 */
#include "HotStatement.h"

#include "Errors.h"
#include "SqlDriverSupport.h"

#include <sqlite3.h>
#include <QAtomicInt>
#include <QSqlDriver>

namespace rvh {

namespace {

// Numbers start at 0 and each statement takes the next one, so they serve as dense indexes into
// each connection's list of prepared statements.
QAtomicInt statementCounter;

// Resets the statement and drops its values when a run ends, however it ends.
class ResetAfterRun {
public:
    explicit ResetAfterRun(sqlite3_stmt* statement) : m_statement(statement) {}
    // Runs whether run returns or throws, so the next run of the cached statement starts at its
    // first row with no values left bound.
    ~ResetAfterRun()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    ResetAfterRun(const ResetAfterRun&) = delete;
    ResetAfterRun& operator=(const ResetAfterRun&) = delete;

private:
    sqlite3_stmt* m_statement;
};

int bindText(sqlite3_stmt* statement, int position, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this function returns.
    return sqlite3_bind_text(statement, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// As the driver binds each kind of value, after toBindValue has turned dates, times,
// money and flags into what SQLite keeps.
int bindValue(sqlite3_stmt* statement, int position, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, position);
    // Int and Bool are bound as 32-bit integers, with true as 1. UInt and LongLong are bound as
    // 64-bit integers so large unsigned values fit. Anything else is bound as its text.
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, position, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, position, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, position, value.toLongLong());
    default:
        return bindText(statement, position, value.toString());
    }
}

// A column of the current row as the driver reads it.
QVariant columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        // NULL becomes a null variant typed as QString, so it reads as null rather than as a
        // number.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default: {
        // This covers SQLITE_TEXT. Column bytes are asked for after the text, so they give the
        // UTF-8 length.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
    }
    }
}

}  // namespace

// fetchAndAddRelaxed returns the value before adding, so the first statement gets number 0.
HotStatement::HotStatement(QString accessSql)
    : m_sql(std::move(accessSql)), m_number(statementCounter.fetchAndAddRelaxed(1))
{
}

sqlite3* sqliteHandleOf(const QSqlDatabase& db)
{
    // The Qt SQLite driver hands over its connection as a variant holding sqlite3*. The type name
    // is checked before the cast so that another driver's handle is refused.
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("The SQLite driver did not give its connection."));
    sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.constData());
    if (!sqlite)
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    return sqlite;
}

// Entries that were never prepared hold null, which sqlite3_finalize accepts.
SqliteStatements::~SqliteStatements()
{
    for (const Prepared& p : m_prepared)
        sqlite3_finalize(p.statement);
}

// sqlite3_errmsg reads the connection's latest error, so this has to follow the failing call
// directly.
void SqliteStatements::fail(int code, const QString& sql) const
{
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)), sql, QString::number(code));
}

SqliteStatements::Prepared& SqliteStatements::prepare(const HotStatement& statement)
{
    // The list grows to cover the number: number 5 on an empty list gives 6 null entries. A
    // non-null entry means the statement is already prepared on this connection.
    const auto number = size_t(statement.number());
    if (number >= m_prepared.size())
        m_prepared.resize(number + 1);
    Prepared& p = m_prepared[number];
    if (p.statement)
        return p;
    const QString sql = translateForEngine(statement.accessSql(), Engine::SQLite);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const int code =
        sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    if (code != SQLITE_OK) {
        // The entry stays null after a failed prepare, so a later run tries the prepare again.
        sqlite3_finalize(prepared);
        fail(code, sql);
    }
    QStringList names;
    // Column names are read once here, and every run shares them through p.columns.
    for (int i = 0; i < sqlite3_column_count(prepared); ++i)
        names << QString::fromUtf8(sqlite3_column_name(prepared, i));
    p.statement = prepared;
    p.sql = sql;
    p.columns = ResultColumns::of(names);
    return p;
}

Recordset SqliteStatements::run(const HotStatement& statement, const QVariantList& params, const Clock* clock)
{
    Prepared& p = prepare(statement);
    sqlite3_stmt* s = p.statement;
    const ResetAfterRun reset(s);
    // Checked before binding, so a wrong number of values is reported as such instead of leaving ?
    // parameters NULL.
    if (params.size() != sqlite3_bind_parameter_count(s))
        throw DatabaseError(QStringLiteral("The statement takes %1 values, not %2.")
                                .arg(sqlite3_bind_parameter_count(s))
                                .arg(params.size()),
                            p.sql);
    // SQLite parameter positions start at 1, so params[0] binds to the first ?.
    for (qsizetype i = 0; i < params.size(); ++i)
        if (const int code = bindValue(s, int(i) + 1, toBindValue(params[i], Engine::SQLite)); code != SQLITE_OK)
            fail(code, p.sql);
    const int width = int(p.columns->names.size());
    std::vector<std::vector<QVariant>> rows;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(s)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(size_t(width));
        for (int c = 0; c < width; ++c)
            row.push_back(columnValue(s, c));
        rows.push_back(std::move(row));
    }
    // Any step result other than SQLITE_DONE is an error, and the rows already read are dropped
    // with the throw.
    if (code != SQLITE_DONE)
        fail(code, p.sql);
    return makeRecordset(std::move(rows), p.columns, clock);
}

}  // namespace rvh
