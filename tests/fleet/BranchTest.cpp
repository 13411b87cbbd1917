/*
 * Tests branches against the instantiated databases; a branch is known by a colour, and items hold
 * that colour to say where they belong. Helpers save branches and items through clsBranch and
 * clsItem and read an item's branch colour back. The tests check each refusal on save, that a
 * colour change carries the branch's items along, how a branch describes itself, that only one
 * branch is the home branch, and that deleting a branch leaves its items with colour 0.
 */
#include "FleetTestSupport.h"
#include "fleet/Branch.h"
#include "fleet/Item.h"

#include <gtest/gtest.h>
#include "Context.h"
#include "Errors.h"

namespace rvh {
namespace {

// Three distinct colours, none of them among the ones the refusal cases reserve.
constexpr int kBlue = 0xFF0000;
constexpr int kGreen = 0x00FF00;
constexpr int kRed = 0x0000FF;

class Branch : public FleetTest {
protected:
    clsBranch saved(const QString& city, const QString& country, int colour, bool home = false)
    {
        clsBranch branch(*context);
        branch.City = city;
        branch.Country = country;
        branch.Colour = colour;
        branch.OurBranch = home;
        branch.Save();
        return branch;
    }
    // The item refers to its branch only by holding the branch's colour in Branch.
    void addItem(const QString& code, int branchColour)
    {
        clsItem item(*context);
        item.Branch = branchColour;
        item.Save(code);
    }
    // Returns the colour stored on the item; the delete test reads 0 as "no branch".
    int itemBranch(const QString& code)
    {
        clsItem item(*context);
        item.LoadFromId(code);
        return item.Branch;
    }
};

struct ColourCase {
    const char* name;
    int id;  // 0: a new branch, else the stored Durban branch
    int colour;
    const char* city;
    const char* message;
    const char* title;
};

// Each case must be refused with exactly this message and title. 0, 0xC0C0C0 and 0x808080 are
// reserved for both new and stored branches, and the lower-case "durban" still matches the stored
// Durban, so city and country are compared without case.
const ColourCase kRefusals[] = {
    {"NewWithoutColour", 0, clsBranch::kNoColour, "Cape Town", "You must select a colour to create a new branch.",
     "Add New Branch"},
    {"Black", 0, 0, "Cape Town", "This colour is reserved for items that are in transit.", "Reserved Colour"},
    {"Silver", 0, 0xC0C0C0, "Cape Town", "This colour is reserved for items that are in transit.", "Reserved Colour"},
    {"Grey", 1, 0x808080, "Durban", "This colour is reserved for items that are in transit.", "Reserved Colour"},
    {"TakenByAnother", 0, kBlue, "Cape Town",
     "This colour is already used for the branch in Johannesburg, South Africa.  Please a select different one.",
     "Please Select Different Colour"},
    {"SameCityAndCountry", 0, kRed, "durban", "A branch has already been added for this city and country.",
     "Ravlon Vehicle Hire"},
};

TEST_P(Branch, ColourCityAndCountryRefusalsLeaveTheBranchesAsTheyWere)
{
    saved(QStringLiteral("Johannesburg"), QStringLiteral("South Africa"), kBlue);
    const clsBranch durban = saved(QStringLiteral("Durban"), QStringLiteral("South Africa"), kGreen);
    addItem(QStringLiteral("CAR1"), kGreen);
    for (const ColourCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        // A copy of durban keeps its ID, so its save is an update; id 0 swaps in a fresh, unsaved
        // branch.
        clsBranch branch = durban;
        if (c.id == 0)
            branch = clsBranch(*context);
        branch.City = QString::fromLatin1(c.city);
        branch.Country = QStringLiteral("South Africa");
        branch.Colour = c.colour;
        try {
            branch.Save();
            ADD_FAILURE() << "saved";
        } catch (const Refusal& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
            EXPECT_EQ(e.title(), QString::fromLatin1(c.title));
        }
        // After each refusal there are still two branches and CAR1 keeps the green colour, so
        // nothing was partly written.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Branch")), 2);
        EXPECT_EQ(itemBranch(QStringLiteral("CAR1")), kGreen);
    }
}

TEST_P(Branch, ANewColourMovesTheBranchsItemsWithIt)
{
    clsBranch durban = saved(QStringLiteral("Durban"), QStringLiteral("South Africa"), kGreen);
    saved(QStringLiteral("Windhoek"), QStringLiteral("Namibia"), kBlue);
    EXPECT_GT(durban.ID, 0);
    addItem(QStringLiteral("CAR1"), kGreen);
    addItem(QStringLiteral("CAR2"), kGreen);
    addItem(QStringLiteral("BUS1"), kBlue);

    // The new colour is written to the items that had the old one, and BUS1, on another branch, is
    // left alone.
    durban.Colour = kRed;
    durban.setAddress(0, QStringLiteral("1 Marine Parade"));
    durban.Save();
    EXPECT_EQ(itemBranch(QStringLiteral("CAR1")), kRed);
    EXPECT_EQ(itemBranch(QStringLiteral("CAR2")), kRed);
    EXPECT_EQ(itemBranch(QStringLiteral("BUS1")), kBlue);

    clsBranch loaded(*context);
    ASSERT_TRUE(loaded.LoadFromColour(kRed));
    EXPECT_EQ(loaded.ID, durban.ID);
    EXPECT_EQ(loaded.Address(0), QStringLiteral("1 Marine Parade"));
    // Index 5 is outside the address lines and throws Error.
    EXPECT_THROW(loaded.Address(5), Error);
    // The old colour no longer finds the branch.
    EXPECT_FALSE(loaded.LoadFromColour(kGreen));
}

TEST_P(Branch, DescribesItselfByCityAndCountryOrByCityAlone)
{
    const clsBranch noCountry = saved(QStringLiteral("Gaborone"), QString(), kBlue);
    clsBranch loaded(*context);
    ASSERT_TRUE(loaded.LoadFromId(noCountry.ID));
    // With no country, the description is the city alone; with one, it is "city, country".
    EXPECT_EQ(loaded.Description(), QStringLiteral("Gaborone"));
    loaded.Country = QStringLiteral("Botswana");
    EXPECT_EQ(loaded.Description(), QStringLiteral("Gaborone, Botswana"));
}

TEST_P(Branch, OnlyOneBranchIsTheHomeBranch)
{
    const clsBranch first = saved(QStringLiteral("Durban"), QStringLiteral("South Africa"), kGreen, true);
    // OtherHomeBranch(context, colour) describes the home branch unless that branch is the one
    // with the given colour, in which case it returns an empty string.
    EXPECT_EQ(OtherHomeBranch(*context, kBlue), QStringLiteral("Durban, South Africa"));
    EXPECT_EQ(OtherHomeBranch(*context, kGreen), QString());

    // Saving a second home branch clears the flag on the first.
    saved(QStringLiteral("Windhoek"), QStringLiteral("Namibia"), kBlue, true);
    clsBranch loaded(*context);
    loaded.LoadFromId(first.ID);
    EXPECT_FALSE(loaded.OurBranch);
    EXPECT_EQ(OtherHomeBranch(*context, kGreen), QStringLiteral("Windhoek, Namibia"));
}

TEST_P(Branch, DeletingABranchLeavesItsItemsWithoutABranch)
{
    saved(QStringLiteral("Durban"), QStringLiteral("South Africa"), kGreen);
    saved(QStringLiteral("Windhoek"), QStringLiteral("Namibia"), kBlue);
    addItem(QStringLiteral("CAR1"), kGreen);
    addItem(QStringLiteral("BUS1"), kBlue);

    // The second delete returns false because no branch with that colour is left.
    EXPECT_TRUE(DeleteBranch(*context, kGreen));
    EXPECT_FALSE(DeleteBranch(*context, kGreen));
    // The deleted branch's item falls back to colour 0; the other branch's item is untouched.
    EXPECT_EQ(itemBranch(QStringLiteral("CAR1")), 0);
    EXPECT_EQ(itemBranch(QStringLiteral("BUS1")), kBlue);
    const auto branches = LoadBranches(*context);
    ASSERT_EQ(branches.size(), 1u);
    EXPECT_EQ(branches[0].City, QStringLiteral("Windhoek"));
}

RVH_INSTANTIATE_DATABASE_TEST(Branch);

}  // namespace
}  // namespace rvh
