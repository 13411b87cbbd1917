/*
 * Tests clsSupplier saving, loading and code checks, how a failed details save is reported, the
 * collSuppliers list, the description finder and the supplier choices for items, under each store
 * kind. Save returns an empty string on success or the message to show. The saved helper creates a
 * stored supplier from a code and description through savedRecord, so tests can set up rows in one
 * line.
 */
#include "LedgerStoreTestSupport.h"
#include "fleet/FleetChoices.h"
#include "fleet/Supplier.h"
#include "fleet/SupplierList.h"

namespace rvh {
namespace {

class Suppliers : public LedgerStoreTest {
protected:
    clsSupplier saved(const QString& code, const QString& name) { return savedRecord<clsSupplier>(code, name); }
};

TEST_P(Suppliers, EveryPropertyAndTheDetailsComeBackAfterASave)
{
    clsSupplier s(context);
    // LinksPackage is true exactly when the test runs against the Package store.
    EXPECT_EQ(s.Store().LinksPackage(), store() == Store::Package);
    s.Description = QStringLiteral("Hire-in Ltd");
    // Address, delivery address and user-defined text each hold five lines, and all five are
    // checked after reloading.
    for (int i = 0; i < 5; ++i) {
        s.setAddress(i, QStringLiteral("Street %1").arg(i));
        s.setDeliveryAddress(i, QStringLiteral("Yard %1").arg(i));
        s.setUserDefined(i, QStringLiteral("UD %1").arg(i));
    }
    s.CellPhone = QStringLiteral("082 555 0201");
    s.Email = QStringLiteral("hire@in.example");
    s.Fax = QStringLiteral("011 555 0202");
    s.Telephone = QStringLiteral("011 555 0203");
    s.CurrencyCode = 2;
    s.PrintRemittance = true;
    s.Details.LinkedCust = QStringLiteral("SMI001");
    s.Details.LinkedSupp = QStringLiteral("SUP900");
    s.Details.TypeOfSupplier = 3;
    ASSERT_EQ(s.Save(QStringLiteral("SUP001")), QString());

    clsSupplier l(context);
    // LoadFromId finds the record despite the different case, and Number comes back in its stored
    // case.
    ASSERT_TRUE(l.LoadFromId(QStringLiteral("sup001")));
    EXPECT_EQ(l.Number, QStringLiteral("SUP001"));
    EXPECT_EQ(l.Description, s.Description);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.Address(i), s.Address(i));
        EXPECT_EQ(l.DeliveryAddress(i), s.DeliveryAddress(i));
        EXPECT_EQ(l.UserDefined(i), s.UserDefined(i));
    }
    EXPECT_EQ(l.CellPhone, s.CellPhone);
    EXPECT_EQ(l.Email, s.Email);
    EXPECT_EQ(l.Fax, s.Fax);
    EXPECT_EQ(l.Telephone, s.Telephone);
    EXPECT_EQ(l.Details.Code, QStringLiteral("SUP001"));
    EXPECT_EQ(l.Details.LinkedCust, QStringLiteral("SMI001"));
    EXPECT_EQ(l.Details.LinkedSupp, QStringLiteral("SUP900"));
    EXPECT_EQ(l.Details.TypeOfSupplier, 3);
    // Only the Package store keeps the currency code and remittance flag; other stores give back 0
    // and false.
    EXPECT_EQ(l.CurrencyCode, store() == Store::Package ? 2 : 0);
    EXPECT_EQ(l.PrintRemittance, store() == Store::Package);

    l.Description = QStringLiteral("Hire-in Holdings");
    l.Details.TypeOfSupplier = 1;
    // Saving again under the record's own code updates it rather than being refused as a taken
    // code.
    ASSERT_EQ(l.Save(QStringLiteral("SUP001")), QString());
    clsSupplier again(context);
    ASSERT_TRUE(again.LoadFromId(QStringLiteral("SUP001")));
    EXPECT_EQ(again.Description, QStringLiteral("Hire-in Holdings"));
    EXPECT_EQ(again.Details.TypeOfSupplier, 1);
    // Two saves still leave one details row, and SupplierMaster holds the supplier only outside
    // the Package store.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SupplierDetails")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SupplierMaster")), store() == Store::Package ? 0 : 1);

    // A failed load returns false and clears the fields loaded before.
    EXPECT_FALSE(again.LoadFromId(QStringLiteral("NONE")));
    EXPECT_EQ(again.Description, QString());
}

TEST_P(Suppliers, SaveRefusesAnEmptyCodeAndATakenOne)
{
    saved(QStringLiteral("SUP001"), QStringLiteral("First"));
    clsSupplier s(context);
    EXPECT_EQ(s.Save(QString()), QStringLiteral("Please enter a code for the supplier."));
    // The taken-code check ignores case, and the message repeats the code as typed; the first
    // supplier keeps its description.
    EXPECT_EQ(s.Save(QStringLiteral("sup001")), QStringLiteral("A supplier with the code sup001 already exists."));
    clsSupplier first(context);
    ASSERT_TRUE(first.LoadFromId(QStringLiteral("SUP001")));
    EXPECT_EQ(first.Description, QStringLiteral("First"));
}

TEST_P(Suppliers, AFailedDetailsSaveIsExplainedAndSavesNothing)
{
    // Dropping the details table makes the details save fail. The master record is not kept
    // either, as StoredCode and SupplierExist show.
    db().executeNative(QStringLiteral("DROP TABLE SupplierDetails"));
    clsSupplier s(context);
    s.Description = QStringLiteral("Never stored");
    EXPECT_EQ(s.Save(QStringLiteral("SUP002")),
              QStringLiteral("An error occurred while attempting to save the Supplier's details.\n"
                             "This is most likely caused by a supplier being deleted in Pastel or changing to a "
                             "different Pastel company without changing to a different Ravlon database."));
    EXPECT_EQ(s.StoredCode(), QString());
    EXPECT_FALSE(s.SupplierExist(QStringLiteral("SUP002")));
}

TEST_P(Suppliers, ListsAndDescriptionsComeFromTheStore)
{
    saved(QStringLiteral("ZZZ001"), QStringLiteral("Alpha Hire"));
    clsSupplier linked(context);
    linked.Description = QStringLiteral("Zulu Trucks");
    linked.Details.LinkedCust = QStringLiteral("SMI001");
    ASSERT_EQ(linked.Save(QStringLiteral("AAA001")), QString());

    collSuppliers list(context);
    list.LoadAllSuppliers();
    ASSERT_EQ(list.Count(), 2);
    // The list is ordered by code, so AAA001 comes first although it was saved second, and its
    // details are loaded with it.
    EXPECT_EQ(list.Item(0).Number, QStringLiteral("AAA001"));
    EXPECT_EQ(list.Item(0).Details.LinkedCust, QStringLiteral("SMI001"));
    list.SortByDescription();
    EXPECT_EQ(list.Item(0).Description, QStringLiteral("Alpha Hire"));
    list.SortById();
    EXPECT_EQ(list.Item(0).Number, QStringLiteral("AAA001"));
    // GetSupplier ignores case and returns a pointer, which is null when the code is not in the
    // list.
    ASSERT_NE(list.GetSupplier(QStringLiteral("zzz001")), nullptr);
    saved(QStringLiteral("MMM001"), QStringLiteral("Middle"));
    // LoadNewSuppliers adds only MMM001, which was saved after the list loaded, making three
    // rather than duplicating the first two.
    list.LoadNewSuppliers();
    EXPECT_EQ(list.Count(), 3);
    // After SortById, index 0 is AAA001, so removing it makes the lookup return null.
    list.Remove(0);
    EXPECT_EQ(list.GetSupplier(QStringLiteral("AAA001")), nullptr);

    clsSupplierDescFinder finder(context);
    // The finder ignores case. After CacheAllDescriptions it still finds a later supplier, and an
    // unknown code gives an empty string.
    EXPECT_EQ(finder.FindDescription(QStringLiteral("aaa001")), QStringLiteral("Zulu Trucks"));
    finder.CacheAllDescriptions();
    EXPECT_EQ(finder.FindDescription(QStringLiteral("MMM001")), QStringLiteral("Middle"));
    EXPECT_EQ(finder.FindDescription(QStringLiteral("NONE")), QString());
}

// The supplier box of an item (hire purchase) lists the store's suppliers, also when a
// package holds them, by name.
TEST_P(Suppliers, TheItemsSupplierChoicesComeFromTheStore)
{
    savedRecord<clsSupplier>(QStringLiteral("ZED"), QStringLiteral("Alpha Finance"));
    savedRecord<clsSupplier>(QStringLiteral("ABC"), QStringLiteral("Zulu Motors"));
    QStringList listed;
    for (const FleetChoice& c : SupplierChoices(context))
        listed << c.code + QLatin1Char(':') + c.description;
    // Choices are ordered by description, not by code: ZED (Alpha Finance) precedes ABC (Zulu
    // Motors).
    EXPECT_EQ(listed, (QStringList{QStringLiteral("ZED:Alpha Finance"), QStringLiteral("ABC:Zulu Motors")}));
}

RVH_INSTANTIATE_STORE_TEST(Suppliers);

}  // namespace
}  // namespace rvh
