#pragma once

// Queries over the accounting package's data files (BtrvApi.h), whose tables and
// fields a data dictionary describes.
//
// The dictionary is a folder of two text files (UTF-8, one entry a line, fields split
// by "|", blank lines and lines starting with "#" ignored):
//   File.DDF   table|data file            e.g. ACCMASTER|ACCMASTER.DAT
//   Field.DDF  table|field|type|offset|size
//              e.g. ACCMASTER|CustomerCode|TEXT|0|7
// Types: TEXT (UTF-8, padded with spaces), INTEGER (signed, 1, 2, 4 or 8 bytes),
// FLOAT (4 or 8 bytes), DATE (4 bytes: day, month, then the year in 2 bytes; all
// zero for no date), LOGICAL (1 byte, 0 or 1); numbers little-endian. A data file
// is named without a folder and lies in the company's data folder. Table and field
// names are matched without regard to case.

#include "Errors.h"
#include "accounting/BtrvApi.h"
#include "accounting/PastelQuery.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace rvh {

// The dictionary folder for the package version, below the program's folder:
// DDF/Ver11 for versions 11, 14, 17, 18 and 19, DDF/Ver10 … DDF/Ver7 for those
// versions, DDF/Ver6 for any other.
QString DataDictionaryFolder(const QString& programFolder, int packageVersion);

// Without its dictionary the program cannot read the package and ends.
inline const QString kDictionaryMissingText =
    QStringLiteral("Data dictionary files not found  -  Application will be terminated");
inline const QString kDictionaryMissingTitle = QStringLiteral("Application Terminating");

enum class PastelFieldType { Text, Integer, Float, Date, Logical };

struct PastelFieldDef {
    QString name;
    PastelFieldType type = PastelFieldType::Text;
    int offset = 0;
    int size = 0;
};

struct PastelTableDef {
    QString name;
    QString dataFile;
    std::vector<PastelFieldDef> fields;

    // Null when the table has no such field.
    const PastelFieldDef* field(const QString& fieldName) const;
};

class PastelDictionary {
public:
    // Reads File.DDF and Field.DDF of the folder. Either missing throws Refusal with
    // kDictionaryMissingText under kDictionaryMissingTitle, after which the caller ends
    // the program; a line that cannot be read throws Error naming the file and line.
    static PastelDictionary Load(const QString& folder);

    // Null when the dictionary has no such table.
    const PastelTableDef* table(const QString& tableName) const;

    std::vector<PastelTableDef> tables;
};

// A field of a record buffer: QString, qint64, double, QDate (null for no date) or bool.
QVariant PastelFieldValue(const QByteArray& record, const PastelFieldDef& field);
// Writes the value into the buffer; a value that does not fit (text too long, a number
// out of range, not a date) throws Error naming the field.
void SetPastelFieldValue(QByteArray& record, const PastelFieldDef& field, const QVariant& value);

class PastelRecordset {
public:
    // Reads the data files of the dictionary's tables in the company's data folder.
    PastelRecordset(PastelDictionary dictionary, QString dataPath);
    PastelRecordset(const PastelRecordset&) = delete;
    PastelRecordset& operator=(const PastelRecordset&) = delete;

    // Runs the query: every record of the table that meets the condition, in the
    // order asked (else in key order), positioned on the first. A malformed query, an
    // unknown table or field, a value that cannot be compared with its field, or a data
    // file that cannot be read throws Error.
    void OpenRS(const QString& sql);
    void CloseRS();
    // Runs the last query again, reading the file afresh.
    void Requery();

    void MoveFirst();
    void MoveNext();
    // The package's EOF (the name is taken by the C library's macro).
    bool Eof() const;
    int RecordCount() const { return int(m_rows.size()); }

    // From the current record on, the first that meets the condition (Find's
    // criteria, e.g. "CustomerCode = 'ACME'"); false, at the end, when none does.
    bool Find(const QString& criteria);

    // A field of the current record, or of the new one after AddNew; only the fields
    // the query selected.
    QVariant Fields(const QString& name) const;
    void setField(const QString& name, const QVariant& value);
    // Starts a new record: text blank, numbers 0, no date.
    void AddNew();
    // Writes the current record (or the new one) to the data file; the data file's
    // status other than 0 throws Error with its code.
    void Update();

private:
    struct Row {
        QByteArray record;
        QByteArray storedKey;  // empty for a new record
    };

    const PastelFieldDef& selected(const QString& name) const;
    Row& currentRow();
    const Row& currentRow() const;
    void run();

    PastelDictionary m_dictionary;
    QString m_dataPath;
    QString m_sql;
    std::optional<PastelQuery> m_query;
    const PastelTableDef* m_table = nullptr;
    std::vector<const PastelFieldDef*> m_selected;
    BtrvFileSpec m_spec;
    std::vector<Row> m_rows;
    qsizetype m_position = 0;
    std::optional<Row> m_new;
};

}  // namespace rvh
