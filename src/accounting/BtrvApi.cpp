/*
 * Holds one data file's records in memory and serves record-manager style calls on them.
 * OpenConnection reads the whole file and checks its header against the same rules CreateFile
 * uses. It then splits the rest into fixed-length records and builds m_order, a key-sorted list of
 * record indexes. The Get calls move m_position through that list and copy the record into Record.
 * Insert and Update change m_records and rewrite the whole file before rebuilding m_order and
 * repositioning, and every failure goes through fail so Status and Eof are set together.
 */
#include "accounting/BtrvApi.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>

namespace rvh {

namespace {

const QByteArray kMagic = QByteArrayLiteral("RVHDAT01");
// Eight magic bytes plus four 32-bit fields; header() produces exactly this many bytes.
constexpr int kHeaderLength = 24;
constexpr int kMaxRecordLength = 65535;
constexpr int kMaxKeyLength = 255;

quint32 readU32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

void appendU32(QByteArray& bytes, quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

bool validSpec(const BtrvFileSpec& spec)
{
    const bool integerWidth = spec.keyLength == 1 || spec.keyLength == 2 || spec.keyLength == 4 || spec.keyLength == 8;
    // The sum is taken in 64 bits so a large offset cannot wrap: offset 10 with length 4 fits a
    // 14-byte record but not a 13-byte one. Integer keys are limited to the widths signedValue
    // reads.
    return spec.recordLength > 0 && spec.recordLength <= kMaxRecordLength && spec.keyOffset >= 0 &&
           spec.keyLength > 0 && spec.keyLength <= kMaxKeyLength &&
           qint64(spec.keyOffset) + spec.keyLength <= spec.recordLength &&
           (spec.keyType == BtrvKeyType::Text || integerWidth);
}

QByteArray header(const BtrvFileSpec& spec)
{
    QByteArray bytes = kMagic;
    appendU32(bytes, quint32(spec.recordLength));
    appendU32(bytes, quint32(spec.keyOffset));
    appendU32(bytes, quint32(spec.keyLength));
    appendU32(bytes, quint32(spec.keyType));
    return bytes;
}

// Sign-extends a little-endian integer key, with size 8 taking the default branch; a single byte
// 0xFF gives -1, not 255.
qint64 signedValue(const QByteArray& bytes)
{
    switch (bytes.size()) {
    case 1:
        return qint8(bytes[0]);
    case 2:
        return qFromLittleEndian<qint16>(bytes.constData());
    case 4:
        return qFromLittleEndian<qint32>(bytes.constData());
    default:
        return qFromLittleEndian<qint64>(bytes.constData());
    }
}

// Drops only trailing spaces and NULs, so "AB \0" compares as "AB" while leading spaces stay.
QByteArray trimmedText(const QByteArray& bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
        --end;
    return bytes.left(end);
}

}  // namespace

// Returns false so callers can write return fail(code); m_position and Record keep their values.
bool clsBtrvApi::fail(int status)
{
    Status = status;
    Eof = true;
    return false;
}

bool clsBtrvApi::CreateFile(const QString& dataFilePath, const BtrvFileSpec& spec)
{
    // An existing path is refused, so a data file is never replaced; the new file holds only the
    // header.
    if (!validSpec(spec) || QFileInfo::exists(dataFilePath))
        return false;
    QSaveFile file(dataFilePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(header(spec));
    return file.commit();
}

bool clsBtrvApi::OpenConnection(const QString& dataFilePath)
{
    // Clears the previous file first, so a failed open leaves nothing open while DataFilePath
    // keeps the path tried.
    Reset();
    DataFilePath = dataFilePath;
    QFile file(dataFilePath);
    if (!file.exists())
        return fail(kBtrvFileNotFound);
    if (!file.open(QIODevice::ReadOnly))
        return fail(kBtrvIoError);
    const QByteArray bytes = file.readAll();
    if (bytes.size() < kHeaderLength || !bytes.startsWith(kMagic))
        return fail(kBtrvNotADataFile);
    BtrvFileSpec spec;
    // Values are capped at one past the limit before the int cast, so a huge stored number cannot
    // turn negative and validSpec still rejects it: 4294967295 becomes 65536.
    spec.recordLength = int(std::min<quint32>(readU32(bytes, 8), kMaxRecordLength + 1));
    spec.keyOffset = int(std::min<quint32>(readU32(bytes, 12), kMaxRecordLength + 1));
    spec.keyLength = int(std::min<quint32>(readU32(bytes, 16), kMaxKeyLength + 1));
    const quint32 keyType = readU32(bytes, 20);
    if (keyType > 1)
        return fail(kBtrvNotADataFile);
    spec.keyType = BtrvKeyType(keyType);
    // Leftover bytes that make no whole record mark the file as damaged, e.g. 24 + 250 bytes with
    // a 100-byte record.
    if (!validSpec(spec) || (bytes.size() - kHeaderLength) % spec.recordLength != 0)
        return fail(kBtrvNotADataFile);
    m_spec = spec;
    for (qsizetype at = kHeaderLength; at < bytes.size(); at += spec.recordLength)
        m_records.push_back(bytes.mid(at, spec.recordLength));
    sortOrder();
    m_open = true;
    Status = kBtrvOk;
    return true;
}

void clsBtrvApi::CloseConnection()
{
    const bool wasOpen = m_open;
    Reset();
    // Reset sets Ok, so the status is chosen afterwards: closing a file that was never opened
    // reports FileNotOpen.
    Status = wasOpen ? kBtrvOk : kBtrvFileNotOpen;
}

void clsBtrvApi::Reset()
{
    m_open = false;
    m_spec = BtrvFileSpec();
    m_records.clear();
    m_order.clear();
    m_position = -1;
    Record.clear();
    Eof = true;
    Status = kBtrvOk;
    DataFilePath.clear();
}

bool clsBtrvApi::Stat(BtrvFileSpec& spec)
{
    if (!m_open)
        return fail(kBtrvFileNotOpen);
    spec = m_spec;
    Status = kBtrvOk;
    return true;
}

QByteArray clsBtrvApi::keyOfRecord(qsizetype recordIndex) const
{
    return m_records[size_t(recordIndex)].mid(m_spec.keyOffset, m_spec.keyLength);
}

// Returns -1, 0 or 1. Text keys compare as upper-cased bytes after trimming, so "abc" equals "ABC
// "; integer keys compare by signed value.
int clsBtrvApi::compareKeys(const QByteArray& a, const QByteArray& b) const
{
    if (m_spec.keyType == BtrvKeyType::Integer) {
        const qint64 x = signedValue(a);
        const qint64 y = signedValue(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const QByteArray x = trimmedText(a).toUpper();
    const QByteArray y = trimmedText(b).toUpper();
    return x < y ? -1 : (y < x ? 1 : 0);
}

void clsBtrvApi::sortOrder()
{
    m_order.resize(m_records.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = qsizetype(i);
    // Stable, so records with equal keys keep their file order.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [this](qsizetype a, qsizetype b) { return compareKeys(keyOfRecord(a), keyOfRecord(b)) < 0; });
}

// An index outside the list gives EndOfFile and leaves m_position alone, so after GetNext fails at
// the end, GetPrevious still steps back from the last record.
bool clsBtrvApi::positionAt(qsizetype orderIndex)
{
    if (orderIndex < 0 || orderIndex >= qsizetype(m_order.size()))
        return fail(kBtrvEndOfFile);
    m_position = orderIndex;
    Record = m_records[size_t(m_order[size_t(orderIndex)])];
    Eof = false;
    Status = kBtrvOk;
    return true;
}

bool clsBtrvApi::GetFirst()
{
    if (!m_open)
        return fail(kBtrvFileNotOpen);
    return positionAt(0);
}

bool clsBtrvApi::GetLast()
{
    if (!m_open)
        return fail(kBtrvFileNotOpen);
    // With no records this is -1, which positionAt reports as EndOfFile.
    return positionAt(qsizetype(m_order.size()) - 1);
}

bool clsBtrvApi::GetNext()
{
    if (!m_open)
        return fail(kBtrvFileNotOpen);
    // Needs a record already read; -1 means none since opening.
    if (m_position < 0)
        return fail(kBtrvInvalidPositioning);
    return positionAt(m_position + 1);
}

bool clsBtrvApi::GetPrevious()
{
    if (!m_open)
        return fail(kBtrvFileNotOpen);
    if (m_position < 0)
        return fail(kBtrvInvalidPositioning);
    return positionAt(m_position - 1);
}

bool clsBtrvApi::GetEqual(const QByteArray& key)
{
    if (!m_open)
        return fail(kBtrvFileNotOpen);
    // A wrong key length keeps its own status, while running past the last key becomes
    // KeyNotFound.
    if (!GetGreaterOrEqual(key))
        return fail(Status == kBtrvDataBufferLength ? Status : kBtrvKeyNotFound);
    // On a mismatch the position stays on the next greater key even though Eof is set.
    if (compareKeys(keyOfRecord(m_order[size_t(m_position)]), key) != 0)
        return fail(kBtrvKeyNotFound);
    return true;
}

bool clsBtrvApi::GetGreaterOrEqual(const QByteArray& key)
{
    if (!m_open)
        return fail(kBtrvFileNotOpen);
    if (key.size() != m_spec.keyLength)
        return fail(kBtrvDataBufferLength);
    // Binary search for the first record whose key is not less than key; when there is none, the
    // index equals the list size and positionAt reports EndOfFile.
    const auto found = std::lower_bound(
        m_order.begin(), m_order.end(), key,
        [this](qsizetype index, const QByteArray& k) { return compareKeys(keyOfRecord(index), k) < 0; });
    return positionAt(found - m_order.begin());
}

QByteArray clsBtrvApi::KeyOf(const QString& text) const
{
    QByteArray key = text.toUtf8().left(m_spec.keyLength);
    // Pads to the key length: "AB" with a 6-byte key becomes "AB" followed by four spaces.
    key.append(QByteArray(m_spec.keyLength - key.size(), ' '));
    return key;
}

QByteArray clsBtrvApi::KeyOf(qint64 number) const
{
    char buffer[8];
    qToLittleEndian(number, buffer);
    // Keeps the low bytes of the little-endian value: 300 with a 2-byte key gives 0x2C 0x01.
    return QByteArray(buffer, m_spec.keyLength);
}

bool clsBtrvApi::write()
{
    QSaveFile file(DataFilePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(header(m_spec));
    // Records go out in file order, not key order.
    for (const QByteArray& record : m_records)
        file.write(record);
    return file.commit();
}

bool clsBtrvApi::Insert()
{
    if (!m_open)
        return fail(kBtrvFileNotOpen);
    if (Record.size() != m_spec.recordLength)
        return fail(kBtrvDataBufferLength);
    const QByteArray key = Record.mid(m_spec.keyOffset, m_spec.keyLength);
    // Uses the file's own comparison, so a text key differing only in case or trailing spaces
    // counts as a duplicate.
    for (qsizetype i = 0; i < qsizetype(m_records.size()); ++i)
        if (compareKeys(keyOfRecord(i), key) == 0)
            return fail(kBtrvDuplicateKey);
    m_records.push_back(Record);
    // A failed write removes the record again so that memory matches the file.
    if (!write()) {
        m_records.pop_back();
        return fail(kBtrvIoError);
    }
    sortOrder();
    const auto at = std::find(m_order.begin(), m_order.end(), qsizetype(m_records.size()) - 1);
    return positionAt(at - m_order.begin());
}

bool clsBtrvApi::Update()
{
    if (!m_open)
        return fail(kBtrvFileNotOpen);
    if (m_position < 0)
        return fail(kBtrvInvalidPositioning);
    if (Record.size() != m_spec.recordLength)
        return fail(kBtrvDataBufferLength);
    // The record index under the position; its own key is skipped in the duplicate check.
    const qsizetype current = m_order[size_t(m_position)];
    const QByteArray key = Record.mid(m_spec.keyOffset, m_spec.keyLength);
    for (qsizetype i = 0; i < qsizetype(m_records.size()); ++i)
        if (i != current && compareKeys(keyOfRecord(i), key) == 0)
            return fail(kBtrvDuplicateKey);
    const QByteArray before = m_records[size_t(current)];
    m_records[size_t(current)] = Record;
    if (!write()) {
        m_records[size_t(current)] = before;
        return fail(kBtrvIoError);
    }
    // The key may have changed, so the order is rebuilt and the same record index is looked up
    // again.
    sortOrder();
    const auto at = std::find(m_order.begin(), m_order.end(), current);
    return positionAt(at - m_order.begin());
}

}  // namespace rvh
