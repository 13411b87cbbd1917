/*
 * Converts values between the application's form and what goes into SQL. It supplies per-type
 * defaults for nulls, quotes text and formats dates for literal SQL, and reads keys out of
 * connection strings. It also checks that a value can be stored and turns it into an
 * engine-specific bind value. For SQLite connections it installs replacement sum and total
 * aggregates that use compensated summation and an exact integer path, and a NOCASE collation that
 * folds the case of every letter. Because these attach to the driver's sqlite3 handle, they hold
 * only for the connection they were registered on.
 */
#include "DataAccess.h"

#include "Dates.h"
#include "SqlDriverSupport.h"

#include <sqlite3.h>
#include <QSqlDriver>
#include <algorithm>
#include <cmath>

namespace rvh {

QVariant NullToDefault(const QVariant& value, const QString& typeWord, const QDate& today)
{
    // The type word is matched in any case; an unknown word gives an empty string for a null and
    // passes a value through unchanged.
    const QString word = typeWord.toUpper();
    if (IsNullOrEmpty(value)) {
        if (word == QLatin1String("STRING"))
            return QString();
        if (word == QLatin1String("INTEGER") || word == QLatin1String("LONG"))
            return 0;
        if (word == QLatin1String("BOOLEAN"))
            return false;
        if (word == QLatin1String("DATE"))
            return today;
        if (word == QLatin1String("TIME"))
            return QStringLiteral("00:00:00");
        if (word == QLatin1String("CURRENCY"))
            return QStringLiteral("0.00");
        if (word == QLatin1String("COLOUR"))
            return kLightGrey;
        return QString();
    }
    if (word == QLatin1String("STRING"))
        return value.toString().trimmed();
    // Text from a text column is read as a number where it can be: "0.0" gives false and "2" gives
    // true. Other text is true only for "true" in any case, so "yes" gives false.
    if (word == QLatin1String("BOOLEAN")) {
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return false;
            bool isNumber = false;
            const double number = text.toDouble(&isNumber);
            if (isNumber)
                return number != 0.0;
            return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
        return value.toBool();
    }
    return value;
}

// Only the variant's validity and nullness are tested, not the length of any text it holds.
bool IsNullOrEmpty(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// Only doubles the single quotes, so "O'Neil" becomes "O''Neil"; the caller adds the surrounding
// quotes.
QString SqlQuote(const QString& text)
{
    QString quoted = text;
    return quoted.replace(QLatin1Char('\''), QLatin1String("''"));
}

// The month names are fixed English whatever the locale. An invalid date gives an empty string,
// and the year is zero-padded to four digits.
QString SqlDate(const QDate& date, bool abbreviate)
{
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    if (!date.isValid())
        return QString();
    QString month = QLatin1String(months[date.month() - 1]);
    // With abbreviate, September becomes "Sep".
    if (abbreviate)
        month = month.left(3);
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(month).arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString SqlTime(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

// Takes the text after "Data Source=" up to and including a ".mdb" matched in any case, so "Data
// Source=x\a.MDB;Mode=1" gives "x\a.MDB". Without ".mdb" it takes the text up to the next
// semicolon or the end; without the key it gives an empty string.
QString GetMdbPath(const QString& connectionString)
{
    const QString key = QStringLiteral("Data Source=");
    const qsizetype start = connectionString.indexOf(key);
    if (start < 0)
        return QString();
    const qsizetype from = start + key.size();
    const qsizetype end = connectionString.indexOf(QLatin1String(".mdb"), from, Qt::CaseInsensitive);
    if (end < 0) {
        const qsizetype semicolon = connectionString.indexOf(QLatin1Char(';'), from);
        return connectionString.mid(from, semicolon < 0 ? -1 : semicolon - from);
    }
    return connectionString.mid(from, end + 4 - from);
}

QString GetConnectionValue(const QString& connectionString, const QString& key)
{
    const QString needle = key + QLatin1Char('=');
    qsizetype at = -1;
    // A key matches only at the start of a pair, so "ID" never matches inside "User ID".
    for (qsizetype from = 0; (at = connectionString.indexOf(needle, from)) >= 0; from = at + 1) {
        qsizetype before = at - 1;
        while (before >= 0 && connectionString[before] == QLatin1Char(' '))
            --before;
        if (before < 0 || connectionString[before] == QLatin1Char(';'))
            break;
    }
    // The loop ends with at at -1 when indexOf finds no further hit.
    if (at < 0)
        return QString();
    const qsizetype from = at + needle.size();
    const qsizetype end = connectionString.indexOf(QLatin1Char(';'), from);
    // The value runs to the next ';' or the end and is not trimmed.
    return connectionString.mid(from, end < 0 ? -1 : end - from);
}

namespace {

bool holdsBrokenSurrogate(const QString& text)
{
    // A high surrogate followed by a low one is skipped as a pair. A low one first, a lone high
    // one, or a high one at the end is reported.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// Digits written straight into the text: QDate::toString formats through a printf, which
// was a tenth of a short look-up's time.
void putDigits(QChar*& out, int value, int width)
{
    // Writes exactly width digits from the right and advances out, so 7 with width 2 gives "07".
    // The value must be non-negative and fit the width, which the callers' ranges ensure.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

QString isoDate(const QDate& date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Years outside 1 to 9999 would not fit four digits or would be negative, so Qt formats those.
    if (year < 1 || year > 9999)
        return date.toString(Qt::ISODate);
    // Ten characters (4 + 1 + 2 + 1 + 2), each written below, so none is left uninitialized.
    QString text(10, Qt::Uninitialized);
    QChar* out = text.data();
    putDigits(out, year, 4);
    *out++ = u'-';
    putDigits(out, month, 2);
    *out++ = u'-';
    putDigits(out, day, 2);
    return text;
}

QString clockTime(const QTime& time)
{
    // Eight characters (2 + 1 + 2 + 1 + 2); only valid times reach here, whose fields are
    // non-negative.
    QString text(8, Qt::Uninitialized);
    QChar* out = text.data();
    putDigits(out, time.hour(), 2);
    *out++ = u':';
    putDigits(out, time.minute(), 2);
    *out++ = u':';
    putDigits(out, time.second(), 2);
    return text;
}

}  // namespace

// An empty result means the value can be stored. Nulls and types other than text, dates and Money
// always pass.
QString unstorableReason(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text.contains(QChar(u'\0')))
            return QStringLiteral("the text holds a NUL character");
        if (holdsBrokenSurrogate(text))
            return QStringLiteral("the text holds an incomplete character (half of a UTF-16 pair)");
        return QString();
    }
    case QMetaType::QDate: {
        // A null date is stored as NULL; Qt has no invalid date that is not null.
        const QDate date = value.toDate();
        if (date.isNull() || isHandledDate(date))
            return QString();
        return QStringLiteral("the date %1 is outside the years %2 to %3")
            .arg(date.toString(QStringLiteral("yyyy-MM-dd")))
            .arg(kFirstHandledYear)
            .arg(kLastHandledYear);
    }
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        if (dateTime.isNull() || isHandledDateTime(dateTime))
            return QString();
        // A non-null date and time that is not valid gets its own message, since it has no year to
        // report.
        if (!dateTime.isValid())
            return QStringLiteral("the date and time is not a valid one");
        return QStringLiteral("the date %1 is outside the years %2 to %3")
            .arg(dateTime.date().toString(QStringLiteral("yyyy-MM-dd")))
            .arg(kFirstHandledYear)
            .arg(kLastHandledYear);
    }
    default:
        break;
    }
    // Money is a registered user type with no fixed case label, so it is checked after the switch.
    if (value.typeId() == qMetaTypeId<Money>()) {
        const Money amount = value.value<Money>();
        if (amount > kLargestStoredAmount || amount < -kLargestStoredAmount)
            return QStringLiteral("the amount %1 is beyond the largest that can be stored, %2")
                .arg(amount.format(true), kLargestStoredAmount.format());
    }
    return QString();
}

QVariant toBindValue(const QVariant& value, Engine engine)
{
    if (!value.isValid() || value.isNull()) {
        // A typed null binds as NULL on both engines.
        return QVariant(QMetaType::fromType<QString>());
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        // Dates, times and date-times become ISO-style text, the date-time with a space between
        // date and time.
        return isoDate(value.toDate());
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        // QTime::toString gives an empty string for an invalid time, so such a time binds as empty
        // text.
        return time.isValid() ? clockTime(time) : time.toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        // SQLite gets booleans as 1 or 0; PostgreSQL takes the bool as it is.
        return engine == Engine::SQLite ? QVariant(value.toBool() ? 1 : 0) : value;
    default:
        break;
    }
    if (value.typeId() == qMetaTypeId<Money>()) {
        const Money m = value.value<Money>();
        // SQLite keeps a REAL; PostgreSQL takes the exact text into numeric.
        return engine == Engine::SQLite ? QVariant(m.toDouble()) : QVariant(m.toSqlText());
    }
    return value;
}

namespace {

// Neumaier's compensated sum: money columns are REAL in SQLite, and a plain
// running sum of a million of them drifts by more than a ten-thousandth.
struct ExactSum {
    // sum and compensation together form the Neumaier total; integerSum is the exact total while
    // every value is an integer. anyValue stays false when every input is NULL.
    double sum = 0;
    double compensation = 0;
    sqlite3_int64 integerSum = 0;
    bool anyReal = false;
    bool anyValue = false;
    bool integerOverflow = false;
};

void addDouble(ExactSum* s, double v)
{
    // The part of v lost when rounding into t is added to compensation, taken from whichever
    // operand is larger. For sum 1e16 and v 1.0, t stays 1e16 and compensation gains exactly 1.
    const double t = s->sum + v;
    if (std::fabs(s->sum) >= std::fabs(v))
        s->compensation += (s->sum - t) + v;
    else
        s->compensation += (v - t) + s->sum;
    s->sum = t;
}

void exactSumStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    // SQLite zeroes this block on the first call, which matches the member defaults since no
    // constructor runs. A null means no memory, and the row is skipped.
    auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(context, sizeof(ExactSum)));
    if (!s)
        return;
    // Numeric affinity is applied first, so a text value "12" counts as an integer.
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    s->anyValue = true;
    // Integers are summed exactly only until the first real value; after that only the double
    // total counts.
    if (type == SQLITE_INTEGER && !s->anyReal) {
        const sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        // An overflow is recorded and summing goes on; it matters only if no real value ever
        // arrives.
        if (__builtin_add_overflow(s->integerSum, v, &s->integerSum))
            s->integerOverflow = true;
    }
    if (type != SQLITE_INTEGER && !s->anyReal) {
        s->anyReal = true;
    }
    // Every value, integers included, also goes into the double total, so that total is complete
    // if a real value appears later.
    addDouble(s, sqlite3_value_double(argv[0]));
}

void sumFinal(sqlite3_context* context)
{
    auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(context, 0));
    // No rows or only NULLs give NULL, as the built-in sum does.
    if (!s || !s->anyValue) {
        sqlite3_result_null(context);
        return;
    }
    if (!s->anyReal) {
        if (s->integerOverflow)
            sqlite3_result_error(context, "integer overflow", -1);
        else
            sqlite3_result_int64(context, s->integerSum);
        return;
    }
    // Any real value makes the result the compensated double, even when most inputs were integers.
    sqlite3_result_double(context, s->sum + s->compensation);
}

void totalFinal(sqlite3_context* context)
{
    // Size 0 allocates nothing when no row was stepped, so an empty input gives 0.0; total never
    // reports integer overflow.
    auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_double(context, s ? s->sum + s->compensation : 0.0);
}

// Compares two UTF-8 texts by their lower-case forms: equal exactly when PostgreSQL's
// citext finds them equal, for every letter (é and É, Σ and σ), not ASCII only.
// The order is total and fixed, as an index needs.
int compareWithoutCase(void*, int lengthA, const void* textA, int lengthB, const void* textB)
{
    const auto* a = static_cast<const unsigned char*>(textA);
    const auto* b = static_cast<const unsigned char*>(textB);
    const int common = std::min(lengthA, lengthB);
    int i = 0;
    // Codes are mostly ASCII: fold those bytes in place.
    for (; i < common && a[i] < 0x80 && b[i] < 0x80; ++i) {
        const int ca = a[i] >= 'A' && a[i] <= 'Z' ? a[i] + 32 : a[i];
        const int cb = b[i] >= 'A' && b[i] <= 'Z' ? b[i] + 32 : b[i];
        if (ca != cb)
            return ca - cb;
    }
    // "ab" against "ABC" gives 2 - 3 = -1; two empty texts give 0.
    if (i == common)  // one is the start of the other
        return lengthA - lengthB;
    // Every earlier byte is ASCII, so i lies on a character boundary in both texts and the rest
    // decodes whole. The lower-cased remainders are then compared by UTF-16 code units.
    const QString restA = QString::fromUtf8(reinterpret_cast<const char*>(a + i), lengthA - i).toLower();
    const QString restB = QString::fromUtf8(reinterpret_cast<const char*>(b + i), lengthB - i).toLower();
    return restA.compare(restB, Qt::CaseSensitive);
}

}  // namespace

void registerSqliteFunctions(QSqlDatabase& db)
{
    // Any other driver's handle has a different type name, so non-SQLite connections are left
    // untouched.
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.data());
    if (!sqlite)
        return;
    // Registering one-argument sum and total replaces SQLite's built-ins on this connection only.
    // Both share the step function and differ only in how they finish.
    sqlite3_create_function_v2(sqlite, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, exactSumStep,
                               sumFinal, nullptr);
    sqlite3_create_function_v2(sqlite, "total", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, exactSumStep,
                               totalFinal, nullptr);
    // Text columns are declared COLLATE NOCASE and the dialect compares codes with a plain
    // "=", so replacing the collation itself serves both, and the indexes stay usable.
    if (sqlite3_create_collation_v2(sqlite, "NOCASE", SQLITE_UTF8, nullptr, compareWithoutCase, nullptr) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Could not prepare the database for comparing codes: %1")
                                .arg(QString::fromUtf8(sqlite3_errmsg(sqlite))));
}

}  // namespace rvh
