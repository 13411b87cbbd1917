#include "DataAccess.h"
#include "DatabaseUpdater.h"
#include "Passwords.h"
#include "UserMaintenance.h"
#include "UsersTestSupport.h"

namespace rvh {
namespace {

class UserMaintenance : public UsersTest {
protected:
    // Returns early when the base fixture skipped or failed fatally, so no users are added without
    // a database.
    void SetUp() override
    {
        UsersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // anna is the only administrator. The last-administrator refusals in these tests depend on
        // that; carl has only item grid and users setup.
        anna = addUser(QStringLiteral("anna"), QStringLiteral("pw-anna"), kAdministratorMask);
        carl = addUser(QStringLiteral("carl"), QStringLiteral("pw-carl"), kItemGrid | kUsersSetup);
    }

    void openShift(qint64 userId, const QString& supervisorShift, bool supervisorShiftOpen)
    {
        // Status is written as the negation of supervisorShiftOpen, so an open supervisor shift is
        // stored with Status FALSE. Setting Status TRUE later therefore closes it.
        connection().ExecuteSql(QStringLiteral("INSERT INTO TransactionSupervisorShift ([Number], UserId, Status) "
                                               "VALUES (?, ?, ?)"),
                                {supervisorShift, anna, !supervisorShiftOpen});
        // The user's own shift is written with Status TRUE and CashUpStatus FALSE, under the given
        // supervisor shift number.
        connection().ExecuteSql(
            QStringLiteral("INSERT INTO TransactionShift (ShiftNumber, UserID, Status, CashUpStatus, "
                           "SupervisorShiftNumber) VALUES (?, ?, TRUE, FALSE, ?)"),
            {QStringLiteral("SFT00001"), userId, supervisorShift});
    }

    // The refusal's message and title, or "" when the operation went through.
    template <typename F>
    std::pair<QString, QString> refusalOf(F&& operation)
    {
        // Only Refusal is caught, so any other exception escapes and fails the test.
        try {
            operation();
        } catch (const Refusal& e) {
            return {e.message(), e.title()};
        }
        return {};
    }

    bool exists(qint64 userId)
    {
        // True when the query returns a row for the id.
        return !connection().OpenRecordset(QStringLiteral("SELECT UserId FROM Users WHERE UserId = ?"), {userId}).eof();
    }

    // Set in SetUp and 0 until then.
    qint64 anna = 0;
    qint64 carl = 0;
};

TEST_P(UserMaintenance, NeedsTheUsersSetupRight)
{
    // Without kUsersSetup, carl gets the same refusal for a save and for a delete, and anna is
    // left in place.
    actAs(carl, kItemGrid);
    clsUser u(*context);
    u.UserName = QStringLiteral("dora");
    u.setPassword(QStringLiteral("pw-dora"));
    const QString refused = QStringLiteral("You do not have the rights to set up users.");
    EXPECT_EQ(refusalOf([&] { SaveUser(*context, u); }).first, refused);
    EXPECT_EQ(refusalOf([&] { DeleteUser(*context, anna); }).first, refused);
    EXPECT_TRUE(exists(anna));

    // Once the right is restored, the same unsaved clsUser goes through and receives a non-zero
    // UserId.
    actAs(carl, kItemGrid | kUsersSetup);
    EXPECT_EQ(refusalOf([&] { SaveUser(*context, u); }).first, QString());
    EXPECT_NE(u.UserId, 0);
}

TEST_P(UserMaintenance, RefusesToRemoveTheLoggedInUserTheLastAdministratorOrAnOpenShift)
{
    // anna acting as herself is refused because she is logged in. The last-administrator refusal
    // only appears when carl tries to remove her.
    actAs(anna, kAdministratorMask);
    EXPECT_EQ(refusalOf([&] { DeleteUser(*context, anna); }).first,
              QStringLiteral("User 'anna' cannot be removed.\n\nYou are currently logged in as this user."));

    actAs(carl, kItemGrid | kUsersSetup);
    EXPECT_EQ(refusalOf([&] { DeleteUser(*context, anna); }).first,
              QStringLiteral("At least one user must have the 'Administrative' rights."));

    actAs(anna, kAdministratorMask);
    openShift(carl, QStringLiteral("SUP1"), true);
    // Only the title of the open-shift refusal is checked.
    EXPECT_EQ(refusalOf([&] { DeleteUser(*context, carl); }).second, QStringLiteral("Unable to Delete"));
    EXPECT_TRUE(exists(anna));
    EXPECT_TRUE(exists(carl));
    // Every refusal here comes before any question is asked, so the interaction log stays empty.
    EXPECT_TRUE(interaction.log().isEmpty()) << "refused before asking";
}

TEST_P(UserMaintenance, RemovesAfterAskingAndOnlyOnYes)
{
    // A second administrator keeps the last-administrator rule from blocking the delete.
    const qint64 boss = addUser(QStringLiteral("boss"), QStringLiteral("pw-boss"), kAdministratorMask);
    actAs(carl, kItemGrid | kUsersSetup);
    // Answers are queued in order: the first delete gets "no" and returns false, the second gets
    // "yes".
    interaction.answer(false);
    interaction.answer(true);
    EXPECT_FALSE(DeleteUser(*context, boss));
    EXPECT_TRUE(exists(boss));
    EXPECT_TRUE(DeleteUser(*context, boss));
    EXPECT_FALSE(exists(boss));
    EXPECT_EQ(interaction.messages().first(),
              QStringLiteral("You have chosen to remove user 'boss'.\nDo you wish to continue ?"));
    // With boss gone, anna is the last administrator again.
    EXPECT_EQ(refusalOf([&] { DeleteUser(*context, anna); }).first,
              QStringLiteral("At least one user must have the 'Administrative' rights."));
}

TEST_P(UserMaintenance, KeepsTheStoreOfAUserWithAShiftUnderAnOpenSupervisorShift)
{
    actAs(anna, kAdministratorMask);
    openShift(carl, QStringLiteral("SUP1"), true);
    clsUser u(*context);
    // A shift under the open SUP1 exists before loading. The first save changes only FirstName and
    // must pass.
    ASSERT_TRUE(u.LoadFromId(carl));
    u.FirstName = QStringLiteral("Carl");
    EXPECT_EQ(refusalOf([&] { SaveUser(*context, u); }).first, QString()) << "other changes are fine";
    u.MultiStoreCode = QStringLiteral("STORE2");
    EXPECT_EQ(refusalOf([&] { SaveUser(*context, u); }).first,
              QStringLiteral("Unable to modify multi-store. This user may have a shift under a currently open "
                             "Supervisor Shift. Please wait for the Supervisor to Cashup and try again."));

    // Marks every supervisor shift closed, so the same save with the store change now passes, and
    // both changes are read back.
    connection().ExecuteSql(QStringLiteral("UPDATE TransactionSupervisorShift SET Status = TRUE"));
    EXPECT_EQ(refusalOf([&] { SaveUser(*context, u); }).first, QString());
    clsUser back(*context);
    ASSERT_TRUE(back.LoadFromId(carl));
    EXPECT_EQ(back.MultiStoreCode, QStringLiteral("STORE2"));
    EXPECT_EQ(back.FirstName, QStringLiteral("Carl"));
}

RVH_INSTANTIATE_DATABASE_TEST(UserMaintenance);

class LegacyPasswords : public UsersTest {
protected:
    // Writes the Password column through Encode, with TagCode and the password column beside it as
    // given, to stand for rows from before the hashing step.
    void addLegacy(const QString& name, const QString& plain, const QString& tagCode, const QString& myob)
    {
        connection().ExecuteSql(
            QStringLiteral("INSERT INTO Users (UserName, [Password], TagCode, MYOBPassword, Permission) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {name, Encode(plain), tagCode, myob, ToBin(kAdministratorMask)});
    }

    QVariant column(const QString& name, const QString& column)
    {
        // The column name is put into the SQL through arg, so bracketed names such as [Password]
        // are passed exactly as written.
        return connection()
            .OpenRecordset(QStringLiteral("SELECT %1 FROM Users WHERE UserName = ?").arg(column), {name})
            .field(0)
            .value();
    }
};

TEST_P(LegacyPasswords, TheUpdaterHashesThemAndLoginStillWorks)
{
    // anna and twin share one password and none has an empty one. This exercises duplicate
    // passwords and a missing password.
    addLegacy(QStringLiteral("anna"), QStringLiteral("Straße"), QStringLiteral("tag7"), QStringLiteral("myob pw"));
    addLegacy(QStringLiteral("twin"), QStringLiteral("Straße"), QString(), QString());
    addLegacy(QStringLiteral("none"), QString(), QString(), QString());
    connection().ExecuteSql(QStringLiteral("UPDATE Parameter SET Version = ?"), {QStringLiteral("4.1.0.1")});

    const QString keyPath = context->credentialKey().path();
    const UpdateResult result = updateDatabase(connection(), {legacyCredentialsStep(keyPath)});
    // result.changes names each step that ran.
    EXPECT_TRUE(result.changes.contains(QStringLiteral("step 4.1.0.2")));

    for (const QString& name : {QStringLiteral("anna"), QStringLiteral("twin"), QStringLiteral("none")}) {
        EXPECT_TRUE(column(name, QStringLiteral("[Password]")).toString().isEmpty()) << name.toStdString();
        EXPECT_TRUE(column(name, QStringLiteral("TagCode")).toString().isEmpty()) << name.toStdString();
    }
    // twin's hash verifies, but only anna, the first with that password, gets a PasswordLookup. So
    // login by password alone can resolve to her.
    EXPECT_TRUE(VerifyPassword(column(QStringLiteral("twin"), QStringLiteral("PasswordHash")).toString(),
                               QStringLiteral("Straße")));
    EXPECT_TRUE(column(QStringLiteral("twin"), QStringLiteral("PasswordLookup")).isNull())
        << "the first keeps the login";
    // An empty legacy password leaves PasswordHash null.
    EXPECT_TRUE(column(QStringLiteral("none"), QStringLiteral("PasswordHash")).isNull());
    EXPECT_TRUE(CredentialKey::isSealed(column(QStringLiteral("anna"), QStringLiteral("MYOBPassword")).toString()));

    // Login by password alone finds anna through her lookup, and MYOBPassword() reads back the
    // value sealed by the step.
    ScriptedLogin byPassword({password(QStringLiteral("Straße"))});
    ASSERT_TRUE(context->gUser->Authenticate(byPassword));
    EXPECT_EQ(context->gUser->UserName, QStringLiteral("anna"));
    EXPECT_EQ(context->gUser->MYOBPassword(), QStringLiteral("myob pw"));
    // The tag was stored as "tag7" and is typed as "TAG7", so tags match ignoring case after the
    // step.
    ScriptedLogin byTag({tag(QStringLiteral("TAG7"))});
    ASSERT_TRUE(context->gUser->Authenticate(byTag));
    EXPECT_EQ(context->gUser->UserName, QStringLiteral("anna"));
}

TEST_P(LegacyPasswords, ADatabaseWithoutUsersGetsNoKey)
{
    connection().ExecuteSql(QStringLiteral("UPDATE Parameter SET Version = ?"), {QStringLiteral("4.1.0.1")});
    // With no users to convert, the step leaves no key file behind.
    updateDatabase(connection(), {legacyCredentialsStep(context->credentialKey().path())});
    EXPECT_FALSE(context->credentialKey().fileExists());
}

TEST(LegacyPasswordStep, IsOneOfTheUpdatersSteps)
{
    bool found = false;
    // Looks for the step among the registered update steps.
    for (const UpdateStep& step : updateSteps())
        found = found || step.version == QStringLiteral("4.1.0.2");
    EXPECT_TRUE(found);
    EXPECT_FALSE(versionNumber(updaterVersion()) < versionNumber(QStringLiteral("4.1.0.2")));
}

RVH_INSTANTIATE_DATABASE_TEST(LegacyPasswords);

}  // namespace
}  // namespace rvh
