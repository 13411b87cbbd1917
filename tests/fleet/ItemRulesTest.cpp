/*
 * Tests the rules applied on top of clsItem. SaveEditedItem is checked for a unique code, a
 * four-digit year, sub-hire against hire purchase, a supplier for hire purchase, disposal against
 * open bookings and no edits after disposal. Category price takeover, maintenance plans, per-user
 * hiding and season categories are tested too. Refusals are captured by refusalOf, so tests
 * compare message, title and field directly. storedItem saves a default item to give later steps a
 * row to clash with or edit.
 */
#include "FleetTestSupport.h"
#include "fleet/Category.h"
#include "fleet/Item.h"
#include "fleet/ItemRules.h"

#include <gtest/gtest.h>
#include "Context.h"
#include "Errors.h"

namespace rvh {
namespace {

// The refusal an operation throws, or an empty one when it goes through.
template <class F>
Refusal refusalOf(F&& operation)
{
    // Only a Refusal is caught; any other exception leaves the lambda and fails the test.
    try {
        operation();
    } catch (const Refusal& e) {
        return e;
    }
    // An empty message and title stand for an operation that went through, which tests compare
    // against.
    return Refusal(QString(), QString());
}

class ItemRules : public FleetTest {
protected:
    // Saving with a non-empty code on a new item inserts it under that code.
    clsItem storedItem(const QString& code)
    {
        clsItem item(*context);
        item.Save(code);
        return item;
    }
};

TEST_P(ItemRules, ANewItemNeedsACodeNotInUseComparedExactly)
{
    // The stored code A% holds a LIKE wildcard. The new a% differs only in case, so the refusal
    // shows codes are compared ignoring case but not as patterns.
    storedItem(QStringLiteral("A%"));
    clsItem item(*context);
    const Refusal taken = refusalOf([&] { SaveEditedItem(*context, item, QStringLiteral("a%"), /*isNew=*/true); });
    EXPECT_EQ(taken.message(), QStringLiteral("The specified code is already in use.\nCode must be unique."));
    EXPECT_EQ(taken.title(), QStringLiteral("Vehicle Code Must Be Unique"));
    // An empty code is refused as well; only the presence of a message is checked.
    EXPECT_FALSE(refusalOf([&] { SaveEditedItem(*context, item, QString(), true); }).message().isEmpty());

    SaveEditedItem(*context, item, QStringLiteral("AB"), true);
    EXPECT_EQ(item.Code, QStringLiteral("AB"));
    // Two rows: the stored A% and the new AB.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Item")), 2);
}

TEST_P(ItemRules, TheYearIsFourDigitsOrNothing)
{
    clsItem item(*context);
    // Blank and space-padded years pass Validate.
    for (const char* year : {"", "2024", " 1998 "}) {
        item.Year = QString::fromLatin1(year);
        EXPECT_NO_THROW(item.Validate()) << year;
    }
    // Two digits, five digits, a letter O and a range are each refused, and the refusal names the
    // Year field.
    for (const char* year : {"24", "20245", "2O24", "2024/25"}) {
        item.Year = QString::fromLatin1(year);
        const Refusal refused = refusalOf([&] { SaveEditedItem(*context, item, QStringLiteral("Y1"), true); });
        EXPECT_EQ(refused.field(), QStringLiteral("Year")) << year;
    }
    // None of the refused saves wrote a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Item")), 0);
}

TEST_P(ItemRules, ANewItemTakesItsCategorysRentalPriceUntilAnotherIsTyped)
{
    for (const auto& [name, price] : {std::pair{"SEDAN", "590"}, std::pair{"SUV", "890"}}) {
        clsCategory category(*context);
        category.CategoryName = QString::fromLatin1(name);
        category.RentalPrice = money(price);
        category.Save();
    }
    clsItem item(*context);
    item.Category = QStringLiteral("SEDAN");
    // With no previous category given, the empty price 0 takes SEDAN's 590.
    TakeCategoryPrices(*context, item);
    EXPECT_EQ(item.Price(0), money("590"));
    // Another category replaces the price the first one gave, and no category takes it away.
    item.Category = QStringLiteral("SUV");
    TakeCategoryPrices(*context, item, QStringLiteral("SEDAN"));
    EXPECT_EQ(item.Price(0), money("890"));
    item.Category.clear();
    TakeCategoryPrices(*context, item, QStringLiteral("SUV"));
    EXPECT_EQ(item.Price(0), Money());
    // A price typed by the user stays.
    item.setPrice(0, money("700"));
    item.Category = QStringLiteral("SEDAN");
    TakeCategoryPrices(*context, item);
    // Price 0 is 700, typed rather than taken from a category, so SEDAN's 590 does not replace it.
    EXPECT_EQ(item.Price(0), money("700"));
}

TEST_P(ItemRules, SubhireAndHirePurchaseExcludeEachOtherAndHirePurchaseNeedsASupplier)
{
    // Both flags are set at once to see which check each function makes.
    clsItem item = storedItem(QStringLiteral("HP1"));
    item.HirePurchase = true;
    item.SubhireItem = true;
    EXPECT_EQ(refusalOf([&] { CheckSubhireAllowed(item); }).message(),
              QStringLiteral("Hire Purchased Items can not be sub-hired."));
    EXPECT_EQ(refusalOf([&] { CheckHirePurchaseAllowed(item); }).message(),
              QStringLiteral("Sub-hired Items can not be Hire Purchase aswell."));
    // With both flags on, the save reports the sub-hire clash before it looks for a supplier.
    EXPECT_EQ(refusalOf([&] { SaveEditedItem(*context, item, {}, false); }).message(),
              QStringLiteral("Hire Purchased Items can not be sub-hired."));

    item.SubhireItem = false;
    // An empty code with isNew false saves under the item's own code, HP1.
    const Refusal noSupplier = refusalOf([&] { SaveEditedItem(*context, item, {}, false); });
    EXPECT_EQ(noSupplier.message(),
              QStringLiteral("Please select a supplier for a Hire Purchased Vehicle before saving the Item."));
    EXPECT_EQ(noSupplier.title(), QStringLiteral("Select Supplier"));

    item.SupplierCode = QStringLiteral("BANK");
    SaveEditedItem(*context, item, {}, false);
    clsItem loaded(*context);
    // Reloading shows the hire purchase flag reached the table.
    loaded.LoadFromId(QStringLiteral("HP1"));
    EXPECT_TRUE(loaded.HirePurchase);
}

// One disposal scenario: the status and departure day of a booking on the item, the
// DisposalCheckFromDate setting, and whether the disposal must be refused.
struct DisposalCase {
    const char* name;
    const char* status;
    int departureOffset;  // days from the disposal date
    bool fromDate;        // DisposalCheckFromDate
    bool refused;
};

// With the setting off, statuses P, D and L block a disposal even for a booking that ended 30 days
// before, while A and C never block. With it on, a booking blocks only if it departs on or after
// the disposal day: -1 passes, while 0 and 3 are refused.
const DisposalCase kDisposalCases[] = {
    {"ProvisionalAnyTime", "P", -30, false, true},  {"ConfirmedAnyTime", "D", -30, false, true},
    {"OnRentAnyTime", "L", -30, false, true},       {"TermedNeverCounts", "A", 5, false, false},
    {"CancelledNeverCounts", "C", 5, false, false}, {"FromDateEndedBefore", "D", -1, true, false},
    {"FromDateEndsOnTheDay", "D", 0, true, true},   {"FromDateRunningThrough", "L", 3, true, true},
};

TEST_P(ItemRules, OpenReservationsStopADisposalAsTheSettingSays)
{
    const QDate disposal(2024, 4, 1);
    for (const DisposalCase& c : kDisposalCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty tables so rows from the previous case do not count.
        db().ExecuteSql(QStringLiteral("DELETE FROM Bookings"));
        db().ExecuteSql(QStringLiteral("DELETE FROM Item"));
        context->gParameters->DisposalCheckFromDate = c.fromDate;
        clsItem item = storedItem(QStringLiteral("CAR'1"));
        // The booking runs five days and ends departureOffset days from the disposal. For offset
        // -1 it runs from 26 to 31 March. Its code is CAR'1 in lower case, so the check matches
        // codes ignoring case and copes with the quote.
        addBooking(1, QStringLiteral("car'1"), QString::fromLatin1(c.status), disposal.addDays(c.departureOffset - 5),
                   disposal.addDays(c.departureOffset));
        // This booking has status L and covers the disposal day. The cases that pass show that
        // CAR'% is not taken as a pattern matching CAR'1.
        addBooking(2, QStringLiteral("CAR'%"), QStringLiteral("L"), disposal, disposal.addDays(9));  // another item

        item.Disposed = true;
        item.DateDisposed = disposal;
        item.DisposalReason = QStringLiteral("Sold");
        const Refusal refusal = refusalOf([&] { SaveEditedItem(*context, item, {}, false); });
        if (c.refused) {
            EXPECT_EQ(refusal.message(),
                      QStringLiteral("A Vehicle cannot be disposed while there are active reservations on it"));
            // A refused disposal leaves no disposed row.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Item WHERE Disposed = TRUE")), 0);
        } else {
            EXPECT_EQ(refusal.message(), QString());
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Item WHERE Disposed = TRUE")), 1);
        }
    }
}

TEST_P(ItemRules, ADisposedItemCanNoLongerBeEdited)
{
    clsItem item = storedItem(QStringLiteral("OLD"));
    item.Disposed = true;
    // The first save marks the item disposed and goes through, since it has no bookings.
    SaveEditedItem(*context, item, {}, false);

    item.Description = QStringLiteral("changed");
    EXPECT_EQ(refusalOf([&] { SaveEditedItem(*context, item, {}, false); }).message(),
              QStringLiteral("A disposed vehicle can not be edited."));
    clsItem loaded(*context);
    loaded.LoadFromId(QStringLiteral("OLD"));
    // The refused edit never reached the table, so the stored description is still empty.
    EXPECT_EQ(loaded.Description, QString());
}

TEST_P(ItemRules, TheMaintenancePlanIsSavedWithTheItem)
{
    clsItem item(*context);
    const MaintenancePlan plan{true, 60000, QDate(2026, 2, 28)};
    // The plan is optional and passed by pointer along with the save.
    SaveEditedItem(*context, item, QStringLiteral("M1"), true, &plan);
    MaintenancePlan loaded = LoadMaintenancePlan(*context, QStringLiteral("M1"));
    EXPECT_TRUE(loaded.MaintPlan);
    EXPECT_EQ(loaded.KMCovered, 60000);
    EXPECT_EQ(loaded.MaintPlanExpiryDate, QDate(2026, 2, 28));

    const MaintenancePlan off{};
    SaveEditedItem(*context, item, {}, false, &off);
    loaded = LoadMaintenancePlan(*context, QStringLiteral("M1"));
    EXPECT_FALSE(loaded.MaintPlan);
    // Switching the plan off keeps the kilometres covered from the earlier save.
    EXPECT_EQ(loaded.KMCovered, 60000);
}

TEST_P(ItemRules, HidingAnItemForAUserIsKeptOnceAndCanBeUndone)
{
    storedItem(QStringLiteral("H1"));
    SetItemHiddenForUser(*context, QStringLiteral("H1"), 7, true);
    // A repeated hide for user 7 adds no second row, so the count of two shows one row per item
    // and user.
    SetItemHiddenForUser(*context, QStringLiteral("H1"), 7, true);
    SetItemHiddenForUser(*context, QStringLiteral("H1"), 8, true);
    EXPECT_TRUE(IsItemHiddenForUser(*context, QStringLiteral("H1"), 7));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemsHiddenForUser")), 2);

    // Unhiding for user 7 leaves user 8's row in place.
    SetItemHiddenForUser(*context, QStringLiteral("H1"), 7, false);
    EXPECT_FALSE(IsItemHiddenForUser(*context, QStringLiteral("H1"), 7));
    EXPECT_TRUE(IsItemHiddenForUser(*context, QStringLiteral("H1"), 8));
}

TEST_P(ItemRules, ASeasonCategoryIsAddedThenChangedAndNeedsASeason)
{
    db().ExecuteSql(QStringLiteral("INSERT INTO Seasons (Description, DateStart, DateEnd) VALUES (?, ?, ?)"),
                    {QStringLiteral("Summer"), QDate(2024, 12, 1), QDate(2025, 2, 28)});
    // count reads the first field, so this gives the new season's code.
    const int season = count(QStringLiteral("SELECT MAX(Code) FROM Seasons"));

    // Season 0 counts as no season chosen.
    const Refusal none =
        refusalOf([&] { SetSeasonCategory(*context, QStringLiteral("S1"), 0, QStringLiteral("LUX")); });
    EXPECT_EQ(none.message(), QStringLiteral("Select a season to add the category to."));
    EXPECT_EQ(none.title(), QStringLiteral("Season Category"));

    SetSeasonCategory(*context, QStringLiteral("S1"), season, QStringLiteral("LUX"));
    // The lower-case code s1 with the same season replaces the LUX row instead of adding a second
    // one.
    SetSeasonCategory(*context, QStringLiteral("s1"), season, QStringLiteral("ECONOMY"));
    const auto rows = SeasonCategoriesOf(*context, QStringLiteral("S1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SeasonDescription, QStringLiteral("Summer"));
    EXPECT_EQ(rows[0].Category, QStringLiteral("ECONOMY"));

    RemoveSeasonCategory(*context, QStringLiteral("S1"), season);
    EXPECT_TRUE(SeasonCategoriesOf(*context, QStringLiteral("S1")).empty());
}

RVH_INSTANTIATE_DATABASE_TEST(ItemRules);

}  // namespace
}  // namespace rvh
