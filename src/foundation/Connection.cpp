/*
 * Opens and runs SQL on one SQLite file or PostgreSQL database. Each Connection registers its own
 * named QSqlDatabase, which it parses from the location text. Every statement passes through
 * run(): values are checked, the Access-style SQL is translated for the engine, and a prepared
 * query is taken from a cache keyed by the translated text. Afterwards giveBack or the recordset's
 * release hands the query back. Transactions nest through m_depth, with only the outermost level
 * sending BEGIN and COMMIT. An inner rollback marks the whole transaction rollback-only. A
 * PostgreSQL failure inside a transaction rolls back at once and makes later statements refuse
 * until the outermost level ends.
 */
#include "Connection.h"

#include "Clock.h"
#include "Errors.h"
#include "HotStatement.h"
#include "SqlDriverSupport.h"
#include "Transaction.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>

namespace rvh {

namespace {

// Gives each Connection a unique name in Qt's process-wide registry of database connections.
QAtomicInt connectionCounter;

// Enough for the statements of a busy window and the operations behind it.
constexpr int kCachedStatements = 128;

bool isSqlServerConnectionString(const QString& location)
{
    // Recognises the Provider= of SQL Server OLE DB drivers in any case, so such locations get a
    // clear refusal instead of being treated as a file path.
    static const QRegularExpression provider(QStringLiteral("provider\\s*=\\s*(sqloledb|sqlncli|msoledbsql)"),
                                             QRegularExpression::CaseInsensitiveOption);
    return provider.match(location).hasMatch();
}

bool isKeyValueString(const QString& location)
{
    // Case-sensitive. A key only counts at the start of the text or after whitespace, so "myhost="
    // does not match.
    static const QRegularExpression key(QStringLiteral("(^|\\s)(host|hostaddr|dbname|port|user)\\s*="));
    return key.match(location).hasMatch();
}

// libpq-style "key=value key='va lue'" pairs.
QList<std::pair<QString, QString>> splitKeyValues(const QString& text)
{
    QList<std::pair<QString, QString>> pairs;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        const int keyStart = i;
        while (i < n && text[i] != QLatin1Char('=') && !text[i].isSpace())
            ++i;
        const QString key = text.mid(keyStart, i - keyStart);
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n || text[i] != QLatin1Char('='))
            break;
        ++i;
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('\'')) {
            for (++i; i < n && text[i] != QLatin1Char('\''); ++i) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += text[i];
            }
            ++i;
        } else {
            while (i < n && !text[i].isSpace())
                value += text[i++];
        }
        if (!key.isEmpty())
            pairs.append({key, value});
    }
    return pairs;
}

}  // namespace

DatabaseLocation DatabaseLocation::parse(const QString& location)
{
    DatabaseLocation loc;
    const QString text = location.trimmed();
    if (isSqlServerConnectionString(text))
        throw Error(
            QStringLiteral("SQL Server databases are not supported on this platform. "
                           "Choose a SQLite database file or a PostgreSQL server."));
    // URL form. The port defaults to 5432, and the path "/rentals" gives the database name
    // "rentals". The query items are joined with ';' into the form QPSQL takes for connect
    // options.
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"))) {
        const QUrl url(text);
        if (!url.isValid())
            throw Error(QStringLiteral("The PostgreSQL address is not valid."));
        loc.engine = Engine::PostgreSQL;
        loc.host = url.host();
        loc.port = url.port(5432);
        loc.database = url.path().mid(1);
        loc.user = url.userName(QUrl::FullyDecoded);
        loc.password = url.password(QUrl::FullyDecoded);
        QStringList options;
        for (const auto& [k, v] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
            options << k + QLatin1Char('=') + v;
        loc.options = options.join(QLatin1Char(';'));
        return loc;
    }
    if (isKeyValueString(text)) {
        loc.engine = Engine::PostgreSQL;
        QStringList options;
        for (const auto& [key, value] : splitKeyValues(text)) {
            // Known keys fill their fields, and any other key is passed on as a connect option.
            // When both host and hostaddr are given, the later one wins.
            if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
                loc.host = value;
            else if (key == QLatin1String("port"))
                loc.port = value.toInt();
            else if (key == QLatin1String("dbname"))
                loc.database = value;
            else if (key == QLatin1String("user"))
                loc.user = value;
            else if (key == QLatin1String("password"))
                loc.password = value;
            else
                options << key + QLatin1Char('=') + value;
        }
        loc.options = options.join(QLatin1Char(';'));
        return loc;
    }
    // Anything that is neither a URL nor a key/value string, including empty text, is taken as a
    // SQLite file path.
    loc.engine = Engine::SQLite;
    loc.path = text;
    return loc;
}

QString DatabaseLocation::display() const
{
    if (engine == Engine::SQLite)
        return path;
    // Leaves out the password, so the text can appear in error messages. Example: "PostgreSQL
    // app@db:5432/rentals".
    QString shown = QStringLiteral("PostgreSQL %1@%2:%3/%4").arg(user, host).arg(port).arg(database);
    return shown;
}

// The location is parsed in the constructor, so an unsupported or invalid location throws before
// the connection is opened.
Connection::Connection(QString location, const Clock* clock)
    : m_location(std::move(location)), m_parsed(DatabaseLocation::parse(m_location)),
      m_name(QStringLiteral("rvh-%1").arg(connectionCounter.fetchAndAddRelaxed(1))), m_clock(clock),
      m_statements(std::make_shared<StatementCache>(kCachedStatements))
{
}

Connection::~Connection()
{
    close();
}

void Connection::open()
{
    // Calling open again on an open connection does nothing.
    if (isOpen())
        return;
    if (m_parsed.engine == Engine::SQLite) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(m_parsed.path);
        // Waits up to 15 seconds for another workstation's lock before a statement fails as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
        if (!db.open()) {
            const QString text = db.lastError().text();
            // The local handle is dropped before removeDatabase, which otherwise warns that the
            // connection is still in use.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DatabaseError(QStringLiteral("Could not open the database %1: %2").arg(m_parsed.display(), text));
        }
        QSqlQuery q(db);
        // Readers go on while one workstation writes.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // The file is mapped (up to the most SQLite maps, about 2 GB), so that look-ups into
        // a long history and large reads touch memory instead of a read call per page.
        q.exec(QStringLiteral("PRAGMA mmap_size=2147418112"));
        q.finish();  // it answers with a row; a statement left open blocks the collation below
        registerSqliteFunctions(db);
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setHostName(m_parsed.host);
    db.setPort(m_parsed.port);
    db.setDatabaseName(m_parsed.database);
    db.setUserName(m_parsed.user);
    db.setPassword(m_parsed.password);
    db.setConnectOptions(m_parsed.options);
    if (!db.open()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DatabaseError(QStringLiteral("Could not open the database %1: %2").arg(m_parsed.display(), text));
    }
    QSqlQuery q(db);
    // Hides server notices below warning level, which would otherwise reach the client output.
    q.exec(QStringLiteral("SET client_min_messages = warning"));
}

void Connection::close()
{
    // The cache is cleared even when the connection was never opened, so no statement survives
    // into a reopened session.
    clearStatements();  // prepared statements belong to the session being closed
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // The handle lives only inside this scope, so no reference remains when removeDatabase
        // runs.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    // Resets the transaction state, so a reopened connection starts outside any transaction.
    m_depth = 0;
    m_rollbackOnly = false;
    m_aborted = false;
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

namespace {

QSqlDatabase databaseOf(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    return db;
}

// Refuses, before the driver sees it, a value the engines would store changed or
// refuse with a message quoting the row.
void checkStorable(const QString& accessSql, const QVariantList& params)
{
    // The first value that cannot be stored throws. The column comes from the value's position
    // among the ?s. For example, the second ? of an INSERT gives that column's name, or "parameter
    // 2" when the position cannot be named.
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QString reason = unstorableReason(params[i]);
        if (reason.isEmpty())
            continue;
        const QString column = parameterColumns(accessSql).value(i);
        const QString field = column.isEmpty() ? QStringLiteral("parameter %1").arg(i + 1) : column;
        throw Error(QStringLiteral("The value for %1 cannot be stored: %2.").arg(field, reason));
    }
}

void bindAll(QSqlQuery& query, const QVariantList& params, Engine engine)
{
    for (qsizetype i = 0; i < params.size(); ++i)
        query.bindValue(int(i), toBindValue(params[i], engine));
}

// Only statements that read or change rows are kept prepared; anything else may change
// the tables the kept ones were prepared against.
bool isCacheable(const QString& sql)
{
    // Statements such as CREATE, ALTER or DROP are not cached, and running one clears the whole
    // cache in run().
    const QStringView text = QStringView(sql).trimmed();
    for (const char* word : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"})
        if (text.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// BEGIN, COMMIT, ROLLBACK, LOCK and SET leave the tables as they are.
bool keepsTables(const QString& sql)
{
    const QStringView text = QStringView(sql).trimmed();
    // The names listed here leave the cache in place when run through executeNative. Any other
    // statement clears it.
    for (const char* word : {"BEGIN", "COMMIT", "ROLLBACK", "LOCK", "SET", "SELECT", "SAVEPOINT", "RELEASE", "PRAGMA"})
        if (text.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

}  // namespace

void Connection::clearStatements()
{
    m_statements->clear();
    m_hot.reset();
    m_alone.reset();
}

void Connection::refuseWhileAborted() const
{
    // After a PostgreSQL abort, every statement fails with the original error code until the
    // outermost commit or rollback.
    if (m_aborted)
        throw DatabaseError(QStringLiteral("The operation was rolled back because a part of it failed."), {},
                            m_abortCode);
}

void Connection::fail(const QSqlQuery& query, const QString& statement)
{
    const QSqlError e = query.lastError();
    // Only the first failure inside a PostgreSQL transaction sends ROLLBACK, because the server
    // refuses further statements in the failed transaction anyway. m_depth is left as it is, so
    // the enclosing guards still unwind level by level.
    if (m_depth > 0 && engine() == Engine::PostgreSQL && !m_aborted) {
        m_aborted = true;
        m_abortCode = e.nativeErrorCode();
        QSqlQuery rollback(databaseOf(m_name));
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
    throw DatabaseError(e.text(), statement, e.nativeErrorCode());
}

PreparedStatement Connection::run(const QString& accessSql, const QVariantList& params, bool forwardOnly, QString& sql)
{
    refuseWhileAborted();
    checkStorable(accessSql, params);
    sql = translateForEngine(accessSql, engine());
    const bool cacheable = isCacheable(sql);
    // take() removes the entry, so the same text run again while a recordset still reads it gets a
    // fresh query and not the busy one.
    std::optional<PreparedStatement> cached = cacheable ? m_statements->take(sql) : std::nullopt;
    PreparedStatement statement;
    // Run with another number of values, the statement is prepared afresh, so that the driver
    // checks them as on a first run.
    if (cached && cached->boundValues == params.size()) {
        statement = std::move(*cached);
    } else {
        statement.query = QSqlQuery(databaseOf(m_name));
        statement.query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        statement.query.setForwardOnly(forwardOnly);
        if (!statement.query.prepare(sql))
            fail(statement.query, sql);
    }
    // Reset on every run, because a cached query may have been prepared for the other cursor type.
    statement.query.setForwardOnly(forwardOnly);
    bindAll(statement.query, params, engine());
    statement.boundValues = params.size();
    if (!statement.query.exec())
        fail(statement.query, sql);
    // A statement that may change tables invalidates every kept statement. The empty key tells
    // giveBack and the release function to finish the query and not cache it.
    if (!cacheable) {
        clearStatements();
        sql.clear();  // not given back
    }
    return statement;
}

void Connection::giveBack(const QString& sql, PreparedStatement statement)
{
    // An empty key marks a statement that must not be cached, so its query is finished; otherwise
    // it goes back to the cache.
    if (sql.isEmpty())
        statement.query.finish();
    else
        m_statements->give(sql, std::move(statement));
}

namespace {

// SQLite: take the write lock at once, so two workstations never both read then write.
QString beginStatement(Engine engine)
{
    // On PostgreSQL, serializable isolation makes the server refuse a conflicting concurrent
    // transaction, where SQLite relies on the immediate lock.
    return engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                    : QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE");
}

bool isIdentifier(const QString& name)
{
    // Only letters, digits and underscores, not starting with a digit, so the names cannot carry
    // SQL into the text.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

}  // namespace

Recordset Connection::OpenRecordset(const QString& sql, const QVariantList& params, CursorType cursor)
{
    // Every other cursor type gives a scrollable query.
    const bool forwardOnly = cursor == adOpenForwardOnly;
    QString key;
    PreparedStatement statement = run(sql, params, forwardOnly, key);
    // Column metadata is worked out once, then travels with the cached statement and with each
    // recordset that reuses it.
    if (!statement.columns)
        statement.columns = ResultColumns::of(statement.query);
    std::shared_ptr<const ResultColumns> columns = statement.columns;
    // The recordset hands the statement back when done; a cache gone with its
    // connection just lets it go.
    std::weak_ptr<StatementCache> cache = m_statements;
    // The cache is held weakly, so a recordset that outlives its Connection finishes its query
    // instead of keeping the cache alive. An empty key also means finish.
    StatementRelease release = [cache, key, columns, bound = statement.boundValues](QSqlQuery& query) {
        const std::shared_ptr<StatementCache> owner = cache.lock();
        if (owner && !key.isEmpty())
            owner->give(key, PreparedStatement{std::move(query), columns, bound});
        else
            query.finish();
    };
    return makeRecordset(std::move(statement.query), forwardOnly, m_clock, std::move(columns), std::move(release));
}

Recordset Connection::OpenRecordset(const HotStatement& statement, const QVariantList& params)
{
    // The hot path exists only for SQLite. Other engines run the same text as an ordinary static
    // recordset.
    if (engine() != Engine::SQLite)
        return OpenRecordset(statement.accessSql(), params, adOpenStatic);
    refuseWhileAborted();
    checkStorable(statement.accessSql(), params);
    if (!m_hot)
        m_hot = std::make_unique<SqliteStatements>(sqliteHandleOf(databaseOf(m_name)));
    return m_hot->run(statement, params, m_clock);
}

Recordset Connection::RunAlone(const QString& sql, const QVariantList& params, const QStringList& serverLocks)
{
    // Must run as its own transaction, so it is refused inside one that is already open.
    if (m_depth > 0)
        throw Error(QStringLiteral("A statement run alone cannot join a transaction already begun."));
    if (engine() == Engine::PostgreSQL) {
        checkStorable(sql, params);
        if (!m_alone)
            m_alone = std::make_unique<PgStatements>(pgHandleOf(databaseOf(m_name)));
        QVariantList values;
        values.reserve(params.size());
        for (const QVariant& value : params)
            values << toBindValue(value, Engine::PostgreSQL);
        // On PostgreSQL, the native statements run the BEGIN, the lock statements and the query
        // themselves. If they return no rows, the code falls back to the guarded path below.
        if (std::optional<Recordset> rows = m_alone->runAlone(beginStatement(engine()), serverLocks,
                                                              translateForEngine(sql, engine()), values, m_clock))
            return std::move(*rows);
    }
    // The guard begins a transaction. On PostgreSQL the lock statements run first, and the commit
    // comes only after the rows sit in a static recordset.
    TransactionGuard guard(*this);
    if (engine() == Engine::PostgreSQL)
        for (const QString& lock : serverLocks)
            executeNative(lock);
    Recordset rows = OpenRecordset(sql, params, adOpenStatic);
    guard.commit();
    return rows;
}

int Connection::ExecuteSql(const QString& sql, const QVariantList& params)
{
    QString key;
    PreparedStatement statement = run(sql, params, true, key);
    // The count is read before the statement is handed back, since giveBack may finish the query.
    const int affected = statement.query.numRowsAffected();
    giveBack(key, std::move(statement));
    return affected;
}

qint64 Connection::GetMaxValue(const QString& table, const QString& field)
{
    // Names go into the text, so only plain names are accepted.
    if (!isIdentifier(table) || !isIdentifier(field))
        throw DatabaseError(QStringLiteral("Invalid table or field name: %1.%2").arg(table, field));
    // MAX skips nulls on both engines; an ordered TOP 1 would see PostgreSQL's nulls first.
    Recordset rs = OpenRecordset(QStringLiteral("SELECT MAX(%2) FROM %1").arg(table, field));
    // MAX returns a single row even for an empty table, with a null value; rs.eof() only covers a
    // result that has no row at all.
    return rs.eof() ? 0 : rs.field(0).toLong();
}

void Connection::executeNative(const QString& sql)
{
    refuseWhileAborted();
    // Anything not known to leave the tables alone clears the statement cache before it runs.
    if (!keepsTables(sql))
        clearStatements();
    QSqlQuery query(databaseOf(m_name));
    if (!query.exec(sql))
        fail(query, sql);
}

QVariant Connection::driverHandle() const
{
    return databaseOf(m_name).driver()->handle();
}

bool Connection::tableExists(const QString& table) const
{
    return tableNames().contains(table, Qt::CaseInsensitive);
}

QStringList Connection::tableNames() const
{
    QStringList names = databaseOf(m_name).tables(QSql::Tables);
    // SQLite's internal sqlite_ tables are dropped from the list.
    names.removeIf([](const QString& n) { return n.startsWith(QLatin1String("sqlite_")); });
    return names;
}

QStringList Connection::columnNames(const QString& table) const
{
    QSqlDatabase db = databaseOf(m_name);
    // PostgreSQL stores unquoted names in lower case, so the table name is looked up in lower case
    // there.
    const QSqlRecord record = db.record(m_parsed.engine == Engine::PostgreSQL ? table.toLower() : table);
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

void Connection::beginTransaction()
{
    // Post-increment: only the step from 0 to 1 sends BEGIN, and inner calls only count.
    if (m_depth++ > 0)
        return;
    m_rollbackOnly = false;
    m_aborted = false;
    try {
        executeNative(beginStatement(engine()));
    } catch (...) {
        // A failed BEGIN leaves no transaction open, so the depth returns to 0 for the caller's
        // cleanup.
        m_depth = 0;
        m_aborted = false;
        throw;
    }
}

void Connection::commitTransaction()
{
    if (m_depth <= 0)
        throw DatabaseError(QStringLiteral("Commit without a transaction."));
    // An inner commit only lowers the depth. The outermost level decides.
    if (--m_depth > 0)
        return;
    if (m_aborted) {
        m_aborted = false;
        m_rollbackOnly = false;
        throw DatabaseError(QStringLiteral("The operation was rolled back because a part of it failed."), {},
                            m_abortCode);
    }
    if (m_rollbackOnly) {
        // The depth is raised back to 1 so that rollbackTransaction takes the outermost path and
        // really sends ROLLBACK.
        ++m_depth;
        rollbackTransaction();
        throw DatabaseError(QStringLiteral("The operation was rolled back because a part of it failed."));
    }
    try {
        executeNative(QStringLiteral("COMMIT"));
    } catch (...) {
        // A failed COMMIT ends the transaction on PostgreSQL; SQLite keeps it open.
        if (engine() == Engine::SQLite) {
            try {
                executeNative(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
        }
        throw;
    }
}

void Connection::rollbackTransaction()
{
    // Example: at depth 3, an inner rollback lowers the depth to 2 and marks the transaction so
    // that the outermost commit turns into a rollback.
    if (m_depth > 1) {
        // An inner part failed: the outermost guard decides, and can only roll back.
        --m_depth;
        m_rollbackOnly = true;
        return;
    }
    m_depth = 0;
    m_rollbackOnly = false;
    // A PostgreSQL transaction that failed was already rolled back in fail(), so nothing is sent.
    if (m_aborted) {
        m_aborted = false;
        return;
    }
    // A connection closed in the meantime has no transaction left to roll back.
    if (isOpen())
        executeNative(QStringLiteral("ROLLBACK"));
}

}  // namespace rvh
