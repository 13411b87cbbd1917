/*
 * Tests that the core operations check the user's permission bits. Each Case pairs an operation
 * with the right that guards it, the number of yes answers it needs once allowed, and a callable
 * that runs it on the context. Each case runs twice: first with the default mask minus that right,
 * expecting a Refusal with the rights message. Then it runs with that right alone and the answers
 * queued, expecting success and every answer used. SetUp seeds a user, item A01, a branch and
 * category OLD, so that edits and deletes have targets.
 */
#include "Backup.h"
#include "CompanySettings.h"
#include "DataFolders.h"
#include "FleetTestSupport.h"
#include "Users.h"
#include "fleet/Branch.h"
#include "fleet/Category.h"
#include "fleet/Item.h"
#include "fleet/ItemRules.h"

#include <gtest/gtest.h>
#include <functional>

namespace rvh {
namespace {

// Each right against the core operations it guards: refused without it (whatever
// else the user holds), carried out with it alone.
class Rights : public FleetTest {
protected:
    struct Case {
        const char* operation;
        qint64 right;
        int yesAnswers;  // questions the operation asks once allowed
        std::function<void(Context&)> run;
    };

    void SetUp() override
    {
        FleetTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        // A database with a user: choosing another one is no longer free for all.
        db().ExecuteSql(QStringLiteral("INSERT INTO Users (UserName, Permission) VALUES (?, ?)"),
                        {QStringLiteral("anna"), ToBin(kAdministratorMask)});
        clsItem item(*context);
        item.Save(QStringLiteral("A01"));
        clsBranch branch(*context);
        branch.City = QStringLiteral("Durban");
        // "delete a branch" finds this branch by the colour 0x00FF00.
        branch.Colour = 0x00FF00;
        branch.Save();
        clsCategory category(*context);
        category.CategoryName = QStringLiteral("OLD");
        category.Save();
    }

    // The order matters: start over runs last because it empties Users, which the check after the
    // loop relies on.
    std::vector<Case> cases()
    {
        return {
            {"save a vehicle", kEditItems, 0,
             [](Context& c) {
                 clsItem item(c);
                 item.Description = QStringLiteral("Polo");
                 item.Save(QStringLiteral("V02"));
             }},
            {"save an edited vehicle", kEditItems, 0,
             [](Context& c) {
                 clsItem item(c);
                 item.LoadFromId(QStringLiteral("A01"));
                 item.Description = QStringLiteral("Changed");
                 SaveEditedItem(c, item, QStringLiteral("A01"), false);
             }},
            {"hide a vehicle for a user", kEditItems, 0,
             [](Context& c) { SetItemHiddenForUser(c, QStringLiteral("A01"), 1, true); }},
            {"save a branch", kEditBranches, 0,
             [](Context& c) {
                 clsBranch branch(c);
                 branch.City = QStringLiteral("Cape Town");
                 branch.Colour = 0xFF0000;
                 branch.Save();
             }},
            {"delete a branch", kEditBranches, 0, [](Context& c) { DeleteBranch(c, 0x00FF00); }},
            {"save a category", kEditCategories, 0,
             [](Context& c) {
                 clsCategory category(c);
                 category.CategoryName = QStringLiteral("NEW");
                 category.Save();
             }},
            {"delete a category", kEditCategories, 1,
             [](Context& c) {
                 collCategories categories(c);
                 categories.DeleteCategory(QStringLiteral("OLD"));
             }},
            {"change the company settings", kUsersSetup, 0,
             [](Context& c) {
                 clsParameters edited = *c.gParameters;
                 edited.CompanyName = QStringLiteral("Ravlon Hire");
                 SaveCompanySettings(c, edited);
             }},
            {"choose another database", kSelectDatabase, 0, [](Context& c) { RequireDatabaseChoice(c); }},
            {"start over", kSelectDatabase, 2,
             [this](Context& c) { StartOver(c, interaction, database().location(), QDate(2024, 3, 15)); }},
        };
    }
};

TEST_P(Rights, EachRightGuardsItsOperationsInTheCore)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.operation);
        // Every default right except this one, so no other right can stand in for it.
        context->gUser->Permission = kDefaultUserMask & ~c.right;
        try {
            c.run(*context);
            ADD_FAILURE() << "carried out without the right";
        } catch (const Refusal& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("You do not have the rights to ")))
                << e.message().toStdString();
        }

        context->gUser->Permission = c.right;
        // Queues exactly the yes answers the operation will ask for; allAnswersUsed then shows
        // none were left over.
        for (int i = 0; i < c.yesAnswers; ++i)
            interaction.answer(true);
        EXPECT_NO_THROW(c.run(*context));
        EXPECT_TRUE(interaction.allAnswersUsed());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users")), 0) << "start over ran last and emptied the users";
}

TEST_P(Rights, RestoreNeedsTheDatabaseRight)
{
    context->gUser->Permission = kDefaultUserMask & ~qint64(kSelectDatabase);
    EXPECT_THROW(RestoreDatabase(*context, database().location(), QStringLiteral("/no/such/backup.rvb")), Refusal);
    // Only the database right is held from here on.
    context->gUser->Permission = kSelectDatabase;
    // With the right the restore goes on to the file, which is missing here.
    try {
        RestoreDatabase(*context, database().location(), QStringLiteral("/no/such/backup.rvb"));
        ADD_FAILURE() << "restored from a missing file";
    } catch (const Refusal& e) {
        ADD_FAILURE() << e.message().toStdString();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not exist")));
    }
}

TEST_P(Rights, AnyoneMayChooseADatabaseWhileItHasNoUsers)
{
    db().ExecuteSql(QStringLiteral("DELETE FROM Users"));
    // With no users, MayChooseDatabase holds even at permission 0.
    context->gUser->Permission = 0;
    EXPECT_TRUE(MayChooseDatabase(*context));
    EXPECT_NO_THROW(RequireDatabaseChoice(*context));
}

RVH_INSTANTIATE_DATABASE_TEST(Rights);

}  // namespace
}  // namespace rvh
