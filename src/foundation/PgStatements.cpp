/*
 * Runs one statement in a transaction of its own through libpq's pipeline mode, sending the begin
 * text, any ahead statements, the prepared statement and COMMIT in one round trip. prepare keeps
 * one server-side prepared statement per SQL text under a process-unique name. It returns an empty
 * name when the connection is not idle, and runAlone then returns nothing. All results are read up
 * to the pipeline's sync, and only the prepared statement's rows are kept. Those rows become
 * QVariants typed from the server's type numbers, and any failure is thrown after rolling back an
 * open transaction.
 */
#include "Errors.h"
#include "SqlDriverSupport.h"

#include <libpq-fe.h>
#include <QAtomicInt>
#include <QDateTime>
#include <QSqlDriver>
#include <memory>

namespace rvh {

namespace {

// Names are never reused within a process, so a statement prepared before the tables
// changed can stay on the server without clashing with its successor.
QAtomicInt statementCounter;

// The server's type numbers of the values read back (they are fixed in every release).
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// PQclear then runs on every path, including throws; a null result is allowed.
Result take(PGresult* result)
{
    return Result(result, &PQclear);
}

// What the driver gives for a column of that type, amounts as exact text.
QMetaType typeOf(Oid type)
{
    // Numeric and every unlisted type fall back to QString, so amounts keep their exact decimal
    // text.
    switch (type) {
    case kBool:
        return QMetaType::fromType<bool>();
    case kBytea:
        return QMetaType::fromType<QByteArray>();
    case kInt8:
        return QMetaType::fromType<qlonglong>();
    case kInt2:
    case kInt4:
    case kOid:
        return QMetaType::fromType<int>();
    case kFloat4:
    case kFloat8:
        return QMetaType::fromType<double>();
    case kDate:
        return QMetaType::fromType<QDate>();
    case kTime:
        return QMetaType::fromType<QTime>();
    case kTimestamp:
    case kTimestampTz:
        return QMetaType::fromType<QDateTime>();
    default:
        return QMetaType::fromType<QString>();
    }
}

QVariant valueOf(const PGresult* result, int row, int column)
{
    const Oid type = PQftype(result, column);
    // A null keeps its column's type, so callers see a null int or date rather than an untyped
    // value.
    if (PQgetisnull(result, row, column))
        return QVariant(typeOf(type));
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (type) {
    case kBool:
        // The server's text form of a boolean is "t" or "f".
        return text[0] == 't';
    case kInt8:
        // fromRawData does not copy; the text stays owned by the result, which outlives this call.
        return QByteArray::fromRawData(text, length).toLongLong();
    case kInt2:
    case kInt4:
    case kOid:
        return QByteArray::fromRawData(text, length).toInt();
    case kFloat4:
    case kFloat8:
        return QByteArray::fromRawData(text, length).toDouble();
    case kBytea: {
        size_t size = 0;
        // PQunescapeBytea returns newly allocated bytes, which are copied and then released with
        // PQfreemem.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return value;
    }
    case kDate:
        return QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate);
    case kTime:
        return QTime::fromString(QString::fromLatin1(text, length), Qt::ISODateWithMs);
    case kTimestamp:
        return QDateTime::fromString(QString::fromLatin1(text, length), Qt::ISODateWithMs);
    case kTimestampTz:
        // Only timestamps with a zone are converted to local time; plain ones are left as read.
        return QDateTime::fromString(QString::fromLatin1(text, length), Qt::ISODateWithMs).toLocalTime();
    default:
        return QString::fromUtf8(text, length);
    }
}

// A value as the server reads a parameter's text, after toBindValue.
QByteArray textOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double:
        // 17 significant digits let any double be read back as the same value.
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        return value.toString().toUtf8();
    }
}

DatabaseError errorOf(const PGresult* result, pg_conn* server, const QString& sql)
{
    // Without a result, the connection's last error is used and there is no SQLSTATE.
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(server));
    const char* code = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return DatabaseError(message.trimmed(), sql, code ? QString::fromLatin1(code) : QString());
}

}  // namespace

pg_conn* pgHandleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    // Checked by type name because the handle arrives as a QVariant holding the driver's own
    // pointer type.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0)
        throw DatabaseError(QStringLiteral("The PostgreSQL driver did not give its connection."));
    pg_conn* server = *static_cast<pg_conn* const*>(handle.constData());
    if (!server)
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    return server;
}

QByteArray PgStatements::prepare(const QString& sql)
{
    if (const auto known = m_names.constFind(sql); known != m_names.constEnd())
        return *known;
    // A preparation made now would belong to the open transaction, so an empty name is returned
    // and nothing is cached.
    if (PQtransactionStatus(m_server) != PQTRANS_IDLE)
        return {};
    QByteArray name = "rvh_alone_" + QByteArray::number(statementCounter.fetchAndAddRelaxed(1));
    const Result prepared =
        take(PQprepare(m_server, name.constData(), numberPlaceholders(sql).toUtf8().constData(), 0, nullptr));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        throw errorOf(prepared.get(), m_server, sql);
    // Only successful preparations are cached; after a throw, the next call tries again.
    m_names.insert(sql, name);
    return name;
}

std::optional<Recordset> PgStatements::runAlone(const QString& begin, const QStringList& ahead, const QString& sql,
                                                const QVariantList& bindValues, const Clock* clock)
{
    const QByteArray name = prepare(sql);
    // Pipeline mode can start only on an idle connection; when any check fails, nothing has been
    // sent.
    if (name.isEmpty() || PQtransactionStatus(m_server) != PQTRANS_IDLE || PQenterPipelineMode(m_server) != 1)
        return std::nullopt;

    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    texts.reserve(size_t(bindValues.size()));
    values.reserve(size_t(bindValues.size()));
    for (const QVariant& value : bindValues) {
        // texts owns the bytes that values points into and is reserved ahead. A null binds as a
        // null pointer.
        texts.push_back(value.isNull() ? QByteArray() : textOf(value));
        values.push_back(value.isNull() ? nullptr : texts.back().constData());
    }
    const auto sendPlain = [this](const QString& statement) {
        return PQsendQueryParams(m_server, statement.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    };
    bool sent = sendPlain(begin) == 1;
    for (const QString& statement : ahead)
        sent = sent && sendPlain(statement) == 1;
    sent = sent &&
           PQsendQueryPrepared(m_server, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0) == 1;
    sent = sent && sendPlain(QStringLiteral("COMMIT")) == 1;
    // The sync is sent even after a failed send, so the pipeline always has an end to read up to.
    sent = PQpipelineSync(m_server) == 1 && sent;

    // Every result up to the pipeline's end is read, failed or not; the first failure is kept.
    std::optional<DatabaseError> failure;
    if (!sent)
        failure = errorOf(nullptr, m_server, sql);
    Result rows = take(nullptr);
    // Query 0 is the begin text and queries 1..n are the ahead statements. With two ahead
    // statements, the prepared statement's results come at index 3 and COMMIT's at 4.
    const int statementIndex = 1 + int(ahead.size());
    for (int query = 0;;) {
        Result result = take(PQgetResult(m_server));
        // In pipeline mode a null result only ends one query's results, unless the connection has
        // broken.
        if (!result) {
            if (PQstatus(m_server) != CONNECTION_OK) {
                if (!failure)
                    failure = errorOf(nullptr, m_server, sql);
                break;
            }
            ++query;  // the end of one query's results
            continue;
        }
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_PIPELINE_SYNC)
            break;
        // Results the server skipped after a failure arrive with other statuses and are passed
        // over.
        if (status == PGRES_FATAL_ERROR && !failure)
            failure = errorOf(result.get(), m_server, sql);
        else if (status == PGRES_TUPLES_OK && query == statementIndex)
            rows = std::move(result);
    }
    // Leaving pipeline mode needs every result up to the sync to have been read, which the loop
    // does.
    PQexitPipelineMode(m_server);
    if (failure) {
        // A failure after the begin leaves the server's transaction open and aborted.
        if (PQtransactionStatus(m_server) != PQTRANS_IDLE)
            take(PQexec(m_server, "ROLLBACK"));
        throw *failure;
    }

    // A statement that returns no rows leaves rows null, which gives an empty recordset with no
    // columns.
    const int width = rows ? PQnfields(rows.get()) : 0;
    QStringList names;
    for (int c = 0; c < width; ++c)
        names << QString::fromUtf8(PQfname(rows.get(), c));
    std::vector<std::vector<QVariant>> read;
    const int count = rows ? PQntuples(rows.get()) : 0;
    read.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        std::vector<QVariant> row;
        row.reserve(size_t(width));
        for (int c = 0; c < width; ++c)
            row.push_back(valueOf(rows.get(), r, c));
        read.push_back(std::move(row));
    }
    return makeRecordset(std::move(read), ResultColumns::of(names), clock);
}

}  // namespace rvh
