/*
 * Tests the user setup window and its add dialog on a users fixture that can add users and act as
 * one of them. The first user added while no users exist is forced into the Administrator profile.
 * Deleting the user who is logged in is refused with a critical message. Any other user is removed
 * only after a yes.
 */
#include "UsersTestSupport.h"
#include "WindowTestSupport.h"
#include "frmAddUser.h"
#include "frmSetupUsers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace rvh {
namespace {

class frmSetupUsersWindow : public UsersTest {
protected:
    // Collects the text of each column in row r, left to right, so a whole row can be compared in
    // one check.
    QStringList row(QTableWidget* grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->item(r, c)->text();
        return cells;
    }
};

TEST_P(frmSetupUsersWindow, TheFirstUserAddedIsAnAdministrator)
{
    ScriptedLogin none;
    // Logging in with no scripted answers gives the Default User while no users exist.
    ASSERT_TRUE(context->gUser->Authenticate(none));  // the Default User
    frmSetupUsers form(*context);
    form.show();
    auto* grid = child<QTableWidget>(form, "grdUsers");
    EXPECT_EQ(grid->rowCount(), 0);

    bool forced = false;
    whenModal<frmAddUser>([&](frmAddUser& add) {
        // The add dialog forces the first user's profile: ForceAdministrator is set, the profile
        // combo is disabled and the profile reads Administrator.
        forced = add.ForceAdministrator() && !child<QComboBox>(add, "cboProfile")->isEnabled() &&
                 add.ProfileDescription() == QStringLiteral("Administrator");
        QTest::keyClicks(child<QLineEdit>(add, "txtUserName"), QStringLiteral("anna"));
        QTest::keyClicks(child<QLineEdit>(add, "txtFirstName"), QStringLiteral("Anna"));
        QTest::keyClicks(child<QLineEdit>(add, "txtPassword"), QStringLiteral("pw-anna"));
        QTest::keyClicks(child<QLineEdit>(add, "txtConfirmPassword"), QStringLiteral("pw-anna"));
        QTest::mouseClick(child<QPushButton>(add, "cmdSave"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(form, "cmdAdd"), Qt::LeftButton);
    EXPECT_TRUE(forced);
    QStringList headers;
    for (int c = 0; c < grid->columnCount(); ++c)
        headers << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Users"), QStringLiteral("First Name"), QStringLiteral("Last Name"),
                                    QStringLiteral("Group")}));
    ASSERT_EQ(grid->rowCount(), 1);
    // No last name was typed, so that cell holds an empty string.
    EXPECT_EQ(row(grid, 0), (QStringList{QStringLiteral("anna"), QStringLiteral("Anna"), QString(),
                                         QStringLiteral("Administrator")}));
}

TEST_P(frmSetupUsersWindow, DeleteTellsARefusalAndRemovesOnlyAfterYes)
{
    const qint64 anna = addUser(QStringLiteral("anna"), QStringLiteral("pw-anna"));
    // A user given the kItemGrid mask matches no named group, so the grid shows "Custom" for it.
    addUser(QStringLiteral("bert"), QStringLiteral("pw-bert"), kItemGrid);
    // Acting as anna makes her the logged-in user, which is what blocks her deletion below.
    actAs(anna, kAdministratorMask);
    frmSetupUsers form(*context);
    form.show();
    auto* grid = child<QTableWidget>(form, "grdUsers");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(row(grid, 1).last(), QStringLiteral("Custom"));

    // Row 0 is anna; the refusal is the only interaction, so no question is asked before it.
    grid->selectRow(0);
    QTest::mouseClick(child<QPushButton>(form, "cmdDelete"), Qt::LeftButton);
    ASSERT_EQ(interaction.log().size(), 1);
    EXPECT_EQ(interaction.log()[0].message,
              QStringLiteral("User 'anna' cannot be removed.\n\nYou are currently logged in as this user."));
    EXPECT_EQ(interaction.log()[0].icon, Interaction::Icon::Critical);

    grid->selectRow(1);
    // The queued yes answers the confirmation naming bert, after which only anna is left.
    interaction.answer(true);
    QTest::mouseClick(child<QPushButton>(form, "cmdDelete"), Qt::LeftButton);
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("You have chosen to remove user 'bert'.\nDo you wish to continue ?"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(row(grid, 0).first(), QStringLiteral("anna"));
}

RVH_INSTANTIATE_DATABASE_TEST(frmSetupUsersWindow);

}  // namespace
}  // namespace rvh
