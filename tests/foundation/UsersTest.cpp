/*
 * Tests login, saving users, supervisor confirmation and the audit log against each database
 * engine, and the action-code texts without a database. ScriptedLogin replays a queue of password,
 * tag or name-and-password entries and records how often it ran, the messages it showed and the
 * reasons it gave for asking by name. The login tests trace credentials through the credential
 * key: passwords and tags are stored only as hashes and lookups. A workstation whose key is
 * missing or different falls back to name and password, and only an administrator's login there
 * writes a new key.
 */
#include "AuditLog.h"
#include "DataAccess.h"
#include "Passwords.h"
#include "UsersTestSupport.h"

#include <algorithm>
#include <future>
#include <thread>

namespace rvh {
namespace {

class Login : public UsersTest {};

TEST_P(Login, AnEmptyUsersTableLogsInTheDefaultUserWithoutAWindow)
{
    // With no users, Authenticate signs in "Default User" with UserId 0 and kDefaultUserMask. The
    // prompt is never run and the reload hook is never called, but the multi-store code still
    // comes from its hook.
    ScriptedLogin prompt;
    bool hooked = false;
    LoginHooks hooks;
    hooks.reloadParameters = [&] { hooked = true; };
    hooks.defaultMultiStoreCode = [] { return QStringLiteral("STORE1"); };
    clsUser& user = *context->gUser;
    EXPECT_TRUE(user.Authenticate(prompt, hooks));
    EXPECT_EQ(prompt.runs, 0);
    EXPECT_FALSE(hooked);
    EXPECT_TRUE(user.ActiveSession);
    EXPECT_EQ(user.UserId, 0);
    EXPECT_EQ(user.UserName, QStringLiteral("Default User"));
    EXPECT_EQ(user.Permission, kDefaultUserMask);
    EXPECT_EQ(user.MultiStoreCode, QStringLiteral("STORE1"));
    EXPECT_FALSE(context->credentialKey().fileExists()) << "no key is made for a login without users";
}

TEST_P(Login, ByPasswordOrTagWithRetriesUntilOneIsRight)
{
    // anna is the one with a tag, so the later tag login must find her.
    addUser(QStringLiteral("anna"), QStringLiteral("Anna-pass1"), kAdministratorMask, QStringLiteral("TAG-0042"));
    const qint64 ben = addUser(QStringLiteral("ben"), QStringLiteral("Ben-pass2"), kItemGrid);
    clsUser& user = *context->gUser;

    // A password in the wrong case, a wrong tag and an empty password each give one retry message,
    // so shown holds three entries before ben's password succeeds.
    ScriptedLogin wrongThenRight({password(QStringLiteral("anna-pass1")), tag(QStringLiteral("TAG-0043")),
                                  password(QString()), password(QStringLiteral("Ben-pass2"))});
    EXPECT_TRUE(user.Authenticate(wrongThenRight));
    EXPECT_EQ(wrongThenRight.shown, (QStringList{QStringLiteral("Incorrect Password - Try Again"),
                                                 QStringLiteral("Incorrect Tag Code - Try Again"),
                                                 QStringLiteral("Incorrect Password - Try Again")}));
    EXPECT_TRUE(user.ActiveSession);
    EXPECT_EQ(user.UserId, ben);
    EXPECT_EQ(user.UserName, QStringLiteral("ben"));
    EXPECT_EQ(user.Permission, kItemGrid);
    EXPECT_FALSE(user.IsAdministrator());

    // A tag is read without regard to case; a new login replaces the user.
    ScriptedLogin byTag({tag(QStringLiteral("tag-0042"))});
    EXPECT_TRUE(user.Authenticate(byTag));
    EXPECT_EQ(user.UserName, QStringLiteral("anna"));
    EXPECT_TRUE(user.IsAdministrator());

    // A cancelled login leaves nobody signed in and no rights behind.
    ScriptedLogin cancelled({password(QStringLiteral("nope"))});
    // The only entry is a wrong password, and the test expects the login to end as cancelled. The
    // earlier session and its rights are then gone.
    EXPECT_FALSE(user.Authenticate(cancelled));
    EXPECT_FALSE(user.ActiveSession);
    EXPECT_FALSE(user.CheckPermission(kUsersSetup));
}

// Runs once with branch selection at login and once without. Reload always comes first, followed
// by select or clear, and a cancelled login calls no hook.
TEST_P(Login, ReloadsParametersThenSelectsOrClearsTheBranch)
{
    addUser(QStringLiteral("anna"), QStringLiteral("pw1"));
    for (const bool selectAtLogin : {true, false}) {
        QStringList calls;
        LoginHooks hooks;
        hooks.reloadParameters = [&] { calls << QStringLiteral("reload"); };
        hooks.selectBranchAtLogin = [&] { return selectAtLogin; };
        hooks.selectBranch = [&] { calls << QStringLiteral("select"); };
        hooks.clearBranch = [&] { calls << QStringLiteral("clear"); };
        ScriptedLogin prompt({password(QStringLiteral("pw1"))});
        EXPECT_TRUE(context->gUser->Authenticate(prompt, hooks));
        EXPECT_EQ(calls, (QStringList{QStringLiteral("reload"),
                                      selectAtLogin ? QStringLiteral("select") : QStringLiteral("clear")}));
        ScriptedLogin cancelled;
        calls.clear();
        EXPECT_FALSE(context->gUser->Authenticate(cancelled, hooks));
        EXPECT_TRUE(calls.isEmpty());
    }
}

TEST_P(Login, StoresNoPasswordOrTagInAReadableForm)
{
    const qint64 id =
        addUser(QStringLiteral("anna"), QStringLiteral("Anna-pass1"), kAdministratorMask, QStringLiteral("TAG-0042"));
    Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT * FROM Users WHERE UserId = ?"), {id});
    ASSERT_FALSE(rs.eof());
    // Every column of the row is scanned, so a readable copy of the password or tag in any column
    // fails. The tag is searched ignoring case because tags are matched that way.
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString value = rs.field(i).toString();
        EXPECT_FALSE(value.contains(QStringLiteral("Anna-pass1"))) << rs.fieldName(i).toStdString();
        EXPECT_FALSE(value.contains(QStringLiteral("TAG-0042"), Qt::CaseInsensitive)) << rs.fieldName(i).toStdString();
    }
    EXPECT_TRUE(rs.field(QStringLiteral("Password")).toString().isEmpty());
    EXPECT_TRUE(rs.field(QStringLiteral("TagCode")).toString().isEmpty());
    // The hash is in the argon2id encoded-string form.
    EXPECT_TRUE(rs.field(QStringLiteral("PasswordHash")).toString().startsWith(QStringLiteral("$argon2id$")));
    // The administrator mask is stored as exactly the text shown.
    EXPECT_EQ(rs.field(QStringLiteral("Permission")).toString(), QStringLiteral("100001111111111"));
}

// A workstation without the key (a new PC, a restored profile) or with another one logs
// users in by name and password against their hashes; an administrator's login there makes
// a new key, after which the password alone works again on it.
TEST_P(Login, AWorkstationWithoutTheKeyLogsInByNameAndAnAdministratorRenewsTheKey)
{
    const qint64 anna = addUser(QStringLiteral("anna"), QStringLiteral("pw1"));
    addUser(QStringLiteral("bob"), QStringLiteral("pw2"), kItemGrid);
    QTemporaryDir otherDir;
    const QString path = otherDir.filePath(QStringLiteral("credentials.key"));
    // The second workstation's key path is a fresh temporary file, so it starts with no key.
    auto second = makeWorkstation(path);
    {
        // The password alone cannot be looked up without a key, so the user is asked by name, with
        // one reason. anna with bob's password is refused, and "BOB" matches bob ignoring case.
        ScriptedLogin prompt({password(QStringLiteral("pw1")), byName(QStringLiteral("anna"), QStringLiteral("pw2")),
                              byName(QStringLiteral("BOB"), QStringLiteral("pw2"))});
        ASSERT_TRUE(second->gUser->Authenticate(prompt));
        ASSERT_EQ(prompt.reasons.size(), 1);
        EXPECT_TRUE(prompt.reasons[0].startsWith(QStringLiteral("This workstation has no credentials key")));
        EXPECT_EQ(prompt.shown, (QStringList{QStringLiteral("Please enter your user name and password."),
                                             QStringLiteral("Incorrect User Name or Password - Try Again")}));
        EXPECT_EQ(second->gUser->UserName, QStringLiteral("bob"));
        // bob is not an administrator, so his login writes no key.
        EXPECT_FALSE(QFile::exists(path)) << "only an administrator's login makes a key";
    }
    {
        // anna holds administrator rights by default here, so her login by name writes the key
        // file.
        ScriptedLogin prompt({byName(QStringLiteral("anna"), QStringLiteral("pw1"))});
        ASSERT_TRUE(second->gUser->Authenticate(prompt));
        EXPECT_EQ(second->gUser->UserId, anna);
        EXPECT_TRUE(QFile::exists(path));
    }
    {
        // The new key finds anna by her password alone; bob logs in by name once more.
        ScriptedLogin prompt({password(QStringLiteral("pw1"))});
        EXPECT_TRUE(second->gUser->Authenticate(prompt));
        EXPECT_TRUE(prompt.reasons.isEmpty());
        // bob's lookup was not under the new key, so his password alone fails once and he logs in
        // by name. That login lets the next password-only try succeed.
        ScriptedLogin bob({password(QStringLiteral("pw2")), byName(QStringLiteral("bob"), QStringLiteral("pw2"))});
        EXPECT_TRUE(second->gUser->Authenticate(bob));
        EXPECT_EQ(bob.shown, QStringList{kIncorrectPassword});
        ScriptedLogin again({password(QStringLiteral("pw2"))});
        EXPECT_TRUE(second->gUser->Authenticate(again));
        EXPECT_EQ(second->gUser->UserName, QStringLiteral("bob"));
    }
    {
        // The first workstation's key is now another one: it logs in by name and keeps its file.
        auto first = makeWorkstation(context->credentialKey().path());
        // The file is read before the login so its bytes can be compared afterwards.
        const QByteArray before = [&] {
            QFile f(first->credentialKey().path());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        ScriptedLogin prompt({byName(QStringLiteral("anna"), QStringLiteral("pw1"))});
        // This workstation's key no longer matches, so even an administrator's login falls back to
        // name and password. It leaves that file unchanged.
        EXPECT_TRUE(first->gUser->Authenticate(prompt));
        ASSERT_EQ(prompt.reasons.size(), 1);
        EXPECT_TRUE(prompt.reasons[0].contains(QStringLiteral("is not the one"))) << prompt.reasons[0].toStdString();
        QFile f(first->credentialKey().path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
    // A supervisor confirms by password without the key as well.
    clsUser supervisor(*second);
    supervisor.UserName = QStringLiteral("sue");
    supervisor.Permission = kAdministratorMask;
    supervisor.setPassword(QStringLiteral("pw3"));
    supervisor.Save();
    connection().ExecuteSql(QStringLiteral("UPDATE Users SET [Permission] = ? WHERE Username = 'sue'"),
                            {kSupervisorPermission});
    auto third = makeWorkstation(otherDir.filePath(QStringLiteral("none.key")));
    EXPECT_TRUE(ConfirmSupervisor(*third, QStringLiteral("pw3")).ValidSupervisor);
    EXPECT_FALSE(ConfirmSupervisor(*third, QStringLiteral("pw1")).ValidSupervisor);
}

TEST_P(Login, OneOfAHundredUsersLogsInByPasswordAlone)
{
    // The hashes are made once, a few at a time, and shared by both engines.
    static const std::vector<QString> hashes = [] {
        // hardware_concurrency may return 0, hence the floor of 1. With 8 threads, the hashes are
        // made in 12 batches of 8 and one of 4.
        const int batch = int(std::max(1u, std::thread::hardware_concurrency()));
        std::vector<QString> all;
        while (all.size() < 100) {
            std::vector<std::future<QString>> jobs;
            // The min against 100 shortens the last batch.
            for (int i = int(all.size()); i < std::min(100, int(all.size()) + batch); ++i)
                jobs.push_back(
                    std::async(std::launch::async, [i] { return HashPassword(QStringLiteral("pass%1").arg(i)); }));
            // Results are collected in launch order, so all[i] is the hash of "pass" followed by
            // i.
            for (auto& job : jobs)
                all.push_back(job.get());
        }
        return all;
    }();
    CredentialKey& key = context->credentialKey();
    // The key is prepared before the lookups are computed, so they match the key Authenticate
    // uses.
    PrepareCredentialKey(connection(), key);
    runInTransaction(connection(), [&] {
        for (int i = 0; i < 100; ++i)
            connection().ExecuteSql(
                QStringLiteral("INSERT INTO Users (UserName, PasswordHash, PasswordLookup, Permission) "
                               "VALUES (?, ?, ?, ?)"),
                {QStringLiteral("user%1").arg(i), hashes[size_t(i)],
                 key.passwordLookup(QStringLiteral("pass%1").arg(i)), ToBin(kItemGrid)});
    });
    // The first, a middle and the last user are checked.
    for (const int i : {0, 57, 99}) {
        ScriptedLogin prompt({password(QStringLiteral("pass%1").arg(i))});
        ASSERT_TRUE(context->gUser->Authenticate(prompt));
        EXPECT_EQ(context->gUser->UserName, QStringLiteral("user%1").arg(i));
    }
}

RVH_INSTANTIATE_DATABASE_TEST(Login);

class UserSave : public UsersTest {};

// Each case is refused with its message and title. The name is matched ignoring case ("ANNA"), as
// is the tag ("t1" against "T1"). A missing password or a blank name gets kAppTitle.
TEST_P(UserSave, RefusesATakenNamePasswordOrTagAndABareNewUser)
{
    const qint64 anna =
        addUser(QStringLiteral("anna"), QStringLiteral("pw1"), kAdministratorMask, QStringLiteral("T1"));
    const struct {
        QString name, pass, tag, message, title;
    } cases[] = {
        {QStringLiteral("ANNA"), QStringLiteral("pw2"), QString(), QStringLiteral("User 'ANNA' already exists."),
         QStringLiteral("Cannot create user.")},
        {QStringLiteral("ben"), QStringLiteral("pw1"), QString(),
         QStringLiteral("An user with the same password already exists."),
         QStringLiteral("Please enter an unique password.")},
        {QStringLiteral("ben"), QStringLiteral("pw2"), QStringLiteral("t1"),
         QStringLiteral("An user with the same tag code already exists."),
         QStringLiteral("Please enter an unique tag code.")},
        {QStringLiteral("ben"), QString(), QString(), QStringLiteral("Please enter a password."), kAppTitle},
        {QStringLiteral("  "), QStringLiteral("pw2"), QString(), QStringLiteral("Please enter a user name."),
         kAppTitle},
    };
    for (const auto& c : cases) {
        clsUser u(*context);
        u.UserName = c.name;
        // An empty password or tag in a case leaves the setter uncalled, so that field stays
        // unset.
        if (!c.pass.isEmpty())
            u.setPassword(c.pass);
        if (!c.tag.isEmpty())
            u.setTagCode(c.tag);
        try {
            u.Save();
            ADD_FAILURE() << "saved " << c.message.toStdString();
        } catch (const Refusal& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.title(), c.title);
        }
        // A refused save leaves UserId at 0, and the Users table still holds only anna.
        EXPECT_EQ(u.UserId, 0);
    }
    EXPECT_EQ(connection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Users")).field(0).toInt(), 1);

    // Editing a user keeps its own name, password and tag without a refusal.
    clsUser same(*context);
    ASSERT_TRUE(same.LoadFromId(anna));
    EXPECT_TRUE(same.HasPassword());
    EXPECT_TRUE(same.HasTagCode());
    same.FirstName = QStringLiteral("Anna");
    same.setPassword(QStringLiteral("pw1"));
    same.setTagCode(QStringLiteral("T1"));
    EXPECT_NO_THROW(same.Save());
}

TEST_P(UserSave, ChangesAPasswordRemovesATagAndKeepsEveryColumn)
{
    // An empty tag removes it. The values with apostrophes check that the strings survive the save
    // and reload intact.
    const qint64 id = addUser(QStringLiteral("anna"), QStringLiteral("old"), kItemGrid | kBar, QStringLiteral("T1"));
    clsUser u(*context);
    ASSERT_TRUE(u.LoadFromId(id));
    EXPECT_EQ(u.Permission, kItemGrid | kBar);
    u.setPassword(QStringLiteral("new"));
    u.setTagCode(QString());
    u.setMYOBPassword(QStringLiteral("myob's"));
    u.MYOBUserName = QStringLiteral("o'brien");
    u.CDrawer = true;
    u.BaudRate = 9600;
    u.EvoCustUserId = 77;
    u.NumberOfYearsBack = 3;
    u.Save();

    clsUser back(*context);
    ASSERT_TRUE(back.LoadFromId(id));
    EXPECT_FALSE(back.HasTagCode());
    EXPECT_EQ(back.MYOBUserName, QStringLiteral("o'brien"));
    EXPECT_EQ(back.MYOBPassword(), QStringLiteral("myob's"));
    EXPECT_TRUE(back.CDrawer);
    EXPECT_EQ(back.BaudRate, 9600);
    EXPECT_EQ(back.EvoCustUserId, 77);
    EXPECT_EQ(back.NumberOfYearsBack, 3);
    // The stored MYOBPassword differs from the plain text, while MYOBPassword() returns it
    // readable.
    EXPECT_NE(connection().OpenRecordset(QStringLiteral("SELECT MYOBPassword FROM Users")).field(0).toString(),
              QStringLiteral("myob's"));

    // The old password and the removed tag each fail once, giving two messages, before the new
    // password succeeds.
    ScriptedLogin prompt({password(QStringLiteral("old")), tag(QStringLiteral("T1")), password(QStringLiteral("new"))});
    EXPECT_TRUE(context->gUser->Authenticate(prompt));
    EXPECT_EQ(prompt.shown.size(), 2);
}

RVH_INSTANTIATE_DATABASE_TEST(UserSave);

class Supervisor : public UsersTest {};

TEST_P(Supervisor, IsFoundByThePermissionPatternAndPassword)
{
    // Both users have the administrator mask; only super also has kShowFinancialInfo.
    addUser(QStringLiteral("admin"), QStringLiteral("adminpw"), kAdministratorMask);
    addUser(QStringLiteral("super"), QStringLiteral("superpw"), kAdministratorMask | kShowFinancialInfo);

    const SupervisorConfirmation ok = ConfirmSupervisor(*context, QStringLiteral("superpw"));
    EXPECT_TRUE(ok.ValidSupervisor);
    EXPECT_EQ(ok.SupervisorUserName, QStringLiteral("super"));

    // admin's password is refused, and super's in upper case is refused too, so the supervisor
    // password is matched with case.
    for (const QString& pass : {QStringLiteral("adminpw"), QStringLiteral("SUPERPW")}) {
        const SupervisorConfirmation no = ConfirmSupervisor(*context, pass);
        EXPECT_FALSE(no.ValidSupervisor);
        EXPECT_EQ(no.message, QStringLiteral("Invalid Supervisor Password"));
        EXPECT_EQ(no.icon, Interaction::Icon::Critical);
    }
    // An empty password gets its own message and an Exclamation icon instead of Critical.
    const SupervisorConfirmation empty = ConfirmSupervisor(*context, QString());
    EXPECT_EQ(empty.message, QStringLiteral("Please Enter The Supervisor Password."));
    EXPECT_EQ(empty.icon, Interaction::Icon::Exclamation);
}

RVH_INSTANTIATE_DATABASE_TEST(Supervisor);

class Audit : public UsersTest {};

TEST_P(Audit, LogActionWritesOneRowAndTheViewerNamesTheUser)
{
    const qint64 anna = addUser(QStringLiteral("anna"), QStringLiteral("pw1"));
    clsUser& user = *context->gUser;
    user.UserId = anna;
    user.LogAction(1001, kActionConfirmed, QStringLiteral("Customer's call"));
    // The cast relies on this fixture's clock being a FixedClock. The first row takes the fixed
    // time and the next two come 60 seconds later.
    auto& clock = static_cast<FixedClock&>(context->clock());
    clock.advanceSeconds(60);
    // The next two rows are logged with UserId 0.
    user.UserId = 0;  // the Default User
    user.LogAction(1001, kActionNewBooking, QString());
    user.LogAction(2002, kActionPaid, QStringLiteral("other booking"));

    Recordset rs = connection().OpenRecordset(
        QStringLiteral("SELECT * FROM AuditLog WHERE BookingNumber = ? AND ActionPerformed = ?"), {1001, 3});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(QStringLiteral("UserId")).toLong(), anna);
    EXPECT_EQ(rs.field(QStringLiteral("TimeStamp")).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(9, 30, 5)));
    EXPECT_EQ(rs.field(QStringLiteral("Notes")).toString(), QStringLiteral("Customer's call"));

    // Only booking 1001's two rows come back, in time order. The UserId 0 row is named "Default
    // User".
    const std::vector<AuditRow> rows = LoadAuditLog(connection(), 1001);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].UserName, QStringLiteral("anna"));
    EXPECT_EQ(rows[0].ActionPerformed, kActionConfirmed);
    EXPECT_EQ(rows[1].UserName, QStringLiteral("Default User"));
    EXPECT_EQ(rows[1].TimeStamp, QDateTime(QDate(2024, 3, 15), QTime(9, 31, 5)));
}

RVH_INSTANTIATE_DATABASE_TEST(Audit);

// Pairs an action code with its expected text.
struct ActionCase {
    int code;
    const char* text;
};

// gtest calls this to print a parameter, so failures show the code and text.
void PrintTo(const ActionCase& c, std::ostream* os)
{
    *os << c.code << " " << c.text;
}

class ActionTexts : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionTexts, MapBothWays)
{
    // Each code gives its text, and the text gives the code back.
    EXPECT_EQ(GetActionPerformedDescription(GetParam().code), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(GetActionPerformed(QString::fromUtf8(GetParam().text)), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Codes, ActionTexts,
                         ::testing::Values(ActionCase{0, "New Booking"}, ActionCase{1, "Cancelled"},
                                           ActionCase{2, "Provisional"}, ActionCase{3, "Confirmed"},
                                           ActionCase{4, "On Rent"}, ActionCase{5, "Termed"}, ActionCase{6, "Non Rev"},
                                           ActionCase{7, "Update Customer Invoice"},
                                           ActionCase{8, "Update Supplier Invoice"}, ActionCase{9, "Non Rev Return"},
                                           ActionCase{10, "Commission Transferred"}, ActionCase{11, "Supplier Paid"},
                                           ActionCase{12, "Paid"}, ActionCase{13, "Unupdate Customer Invoice"},
                                           ActionCase{14, "Unupdate Supplier Invoice"}));

TEST(ActionTextFallbacks, UnknownTextsAreNewBookingsAndTheSupplierCaptionIsFollowed)
{
    // Unknown text falls back to kActionNewBooking, and code 15, past the table, gives an empty
    // text.
    EXPECT_EQ(GetActionPerformed(QStringLiteral("Something else")), kActionNewBooking);
    EXPECT_EQ(GetActionPerformedDescription(15), QString());
    UserCaptions captions;
    // StatusCaption[10] replaces the Supplier Paid text, code 11, in both directions.
    captions.StatusCaption[10] = QStringLiteral("Vendor Paid");
    EXPECT_EQ(GetActionPerformedDescription(kActionSupplierPaid, captions), QStringLiteral("Vendor Paid"));
    EXPECT_EQ(GetActionPerformed(QStringLiteral("Vendor Paid"), captions), kActionSupplierPaid);
}

}  // namespace
}  // namespace rvh
