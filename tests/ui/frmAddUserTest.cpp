/*
 * Tests the user editor: adding a custom user with ticked rights, refusing mismatched passwords
 * and taken names, editing a user while keeping the password, and choosing the Administrator
 * profile. The fixture's helpers tick a named right in a grid, retype a line edit and click Save.
 * Results are checked by reloading the user and by authenticating with a scripted login.
 */
#include "UsersTestSupport.h"
#include "WindowTestSupport.h"
#include "frmAddUser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace rvh {
namespace {

class frmAddUserWindow : public UsersTest {
protected:
    void tick(frmAddUser& form, const char* grid, const QString& right)
    {
        auto* table = child<QTableWidget>(form, grid);
        // Requiring exactly one exact match keeps a misspelled or repeated right text from ticking
        // the wrong cell.
        const QList<QTableWidgetItem*> found = table->findItems(right, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << right.toStdString();
        found.first()->setCheckState(Qt::Checked);
    }

    void type(frmAddUser& form, const char* field, const QString& text)
    {
        auto* edit = child<QLineEdit>(form, field);
        // Clearing first makes keyClicks replace the text instead of appending to it.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    void save(frmAddUser& form) { QTest::mouseClick(child<QPushButton>(form, "cmdSave"), Qt::LeftButton); }
};

TEST_P(frmAddUserWindow, AddsACustomUserWithTheTickedRights)
{
    const qint64 anna = addUser(QStringLiteral("anna"), QStringLiteral("pw-anna"));
    // The editing user acts with the administrator mask.
    actAs(anna, kAdministratorMask);
    frmAddUser form(*context);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Add user"));
    EXPECT_EQ(form.ProfileDescription(), QStringLiteral("Custom"));
    // The booking chart and the supervisor's cash-up; the window says what makes a supervisor.
    EXPECT_EQ(child<QTableWidget>(form, "grdModules")->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(form, "lblSupervisor")->text(), kSupervisorExplanation);
    EXPECT_EQ(child<QTableWidget>(form, "grdSetup")->rowCount(), 11);

    type(form, "txtUserName", QStringLiteral("anna"));
    type(form, "txtPassword", QStringLiteral("pw-dora"));
    // The confirmation differs by its last character, so the first save reports a mismatch; the
    // second save then fails because the name anna is taken, and the window stays open.
    type(form, "txtConfirmPassword", QStringLiteral("pw-dor"));
    save(form);
    type(form, "txtConfirmPassword", QStringLiteral("pw-dora"));
    save(form);
    ASSERT_EQ(interaction.log().size(), 2);
    EXPECT_EQ(interaction.log()[0].message, QStringLiteral("The passwords do not match."));
    EXPECT_EQ(interaction.log()[1].message, QStringLiteral("User 'anna' already exists."));
    EXPECT_EQ(interaction.log()[1].title, QStringLiteral("Cannot create user."));
    EXPECT_TRUE(form.isVisible());

    type(form, "txtUserName", QStringLiteral("dora"));
    tick(form, "grdModules", QStringLiteral("Item Grid"));
    tick(form, "grdSetup", QStringLiteral("Users Setup"));
    save(form);
    EXPECT_FALSE(form.isVisible());
    ASSERT_NE(form.UserID(), 0);
    clsUser dora(*context);
    ASSERT_TRUE(dora.LoadFromId(form.UserID()));
    EXPECT_EQ(dora.UserName, QStringLiteral("dora"));
    EXPECT_EQ(dora.Profile, kProfileCustom);
    // The permission must be exactly the two ticked rights.
    EXPECT_EQ(dora.Permission, kItemGrid | kUsersSetup);
    // Logging in with the typed password proves it was the one saved.
    ScriptedLogin login({password(QStringLiteral("pw-dora"))});
    EXPECT_TRUE(context->gUser->Authenticate(login));
}

TEST_P(frmAddUserWindow, EditsKeepThePasswordAndTheAdministratorProfileTicksItsRights)
{
    const qint64 anna = addUser(QStringLiteral("anna"), QStringLiteral("pw-anna"));
    // carl holds Item Grid and Negative Receipts; unticking row 0 drops Item Grid and ticking Edit
    // Branches adds it, while Negative Receipts, which the window does not offer, must survive.
    const qint64 carl = addUser(QStringLiteral("carl"), QStringLiteral("pw-carl"), kItemGrid | kNegativeReceipts);
    actAs(anna, kAdministratorMask);

    frmAddUser form(*context, carl);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit user"));
    EXPECT_EQ(child<QLineEdit>(form, "txtUserName")->text(), QStringLiteral("carl"));
    // Unticking a right keeps the rights the window does not offer.
    child<QTableWidget>(form, "grdModules")->item(0, 0)->setCheckState(Qt::Unchecked);
    tick(form, "grdSetup", QStringLiteral("Edit Branches"));
    save(form);
    EXPECT_FALSE(form.isVisible());
    clsUser back(*context);
    ASSERT_TRUE(back.LoadFromId(carl));
    EXPECT_EQ(back.Permission, kEditBranches | kNegativeReceipts);

    frmAddUser again(*context, carl);
    again.show();
    // The profile index is set to kProfileAdministrator; this disables the setup grid and ticks
    // every module row.
    child<QComboBox>(again, "cboProfile")->setCurrentIndex(kProfileAdministrator);
    EXPECT_FALSE(child<QTableWidget>(again, "grdSetup")->isEnabled());
    EXPECT_EQ(child<QTableWidget>(again, "grdModules")->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(child<QTableWidget>(again, "grdModules")->item(1, 0)->checkState(), Qt::Checked);
    save(again);
    ASSERT_TRUE(back.LoadFromId(carl));
    EXPECT_TRUE(back.IsAdministrator());
    // The administrator is a supervisor too: no dead end at the cash-up.
    EXPECT_EQ(back.Permission, kAdministratorProfileMask);
    EXPECT_TRUE(IsSupervisorMask(back.Permission));
    EXPECT_EQ(back.ProfileDescription(), QStringLiteral("Administrator"));
    ScriptedLogin login({password(QStringLiteral("pw-carl"))});
    EXPECT_TRUE(context->gUser->Authenticate(login)) << "the password was left as it was";
}

RVH_INSTANTIATE_DATABASE_TEST(frmAddUserWindow);

}  // namespace
}  // namespace rvh
