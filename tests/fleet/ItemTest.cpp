/*
 * Tests clsItem itself: defaults after ClearItem, bounds on price and user-field indexes, and
 * conversion of prices to and from their tax-exclusive form. It also covers saving and loading
 * through the database. fill writes round-dependent values into every mapped column except those
 * that writtenBySave picks. expectSameColumns compares two items column by column through their
 * text, so round trips cover the whole map. OfflineContext gives a Context with parameters and two
 * tax types but no connection, used by the plain and PriceCase tests. The Item fixture checks
 * stamping, exact code matching, length limits, the vehicle details record and the collection on a
 * real database.
 */
#include "ColumnMapTesting.h"
#include "FleetTestSupport.h"
#include "Parameters.h"
#include "Tax.h"
#include "fleet/Item.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

using Column = ColumnMap<clsItem>;

void fill(clsItem& item, int round)
{
    // Columns that writtenBySave picks are left unfilled.
    fillColumns(item, clsItem::columns(), round, writtenBySave<clsItem>);
}

void expectSameColumns(const clsItem& expected, const clsItem& actual)
{
    for (const Column& c : clsItem::columns())
        EXPECT_EQ(columnText(actual, c), columnText(expected, c)) << c.column;
}

// A workstation without a database, for the rules that need none.
struct OfflineContext {
    // taxAllow sets the system-wide tax switch. The tax types are code 1 at 15% and code 2 at 14%,
    // as the price cases show: 115.00 becomes 100.00 under code 1.
    OfflineContext(bool taxAllow = false)
    {
        context.gParameters = std::make_unique<clsParameters>();
        context.gParameters->TaxAllow = taxAllow;
        context.gTaxTypes = std::make_shared<const TaxTypeList>(
            TaxTypeList{{{1, Money::fromUnits(150000), QStringLiteral("VAT")},
                         {2, Money::fromUnits(140000), QStringLiteral("Old VAT")}}});
    }
    // The fixed day, 15 March 2024, is what the default dates are compared against.
    Context context{std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(10, 0)))};
};

TEST(ItemDefaults, ANewItemHasEmptyTextsTaxAndGridOnOtherFlagsOffAndDatesTodayButReminders)
{
    OfflineContext offline;
    clsItem item(offline.context);
    // Filling first and then clearing shows that ClearItem resets every column, while the Code set
    // after the fill survives it.
    fill(item, 0);
    item.Code = QStringLiteral("K1");
    item.ClearItem();

    const QDate today(2024, 3, 15);
    for (const Column& c : clsItem::columns()) {
        if (writtenBySave(c))
            continue;
        const QString text = columnText(item, c);
        // std::visit picks the expected default by the type of the member the map points to.
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(item.*member)>;
                if constexpr (std::is_same_v<V, QString>)
                    EXPECT_EQ(text, QString()) << c.column;
                else if constexpr (std::is_same_v<V, QDate>) {
                    // Reminders start empty; the other dates are today.
                    const bool reminder = QLatin1String(c.column).startsWith(QLatin1String("UDFReminder"));
                    EXPECT_EQ(item.*member, reminder ? QDate() : today) << c.column;
                } else if constexpr (std::is_same_v<V, bool>) {
                    const QLatin1String name(c.column);
                    // Only these three flags default to on; every other bool must be off.
                    const bool on = name == QLatin1String("AllowTax") || name == QLatin1String("SeasonQtyPerson") ||
                                    name == QLatin1String("ShowOnGrid");
                    EXPECT_EQ(item.*member, on) << c.column;
                } else
                    EXPECT_EQ(text.toDouble(), 0.0) << c.column;
            },
            c.member);
    }
    EXPECT_EQ(item.Code, QStringLiteral("K1"));
}

TEST(ItemIndexes, PricesAndUserFieldsOutsideTheirBoundsAreErrors)
{
    OfflineContext offline;
    clsItem item(offline.context);
    // The last valid slots are price 9 and user field 4, so prices run 0 to 9 and user fields 0 to
    // 4.
    item.setPrice(9, Money::fromUnits(90000));
    item.setUserDefined(4, QStringLiteral("last"));
    EXPECT_EQ(item.Price(9), Money::fromUnits(90000));
    EXPECT_EQ(item.UserDefined(4), QStringLiteral("last"));
    // Out-of-range indexes throw Error for reading, writing and the tax-exclusive price alike.
    for (int bad : {-1, 10}) {
        EXPECT_THROW(item.Price(bad), Error) << bad;
        EXPECT_THROW(item.setPrice(bad, Money()), Error) << bad;
        EXPECT_THROW(item.PriceExcl(bad), Error) << bad;
    }
    for (int bad : {-1, 5}) {
        EXPECT_THROW(item.UserDefined(bad), Error) << bad;
        EXPECT_THROW(item.setUserDefined(bad, QString()), Error) << bad;
    }
}

// One tax case: the system switch, the item's AllowTax and tax code, and the stored price with tax
// beside its tax-exclusive form.
struct PriceCase {
    const char* name;
    bool taxAllow;
    bool allowTax;
    int taxCode;
    const char* stored;  // with tax
    const char* excl;
};
// Makes gtest print only the case name.
void PrintTo(const PriceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ItemPriceExcl : public testing::TestWithParam<PriceCase> {};

TEST_P(ItemPriceExcl, ConvertsOnlyWhenTaxIsOnForTheSystemAndTheItem)
{
    const PriceCase& c = GetParam();
    OfflineContext offline(c.taxAllow);
    clsItem item(offline.context);
    item.AllowTax = c.allowTax;
    item.TaxCode = c.taxCode;
    item.setPrice(3, *Money::parse(QLatin1String(c.stored)));
    EXPECT_EQ(item.PriceExcl(3), *Money::parse(QLatin1String(c.excl)));

    // Setting the price without tax stores it with tax.
    item.setPriceExcl(3, *Money::parse(QLatin1String(c.excl)));
    // The reverse must give back the stored price exactly. For example, 87.7192 × 1.14 =
    // 99.999888, which rounds to 99.9999.
    EXPECT_EQ(item.Price(3), *Money::parse(QLatin1String(c.stored)));
}

// Conversion happens only when TaxAllow and AllowTax are both on and the tax code exists. So
// 115.00 at 15% gives 100.00, and 99.9999 / 1.14 = 87.71921… is kept to four decimals. Code 7
// matches no tax type and carries no tax.
INSTANTIATE_TEST_SUITE_P(Tax, ItemPriceExcl,
                         testing::Values(PriceCase{"SystemTaxOff", false, true, 1, "115.00", "115.00"},
                                         PriceCase{"ItemWithoutTax", true, false, 1, "115.00", "115.00"},
                                         PriceCase{"Fifteen", true, true, 1, "115.00", "100.00"},
                                         PriceCase{"FourteenRoundsToFourDecimals", true, true, 2, "99.9999", "87.7192"},
                                         PriceCase{"UnknownTaxCodeCarriesNoTax", true, true, 7, "50.00", "50.00"}),
                         caseName<PriceCase>);

class Item : public FleetTest {};

TEST_P(Item, EveryColumnRoundTripsOnInsertAndUpdate)
{
    clsItem item(*context);
    fill(item, 0);
    // Save with a code on a new item inserts it under that code.
    item.Save(QStringLiteral("CAR1"));
    EXPECT_EQ(item.Code, QStringLiteral("CAR1"));

    clsItem loaded(*context);
    loaded.LoadFromId(QStringLiteral("CAR1"));
    expectSameColumns(item, loaded);

    fill(loaded, 1);
    // The item already has a code, so Save updates CAR1 rather than inserting.
    loaded.Save(QStringLiteral("ignored for an item with a code"));
    clsItem reloaded(*context);
    // Loading by car1 finds CAR1, so codes are matched ignoring case.
    reloaded.LoadFromId(QStringLiteral("car1"));
    expectSameColumns(loaded, reloaded);
    // Still one row, so the second save was an update.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Item")), 1);
}

TEST_P(Item, AnUpdateStampsDateModifiedOnlyAndKeepsGuidAndDateCreated)
{
    clsItem item(*context);
    item.Save(QStringLiteral("CAR1"));
    // 38 characters in braces is the braced form of a UUID.
    EXPECT_EQ(item.GUID.size(), 38);
    EXPECT_TRUE(item.GUID.startsWith(QLatin1Char('{')));
    EXPECT_EQ(item.DateCreated, kNow);
    EXPECT_EQ(item.DateModified, kNow);
    const QString guid = item.GUID;

    clock().advanceSeconds(3600);
    item.GUID = QStringLiteral("{changed}");
    item.DateCreated = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    item.Description = QStringLiteral("Hatchback");
    // GUID and DateCreated were changed in memory; the reload shows the update kept the stored
    // ones.
    item.Save(QString());

    clsItem loaded(*context);
    loaded.LoadFromId(QStringLiteral("CAR1"));
    EXPECT_EQ(loaded.GUID, guid);
    EXPECT_EQ(loaded.DateCreated, kNow);
    EXPECT_EQ(loaded.DateModified, kNow.addSecs(3600));
    EXPECT_EQ(loaded.Description, QStringLiteral("Hatchback"));
}

TEST_P(Item, LoadingAMissingCodeResetsToTheDefaultsAndKeepsTheCode)
{
    clsItem stored(*context);
    stored.Description = QStringLiteral("Van");
    stored.ShowOnGrid = false;
    stored.setPrice(0, Money::fromUnits(5000000));
    stored.Save(QStringLiteral("VAN1"));

    clsItem item(*context);
    item.LoadFromId(QStringLiteral("VAN1"));
    // A missing code resets every field to its default but leaves Code at VAN1 rather than NOPE.
    item.LoadFromId(QStringLiteral("NOPE"));
    EXPECT_EQ(item.Code, QStringLiteral("VAN1"));
    EXPECT_EQ(item.Description, QString());
    EXPECT_TRUE(item.ShowOnGrid);
    EXPECT_EQ(item.Price(0), Money());
    // Dates default to the fixed clock's day.
    EXPECT_EQ(item.DateOfPurchase, kNow.date());
}

TEST_P(Item, CodesWithQuotesAndPercentSignsAreMatchedExactly)
{
    // The quote breaks naive SQL text, and % and _ are LIKE wildcards. These codes differ only in
    // those characters.
    for (const char* code : {"O'NEIL%", "O'NEILX", "O'NEIL_"}) {
        clsItem item(*context);
        item.Description = QString::fromLatin1(code);
        item.Save(QString::fromLatin1(code));
    }
    clsItem item(*context);
    EXPECT_TRUE(item.ItemExist(QStringLiteral("o'neil%")));
    // O'NEIL is not found although O'NEIL% would match it as a pattern.
    EXPECT_FALSE(item.ItemExist(QStringLiteral("O'NEIL")));
    item.LoadFromId(QStringLiteral("O'NEIL%"));
    item.Description = QStringLiteral("changed");
    // The update must touch only O'NEIL%; the other two keep descriptions equal to their codes.
    item.Save(QString());
    for (const char* other : {"O'NEILX", "O'NEIL_"}) {
        clsItem loaded(*context);
        loaded.LoadFromId(QString::fromLatin1(other));
        EXPECT_EQ(loaded.Description, QString::fromLatin1(other));
    }
}

TEST_P(Item, AnItemWhoseRowIsMissingIsInsertedNotLost)
{
    clsItem item(*context);
    item.Code = QStringLiteral("GIVEN");
    // An item with a code but no row is inserted by Save with an empty argument, and it gets a
    // GUID.
    item.Save(QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Item WHERE Code = 'GIVEN'")), 1);
    EXPECT_EQ(item.GUID.size(), 38);
}

TEST_P(Item, DetailsAreInsertedOnTheFirstSaveAndUpdatedAfter)
{
    clsItem item(*context);
    item.Save(QStringLiteral("BUS1"));
    // Right after the item's first save the details record is still new. It is keyed by the item's
    // code, its License defaults to today and DateSold is unset.
    clsItemDetailsVehicle& details = item.Details();
    EXPECT_TRUE(details.IsNew());
    EXPECT_EQ(details.Code(), QStringLiteral("BUS1"));
    EXPECT_EQ(details.License, kNow.date());
    EXPECT_FALSE(details.DateSold.isValid()) << "sold on the day it was entered";
    details.CurrentKM = 12000;
    details.Tyre = QStringLiteral("195/65R15");
    // This save writes the details row, so the record is no longer new.
    item.Save(QString());
    EXPECT_FALSE(item.Details().IsNew());

    item.Details().CurrentKM = 15500;
    item.Details().License = QDate(2025, 6, 30);
    item.Save(QString());
    // One row, so the later save updated the details rather than inserting again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemDetailsVehicle")), 1);

    clsItemDetailsVehicle loaded(*context);
    // setCode loads the details for that code, ignoring case.
    loaded.setCode(QStringLiteral("bus1"));
    EXPECT_FALSE(loaded.IsNew());
    EXPECT_EQ(loaded.CurrentKM, 15500);
    EXPECT_EQ(loaded.Tyre, QStringLiteral("195/65R15"));
    EXPECT_EQ(loaded.License, QDate(2025, 6, 30));
    EXPECT_FALSE(loaded.DateSold.isValid());

    // An empty code resets the record to a new one with defaults.
    loaded.setCode(QString());
    EXPECT_TRUE(loaded.IsNew());
    EXPECT_EQ(loaded.CurrentKM, 0);
}

TEST_P(Item, TextLongerThanItsColumnIsRefusedNamingTheField)
{
    clsItem item(*context);
    item.Description = QString(5000, QLatin1Char('x'));
    try {
        item.Save(QStringLiteral("LONG"));
        FAIL() << "a 5,000-character description was saved";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.field(), QStringLiteral("Description"));
        EXPECT_EQ(e.message(), QStringLiteral("Description is too long: it may hold 255 characters, not 5000."));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Item")), 0);

    // The whole size is kept, on an insert and on an update.
    item.Description = QString(255, QLatin1Char('x'));
    item.Save(QStringLiteral("LONG"));
    item.Registration = QString(51, QLatin1Char('R'));
    EXPECT_THROW(item.Save(QString()), Refusal);
    clsItem stored(*context);
    stored.LoadFromId(QStringLiteral("LONG"));
    EXPECT_EQ(stored.Description.size(), 255);
    EXPECT_EQ(stored.Registration, QString());
}

TEST_P(Item, DetailsFollowTheItemThatIsLoaded)
{
    clsItem first(*context);
    first.Details().CurrentKM = 100;
    // Details set before the item's first save are stored with it, as loading A shows.
    first.Save(QStringLiteral("A"));
    clsItem second(*context);
    second.Save(QStringLiteral("B"));

    clsItem item(*context);
    item.LoadFromId(QStringLiteral("A"));
    EXPECT_EQ(item.Details().CurrentKM, 100);
    item.LoadFromId(QStringLiteral("B"));
    // B has no details row, so loading it gives a fresh record instead of keeping A's.
    EXPECT_TRUE(item.Details().IsNew());
    EXPECT_EQ(item.Details().CurrentKM, 0);
}

TEST_P(Item, AnItemAndItsDetailsAreSavedTogetherOrNotAtAll)
{
    // A details row already there makes the details insert fail.
    db().ExecuteSql(QStringLiteral("INSERT INTO ItemDetailsVehicle (Code) VALUES ('TRK1')"));
    clsItem item(*context);
    item.Description = QStringLiteral("Truck");
    item.Details().Tyre = QStringLiteral("new");
    // The failed details insert undoes the item insert. The item's code and its details state also
    // go back to how they were before the save.
    EXPECT_THROW(item.Save(QStringLiteral("TRK1")), DatabaseError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Item")), 0);
    EXPECT_EQ(item.Code, QString());
    EXPECT_TRUE(item.Details().IsNew());
}

TEST_P(Item, TheCollectionLoadsWithFilterAndOrderAndFindsByCode)
{
    for (const char* code : {"C3", "C1", "X9", "C2"}) {
        clsItem item(*context);
        item.Category =
            QString::fromLatin1(code).startsWith(QLatin1Char('C')) ? QStringLiteral("SEDAN") : QStringLiteral("BUS");
        item.Save(QString::fromLatin1(code));
    }
    collItems items(*context);
    // The lower-case parameter still matches SEDAN, and Code DESC orders the three as C3, C2, C1.
    items.Load(QStringLiteral("Category LIKE ?"), QStringLiteral("Code DESC"), {QStringLiteral("sedan")});
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items.Item(0).Code, QStringLiteral("C3"));
    EXPECT_EQ(items.Item(2).Code, QStringLiteral("C1"));
    // Find returns the index, here 1 for C2; FindId returns a pointer or null.
    EXPECT_EQ(items.Find(QStringLiteral("c2")), 1);
    ASSERT_NE(items.FindId(QStringLiteral("C1")), nullptr);
    EXPECT_EQ(items.FindId(QStringLiteral("X9")), nullptr);
    // Index 3 is past the three loaded items.
    EXPECT_THROW(items.Item(3), Error);

    // Removing index 0 drops C3 from the list, so C2 becomes item 0.
    items.Remove(0);
    items.Item(0).Description = QStringLiteral("saved from the list");
    items.Save();
    clsItem c2(*context);
    c2.LoadFromId(QStringLiteral("C2"));
    EXPECT_EQ(c2.Description, QStringLiteral("saved from the list"));

    // With no filter, clsItemMinimal loads all four items, and ordering by Code puts C1 first.
    const auto minimal = clsItemMinimal::Load(*context, {}, QStringLiteral("Code"));
    ASSERT_EQ(minimal.size(), 4u);
    EXPECT_EQ(minimal.front().Code, QStringLiteral("C1"));
}

RVH_INSTANTIATE_DATABASE_TEST(Item);

}  // namespace
}  // namespace rvh
