/*
 * Tests three things: how two settings strings pick the accounting interface, which interfaces
 * route both ledger services to a package connector, and how FilePackageConnector keeps customer
 * and supplier ledgers as JSON files in a folder. The parameterized suite pairs each settings row
 * with the interface it must yield and that interface's LinksLedgers answer. The FilePackage
 * fixture gives each test a fresh temporary folder with a connector on it. It also gives helpers
 * that read and write that folder directly, so a test can plant raw content and check what the
 * connector leaves on disk.
 */
#include "Context.h"
#include "Errors.h"
#include "QtPrinters.h"
#include "Startup.h"
#include "accounting/FilePackageConnector.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace rvh {
namespace {

// One settings row: the two raw setting strings, the interface they must give, and whether that
// interface links the ledgers.
struct InterfaceCase {
    const char* pastelInterface;
    const char* thirdParty;
    AccountingInterface expected;
    bool linksLedgers;
};
// gtest calls PrintTo to name a parameter, so a failing row shows as, for example, "0_Xero" rather
// than raw bytes.
void PrintTo(const InterfaceCase& c, std::ostream* os)
{
    *os << c.pastelInterface << "_" << c.thirdParty;
}

class InterfaceChoice : public testing::TestWithParam<InterfaceCase> {};

TEST_P(InterfaceChoice, PastelInterfaceDecidesAloneUnlessItIsZero)
{
    const InterfaceCase& c = GetParam();
    const AccountingInterface chosen =
        AccountingInterfaceFromSettings(QString::fromLatin1(c.pastelInterface), QString::fromLatin1(c.thirdParty));
    EXPECT_EQ(chosen, c.expected);
    EXPECT_EQ(LinksLedgers(chosen), c.linksLedgers);
}

// "True" and "-1" give Pastel whatever the third party says, and "False" gives None even beside
// "Xero". Only "0" hands the choice to the third-party name. Of those names, MYOB is chosen but
// links no ledgers, while "QuickBooks" and "0" both fall back to None.
INSTANTIATE_TEST_SUITE_P(Settings, InterfaceChoice,
                         testing::Values(InterfaceCase{"True", "Xero", AccountingInterface::Pastel, true},
                                         InterfaceCase{"-1", "0", AccountingInterface::Pastel, true},
                                         InterfaceCase{"False", "Xero", AccountingInterface::None, false},
                                         InterfaceCase{"0", "Pastel", AccountingInterface::Pastel, true},
                                         InterfaceCase{"0", "PastelEVO", AccountingInterface::PastelEVO, true},
                                         InterfaceCase{"0", "SageOne", AccountingInterface::SageOne, true},
                                         InterfaceCase{"0", "Xero", AccountingInterface::Xero, true},
                                         InterfaceCase{"0", "MYOB", AccountingInterface::MYOB, false},
                                         InterfaceCase{"0", "QuickBooks", AccountingInterface::None, false},
                                         InterfaceCase{"0", "0", AccountingInterface::None, false}));

// SelectLedgers runs twice on one context, so the MYOB call must clear what the Xero call
// installed rather than leave it in place. A linking interface given a null package throws.
TEST(SelectLedgers, PointsBothLedgersAtThePackageOnlyWhenTheInterfaceHoldsThem)
{
    QTemporaryDir folder;
    auto package = std::make_shared<FilePackageConnector>(folder.path());
    Context context;
    SelectLedgers(context, AccountingInterface::Xero, package);
    // Comparing raw pointers checks that the context holds the very connector passed in, not some
    // other object.
    EXPECT_EQ(context.service<CustomerLedger>().get(), package.get());
    EXPECT_EQ(context.service<SupplierLedger>().get(), package.get());
    SelectLedgers(context, AccountingInterface::MYOB, package);
    EXPECT_EQ(context.service<CustomerLedger>(), nullptr);
    EXPECT_EQ(context.service<SupplierLedger>(), nullptr);
    EXPECT_THROW(SelectLedgers(context, AccountingInterface::Pastel, nullptr), Error);
}

class FilePackage : public testing::Test {
protected:
    // Builds a path inside the temporary folder, so files are read and written beside the
    // connector's own.
    QString path(const char* file) const { return QDir(folder.path()).filePath(QLatin1String(file)); }
    QJsonObject fileContent(const char* file) const
    {
        QFile f(path(file));
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value; a failed open yields an empty object.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // Writes straight to disk, bypassing the connector, so a test can plant damaged or hand-made
    // content.
    void writeFile(const char* file, const QByteArray& content)
    {
        QFile f(path(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static QVariantMap account(const char* code, const char* name)
    {
        return {{QStringLiteral("Number"), QLatin1String(code)}, {QStringLiteral("Description"), QLatin1String(name)}};
    }

    // Declared before package because members are built in declaration order, and package's
    // initializer reads folder.path().
    QTemporaryDir folder;
    FilePackageConnector package{folder.path()};
};

// Account numbers match without regard to case: "smi001" replaces SMI001's entry rather than
// adding a third. Each ledger's file is kept sorted by number, and customers and suppliers live in
// separate files.
TEST_F(FilePackage, KeepsEachLedgerAsOneOrderedJsonFile)
{
    EXPECT_TRUE(package.ListCustomers().isEmpty());
    EXPECT_FALSE(package.CustomerExists(QStringLiteral("SMI001")));

    package.WriteCustomer(account("SMI001", "Smith"));
    package.WriteCustomer(account("ABE001", "Abel"));
    package.WriteCustomer(account("smi001", "Smith Holdings"));  // the same account
    package.WriteSupplier(account("SUP001", "Hire-in Ltd"));

    const QJsonArray customers = fileContent("Customers.json").value(QStringLiteral("Customers")).toArray();
    ASSERT_EQ(customers.size(), 2);
    // ABE001 comes first although it was written second, and the SMI001 entry carries the
    // description from the later write.
    EXPECT_EQ(customers[0].toObject().value(QStringLiteral("Number")).toString(), QStringLiteral("ABE001"));
    EXPECT_EQ(customers[1].toObject().value(QStringLiteral("Description")).toString(),
              QStringLiteral("Smith Holdings"));
    EXPECT_EQ(fileContent("Suppliers.json").value(QStringLiteral("Suppliers")).toArray().size(), 1);

    EXPECT_TRUE(package.CustomerExists(QStringLiteral("Smi001")));
    // The supplier's code is not found among customers: the two ledgers never share entries.
    EXPECT_FALSE(package.CustomerExists(QStringLiteral("SUP001")));
    EXPECT_TRUE(package.SupplierExists(QStringLiteral("sup001")));
    ASSERT_TRUE(package.ReadCustomer(QStringLiteral("abe001")).has_value());
    EXPECT_EQ(package.ReadCustomer(QStringLiteral("abe001"))->value(QStringLiteral("Description")).toString(),
              QStringLiteral("Abel"));
    EXPECT_FALSE(package.ReadSupplier(QStringLiteral("NONE")).has_value());
    EXPECT_EQ(package.ListSuppliers().size(), 1);

    // Nothing but the ledgers and the lock is left in the folder.
    QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    // removeAll does nothing when the lock is absent, so the check passes whether or not the lock
    // file remains, and any other leftover file fails it.
    files.removeAll(QStringLiteral("ledgers.lock"));
    EXPECT_EQ(files, QStringList({QStringLiteral("Customers.json"), QStringLiteral("Suppliers.json")}));
}

TEST_F(FilePackage, ReadsTheCategoriesByCode)
{
    // With no categories file the list is empty, not an error.
    EXPECT_TRUE(package.ListCustomerCategories().isEmpty());
    writeFile("CustomerCategories.json",
              R"({"CustomerCategories": [{"Code": 5, "Description": "Export"}, {"Code": 1, "Description": "Cash"}]})");
    // The file holds codes 5 then 1, and the list comes back ordered by code, so index 0 is code 1
    // and index 1 is "Export".
    const QList<clsCustomerCategoryInfo> categories = package.ListCustomerCategories();
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[0].Code, 1);
    EXPECT_EQ(categories[1].Description, QStringLiteral("Export"));
}

TEST_F(FilePackage, ADamagedFileOrMissingFolderIsAnErrorAndNothingIsOverwritten)
{
    // Truncated JSON with no closing bracket: reading it must throw rather than treat the ledger
    // as empty.
    writeFile("Customers.json", "{\"Customers\": [ {\"Number\": \"A\"} ");
    EXPECT_THROW(package.ListCustomers(), Error);
    try {
        package.WriteCustomer(account("B", "b"));
        FAIL() << "written over a damaged file";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("damaged")));
    }
    QFile f(path("Customers.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes on disk are exactly what was planted, so the refused write left the damaged file
    // as it was.
    EXPECT_EQ(f.readAll(), QByteArray("{\"Customers\": [ {\"Number\": \"A\"} "));

    // An account with an empty code is refused.
    EXPECT_THROW(package.WriteSupplier(account("", "no code")), Error);

    // Building a connector on a missing folder does not throw; the error comes on first use, and
    // the folder is not created by reads or writes.
    FilePackageConnector nowhere(QDir(folder.path()).filePath(QStringLiteral("missing")));
    EXPECT_THROW(nowhere.CustomerExists(QStringLiteral("A")), Error);
    EXPECT_THROW(nowhere.WriteSupplier(account("A", "a")), Error);
    EXPECT_FALSE(QDir(folder.path()).exists(QStringLiteral("missing")));
}

}  // namespace
}  // namespace rvh
