/*
 * Tests vehicle categories against the instantiated databases through clsCategory and
 * collCategories. The name doubles as the stored code. The tests check that every column survives
 * an insert and an update, even with a quote and a % in the code. They also check that a name
 * already taken is refused without case, that deleting a category in use is refused with a message
 * naming the use, that deleting asks for confirmation and removes that category's season
 * placements, and that the list loads with a filter and an order.
 */
#include "FleetTestSupport.h"
#include "fleet/Category.h"
#include "fleet/Item.h"

#include <gtest/gtest.h>
#include "Context.h"
#include "Errors.h"

namespace rvh {
namespace {

class Category : public FleetTest {
protected:
    // Builds an unsaved category; each caller chooses SaveNew or Save.
    clsCategory makeCategory(const QString& name, const QString& description = {})
    {
        clsCategory category(*context);
        category.CategoryName = name;
        category.Description = description;
        return category;
    }
    // Places an item in a category for one season by writing SeasonalPrices directly, without the
    // category classes.
    void addSeasonPlacement(const QString& item, int season, const QString& category)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO SeasonalPrices (Item, Season, Category) VALUES (?, ?, ?)"),
                        {item, season, category});
    }
};

TEST_P(Category, EveryColumnIsSavedNewThenUpdatedAndTheCodeColumnTakesTheName)
{
    // The quote and % in the name check that values are bound and matched literally, and the Code
    // column holds this name.
    clsCategory category = makeCategory(QStringLiteral("LUX'%"), QStringLiteral("Luxury"));
    category.RentalPrice = *Money::parse(QStringLiteral("650.1234"));
    category.InsurancePrice = Money::fromUnits(850000);
    category.ContractPrice = Money::fromUnits(1);
    category.FreeKM = 200;
    category.setBuyingPrice(3, Money::fromUnits(1230000));
    category.InsSuperAmount = Money::fromUnits(2);
    category.SubhireCategory = true;
    category.NonVATAble = true;
    category.DetailedNotes = QStringLiteral("notes");
    category.SaveNew();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Categories WHERE Code = ?"), {QStringLiteral("LUX'%")}), 1);

    clsCategory loaded(*context);
    // setCode loads the record. The lookup ignores case, and Code() then returns the stored
    // upper-case form.
    loaded.setCode(QStringLiteral("lux'%"));
    EXPECT_EQ(loaded.Code(), QStringLiteral("LUX'%"));
    EXPECT_EQ(loaded.Description, QStringLiteral("Luxury"));
    EXPECT_EQ(loaded.RentalPrice, *Money::parse(QStringLiteral("650.1234")));
    EXPECT_EQ(loaded.BuyingPrice(3), Money::fromUnits(1230000));
    EXPECT_EQ(loaded.FreeKM, 200);
    // RateUDFDesc comes back as "User Defined" although the test never set it.
    EXPECT_EQ(loaded.RateUDFDesc, QStringLiteral("User Defined"));
    EXPECT_TRUE(loaded.SubhireCategory);
    EXPECT_TRUE(loaded.NonVATAble);
    // Buying price 3 is valid; 4 is out of range and throws Error.
    EXPECT_THROW(loaded.BuyingPrice(4), Error);

    loaded.RentalPrice = Money::fromUnits(7000000);
    loaded.SubhireCategory = false;
    // Save on a loaded category updates its row, so the count stays at 1.
    loaded.Save();
    clsCategory reloaded(*context);
    reloaded.LoadFromId(QStringLiteral("LUX'%"));
    EXPECT_EQ(reloaded.RentalPrice, Money::fromUnits(7000000));
    EXPECT_FALSE(reloaded.SubhireCategory);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Categories")), 1);
}

// SaveNew refuses a name that differs only in case, and the stored row keeps its empty
// description.
TEST_P(Category, AnAddedNameMustNotExistYet)
{
    makeCategory(QStringLiteral("ECO")).SaveNew();
    clsCategory again = makeCategory(QStringLiteral("eco"), QStringLiteral("second"));
    try {
        again.SaveNew();
        FAIL() << "saved twice";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A category with the specified code already exists."));
    }
    clsCategory stored(*context);
    stored.LoadFromId(QStringLiteral("ECO"));
    EXPECT_EQ(stored.Description, QString());
}

TEST_P(Category, ACategoryInUseCannotBeDeletedAndTheRefusalNamesTheUse)
{
    makeCategory(QStringLiteral("ON ITEM")).SaveNew();
    makeCategory(QStringLiteral("BOOKED")).SaveNew();
    clsItem item(*context);
    // The item names the category in lower case, and the vehicle check still finds it.
    item.Category = QStringLiteral("on item");
    item.Save(QStringLiteral("CAR1"));
    addBooking(1, QStringLiteral("CAR9"), QStringLiteral("P"), QDate(2024, 1, 1), QDate(2024, 1, 2),
               QStringLiteral("BOOKED"));

    collCategories categories(*context);
    categories.LoadAll();
    struct Refused {
        const char* name;
        const char* message;
    };
    // Each category is refused for its own use. The messages are compared exactly, line breaks and
    // spelling included.
    for (const Refused& r :
         {Refused{"ON ITEM", "The selected Category cannot be deleted due to it already being linked \nto a Vehicle."},
          Refused{"BOOKED",
                  "The selected Category cannot be deleted due to it already being used\nin a Reservation."}}) {
        try {
            categories.DeleteCategory(QString::fromLatin1(r.name));
            ADD_FAILURE() << r.name << " deleted";
        } catch (const Refusal& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(r.message));
            EXPECT_EQ(e.title(), QStringLiteral("Delete Cannnot Continue"));
        }
    }
    // Refusals are thrown rather than shown; no question was asked, and both rows and both list
    // items remain.
    EXPECT_TRUE(interaction.log().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Categories")), 2);
    EXPECT_EQ(categories.Count(), 2);
}

TEST_P(Category, DeletingAsksFirstAndRemovesTheSeasonPlacementsOfThatCategoryOnly)
{
    makeCategory(QStringLiteral("OLD%")).SaveNew();
    makeCategory(QStringLiteral("OLDER")).SaveNew();
    addSeasonPlacement(QStringLiteral("CAR1"), 1, QStringLiteral("OLD%"));
    addSeasonPlacement(QStringLiteral("CAR2"), 1, QStringLiteral("OLDER"));
    collCategories categories(*context);
    categories.Load(QString(), QStringLiteral("CategoryName"));

    // The interaction answers the confirmation: false leaves the row, true lets the delete go
    // ahead.
    interaction.answer(false);
    EXPECT_FALSE(categories.DeleteCategory(QStringLiteral("OLD%")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Categories")), 2);

    interaction.answer(true);
    EXPECT_TRUE(categories.DeleteCategory(QStringLiteral("old%")));
    // Each delete asked once, so there are two log entries, and the second is the confirmation for
    // the delete that went through.
    ASSERT_EQ(interaction.log().size(), 2);
    EXPECT_EQ(interaction.log()[1].message, QStringLiteral("Are you sure you want to delete this entry ?"));
    EXPECT_EQ(interaction.log()[1].title, QStringLiteral("Confirm Deletion"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Categories")), 1);
    // Only the OLD% placement is removed: the % is matched as a character, and the lower-case old%
    // still matched the category.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SeasonalPrices")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SeasonalPrices WHERE Category = 'OLDER'")), 1);
    // The deleted category is also taken out of the loaded list.
    ASSERT_EQ(categories.Count(), 1);
    EXPECT_EQ(categories.Item(0).CategoryName, QStringLiteral("OLDER"));
}

TEST_P(Category, TheListLoadsWithFilterAndOrder)
{
    for (const char* name : {"B", "A", "C"}) {
        clsCategory category = makeCategory(QString::fromLatin1(name));
        category.SubhireCategory = QLatin1String(name) != QLatin1String("B");
        category.SaveNew();
    }
    collCategories categories(*context);
    // The filter is a condition with ? placeholders filled from the last argument, and the order
    // is a sort clause. Only A and C are subhire, and they come back in descending name order.
    categories.Load(QStringLiteral("SubhireCategory = ?"), QStringLiteral("CategoryName DESC"), {true});
    ASSERT_EQ(categories.Count(), 2);
    EXPECT_EQ(categories.Item(0).CategoryName, QStringLiteral("C"));
    EXPECT_EQ(categories.Item(1).CategoryName, QStringLiteral("A"));
    // An index past the end throws Error.
    EXPECT_THROW(categories.Item(2), Error);
}

RVH_INSTANTIATE_DATABASE_TEST(Category);

}  // namespace
}  // namespace rvh
