/*
 * Tests the customer record in both ledger stores the suite runs on, the system's own tables and a
 * package, through clsCustomer, collCustomers, clsCustomerDescFinder and collCustomerCategories. A
 * parameterised suite first checks NextCustomerCode without a database. The Customers fixture then
 * seeds ledger records straight into whichever store is active, and its tests cover code
 * generation, the round trip of every property, companion-table rows, delete refusals,
 * payment-reference uniqueness and list loading. A separate suite runs on the package store only;
 * it swaps the ledger service for one pointing at a missing folder to show that a failed write
 * leaves no companion rows behind.
 */
#include "LedgerStoreTestSupport.h"
#include "customers/Customer.h"
#include "customers/CustomerCategories.h"
#include "customers/Customers.h"

#include <QDir>
#include <QFile>

namespace rvh {
namespace {

// ---- the next code, without a database

struct NextCase {
    // The code given to NextCustomerCode.
    const char* code;
    // The code it must return.
    const char* next;
};
// gtest uses this to print each case as code->next in test names and failure output.
void PrintTo(const NextCase& c, std::ostream* os)
{
    *os << c.code << "->" << c.next;
}

class NextCode : public testing::TestWithParam<NextCase> {};

// The cases show the rule. The last character steps up; a 9 rolls to 0 and a Z to A, carrying to
// the left, and a carry out of the first character wraps (ZZ99 gives AA01). Lower case is raised
// first, the '-' in A-9 is passed over, and when the trailing digits come out all zero the last
// one becomes 1: ABC999 steps to ABD000, which ends as ABD001.
TEST_P(NextCode, CountsUpFromTheRightAndEndsAZeroTailInOne)
{
    EXPECT_EQ(NextCustomerCode(QString::fromLatin1(GetParam().code)), QString::fromLatin1(GetParam().next));
}

INSTANTIATE_TEST_SUITE_P(Codes, NextCode,
                         testing::Values(NextCase{"SMI000", "SMI001"}, NextCase{"SMI009", "SMI010"},
                                         NextCase{"AB0999", "AB1000"}, NextCase{"AZ", "BA"},
                                         NextCase{"ABC999", "ABD001"}, NextCase{"smi001", "SMI002"},
                                         NextCase{"ZZ99", "AA01"}, NextCase{"A-9", "B-1"}));

// ---- both stores behind clsCustomer

class Customers : public LedgerStoreTest {
protected:
    // A ledger record written straight into the store, as another program would.
    void seed(const QString& code, const QString& name = QString())
    {
        // The seed writes to the package or to CustomerMaster, depending on the store this case
        // runs on. It goes around clsCustomer, so none of its companion tables get a row.
        if (store() == Store::Package)
            package->WriteCustomer({{QStringLiteral("Number"), code}, {QStringLiteral("Description"), name}});
        else
            db().ExecuteSql(QStringLiteral("INSERT INTO CustomerMaster ([Number], Description) VALUES (?, ?)"),
                            {code, name});
    }

    // Saves a customer through savedRecord, with Smith as the default name.
    clsCustomer saved(const QString& code, const QString& name = QStringLiteral("Smith"))
    {
        return savedRecord<clsCustomer>(code, name);
    }
};

TEST_P(Customers, TheStoreFollowsTheWorkstationsLedger)
{
    clsCustomer c(context);
    EXPECT_EQ(c.Store().LinksPackage(), store() == Store::Package);
}

struct AutoCase {
    const char* name;
    const char* base;
    std::vector<const char*> existing;
    const char* expected;  // empty: refused with the message
    // The text the Refusal message must contain; empty when a code is expected instead.
    const char* message;
};

TEST_P(Customers, AutoCustomerNumberFindsTheNearestFreeCode)
{
    const AutoCase cases[] = {
        {"free after two", "SMI", {"SMI001", "SMI002"}, "SMI003", ""},
        {"lower case base", "kim", {"KIM001"}, "KIM002", ""},
        {"six characters advance at once", "ABC999", {}, "ABD001", ""},
        {"a gap is taken", "JON", {"JON001", "JON003"}, "JON002", ""},
        {"seven characters", "ABCDEFG", {}, "", "six characters"},
    };
    // Seeded codes pile up across cases because nothing is cleared between iterations; each case
    // uses a different base, so they do not collide.
    for (const AutoCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* code : c.existing)
            seed(QString::fromLatin1(code));
        clsCustomer customer(context);
        // A non-empty message marks a case that must throw a Refusal instead of returning a code.
        if (*c.message) {
            try {
                customer.AutoCustomerNumber(QString::fromLatin1(c.base));
                ADD_FAILURE() << "not refused";
            } catch (const Refusal& e) {
                EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.message)));
            }
        } else {
            EXPECT_EQ(customer.AutoCustomerNumber(QString::fromLatin1(c.base)), QString::fromLatin1(c.expected));
        }
    }
    // Refusals reach the caller as exceptions, and no case left an entry in the interaction log.
    EXPECT_TRUE(interaction.log().isEmpty());
}

TEST_P(Customers, AutoCustomerNumberGivesUpAfterAHundredTakenCodes)
{
    // Fills SMI001 through SMI100, written with three zero-padded digits, so every code the search
    // tries is taken.
    for (int i = 1; i <= 100; ++i)
        seed(QStringLiteral("SMI%1").arg(i, 3, 10, QLatin1Char('0')));
    clsCustomer customer(context);
    try {
        customer.AutoCustomerNumber(QStringLiteral("SMI"));
        ADD_FAILURE() << "not refused";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("An unique code could not be created."));
        EXPECT_EQ(e.icon(), Interaction::Icon::Critical);
    }

    // Here JON101 is the only free code below JON102, and the search still refuses, which shows it
    // stops after a hundred taken codes.
    seed(QStringLiteral("JON001"));  // the 101st code is never tried
    for (int i = 2; i <= 100; ++i)
        seed(QStringLiteral("JON%1").arg(i, 3, 10, QLatin1Char('0')));
    seed(QStringLiteral("JON102"));
    EXPECT_THROW(customer.AutoCustomerNumber(QStringLiteral("JON")), Refusal);
}

// Sets every property, saves under a padded code and reloads with a lower-case one. The padding is
// trimmed and the code is kept in upper case, so " SMI001 " comes back as SMI001.
TEST_P(Customers, EveryPropertyComesBackAfterASave)
{
    clsCustomer c(context);
    c.Description = QStringLiteral("Smith & Sons");
    c.Category = 2;
    for (int i = 0; i < 5; ++i) {
        c.setAddress(i, QStringLiteral("Street %1").arg(i));
        c.setDelivAddress(i, QStringLiteral("Dock %1").arg(i));
        c.setUserDefined(i, QStringLiteral("UD %1").arg(i));
    }
    c.CellPhone = QStringLiteral("082 555 0101");
    c.setEmail(QStringLiteral("accounts@smith.example"));
    c.TaxExempt = QStringLiteral("EX-77");
    c.Fax = QStringLiteral("011 555 0102");
    c.Telephone = QStringLiteral("011 555 0103");
    c.Contact = QStringLiteral("Mary");
    c.SettlementTerms = 3;
    c.Blocked = true;
    c.Statements = true;
    c.CurrencyCode = 4;
    c.PaymentTerms = 30;
    c.CredLimit = *Money::parse(QStringLiteral("15000.50"));
    c.Freight = QStringLiteral("Road");
    c.CorporateCustomer = true;
    c.UseMonthlyBilling = true;
    c.TaxRefNum = QStringLiteral("4120000001");
    c.IsInActive = true;
    c.AccessSuspended = true;
    c.PaymentReferenceNumber = QStringLiteral("PAY-1");
    c.ContractMonthStartDay = 25;
    // Save returns an empty string on success and a message otherwise.
    ASSERT_EQ(c.Save(QStringLiteral(" SMI001 ")), QString());
    EXPECT_EQ(c.Number, QStringLiteral("SMI001"));
    // StoredCode holds the code the record is saved under; the later tests show it stays empty
    // after a refused save or a failed load.
    EXPECT_EQ(c.StoredCode(), QStringLiteral("SMI001"));

    clsCustomer l(context);
    ASSERT_TRUE(l.LoadFromId(QStringLiteral("smi001")));
    EXPECT_EQ(l.Number, QStringLiteral("SMI001"));
    EXPECT_EQ(l.Description, c.Description);
    EXPECT_EQ(l.Category, 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.Address(i), c.Address(i));
        EXPECT_EQ(l.DelivAddress(i), c.DelivAddress(i));
        EXPECT_EQ(l.UserDefined(i), c.UserDefined(i));
    }
    EXPECT_EQ(l.CellPhone, c.CellPhone);
    EXPECT_EQ(l.Email(), c.Email());
    EXPECT_EQ(l.TaxExempt, c.TaxExempt);
    EXPECT_EQ(l.Fax, c.Fax);
    EXPECT_EQ(l.Telephone, c.Telephone);
    EXPECT_TRUE(l.CorporateCustomer);
    EXPECT_TRUE(l.UseMonthlyBilling);
    EXPECT_EQ(l.TaxRefNum, c.TaxRefNum);
    EXPECT_TRUE(l.IsInActive);
    EXPECT_TRUE(l.AccessSuspended);
    EXPECT_EQ(l.PaymentReferenceNumber, c.PaymentReferenceNumber);
    EXPECT_EQ(l.ContractMonthStartDay, 25);
    // The account fields are only compared on a package, which writes nothing to CustomerMaster.
    // On the system tables the e-mail is not copied into the document field and one CustomerMaster
    // row is written.
    if (store() == Store::Package) {
        // The package keeps its own account fields; the e-mail went to documents and statements.
        EXPECT_EQ(l.Contact, c.Contact);
        EXPECT_EQ(l.SettlementTerms, 3);
        EXPECT_TRUE(l.Blocked);
        EXPECT_TRUE(l.Statements);
        EXPECT_EQ(l.CurrencyCode, 4);
        EXPECT_EQ(l.PaymentTerms, 30);
        EXPECT_EQ(l.CredLimit, c.CredLimit);
        EXPECT_EQ(l.Freight, c.Freight);
        EXPECT_EQ(l.DocPrintOrEmail, QStringLiteral("accounts@smith.example"));
        EXPECT_EQ(l.StatPrintOrEmail, QStringLiteral("accounts@smith.example"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerMaster")), 0);
    } else {
        EXPECT_EQ(l.DocPrintOrEmail, QString());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerMaster")), 1);
    }

    // An update changes the record in place.
    l.Description = QStringLiteral("Smith Holdings");
    l.TaxRefNum = QStringLiteral("4120000002");
    ASSERT_EQ(l.Save(QStringLiteral("SMI001")), QString());
    clsCustomer again(context);
    ASSERT_TRUE(again.LoadFromId(QStringLiteral("SMI001")));
    EXPECT_EQ(again.Description, QStringLiteral("Smith Holdings"));
    EXPECT_EQ(again.TaxRefNum, QStringLiteral("4120000002"));
    // After the second save there is still one tax-reference row and one details row, so an update
    // replaces the companion rows and does not add to them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerTaxRef")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerDetails")), 1);
}

// A failed load also clears fields set before it, as the Description and StoredCode checks show.
TEST_P(Customers, AMissingCustomerLoadsAsNewWithTheDetailDefaults)
{
    clsCustomer c(context);
    c.Description = QStringLiteral("left over");
    EXPECT_FALSE(c.LoadFromId(QStringLiteral("NOBODY")));
    EXPECT_EQ(c.Description, QString());
    EXPECT_EQ(c.StoredCode(), QString());

    // A ledger record seeded without details loads with defaults: not inactive, not suspended, no
    // payment reference, and 1 as the contract month start day. Saving it then creates its single
    // CustomerDetails row.
    seed(QStringLiteral("BARE"), QStringLiteral("No details yet"));
    ASSERT_TRUE(c.LoadFromId(QStringLiteral("BARE")));
    EXPECT_FALSE(c.IsInActive);
    EXPECT_FALSE(c.AccessSuspended);
    EXPECT_EQ(c.PaymentReferenceNumber, QString());
    EXPECT_EQ(c.ContractMonthStartDay, 1);
    ASSERT_EQ(c.Save(QStringLiteral("BARE")), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerDetails WHERE CustCode = 'BARE'")), 1);
}

// Saving the flags twice must not duplicate their rows, and clearing them deletes the rows while
// the reload reads both as false.
TEST_P(Customers, CorporateAndMonthlyFlagsKeepOneRowAndGoWhenCleared)
{
    clsCustomer c = saved(QStringLiteral("COR001"));
    for (int round = 0; round < 2; ++round) {
        c.CorporateCustomer = true;
        c.UseMonthlyBilling = true;
        ASSERT_EQ(c.Save(QStringLiteral("COR001")), QString());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CorporateCustomer WHERE ClientCode = 'COR001'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerMonthlyBillingDetails")), 1);

    c.CorporateCustomer = false;
    c.UseMonthlyBilling = false;
    ASSERT_EQ(c.Save(QStringLiteral("COR001")), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CorporateCustomer")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerMonthlyBillingDetails")), 0);
    clsCustomer l(context);
    ASSERT_TRUE(l.LoadFromId(QStringLiteral("COR001")));
    EXPECT_FALSE(l.CorporateCustomer);
    EXPECT_FALSE(l.UseMonthlyBilling);
}

TEST_P(Customers, ACustomerIsDeletedOnlyWhenNothingRefersToIt)
{
    clsCustomer c = saved(QStringLiteral("DEL001"));
    // A package ledger refuses every delete outright, so the checks below apply to the system
    // tables only.
    if (store() == Store::Package) {
        EXPECT_THROW(DeleteCustomer(context, QStringLiteral("DEL001")), Refusal);
        return;
    }
    c.CorporateCustomer = true;
    ASSERT_EQ(c.Save(QStringLiteral("DEL001")), QString());
    db().ExecuteSql(QStringLiteral("INSERT INTO CustomerNotes (ClientCode, ID, CustomerNote) VALUES (?, 1, 'x')"),
                    {QStringLiteral("DEL001")});
    saved(QStringLiteral("KEEP01"));

    // Returns the refusal message, or an empty string once the delete goes through. The lower-case
    // code checks that the delete matches without case.
    const auto refused = [&] {
        try {
            DeleteCustomer(context, QStringLiteral("del001"));
        } catch (const Refusal& e) {
            return e.message();
        }
        return QString();
    };
    // Each referring table is filled on its own and cleared again, so each refusal names one
    // reason: reservations first, then transactions.
    db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ClientCode) VALUES (1, ?)"),
                    {QStringLiteral("DEL001")});
    EXPECT_EQ(refused(), QStringLiteral("This customer cannot be deleted: it is used by reservations."));
    db().ExecuteSql(QStringLiteral("DELETE FROM Bookings"));
    db().ExecuteSql(QStringLiteral("INSERT INTO TransactionHeader (CustCode) VALUES (?)"), {QStringLiteral("DEL001")});
    EXPECT_EQ(refused(), QStringLiteral("This customer cannot be deleted: it is used by transactions."));
    db().ExecuteSql(QStringLiteral("DELETE FROM TransactionHeader"));
    // Both refusals left both customers in place.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerMaster")), 2);

    EXPECT_EQ(refused(), QString());
    EXPECT_FALSE(clsCustomer(context).CustomerExist(QStringLiteral("DEL001")));
    EXPECT_TRUE(clsCustomer(context).CustomerExist(QStringLiteral("KEEP01")));
    // The successful delete also removed the customer's notes and its corporate row, while KEEP01
    // stays.
    for (const char* table : {"CustomerNotes", "CorporateCustomer"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), 0) << table;
}

TEST_P(Customers, APaymentReferenceBelongsToOneCustomer)
{
    clsCustomer a(context);
    a.PaymentReferenceNumber = QStringLiteral("REF-9");
    ASSERT_EQ(a.Save(QStringLiteral("AAA001")), QString());
    saved(QStringLiteral("BBB001"));
    saved(QStringLiteral("CCC001"));  // two customers without a reference

    clsCustomer b(context);
    ASSERT_TRUE(b.LoadFromId(QStringLiteral("BBB001")));
    // IsPaymentRefNoUnique(code, ref) is false when another customer holds ref, compared without
    // case. It is true for the holder itself and for an empty ref, even though BBB001 and CCC001
    // both have none.
    EXPECT_FALSE(b.IsPaymentRefNoUnique(QStringLiteral("BBB001"), QStringLiteral("REF-9")));
    EXPECT_FALSE(b.IsPaymentRefNoUnique(QStringLiteral("BBB001"), QStringLiteral("ref-9")));
    EXPECT_TRUE(b.IsPaymentRefNoUnique(QStringLiteral("AAA001"), QStringLiteral("REF-9")));
    EXPECT_TRUE(b.IsPaymentRefNoUnique(QStringLiteral("BBB001"), QStringLiteral("REF-10")));
    EXPECT_TRUE(b.IsPaymentRefNoUnique(QStringLiteral("BBB001"), QString()));

    b.PaymentReferenceNumber = QStringLiteral("REF-9");
    // The duplicate reference refuses the save with a message that names it, and REF-9 stays on a
    // single row.
    EXPECT_TRUE(b.Save(QStringLiteral("BBB001")).contains(QStringLiteral("REF-9")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerDetails WHERE PaymentReferenceNumber = 'REF-9'")), 1);
}

TEST_P(Customers, SaveRefusesAnEmptyCodeAndATakenOne)
{
    saved(QStringLiteral("TAK001"), QStringLiteral("First"));

    clsCustomer c(context);
    c.Description = QStringLiteral("Second");
    // A blank code is refused after trimming. The message for a taken code repeats the code as it
    // was typed, lower case here, and a refused save leaves StoredCode empty.
    EXPECT_EQ(c.Save(QStringLiteral("  ")), QStringLiteral("Please enter a code for the customer."));
    EXPECT_EQ(c.Save(QStringLiteral("tak001")), QStringLiteral("A customer with the code tak001 already exists."));
    EXPECT_EQ(c.StoredCode(), QString());

    clsCustomer first(context);
    ASSERT_TRUE(first.LoadFromId(QStringLiteral("TAK001")));
    EXPECT_EQ(first.Description, QStringLiteral("First"));

    // Saved under another code, a loaded customer becomes a second one.
    ASSERT_EQ(first.Save(QStringLiteral("TAK002")), QString());
    EXPECT_TRUE(c.CustomerExist(QStringLiteral("TAK001")));
    EXPECT_TRUE(c.CustomerExist(QStringLiteral("tak002")));
}

// On a package, setEmail also fills DocPrintOrEmail and StatPrintOrEmail; on the system tables
// both stay empty.
TEST_P(Customers, TheEmailGoesToDocumentsAndStatementsOnlyWithAPackage)
{
    clsCustomer c(context);
    c.setEmail(QStringLiteral("a@b.example"));
    const QString expected = store() == Store::Package ? QStringLiteral("a@b.example") : QString();
    EXPECT_EQ(c.DocPrintOrEmail, expected);
    EXPECT_EQ(c.StatPrintOrEmail, expected);
}

TEST_P(Customers, ListsDescriptionsAndCategoriesComeFromTheStore)
{
    saved(QStringLiteral("ZED001"), QStringLiteral("Alpha"));
    saved(QStringLiteral("ABE001"), QStringLiteral("Zulu"));
    clsCustomer inactive(context);
    inactive.Description = QStringLiteral("Middle");
    inactive.IsInActive = true;
    ASSERT_EQ(inactive.Save(QStringLiteral("MID001")), QString());

    collCustomers list(context);
    list.LoadAllCustomers();
    // LoadAllCustomers includes inactive customers and orders them by code, so ABE001 comes first
    // although its description is Zulu.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(0).Number, QStringLiteral("ABE001"));
    ASSERT_NE(list.GetCustomer(QStringLiteral("mid001")), nullptr);
    EXPECT_TRUE(list.GetCustomer(QStringLiteral("mid001"))->IsInActive);
    // After the sort Alpha (ZED001) is first, and that is the item edited below.
    list.SortByDescription();
    EXPECT_EQ(list.Item(0).Description, QStringLiteral("Alpha"));

    saved(QStringLiteral("NEW001"), QStringLiteral("Newcomer"));
    list.Item(0).Description = QStringLiteral("kept as edited");
    // LoadNewCustomers adds only the customer saved since the last load and keeps the loaded items
    // as they were edited.
    list.LoadNewCustomers();
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(0).Description, QStringLiteral("kept as edited"));

    // Before CacheAllDescriptions the finder looks each code up on demand; afterwards it answers
    // from the cache. So a customer saved later gets the fallback message, while
    // LoadDescriptionFromDB still reads the store, and lookups ignore case.
    clsCustomerDescFinder finder(context);
    finder.NoDescriptionFoundMessage = QStringLiteral("(unknown)");
    EXPECT_EQ(finder.FindDescription(QStringLiteral("ZED001")), QStringLiteral("Alpha"));
    EXPECT_EQ(finder.FindDescription(QStringLiteral("NONE")), QStringLiteral("(unknown)"));
    finder.CacheAllDescriptions();
    saved(QStringLiteral("LATE01"), QStringLiteral("After the cache"));
    EXPECT_EQ(finder.FindDescription(QStringLiteral("abe001")), QStringLiteral("Zulu"));
    EXPECT_EQ(finder.FindDescription(QStringLiteral("LATE01")), QStringLiteral("(unknown)"));
    EXPECT_EQ(finder.LoadDescriptionFromDB(QStringLiteral("LATE01")), QStringLiteral("After the cache"));

    // The package reads its categories from a JSON file in its folder. The file lists code 2
    // before code 1, and the list comes back ordered by code.
    if (store() == Store::Package) {
        QFile file(QDir(packageFolder.path()).filePath(QStringLiteral("CustomerCategories.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"CustomerCategories": [{"Code": 2, "Description": "Wholesale"},
                                              {"Code": 1, "Description": "Retail"}]})");
    }
    collCustomerCategories categories(context);
    categories.GetCustomerCategoryList();
    // A "No category" entry with code 0 is always first; the system store adds nothing else to it
    // in this test.
    ASSERT_EQ(categories.Count(), store() == Store::Package ? 3 : 1);
    EXPECT_EQ(categories.Item(0).Code, 0);
    EXPECT_EQ(categories.Item(0).Description, QStringLiteral("No category"));
    if (store() == Store::Package) {
        EXPECT_EQ(categories.Item(1).Description, QStringLiteral("Retail"));
        EXPECT_EQ(categories.GetItemIndex(2), 2);
        ASSERT_NE(categories.GetItem(2), nullptr);
        EXPECT_EQ(categories.GetItem(2)->Description, QStringLiteral("Wholesale"));
    }
    // A code that is not in the list gives index -1.
    EXPECT_EQ(categories.GetItemIndex(9), -1);
}

RVH_INSTANTIATE_STORE_TEST(Customers);

// A package that cannot be written leaves nothing of the save behind.
class PackageCustomers : public Customers {};

TEST_P(PackageCustomers, AFailedPackageWriteRollsTheCompanionTablesBack)
{
    // Points the ledger at a folder that does not exist, so the package write fails after the
    // companion fields have been set.
    context.setService<CustomerLedger>(
        std::make_shared<FilePackageConnector>(packageFolder.filePath(QStringLiteral("gone"))));
    clsCustomer lost(context);
    lost.CorporateCustomer = true;
    lost.UseMonthlyBilling = true;
    lost.TaxRefNum = QStringLiteral("1");
    EXPECT_TRUE(lost.Save(QStringLiteral("LOST01")).contains(QStringLiteral("cannot be found")));
    // The failed save returns a message containing "cannot be found" and leaves StoredCode empty,
    // and none of the four companion tables keeps a row.
    EXPECT_EQ(lost.StoredCode(), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CorporateCustomer")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerMonthlyBillingDetails")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerTaxRef")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerDetails")), 0);
}

// Runs the package store only, on both engines.
INSTANTIATE_TEST_SUITE_P(Stores, PackageCustomers,
                         testing::Combine(testing::Values(Engine::SQLite, Engine::PostgreSQL),
                                          testing::Values(Store::Package)),
                         storeCaseName);

}  // namespace
}  // namespace rvh
