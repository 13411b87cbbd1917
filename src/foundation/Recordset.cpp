/*
 * Wraps a driver query result as a Recordset that reads either row by row (forward-only) or from a
 * buffered copy of every row (static), and converts each value through Field into the member types
 * the column maps use. Recordset forwards each call to its Source; with no Source it reads as
 * closed. The Source gives its statement back through the StatementRelease callback, or finishes
 * it, once the buffered read or a forward read past the last row has completed, or at the latest
 * when the Source is destroyed. StatementCache keeps prepared statements by SQL text for reuse,
 * evicting the least recently given one. An empty Field reads as a default: zero, empty text,
 * midnight, or today from the Clock.
 */
#include "Recordset.h"

#include "Clock.h"
#include "DataAccess.h"
#include "SqlDriverSupport.h"

#include <QHash>
#include <QSqlRecord>
#include <vector>

namespace rvh {

namespace {

QDate parseDate(const QString& text)
{
    // Only the first ten characters are read, so the date part of a timestamp text parses too;
    // text not in ISO form gives an invalid QDate.
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d;
}

QTime parseTime(const QString& text)
{
    // A bare time, or the time part of a timestamp.
    const QString t = text.size() > 10 && text[10] == QLatin1Char(' ')   ? text.mid(11)
                      : text.size() > 10 && text[10] == QLatin1Char('T') ? text.mid(11)
                                                                         : text;
    // Seconds are tried first, then minutes alone: "14:30" fails HH:mm:ss and then reads as 14:30
    // through HH:mm.
    QTime time = QTime::fromString(t.left(8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t.left(5), QStringLiteral("HH:mm"));
    return time;
}

QDate todayOf(const Clock* clock)
{
    // Without a Clock the system date is used.
    return clock ? clock->today() : QDate::currentDate();
}

}  // namespace

bool Field::isNull() const
{
    return IsNullOrEmpty(m_value);
}

QString Field::toString() const
{
    return isNull() ? QString() : m_value.toString().trimmed();
}

int Field::toInt() const
{
    return int(toLong());
}

qint64 Field::toLong() const
{
    if (isNull())
        return 0;
    // Text that is not a whole number falls back to its double, truncated: "12.7" fails
    // toLongLong, then reads as 12.
    if (m_value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 v = m_value.toString().trimmed().toLongLong(&ok);
        return ok ? v : qint64(m_value.toString().toDouble());
    }
    if (m_value.typeId() == QMetaType::Double)
        return qint64(m_value.toDouble());
    return m_value.toLongLong();
}

bool Field::toBool() const
{
    // No date default: looking up today reads the time zone, once per field read.
    return NullToDefault(m_value, QStringLiteral("BOOLEAN"), QDate()).toBool();
}

double Field::toDouble() const
{
    return isNull() ? 0.0 : m_value.toDouble();
}

Money Field::toMoney() const
{
    if (isNull())
        return {};
    // Doubles and floats go through fromDouble, integer types through fromWhole; a Money variant
    // is taken as it is, and other values are parsed as exact text first, then as a double. Text
    // that is neither reads as zero Money.
    switch (m_value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(m_value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Money::fromWhole(m_value.toLongLong());
    default: {
        if (m_value.typeId() == qMetaTypeId<Money>())
            return m_value.value<Money>();
        const QString text = m_value.toString();
        if (const std::optional<Money> amount = Money::parse(text))
            return *amount;
        // A number too large for an amount throws rather than reading as zero.
        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        return isNumber ? Money::fromDouble(number) : Money();
    }
    }
}

QDate Field::toDate() const
{
    // An empty date reads as today rather than as an invalid date, so loadColumns fills empty date
    // columns with today.
    if (isNull())
        return todayOf(m_clock);
    switch (m_value.typeId()) {
    case QMetaType::QDate:
        return m_value.toDate();
    case QMetaType::QDateTime:
        return m_value.toDateTime().date();
    default:
        return parseDate(m_value.toString());
    }
}

QTime Field::toTime() const
{
    if (isNull())
        return QTime(0, 0);
    switch (m_value.typeId()) {
    case QMetaType::QTime:
        return m_value.toTime();
    case QMetaType::QDateTime:
        return m_value.toDateTime().time();
    default:
        return parseTime(m_value.toString());
    }
}

QDateTime Field::toDateTime() const
{
    // An empty value reads as today at midnight.
    if (isNull())
        return QDateTime(todayOf(m_clock), QTime(0, 0));
    switch (m_value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = m_value.toDateTime();
        // The value is rebuilt from its date and time alone, so whatever time spec the driver
        // attached is dropped.
        return QDateTime(dt.date(), dt.time());
    }
    case QMetaType::QDate:
        return QDateTime(m_value.toDate(), QTime(0, 0));
    default: {
        const QString text = m_value.toString();
        // Text of ten characters or fewer is a date alone; longer text also takes its time part,
        // and a time that does not parse becomes midnight.
        const QTime time = text.size() > 10 ? parseTime(text) : QTime(0, 0);
        return QDateTime(parseDate(text), time.isValid() ? time : QTime(0, 0));
    }
    }
}

int Field::toColour() const
{
    // An empty colour reads as kLightGrey rather than as 0.
    return isNull() ? kLightGrey : int(toLong());
}

std::shared_ptr<const ResultColumns> ResultColumns::of(const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return of(names);
}

std::shared_ptr<const ResultColumns> ResultColumns::of(const QStringList& names)
{
    auto columns = std::make_shared<ResultColumns>();
    columns->names = names;
    // With duplicate names, insert replaces the earlier entry, so the later column's index wins in
    // both maps.
    for (int i = 0; i < int(names.size()); ++i) {
        columns->exact.insert(names[i], i);
        columns->folded.insert(names[i].toLower(), i);
    }
    return columns;
}

int ResultColumns::indexOf(const QString& name) const
{
    // Names are mostly written as the table has them; folding the case costs a copy.
    if (const auto found = exact.constFind(name); found != exact.constEnd())
        return *found;
    // -1 when the name is found neither exactly nor case-folded.
    return folded.value(name.toLower(), -1);
}

std::optional<PreparedStatement> StatementCache::take(const QString& sql)
{
    const auto found = m_entries.find(sql);
    if (found == m_entries.end())
        return std::nullopt;
    // Taking removes the entry, so one prepared statement is never handed to two users at once;
    // give puts it back.
    PreparedStatement statement = std::move(found->second.statement);
    m_entries.erase(found);
    return statement;
}

void StatementCache::give(const QString& sql, PreparedStatement statement)
{
    // The statement's result is finished even when the cache does not keep it.
    statement.query.finish();
    if (m_capacity <= 0)
        return;
    if (m_entries.count(sql) > 0)
        return;  // the same text was run twice at once: one prepared copy is enough
    // m_uses grows by one at each give, so the smallest lastUse marks the statement given back
    // longest ago; that one is evicted by a linear scan.
    if (int(m_entries.size()) >= m_capacity) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        m_entries.erase(oldest);
    }
    m_entries.emplace(sql, Entry{std::move(statement), ++m_uses});
}

void StatementCache::clear()
{
    m_entries.clear();
}

// The driver's result behind a recordset.
class Recordset::Source {
public:
    Source(QSqlQuery query, bool forwardOnly, const Clock* clock, std::shared_ptr<const ResultColumns> columns,
           StatementRelease release)
        : m_query(std::move(query)), m_forwardOnly(forwardOnly), m_clock(clock),
          m_columns(columns ? std::move(columns) : ResultColumns::of(*m_query)), m_release(std::move(release))
    {
        m_width = int(m_columns->names.size());
        // A forward-only source reads its first row at once. A static one buffers every row and
        // then releases the statement, so position 0 is the first row, and on an empty result it
        // is already EOF.
        if (m_forwardOnly) {
            fetchForward();
        } else {
            while (m_query->next()) {
                std::vector<QVariant> row;
                row.reserve(size_t(m_width));
                for (int i = 0; i < m_width; ++i)
                    row.push_back(m_query->value(i));
                m_rows.push_back(std::move(row));
            }
            releaseStatement();
            m_position = 0;
        }
    }

    // Rows read without the driver: static, with no statement to give back.
    Source(std::vector<std::vector<QVariant>> rows, std::shared_ptr<const ResultColumns> columns, const Clock* clock)
        : m_forwardOnly(false), m_clock(clock), m_columns(std::move(columns)), m_released(true),
          m_width(int(m_columns->names.size())), m_rows(std::move(rows))
    {
    }

    ~Source() { releaseStatement(); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // Frees the statement, so that a transaction can commit, and hands it back for reuse.
    void releaseStatement()
    {
        if (m_released)
            return;
        m_released = true;
        // The callback receives the query to take back; without one, the query is only finished.
        if (m_release)
            m_release(*m_query);
        else
            m_query->finish();
    }

    void fetchForward()
    {
        if (m_query->next()) {
            m_current.resize(size_t(m_width));
            for (int i = 0; i < m_width; ++i)
                m_current[size_t(i)] = m_query->value(i);
        } else {
            m_current.clear();
            m_atEnd = true;
            releaseStatement();
        }
    }

    bool eof() const { return m_forwardOnly ? m_atEnd : m_position >= int(m_rows.size()); }
    // A forward-only source never reports BOF; a static one does before its first row or when it
    // has no rows.
    bool bof() const { return m_forwardOnly ? false : m_position < 0 || m_rows.empty(); }

    void moveNext()
    {
        // Moving while already at EOF throws. A static source may step onto EOF, where m_position
        // equals the row count.
        if (eof())
            throw DatabaseError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
        if (m_forwardOnly)
            fetchForward();
        else
            ++m_position;
    }

    void requireStatic(const char* what) const
    {
        if (m_forwardOnly)
            throw DatabaseError(QStringLiteral("%1 needs a static recordset.").arg(QLatin1String(what)));
    }

    void moveFirst()
    {
        requireStatic("MoveFirst");
        // On an empty result, position 0 is already EOF.
        m_position = 0;
    }

    void movePrevious()
    {
        requireStatic("MovePrevious");
        // Steps back at most to -1, the BOF position; from there it stays put.
        if (m_position >= 0)
            --m_position;
    }

    int recordCount() const { return m_forwardOnly ? -1 : int(m_rows.size()); }

    const QVariant& value(int index) const
    {
        // Reading at BOF or EOF, or with an index outside the columns, throws the same error.
        if (eof() || bof() || index < 0 || index >= m_width)
            throw DatabaseError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
        return m_forwardOnly ? m_current[size_t(index)] : m_rows[size_t(m_position)][size_t(index)];
    }

    int indexOf(const QString& name) const { return m_columns->indexOf(name); }
    const QStringList& names() const { return m_columns->names; }

    std::optional<QSqlQuery> m_query;  // none when the rows came without the driver
    bool m_forwardOnly;
    const Clock* m_clock;
    std::shared_ptr<const ResultColumns> m_columns;
    StatementRelease m_release;
    bool m_released = false;
    int m_width = 0;
    std::vector<QVariant> m_current;
    bool m_atEnd = false;
    std::vector<std::vector<QVariant>> m_rows;
    // Ranges from -1 (BOF) to the row count (EOF) in a static source; unused when forward-only.
    int m_position = 0;
};

Recordset makeRecordset(QSqlQuery query, bool forwardOnly, const Clock* clock,
                        std::shared_ptr<const ResultColumns> columns, StatementRelease release)
{
    return Recordset(std::make_unique<Recordset::Source>(std::move(query), forwardOnly, clock, std::move(columns),
                                                         std::move(release)));
}

Recordset makeRecordset(std::vector<std::vector<QVariant>> rows, std::shared_ptr<const ResultColumns> columns,
                        const Clock* clock)
{
    return Recordset(std::make_unique<Recordset::Source>(std::move(rows), std::move(columns), clock));
}

Recordset::Recordset() = default;
Recordset::Recordset(std::unique_ptr<Source> source) : m_source(std::move(source)) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

bool Recordset::eof() const
{
    // A closed or default-built recordset reads as both EOF and BOF.
    return !m_source || m_source->eof();
}

bool Recordset::bof() const
{
    return !m_source || m_source->bof();
}

void Recordset::moveNext()
{
    // moveNext throws on a closed recordset, but moveFirst and movePrevious below do nothing on
    // one.
    if (!m_source)
        throw DatabaseError(QStringLiteral("The recordset is closed."));
    m_source->moveNext();
}

void Recordset::moveFirst()
{
    if (m_source)
        m_source->moveFirst();
}

void Recordset::movePrevious()
{
    if (m_source)
        m_source->movePrevious();
}

int Recordset::recordCount() const
{
    // -1 for a forward-only or closed recordset, whose count is not known.
    return m_source ? m_source->recordCount() : -1;
}

int Recordset::fieldCount() const
{
    return m_source ? int(m_source->names().size()) : 0;
}

QString Recordset::fieldName(int index) const
{
    // QStringList::value gives an empty name for an index outside the list.
    return m_source ? m_source->names().value(index) : QString();
}

bool Recordset::hasField(const QString& name) const
{
    return m_source && m_source->indexOf(name) >= 0;
}

Field Recordset::field(const QString& name) const
{
    const int index = m_source ? m_source->indexOf(name) : -1;
    if (index < 0)
        throw DatabaseError(QStringLiteral("Item cannot be found in the collection: %1").arg(name));
    // The Field carries the source's Clock, so empty dates read as that clock's today.
    return Field(m_source->value(index), m_source->m_clock);
}

Field Recordset::field(int index) const
{
    if (!m_source)
        throw DatabaseError(QStringLiteral("The recordset is closed."));
    return Field(m_source->value(index), m_source->m_clock);
}

QVariant Recordset::get(const QString& name, const QString& typeWord) const
{
    const Field f = field(name);
    // Only an empty value needs today's date.
    return NullToDefault(f.value(), typeWord, f.isNull() ? todayOf(m_source->m_clock) : QDate());
}

void Recordset::close()
{
    // Destroying the Source releases its statement if that has not happened yet.
    m_source.reset();
}

}  // namespace rvh
