/*
 * Reads the data dictionary, where File.DDF names each table's data file and Field.DDF gives each
 * field's type, byte offset and size. Decodes and encodes field values in raw record bytes, and
 * serves queries over the package's data files as PastelRecordset. OpenRS parses the query and
 * checks every name and compared value against the dictionary. run then reads the data file
 * through clsBtrvApi, keeps each record meeting the WHERE condition along with its key bytes, and
 * stable-sorts them by ORDER BY. Moving, finding, reading and setField work on that in-memory copy
 * with m_position as the cursor, while AddNew stages a row in m_new and Update writes the current
 * row back, finding an existing record by the key it had when read.
 */
#include "accounting/PastelRecordset.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

namespace rvh {

namespace {

[[noreturn]] void dictionaryMissing()
{
    // A missing dictionary is reported as a Refusal with a critical icon, while every other
    // failure here throws Error.
    throw Refusal(kDictionaryMissingText, kDictionaryMissingTitle, Interaction::Icon::Critical);
}

// The entries of a dictionary file, each split at "|", with the line numbers.
std::vector<std::pair<int, QStringList>> entries(const QString& path)
{
    QFile file(path);
    // A missing file ends in dictionaryMissing. A file that exists but cannot be opened throws
    // Error with the file's error text.
    if (!file.exists())
        dictionaryMissing();
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The data dictionary file %1 could not be read: %2").arg(path, file.errorString()));
    std::vector<std::pair<int, QStringList>> result;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        // Blank lines and lines starting with "#" are skipped but still counted, so line numbers
        // in badLine messages match the file. Each part is trimmed, so "Stock | STOCK.DAT " gives
        // "Stock" and "STOCK.DAT".
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList parts = line.split(u'|');
        for (QString& p : parts)
            p = p.trimmed();
        result.emplace_back(lineNumber, parts);
    }
    return result;
}

[[noreturn]] void badLine(const QString& path, int line, const QString& why)
{
    throw Error(
        QStringLiteral("The data dictionary file %1 cannot be read at line %2: %3.").arg(path).arg(line).arg(why));
}

std::optional<PastelFieldType> typeOf(const QString& word)
{
    // The word is read without regard to case, so "text" and "TEXT" are both Text. An unknown word
    // gives nullopt, and Load refuses the line.
    const QString w = word.toUpper();
    if (w == QLatin1String("TEXT"))
        return PastelFieldType::Text;
    if (w == QLatin1String("INTEGER"))
        return PastelFieldType::Integer;
    if (w == QLatin1String("FLOAT"))
        return PastelFieldType::Float;
    if (w == QLatin1String("DATE"))
        return PastelFieldType::Date;
    if (w == QLatin1String("LOGICAL"))
        return PastelFieldType::Logical;
    return std::nullopt;
}

bool sizeFits(PastelFieldType type, int size)
{
    // Sizes are in bytes and must match what PastelFieldValue and SetPastelFieldValue decode: a
    // date is exactly 4 bytes, a logical 1, and an integer 1, 2, 4 or 8.
    switch (type) {
    case PastelFieldType::Text:
        return size >= 1 && size <= 65535;
    case PastelFieldType::Integer:
        return size == 1 || size == 2 || size == 4 || size == 8;
    case PastelFieldType::Float:
        return size == 4 || size == 8;
    case PastelFieldType::Date:
        return size == 4;
    case PastelFieldType::Logical:
        return size == 1;
    }
    return false;
}

// A plain file name: no folder, nothing that climbs out of the data folder.
bool plainFileName(const QString& name)
{
    // dataFile is later joined to the data folder with QDir::filePath. Refusing separators, ":",
    // "." and ".." keeps it a name inside that folder.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(u':');
}

QString typeName(PastelFieldType type)
{
    // Integer and Float share "number", since the error messages need only the kind of value.
    switch (type) {
    case PastelFieldType::Text:
        return QStringLiteral("text");
    case PastelFieldType::Integer:
    case PastelFieldType::Float:
        return QStringLiteral("number");
    case PastelFieldType::Date:
        return QStringLiteral("date");
    case PastelFieldType::Logical:
        return QStringLiteral("logical");
    }
    return {};
}

std::optional<double> numberOf(const QVariant& v)
{
    // A bool counts as 0 or 1, and text is parsed after trimming. A date or any other type gives
    // nullopt, which comparable reports as not comparable.
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
        return v.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QDate> dateOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // Text is accepted only in ISO form, such as "2024-03-15"; any other form gives nullopt.
    if (v.typeId() == QMetaType::QString) {
        const QDate d = QDate::fromString(v.toString().trimmed(), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<bool> logicalOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Numbers count only as 0 or 1, so 2 gives nullopt. Text "1" passes through numberOf as true,
    // and "true" or "FALSE" are read without regard to case, but "yes" is not accepted.
    if (const std::optional<double> n = numberOf(v); n && (*n == 0 || *n == 1))
        return *n == 1;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Whether the query value can be compared with the field; checked before any record is read.
bool comparable(const PastelFieldDef& field, const PastelCondition& c)
{
    if (c.op == PastelCondition::Operator::Like)
        return true;  // every field is matched as its text
    // With "=", a number, date or logical field needs a value that converts to that kind, while a
    // text field takes any value as text.
    switch (field.type) {
    case PastelFieldType::Text:
        return true;
    case PastelFieldType::Integer:
    case PastelFieldType::Float:
        return numberOf(c.value).has_value();
    case PastelFieldType::Date:
        return dateOf(c.value).has_value();
    case PastelFieldType::Logical:
        return logicalOf(c.value).has_value();
    }
    return false;
}

QString textOf(const QVariant& v)
{
    // Dates become ISO text, so LIKE '2024-03%' on a date field matches every day of that month.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString().trimmed();
}

bool meets(const PastelCondition& c, const PastelTableDef& table, const QByteArray& record)
{
    switch (c.kind) {
    case PastelCondition::Kind::And:
        // And and Or stop early, like the C++ operators they use.
        return meets(*c.left, table, record) && meets(*c.right, table, record);
    case PastelCondition::Kind::Or:
        return meets(*c.left, table, record) || meets(*c.right, table, record);
    case PastelCondition::Kind::Compare:
        break;
    }
    // The field is dereferenced unchecked, so checkCondition must have run for this condition and
    // table first, as OpenRS and Find do.
    const PastelFieldDef& field = *table.field(c.field);
    const QVariant value = PastelFieldValue(record, field);
    if (c.op == PastelCondition::Operator::Like)
        return PastelLike(textOf(value), c.value.toString());
    switch (field.type) {
    case PastelFieldType::Text:
        // Text is compared trimmed on both sides and without regard to case. Numbers are compared
        // as doubles, so an integer field holding 5 equals the query value 5.0.
        return textOf(value).compare(textOf(c.value), Qt::CaseInsensitive) == 0;
    case PastelFieldType::Integer:
    case PastelFieldType::Float:
        return value.toDouble() == *numberOf(c.value);
    case PastelFieldType::Date:
        // An all-zero date field gives an invalid QDate, which does not equal a valid query date.
        return value.toDate() == *dateOf(c.value);
    case PastelFieldType::Logical:
        return value.toBool() == *logicalOf(c.value);
    }
    return false;
}

void checkCondition(const PastelCondition& c, const PastelTableDef& table)
{
    // The whole tree is walked before any record is read, so an unknown field or an unsuitable
    // value throws Error at once, naming them.
    if (c.kind != PastelCondition::Kind::Compare) {
        checkCondition(*c.left, table);
        checkCondition(*c.right, table);
        return;
    }
    const PastelFieldDef* field = table.field(c.field);
    if (!field)
        throw Error(QStringLiteral("The table %1 has no field %2.").arg(table.name, c.field));
    if (!comparable(*field, c))
        throw Error(QStringLiteral("The field %1 holds a %2 and cannot be compared with %3.")
                        .arg(field->name, typeName(field->type), textOf(c.value)));
}

int compareValues(const QVariant& a, const QVariant& b, PastelFieldType type)
{
    // The result is below, at or above zero, as a sort needs. Text ignores case, and a false
    // logical sorts before a true one.
    switch (type) {
    case PastelFieldType::Text:
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    case PastelFieldType::Integer:
    case PastelFieldType::Float: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case PastelFieldType::Date: {
        const QDate x = a.toDate();
        const QDate y = b.toDate();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case PastelFieldType::Logical:
        return int(a.toBool()) - int(b.toBool());
    }
    return 0;
}

[[noreturn]] void doesNotFit(const PastelFieldDef& field, const QVariant& value)
{
    throw Error(QStringLiteral("The value %1 does not fit the field %2 (%3 of %4 bytes).")
                    .arg(textOf(value), field.name, typeName(field.type))
                    .arg(field.size));
}

}  // namespace

QString DataDictionaryFolder(const QString& programFolder, int packageVersion)
{
    QString version;
    // Versions 11, 14, 17, 18 and 19 share Ver11, and 7 to 10 each have their own folder. Any
    // other number falls to Ver6: 9 gives "<programFolder>/DDF/Ver9", while 15 gives
    // "<programFolder>/DDF/Ver6".
    switch (packageVersion) {
    case 11:
    case 14:
    case 17:
    case 18:
    case 19:
        version = QStringLiteral("Ver11");
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        version = QStringLiteral("Ver%1").arg(packageVersion);
        break;
    default:
        version = QStringLiteral("Ver6");
    }
    return QDir(programFolder).filePath(QStringLiteral("DDF/") + version);
}

const PastelFieldDef* PastelTableDef::field(const QString& fieldName) const
{
    // The search is linear and ignores case. The returned pointer points into fields, so it stays
    // valid only while that vector is not grown.
    for (const PastelFieldDef& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const PastelTableDef* PastelDictionary::table(const QString& tableName) const
{
    for (const PastelTableDef& t : tables)
        if (t.name.compare(tableName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

PastelDictionary PastelDictionary::Load(const QString& folder)
{
    const QDir dir(folder);
    const QString filePath = dir.filePath(QStringLiteral("File.DDF"));
    const QString fieldPath = dir.filePath(QStringLiteral("Field.DDF"));
    PastelDictionary dictionary;
    // File.DDF is read completely before Field.DDF, because each field line must name a table
    // already listed. A table listed twice, even in another case, is refused.
    for (const auto& [line, parts] : entries(filePath)) {
        if (parts.size() != 2 || parts[0].isEmpty())
            badLine(filePath, line, QStringLiteral("expected table|data file"));
        if (!plainFileName(parts[1]))
            badLine(filePath, line, QStringLiteral("the data file must be a file name without a folder"));
        if (dictionary.table(parts[0]))
            badLine(filePath, line, QStringLiteral("the table %1 is listed twice").arg(parts[0]));
        dictionary.tables.push_back({parts[0], parts[1], {}});
    }
    // Each Field.DDF line has five parts, for instance "Stock|Code|TEXT|0|15" for a 15-byte text
    // at offset 0.
    for (const auto& [line, parts] : entries(fieldPath)) {
        if (parts.size() != 5)
            badLine(fieldPath, line, QStringLiteral("expected table|field|type|offset|size"));
        PastelTableDef* table = nullptr;
        // The table pointers stay valid through this loop, because no table is added to the vector
        // after the first loop.
        for (PastelTableDef& t : dictionary.tables)
            if (t.name.compare(parts[0], Qt::CaseInsensitive) == 0)
                table = &t;
        if (!table)
            badLine(fieldPath, line, QStringLiteral("the table %1 is not in File.DDF").arg(parts[0]));
        const std::optional<PastelFieldType> type = typeOf(parts[2]);
        bool offsetOk = false;
        bool sizeOk = false;
        const int offset = parts[3].toInt(&offsetOk);
        const int size = parts[4].toInt(&sizeOk);
        // Only a negative offset is refused here. Whether offset and size fit a record is checked
        // in run, once the data file's record length is known.
        if (parts[1].isEmpty() || !type || !offsetOk || !sizeOk || offset < 0 || !sizeFits(*type, size))
            badLine(fieldPath, line, QStringLiteral("the field's name, type, offset or size is not valid"));
        if (table->field(parts[1]))
            badLine(fieldPath, line, QStringLiteral("the field %1 is listed twice").arg(parts[1]));
        table->fields.push_back({parts[1], *type, offset, size});
    }
    return dictionary;
}

QVariant PastelFieldValue(const QByteArray& record, const PastelFieldDef& field)
{
    const QByteArray bytes = record.mid(field.offset, field.size);
    // A record too short for the field gives a null QVariant instead of a read past its end.
    if (bytes.size() != field.size)
        return {};
    switch (field.type) {
    case PastelFieldType::Text: {
        qsizetype end = bytes.size();
        // Trailing spaces and NUL bytes are padding and are dropped before the bytes are decoded
        // as UTF-8.
        while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
            --end;
        return QString::fromUtf8(bytes.left(end));
    }
    case PastelFieldType::Integer:
        switch (field.size) {
        case 1:
            // Values are signed little-endian and widened to qint64, so a single byte 0xFF reads
            // as -1.
            return qint64(qint8(bytes[0]));
        case 2:
            return qint64(qFromLittleEndian<qint16>(bytes.constData()));
        case 4:
            return qint64(qFromLittleEndian<qint32>(bytes.constData()));
        default:
            return qFromLittleEndian<qint64>(bytes.constData());
        }
    case PastelFieldType::Float:
        if (field.size == 4)
            return double(qFromLittleEndian<float>(bytes.constData()));
        return qFromLittleEndian<double>(bytes.constData());
    case PastelFieldType::Date: {
        // The layout is day, month, then a little-endian 16-bit year, so the bytes 0F 03 E8 07
        // give 15 March 2024.
        const int day = quint8(bytes[0]);
        const int month = quint8(bytes[1]);
        const int year = qFromLittleEndian<quint16>(bytes.constData() + 2);
        return QDate(year, month, day);  // all zero: no date
    }
    case PastelFieldType::Logical:
        // Any non-zero byte reads as true.
        return bytes[0] != '\0';
    }
    return {};
}

void SetPastelFieldValue(QByteArray& record, const PastelFieldDef& field, const QVariant& value)
{
    // Bounds are checked before any byte is touched. The sum is taken in qint64, so offset plus
    // size cannot overflow int.
    if (qint64(field.offset) + field.size > record.size())
        doesNotFit(field, value);
    char* at = record.data() + field.offset;
    switch (field.type) {
    case PastelFieldType::Text: {
        // A null value clears the field to spaces. The limit counts UTF-8 bytes, so ten accented
        // characters can fail a 10-byte field; shorter text is padded with spaces, not NULs.
        const QByteArray bytes = value.isNull() ? QByteArray() : textOf(value).toUtf8();
        if (bytes.size() > field.size)
            doesNotFit(field, value);
        std::fill(at, at + field.size, ' ');
        std::copy(bytes.begin(), bytes.end(), at);
        return;
    }
    case PastelFieldType::Integer: {
        // A null value stores 0. Any other value must be whole and within about the qint64 range,
        // so 2.5 and "abc" are refused.
        const std::optional<double> n = value.isNull() ? std::optional<double>(0) : numberOf(value);
        if (!n || *n != std::floor(*n) || std::abs(*n) > 9.2e18)
            doesNotFit(field, value);
        // A qint64 is taken as it is, since passing it through double would round values above
        // 2^53.
        const qint64 whole = value.typeId() == QMetaType::LongLong ? value.toLongLong() : qint64(*n);
        const int bits = field.size * 8;
        // The field size sets the range: 2 bytes give 16 bits and a limit of 32767, so -32768 to
        // 32767 pass and 40000 is refused. The low bytes of the little-endian 8-byte buffer then
        // hold the value exactly.
        const qint64 limit = bits == 64 ? std::numeric_limits<qint64>::max() : (qint64(1) << (bits - 1)) - 1;
        if (bits < 64 && (whole > limit || whole < -limit - 1))
            doesNotFit(field, value);
        char buffer[8];
        qToLittleEndian(whole, buffer);
        std::copy(buffer, buffer + field.size, at);
        return;
    }
    case PastelFieldType::Float: {
        const std::optional<double> n = value.isNull() ? std::optional<double>(0) : numberOf(value);
        if (!n)
            doesNotFit(field, value);
        // A 4-byte field narrows the double to float, keeping only about seven significant digits.
        if (field.size == 4)
            qToLittleEndian(float(*n), at);
        else
            qToLittleEndian(*n, at);
        return;
    }
    case PastelFieldType::Date: {
        const std::optional<QDate> d = value.isNull() ? std::optional<QDate>(QDate()) : dateOf(value);
        // A null value writes all zero bytes, the form read back as no date. A valid date must
        // have a year from 1 to 65535 to fit the 16-bit year.
        if (!d || (d->isValid() && (d->year() < 1 || d->year() > 65535)))
            doesNotFit(field, value);
        at[0] = char(d->isValid() ? d->day() : 0);
        at[1] = char(d->isValid() ? d->month() : 0);
        qToLittleEndian(quint16(d->isValid() ? d->year() : 0), at + 2);
        return;
    }
    case PastelFieldType::Logical: {
        // A null value stores false. Any other value goes through logicalOf, so 2 or "yes" is
        // refused.
        const std::optional<bool> b = value.isNull() ? std::optional<bool>(false) : logicalOf(value);
        if (!b)
            doesNotFit(field, value);
        at[0] = *b ? 1 : 0;
        return;
    }
    }
}

PastelRecordset::PastelRecordset(PastelDictionary dictionary, QString dataPath)
    : m_dictionary(std::move(dictionary)), m_dataPath(std::move(dataPath))
{
}

void PastelRecordset::OpenRS(const QString& sql)
{
    // The recordset is closed first, so a query that fails validation leaves it closed rather than
    // still showing the previous result.
    CloseRS();
    PastelQuery query = ParsePastelQuery(sql);
    const PastelTableDef* table = m_dictionary.table(query.table);
    if (!table)
        throw Error(QStringLiteral("The data dictionary has no table %1.").arg(query.table));
    // The selected fields decide what Fields and setField may use, and "*" selects every field of
    // the table.
    std::vector<const PastelFieldDef*> selected;
    if (query.fields.isEmpty()) {
        for (const PastelFieldDef& f : table->fields)
            selected.push_back(&f);
    } else {
        for (const QString& name : query.fields) {
            const PastelFieldDef* f = table->field(name);
            if (!f)
                throw Error(QStringLiteral("The table %1 has no field %2.").arg(table->name, name));
            selected.push_back(f);
        }
    }
    if (query.where)
        checkCondition(*query.where, *table);
    for (const PastelOrder& order : query.orderBy)
        if (!table->field(order.field))
            throw Error(QStringLiteral("The table %1 has no field %2.").arg(table->name, order.field));
    // State is stored only after every check has passed.
    m_sql = sql;
    m_query.emplace(std::move(query));
    m_table = table;
    m_selected = std::move(selected);
    run();
}

void PastelRecordset::run()
{
    const QString path = QDir(m_dataPath).filePath(m_table->dataFile);
    clsBtrvApi file;
    if (!file.OpenConnection(path))
        throw Error(
            QStringLiteral("The package's data file %1 could not be opened (status %2).").arg(path).arg(file.Status));
    // Stat fills m_spec with the record length and the key's offset and length, which run, AddNew
    // and Update all rely on.
    file.Stat(m_spec);
    // Every field of the table is checked against the record length, not just the selected ones,
    // since conditions and ORDER BY may use any field.
    for (const PastelFieldDef& f : m_table->fields)
        if (qint64(f.offset) + f.size > m_spec.recordLength)
            throw Error(QStringLiteral("The field %1 lies beyond the records of %2.").arg(f.name, path));
    std::vector<Row> rows;
    for (bool found = file.GetFirst(); found; found = file.GetNext())
        if (!m_query->where || meets(*m_query->where, *m_table, file.Record))
            rows.push_back({file.Record, file.Record.mid(m_spec.keyOffset, m_spec.keyLength)});
    // Reading stops once GetFirst or GetNext returns false. A status other than end of file or OK
    // means it stopped on an error.
    if (file.Status != kBtrvEndOfFile && file.Status != kBtrvOk)
        throw Error(
            QStringLiteral("The package's data file %1 could not be read (status %2).").arg(path).arg(file.Status));
    file.CloseConnection();
    if (!m_query->orderBy.empty()) {
        std::vector<std::pair<const PastelFieldDef*, bool>> keys;
        for (const PastelOrder& o : m_query->orderBy)
            keys.emplace_back(m_table->field(o.field), o.descending);
        // Keys are compared in ORDER BY order, each with its own direction, so ORDER BY a DESC, b
        // sorts by a descending, then by b ascending. Rows equal on every key keep the file's
        // order because the sort is stable.
        std::stable_sort(rows.begin(), rows.end(), [&keys](const Row& a, const Row& b) {
            for (const auto& [field, descending] : keys) {
                const int c =
                    compareValues(PastelFieldValue(a.record, *field), PastelFieldValue(b.record, *field), field->type);
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    m_rows = std::move(rows);
    // After a run the cursor is on the first row and any staged AddNew row is dropped, so Requery
    // discards an unsaved new row.
    m_position = 0;
    m_new.reset();
}

void PastelRecordset::CloseRS()
{
    m_query.reset();
    m_table = nullptr;
    m_selected.clear();
    m_rows.clear();
    m_position = 0;
    m_new.reset();
}

void PastelRecordset::Requery()
{
    if (!m_query)
        throw Error(QStringLiteral("The recordset is not open."));
    // Rereads the data file with the stored query, picking up records changed since OpenRS.
    run();
}

void PastelRecordset::MoveFirst()
{
    m_new.reset();
    m_position = 0;
}

void PastelRecordset::MoveNext()
{
    m_new.reset();
    // The position stops at the row count, so MoveNext at the end keeps Eof true. Moving also
    // drops a staged new row.
    if (m_position < qsizetype(m_rows.size()))
        ++m_position;
}

bool PastelRecordset::Eof() const
{
    // A staged new row makes Eof false even past the last row, so Fields and setField can reach
    // it.
    return !m_new && m_position >= qsizetype(m_rows.size());
}

bool PastelRecordset::Find(const QString& criteria)
{
    if (!m_query)
        throw Error(QStringLiteral("The recordset is not open."));
    const std::unique_ptr<PastelCondition> condition = ParsePastelCondition(criteria);
    // The criteria are checked against the table before searching, just as OpenRS checks its
    // condition.
    checkCondition(*condition, *m_table);
    m_new.reset();
    // The search starts at the current row, inclusive, and moves forward, so call MoveFirst first
    // to search all rows. With no match the position ends past the last row and Eof is true.
    for (; m_position < qsizetype(m_rows.size()); ++m_position)
        if (meets(*condition, *m_table, m_rows[size_t(m_position)].record))
            return true;
    return false;
}

const PastelFieldDef& PastelRecordset::selected(const QString& name) const
{
    if (!m_query)
        throw Error(QStringLiteral("The recordset is not open."));
    // Only fields the query selected can be read or set. A table field left out of the SELECT list
    // is refused.
    for (const PastelFieldDef* f : m_selected)
        if (f->name.compare(name, Qt::CaseInsensitive) == 0)
            return *f;
    throw Error(QStringLiteral("The query did not select the field %1.").arg(name));
}

PastelRecordset::Row& PastelRecordset::currentRow()
{
    // A staged new row is current before any row that was read.
    if (m_new)
        return *m_new;
    if (Eof())
        throw Error(QStringLiteral("There is no current record."));
    return m_rows[size_t(m_position)];
}

const PastelRecordset::Row& PastelRecordset::currentRow() const
{
    // The non-const overload changes nothing, so casting away const only reuses its lookup.
    return const_cast<PastelRecordset*>(this)->currentRow();
}

QVariant PastelRecordset::Fields(const QString& name) const
{
    const PastelFieldDef& field = selected(name);
    return PastelFieldValue(currentRow().record, field);
}

void PastelRecordset::setField(const QString& name, const QVariant& value)
{
    const PastelFieldDef& field = selected(name);
    // The value is encoded into a copy, so the row's record changes only if encoding succeeds.
    QByteArray record = currentRow().record;
    SetPastelFieldValue(record, field, value);
    currentRow().record = record;
}

void PastelRecordset::AddNew()
{
    if (!m_query)
        throw Error(QStringLiteral("The recordset is not open."));
    Row row;
    // The record takes the length last read by Stat in run and starts zero-filled. Every text
    // field is then filled with spaces, so unset text reads back empty. The row is not in m_rows
    // until Update.
    row.record = QByteArray(m_spec.recordLength, '\0');
    for (const PastelFieldDef& f : m_table->fields)
        if (f.type == PastelFieldType::Text)
            SetPastelFieldValue(row.record, f, QString());
    m_new = row;
}

void PastelRecordset::Update()
{
    Row& row = currentRow();
    const QString path = QDir(m_dataPath).filePath(m_table->dataFile);
    clsBtrvApi file;
    if (!file.OpenConnection(path))
        throw Error(
            QStringLiteral("The package's data file %1 could not be opened (status %2).").arg(path).arg(file.Status));
    bool written = false;
    // A new row is inserted. An existing one is found by storedKey, the key it had when read, so
    // an edit that changes key bytes still finds the old record. If GetEqual finds nothing,
    // written stays false and Error is thrown.
    if (m_new) {
        file.Record = row.record;
        written = file.Insert();
    } else if (file.GetEqual(row.storedKey)) {
        file.Record = row.record;
        written = file.Update();
    }
    if (!written)
        throw Error(
            QStringLiteral("The package's data file %1 could not be written (status %2).").arg(path).arg(file.Status));
    // The stored key is refreshed, so a further Update on this row finds the record by its new
    // key.
    row.storedKey = row.record.mid(m_spec.keyOffset, m_spec.keyLength);
    if (m_new) {
        // The inserted row goes to the end of m_rows, outside the ORDER BY order, and becomes the
        // current row.
        m_rows.push_back(*m_new);
        m_position = qsizetype(m_rows.size()) - 1;
        m_new.reset();
    }
}

}  // namespace rvh
