/*
 * Tests reading and writing a package data file through a data dictionary. PastelDictionary::Load
 * reads File.DDF lines (table|data file) and Field.DDF lines (table|field|type|offset|size).
 * PastelRecordset runs queries against the data file listed for the table, and clsBtrvApi performs
 * keyed record operations on that file. The fixture writes a dictionary for one ACCMASTER table,
 * creates a file of 42-byte records, and inserts four customers through SetPastelFieldValue. The
 * tests then query, read fields, update, add records and walk the key order.
 */
#include "accounting/BtrvApi.h"
#include "accounting/PastelRecordset.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace rvh {
namespace {

// A dictionary of one customer table and its data file of four customers, keyed by code.
class PackageDataFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ddf = dir.filePath(QStringLiteral("DDF/Ver11"));
        ASSERT_TRUE(QDir().mkpath(ddf));
        // The field offsets and sizes tile the record exactly, with no gaps: 0+7, 7+20, 27+8,
        // 35+2, 37+4 and 41+1 end at 42, the record length passed to CreateFile.
        write(QStringLiteral("DDF/Ver11/File.DDF"), "# table|data file\nACCMASTER|ACCMASTER.DAT\n");
        write(QStringLiteral("DDF/Ver11/Field.DDF"),
              "ACCMASTER|CustomerCode|TEXT|0|7\n"
              "ACCMASTER|Name|TEXT|7|20\n"
              "ACCMASTER|Balance|FLOAT|27|8\n"
              "ACCMASTER|Terms|INTEGER|35|2\n"
              "ACCMASTER|Opened|DATE|37|4\n"
              "ACCMASTER|OnHold|LOGICAL|41|1\n");
        const PastelDictionary dictionary = PastelDictionary::Load(ddf);
        // The table is looked up as "accmaster" although the dictionary names it ACCMASTER.
        table = *dictionary.table(QStringLiteral("accmaster"));
        // 42 matches the record length, and 0 and 7 match CustomerCode's offset and size.
        ASSERT_TRUE(clsBtrvApi::CreateFile(dataFile(), BtrvFileSpec{42, 0, 7, BtrvKeyType::Text}));
        clsBtrvApi file;
        ASSERT_TRUE(file.OpenConnection(dataFile()));
        // The customers are inserted out of code order, so results that come back as ACME, SMART,
        // SMITH, ZULU show the file's key order. SMART gets a default, invalid QDate to test a
        // missing date.
        add(file, "SMITH", "Smith Transport", 120.5, 30, QDate(2020, 1, 15), false);
        add(file, "ACME", "Acme Tours", 0, 60, QDate(2019, 6, 1), true);
        add(file, "ZULU", "Zulu Safaris", -40.25, 30, QDate(2023, 11, 30), false);
        add(file, "SMART", "Smart Cars", 99, 0, QDate(), false);
    }
    void write(const QString& name, const char* text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString dataFile() const { return dir.filePath(QStringLiteral("ACCMASTER.DAT")); }
    void add(clsBtrvApi& file, const char* code, const char* name, double balance, int terms, const QDate& opened,
             bool onHold)
    {
        // The record starts zeroed. values is paired with table.fields by index, so its order must
        // follow the Field.DDF lines.
        QByteArray record(42, '\0');
        const QVariant values[] = {
            QString::fromLatin1(code), QString::fromLatin1(name), balance, qint64(terms), opened, onHold};
        for (size_t i = 0; i < table.fields.size(); ++i)
            SetPastelFieldValue(record, table.fields[i], values[i]);
        file.Record = record;
        ASSERT_TRUE(file.Insert()) << file.Status;
    }
    // The codes the query returns, in order.
    QStringList codes(const QString& sql)
    {
        PastelRecordset rs(PastelDictionary::Load(ddf), dir.path());
        rs.OpenRS(sql);
        QStringList result;
        for (; !rs.Eof(); rs.MoveNext())
            result << rs.Fields(QStringLiteral("CustomerCode")).toString();
        return result;
    }

    QTemporaryDir dir;
    QString ddf;
    PastelTableDef table;
};

// Versions 6 to 11 each have their own folder, and 14, 17, 18 and 19 use Ver11. Versions 12 and 0
// fall back to Ver6.
TEST_F(PackageDataFiles, TheDictionaryFolderFollowsThePackageVersion)
{
    const struct {
        int version;
        const char* folder;
    } cases[] = {{11, "Ver11"}, {14, "Ver11"}, {17, "Ver11"}, {18, "Ver11"}, {19, "Ver11"}, {10, "Ver10"},
                 {9, "Ver9"},   {8, "Ver8"},   {7, "Ver7"},   {6, "Ver6"},   {12, "Ver6"},  {0, "Ver6"}};
    for (const auto& c : cases)
        EXPECT_EQ(DataDictionaryFolder(QStringLiteral("/opt/rvh"), c.version),
                  QStringLiteral("/opt/rvh/DDF/") + QLatin1String(c.folder))
            << c.version;
}

TEST_F(PackageDataFiles, AMissingDictionaryEndsTheProgramAndABadOneIsNamed)
{
    try {
        PastelDictionary::Load(dir.filePath(QStringLiteral("DDF/Ver6")));
        ADD_FAILURE() << "loaded without File.DDF";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Data dictionary files not found  -  Application will be terminated"));
        EXPECT_EQ(e.title(), QStringLiteral("Application Terminating"));
    }
    const struct {
        const char* files;
        const char* fields;
        const char* why;
    } bad[] = {
        {"T|../outside.DAT\n", "", "the data file must be a file name without a folder"},
        {"T|T.DAT\n", "T|Code|TEXT|0\n", "expected table|field|type|offset|size"},
        {"T|T.DAT\n", "T|Code|MONEY|0|8\n", "the field's name, type, offset or size is not valid"},
        {"T|T.DAT\n", "T|Code|INTEGER|0|3\n", "the field's name, type, offset or size is not valid"},
        {"T|T.DAT\n", "U|Code|TEXT|0|3\n", "the table U is not in File.DDF"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.why);
        write(QStringLiteral("DDF/Ver11/File.DDF"), c.files);
        write(QStringLiteral("DDF/Ver11/Field.DDF"), c.fields);
        try {
            PastelDictionary::Load(ddf);
            ADD_FAILURE() << "loaded";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().endsWith(QLatin1String(c.why) + QStringLiteral("."))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("at line 1"))) << e.message().toStdString();
        }
    }
}

// Without ORDER BY, records come back in key order. Text comparison ignores case, so 'zulu' finds
// ZULU. The LOGICAL field compares with 'True', and with 0 further on. For "ORDER BY Terms, Name
// DESC", terms 0 give SMART, terms 30 give ZULU before SMITH because "Zulu Safaris" sorts after
// "Smith Transport", and terms 60 give ACME.
TEST_F(PackageDataFiles, QueriesFilterAndOrderTheRecords)
{
    const struct {
        const char* sql;
        const char* codes;
    } cases[] = {
        {"SELECT * FROM ACCMASTER", "ACME,SMART,SMITH,ZULU"},
        {"SELECT CustomerCode FROM accmaster WHERE Name LIKE 'sm%'", "SMART,SMITH"},
        {"SELECT * FROM ACCMASTER WHERE CustomerCode = 'zulu'", "ZULU"},
        {"SELECT * FROM ACCMASTER WHERE Terms = 30 AND Balance = -40.25", "ZULU"},
        {"SELECT * FROM ACCMASTER WHERE Terms = 60 | OnHold = 'True' | Opened = #2020-01-15#", "ACME,SMITH"},
        {"SELECT * FROM ACCMASTER WHERE (Terms = 30 OR Terms = 0) & Name LIKE '%s'", "SMART,ZULU"},
        {"SELECT * FROM ACCMASTER ORDER BY Balance DESC", "SMITH,SMART,ACME,ZULU"},
        {"SELECT * FROM ACCMASTER ORDER BY Terms, Name DESC", "SMART,ZULU,SMITH,ACME"},
        {"SELECT * FROM ACCMASTER WHERE Opened = #1/1/1999#", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codes(QString::fromLatin1(c.sql)).join(u','), QLatin1String(c.codes)) << c.sql;

    // Unknown tables or fields, and a literal of the wrong kind for the field, are refused when
    // OpenRS is called, using the dictionary.
    PastelRecordset rs(PastelDictionary::Load(ddf), dir.path());
    const struct {
        const char* sql;
        const char* message;
    } refused[] = {
        {"SELECT * FROM DEBTORS", "The data dictionary has no table DEBTORS."},
        {"SELECT Phone FROM ACCMASTER", "The table ACCMASTER has no field Phone."},
        {"SELECT * FROM ACCMASTER WHERE Terms = 'thirty'",
         "The field Terms holds a number and cannot be compared with thirty."},
        {"SELECT * FROM ACCMASTER WHERE Opened = 5", "The field Opened holds a date and cannot be compared with 5."},
        {"SELECT * FROM ACCMASTER ORDER BY Phone", "The table ACCMASTER has no field Phone."},
    };
    for (const auto& c : refused) {
        try {
            rs.OpenRS(QString::fromLatin1(c.sql));
            ADD_FAILURE() << c.sql;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QLatin1String(c.message));
        }
    }
}

// Field names are matched regardless of case, as in "terms". SMART's default date reads back as
// invalid. A field left out of the SELECT list cannot be read, even though the record holds it.
TEST_F(PackageDataFiles, FieldsAreCutFromTheRecordByTheirTypes)
{
    PastelRecordset rs(PastelDictionary::Load(ddf), dir.path());
    rs.OpenRS(QStringLiteral("SELECT * FROM ACCMASTER WHERE CustomerCode = 'ACME'"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(QStringLiteral("Name")), QVariant(QStringLiteral("Acme Tours")));
    EXPECT_EQ(rs.Fields(QStringLiteral("Balance")).toDouble(), 0.0);
    EXPECT_EQ(rs.Fields(QStringLiteral("terms")).toLongLong(), 60);
    EXPECT_EQ(rs.Fields(QStringLiteral("Opened")).toDate(), QDate(2019, 6, 1));
    EXPECT_TRUE(rs.Fields(QStringLiteral("OnHold")).toBool());
    rs.OpenRS(QStringLiteral("SELECT CustomerCode, Opened FROM ACCMASTER WHERE CustomerCode = 'SMART'"));
    EXPECT_FALSE(rs.Fields(QStringLiteral("Opened")).toDate().isValid()) << "no date";
    EXPECT_THROW(rs.Fields(QStringLiteral("Name")), Error) << "not selected";
}

// Find searches forward from the current record, and on failure it leaves the recordset at Eof.
// MoveFirst rewinds so that an earlier record can be found. setField checks that a value fits its
// field before Update writes it: 40000 is refused for the two-byte Terms field, and a 29-character
// name for the 20-character Name field.
TEST_F(PackageDataFiles, FindUpdateAndAddNewWriteTheDataFile)
{
    PastelRecordset rs(PastelDictionary::Load(ddf), dir.path());
    rs.OpenRS(QStringLiteral("SELECT * FROM ACCMASTER"));
    ASSERT_TRUE(rs.Find(QStringLiteral("Name LIKE 'smi%'")));
    EXPECT_EQ(rs.Fields(QStringLiteral("CustomerCode")).toString(), QStringLiteral("SMITH"));
    EXPECT_FALSE(rs.Find(QStringLiteral("CustomerCode = 'ACME'"))) << "Find looks forward only";
    EXPECT_TRUE(rs.Eof());
    rs.MoveFirst();
    ASSERT_TRUE(rs.Find(QStringLiteral("CustomerCode = 'ACME'")));

    rs.setField(QStringLiteral("Balance"), 250.75);
    rs.setField(QStringLiteral("OnHold"), false);
    rs.Update();
    EXPECT_THROW(rs.setField(QStringLiteral("Name"), QStringLiteral("A name far longer than twenty")), Error);
    EXPECT_THROW(rs.setField(QStringLiteral("Terms"), qint64(40000)), Error) << "two bytes";

    rs.AddNew();
    rs.setField(QStringLiteral("CustomerCode"), QStringLiteral("BETA"));
    rs.setField(QStringLiteral("Name"), QStringLiteral("Beta Buses"));
    rs.setField(QStringLiteral("Opened"), QDate(2024, 3, 15));
    rs.Update();
    // A second customer under a code already used is refused by the data file.
    rs.AddNew();
    // "beta" clashes with the stored BETA, so the data file treats the two keys as equal and
    // refuses the insert with status 5.
    rs.setField(QStringLiteral("CustomerCode"), QStringLiteral("beta"));
    try {
        rs.Update();
        ADD_FAILURE() << "a duplicate key was written";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("could not be written (status 5).")))
            << e.message().toStdString();
    }

    // Requery reads the file again, which now holds five records: the original four plus BETA.
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(codes(QStringLiteral("SELECT * FROM ACCMASTER WHERE Balance = 250.75 AND OnHold = 0")),
              QStringList{QStringLiteral("ACME")});
    EXPECT_EQ(codes(QStringLiteral("SELECT * FROM ACCMASTER WHERE Opened = #2024-03-15#")),
              QStringList{QStringLiteral("BETA")});
}

// Every call sets Status. Before a file is opened, or after it is closed, record operations fail.
// GetEqual needs an exact key, while GetGreaterOrEqual moves to the first key not below the one
// given: "SMI" lands on SMITH. The lowercase "acme" passed to KeyOf finds ACME.
TEST_F(PackageDataFiles, TheRecordOperationsWalkTheKeyOrder)
{
    clsBtrvApi file;
    EXPECT_FALSE(file.GetFirst());
    EXPECT_EQ(file.Status, kBtrvFileNotOpen);
    EXPECT_FALSE(file.OpenConnection(dir.filePath(QStringLiteral("NONE.DAT"))));
    EXPECT_EQ(file.Status, kBtrvFileNotFound);
    write(QStringLiteral("JUNK.DAT"), "not a data file at all, not one bit");
    EXPECT_FALSE(file.OpenConnection(dir.filePath(QStringLiteral("JUNK.DAT"))));
    EXPECT_EQ(file.Status, kBtrvNotADataFile);

    ASSERT_TRUE(file.OpenConnection(dataFile()));
    BtrvFileSpec spec;
    ASSERT_TRUE(file.Stat(spec));
    EXPECT_EQ(spec.recordLength, 42);
    const auto code = [&] { return PastelFieldValue(file.Record, table.fields[0]).toString(); };
    ASSERT_TRUE(file.GetLast());
    EXPECT_EQ(code(), QStringLiteral("ZULU"));
    ASSERT_TRUE(file.GetPrevious());
    EXPECT_EQ(code(), QStringLiteral("SMITH"));
    ASSERT_TRUE(file.GetEqual(file.KeyOf(QStringLiteral("acme"))));
    EXPECT_EQ(code(), QStringLiteral("ACME"));
    // ACME is the first key, so stepping back from it reports end of file and sets Eof.
    EXPECT_FALSE(file.GetPrevious());
    EXPECT_EQ(file.Status, kBtrvEndOfFile);
    EXPECT_TRUE(file.Eof);
    EXPECT_FALSE(file.GetEqual(file.KeyOf(QStringLiteral("SMI"))));
    EXPECT_EQ(file.Status, kBtrvKeyNotFound);
    ASSERT_TRUE(file.GetGreaterOrEqual(file.KeyOf(QStringLiteral("SMI"))));
    EXPECT_EQ(code(), QStringLiteral("SMITH"));
    ASSERT_TRUE(file.GetNext());
    EXPECT_EQ(code(), QStringLiteral("ZULU"));
    EXPECT_FALSE(file.GetNext());
    // A 10-byte record does not match the file's 42-byte record length, so Insert refuses it.
    file.Record = QByteArray(10, ' ');
    EXPECT_FALSE(file.Insert());
    EXPECT_EQ(file.Status, kBtrvDataBufferLength);
    file.CloseConnection();
    EXPECT_EQ(file.Status, kBtrvOk);
    EXPECT_FALSE(file.GetFirst());
}

}  // namespace
}  // namespace rvh
