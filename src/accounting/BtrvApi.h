#pragma once

// Record-level access to one of the accounting package's data files, in the
// operations and status codes of a record manager.
//
// The data file format (our own; every number little-endian):
//   bytes 0-7    the magic text "RVHDAT01"
//   bytes 8-11   record length in bytes (1 to 65535)
//   bytes 12-15  key offset within the record
//   bytes 16-19  key length (1 to 255; offset + length within the record)
//   bytes 20-23  key type: 0 text (compared byte by byte after trimming trailing
//                spaces and NULs, without regard to ASCII case), 1 signed integer
//                of 1, 2, 4 or 8 bytes
//   then the records, each exactly the record length, one after another.
// Keys are unique; the Get operations walk the records in key order. Writes
// rewrite the whole file through a temporary file and a rename, so that a file
// is never left half written.

#include <QByteArray>
#include <QString>
#include <vector>

namespace rvh {

// The operation codes, as the package's record manager numbers them.
enum BtrvOperation : int {
    kBtrvOpen = 0,
    kBtrvClose = 1,
    kBtrvInsert = 2,
    kBtrvUpdate = 3,
    kBtrvGetEqual = 5,
    kBtrvGetNext = 6,
    kBtrvGetPrevious = 7,
    kBtrvGetGreaterOrEqual = 9,
    kBtrvGetFirst = 12,
    kBtrvGetLast = 13,
    kBtrvStat = 15,
    kBtrvReset = 28,
};

// Status codes after each operation.
enum BtrvStatus : int {
    kBtrvOk = 0,
    kBtrvIoError = 2,
    kBtrvFileNotOpen = 3,
    kBtrvKeyNotFound = 4,
    kBtrvDuplicateKey = 5,
    kBtrvInvalidPositioning = 8,
    kBtrvEndOfFile = 9,
    kBtrvFileNotFound = 12,
    kBtrvDataBufferLength = 22,
    kBtrvNotADataFile = 30,
};

enum class BtrvKeyType { Text = 0, Integer = 1 };

// The layout a data file declares in its header.
struct BtrvFileSpec {
    int recordLength = 0;
    int keyOffset = 0;
    int keyLength = 0;
    BtrvKeyType keyType = BtrvKeyType::Text;
};

class clsBtrvApi {
public:
    // Opens the data file (operation 0) and reads it; Status says how it went.
    bool OpenConnection(const QString& dataFilePath);
    void CloseConnection();
    // Closes and forgets everything, as after a fresh start.
    void Reset();
    // Operation 15: the record length and key of the open file.
    bool Stat(BtrvFileSpec& spec);

    // Each reads into Record and leaves the position on it; EOF is set when no
    // record was found. The key is given as the record would hold it (text is padded or
    // cut to the key length; an integer as a number).
    bool GetFirst();
    bool GetLast();
    bool GetNext();
    bool GetPrevious();
    bool GetEqual(const QByteArray& key);
    bool GetGreaterOrEqual(const QByteArray& key);
    // Record must be exactly the record length. Insert adds it; Update replaces the
    // record last read (its key may change when no other record holds the new one).
    bool Insert();
    bool Update();

    // Creates an empty data file of the layout, replacing none: false when it exists.
    static bool CreateFile(const QString& dataFilePath, const BtrvFileSpec& spec);
    // A key of the file's layout for a value: text padded with spaces (or cut), a number
    // in the key's integer width.
    QByteArray KeyOf(const QString& text) const;
    QByteArray KeyOf(qint64 number) const;

    QString DataFilePath;
    // The package's EOF (the name is taken by the C library's macro).
    bool Eof = true;
    QByteArray Record;
    int Status = kBtrvOk;

private:
    bool fail(int status);
    bool positionAt(qsizetype orderIndex);
    QByteArray keyOfRecord(qsizetype recordIndex) const;
    int compareKeys(const QByteArray& a, const QByteArray& b) const;
    void sortOrder();
    bool write();

    bool m_open = false;
    BtrvFileSpec m_spec;
    std::vector<QByteArray> m_records;
    // Record indexes in key order, and the position in it (-1: none).
    std::vector<qsizetype> m_order;
    qsizetype m_position = -1;
};

}  // namespace rvh
