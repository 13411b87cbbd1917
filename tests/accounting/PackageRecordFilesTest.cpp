/*
 * Tests WithPackageRecordFiles, which wraps a FilePackageConnector so that customer accounts are
 * also read from the package's own record file. SetUp writes a version 11 dictionary: File.DDF
 * maps the Customers table to CUST.DAT, and Field.DDF gives each field's type, offset and length.
 * It then creates CUST.DAT and inserts two customers through clsBtrvApi. The tests check reads and
 * writes across both sources, document import for an account found only in the record file, and
 * what happens when no dictionary matches.
 */
#include "accounting/BtrvApi.h"
#include "accounting/FilePackageConnector.h"
#include "accounting/PackageRecordFiles.h"
#include "accounting/PastelDocument.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace rvh {
namespace {

// A company folder with the package's customer record file, and the program's
// dictionary for version 11 beside it.
class PackageRecordFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("DDF/Ver11"))));
        write(QStringLiteral("DDF/Ver11/File.DDF"), "Customers|CUST.DAT\n");
        write(QStringLiteral("DDF/Ver11/Field.DDF"),
              "Customers|Number|TEXT|0|7\n"
              "Customers|Description|TEXT|7|20\n"
              "Customers|Balance|FLOAT|27|8\n");
        const PastelDictionary dictionary = PastelDictionary::Load(dir.filePath(QStringLiteral("DDF/Ver11")));
        const PastelTableDef table = *dictionary.table(kPackageCustomerTable);
        const QString dataFile = dir.filePath(QStringLiteral("CUST.DAT"));
        // Records are 35 bytes (7 for Number, 20 for Description, 8 for Balance), keyed on the
        // 7-byte text Number at offset 0.
        ASSERT_TRUE(clsBtrvApi::CreateFile(dataFile, BtrvFileSpec{35, 0, 7, BtrvKeyType::Text}));
        clsBtrvApi file;
        ASSERT_TRUE(file.OpenConnection(dataFile));
        const struct {
            const char* number;
            const char* name;
            double balance;
        } customers[] = {{"SMITH", "Smith Transport", 120.5}, {"O'NEIL", "O'Neil Tours", 0}};
        for (const auto& c : customers) {
            QByteArray record(35, '\0');
            // fields[0] to fields[2] follow the order of the lines in Field.DDF.
            SetPastelFieldValue(record, table.fields[0], QString::fromLatin1(c.number));
            SetPastelFieldValue(record, table.fields[1], QString::fromLatin1(c.name));
            SetPastelFieldValue(record, table.fields[2], c.balance);
            file.Record = record;
            ASSERT_TRUE(file.Insert()) << file.Status;
        }
        file.CloseConnection();
        files = std::make_shared<FilePackageConnector>(dir.path(), true);
    }
    void write(const QString& name, const char* text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    std::shared_ptr<PackageConnector> linked(int version = 11)
    {
        // Version 11 matches the dictionary folder written in SetUp; version 9 finds none.
        return WithPackageRecordFiles(files, AccountingInterface::Pastel, dir.path(), version);
    }

    QTemporaryDir dir;
    std::shared_ptr<FilePackageConnector> files;
};

TEST_F(PackageRecordFiles, AccountsAreReadFromTheRecordFilesBeforeTheConnectorsFiles)
{
    const std::shared_ptr<PackageConnector> package = linked();
    // Linking returns a new wrapping connector rather than files itself.
    ASSERT_NE(package, files);
    // A lowercase code still finds SMITH.
    const std::optional<QVariantMap> smith = package->ReadCustomer(QStringLiteral("smith"));
    ASSERT_TRUE(smith);
    EXPECT_EQ(smith->value(QStringLiteral("Description")).toString(), QStringLiteral("Smith Transport"));
    // The stored balance of 120.5 is read back with four decimals.
    EXPECT_EQ(smith->value(QStringLiteral("Balance")).toString(), QStringLiteral("120.5000"));
    // A code is a value of the query, never part of it.
    EXPECT_TRUE(package->CustomerExists(QStringLiteral("O'NEIL")));
    // A code full of quotes and wildcards matches no account.
    EXPECT_FALSE(package->CustomerExists(QStringLiteral("X' OR Number LIKE '%")));

    // An account written here waits in the connector's files and is read from there.
    package->WriteCustomer({{QStringLiteral("Number"), QStringLiteral("ADAMS")},
                            {QStringLiteral("Description"), QStringLiteral("Adams")}});
    EXPECT_TRUE(package->CustomerExists(QStringLiteral("ADAMS")));
    QStringList numbers;
    for (const QVariantMap& account : package->ListCustomers())
        numbers << account.value(QStringLiteral("Number")).toString();
    // Listing merges both sources in order of number: ADAMS from the connector's files, and O'NEIL
    // and SMITH from the record file.
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("ADAMS"), QStringLiteral("O'NEIL"), QStringLiteral("SMITH")}));
    // No supplier table in the dictionary: the suppliers are the connector's.
    EXPECT_TRUE(package->ListSuppliers().isEmpty());

    // A document for an account only the record files hold is taken.
    PastelDocumentHeader invoice;
    invoice.CustCode = QStringLiteral("SMITH");
    invoice.ImportDocument(*package);
    // The first imported document gets number IN00001.
    EXPECT_EQ(invoice.DocumentNumber, QStringLiteral("IN00001"));
    invoice.CustCode = QStringLiteral("NOONE");
    // An account held in neither source makes the import throw.
    EXPECT_THROW(invoice.ImportDocument(*package), Error);
}

TEST_F(PackageRecordFiles, AMissingDictionaryEndsTheProgramAndOtherSetupsKeepThePackage)
{
    try {
        // For Pastel, a missing dictionary is a Refusal carrying the dictionary-missing text and
        // title.
        linked(9);
        ADD_FAILURE() << "linked without a dictionary";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), kDictionaryMissingText);
        EXPECT_EQ(e.title(), kDictionaryMissingTitle);
    }
    // For PastelEVO, or for a connector on a different folder, the same connector is returned
    // unwrapped and nothing is thrown.
    EXPECT_EQ(WithPackageRecordFiles(files, AccountingInterface::PastelEVO, dir.path(), 9), files);
    QTemporaryDir empty;
    const auto elsewhere = std::make_shared<FilePackageConnector>(empty.path());
    EXPECT_EQ(WithPackageRecordFiles(elsewhere, AccountingInterface::Pastel, dir.path(), 9), elsewhere);
}

}  // namespace
}  // namespace rvh
