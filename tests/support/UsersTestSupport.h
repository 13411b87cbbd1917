/*
 * Gives user tests a scripted login prompt and a fixture that builds a workstation on the test
 * database. ScriptedLogin hands its stored attempts one by one to the check it is given, keeps
 * each refusal message and stops at the first valid outcome; the small helpers build those
 * attempts. UsersTest lets the database fixture set up first, then makes a Context with a fixed
 * clock, the database opened, a credential key inside a temporary folder and the scripted
 * interaction. addUser and actAs then work through that context, and TearDown drops it before the
 * database fixture tears down.
 */
#pragma once

#include "Context.h"
#include "ScriptedInteraction.h"
#include "TestDatabase.h"
#include "Users.h"

#include <QTemporaryDir>
#include <vector>

namespace rvh {

// Answers the login from a list of attempts, then cancels.
class ScriptedLogin : public LoginPrompt {
public:
    explicit ScriptedLogin(std::vector<LoginAttempt> attempts = {}) : m_attempts(std::move(attempts)) {}

    // Counts every call. With no attempts, or when every attempt is refused, it returns false, the
    // same as a cancelled login. For attempts {wrong, right}, shown gets the first refusal's
    // message and the call returns true.
    bool run(const std::function<LoginOutcome(const LoginAttempt&)>& check) override
    {
        ++runs;
        for (const LoginAttempt& a : m_attempts) {
            const LoginOutcome outcome = check(a);
            if (outcome.valid)
                return true;
            shown << outcome.message;
        }
        return false;
    }

    // Nothing is asked. The reason is only recorded, so a test can check why a user name was
    // required.
    void requireUserName(const QString& reason) override { reasons << reason; }

    int runs = 0;
    QStringList shown;
    QStringList reasons;  // why the user name was asked for

private:
    std::vector<LoginAttempt> m_attempts;
};

inline LoginAttempt password(const QString& text)
{
    return {LoginAttempt::Kind::Password, text};
}

inline LoginAttempt byName(const QString& userName, const QString& text)
{
    return {LoginAttempt::Kind::Password, text, userName};
}

inline LoginAttempt tag(const QString& code)
{
    return {LoginAttempt::Kind::TagCode, code};
}

// A workstation on the test database, with its credential key in a temporary folder.
class UsersTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skipped or failed database setup leaves context null. The reset in TearDown copes with
        // that.
        if (IsSkipped() || HasFatalFailure())
            return;
        context = makeWorkstation(keyDir.filePath(QStringLiteral("credentials.key")));
    }

    void TearDown() override
    {
        // The context is released before the database fixture tears down, so its connection goes
        // before the database it uses.
        context.reset();
        DatabaseTest::TearDown();
    }

    std::unique_ptr<Context> makeWorkstation(const QString& keyPath)
    {
        auto c =
            std::make_unique<Context>(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(9, 30, 5))));
        c->openDatabase(database().location());
        c->credentialKey().setPath(keyPath);
        c->setInteraction(&interaction);
        return c;
    }

    // Saves a user directly, as an administrator of the database would.
    qint64 addUser(const QString& name, const QString& pass, qint64 mask = kAdministratorMask,
                   const QString& tagCode = QString())
    {
        clsUser u(*context);
        u.UserName = name;
        // Only the exact administrator mask gets the administrator profile. Any other mask is
        // saved as a custom profile carrying that mask.
        u.Profile = mask == kAdministratorMask ? kProfileAdministrator : kProfileCustom;
        u.Permission = mask;
        // An empty password or tag code leaves that credential unset.
        if (!pass.isEmpty())
            u.setPassword(pass);
        if (!tagCode.isEmpty())
            u.setTagCode(tagCode);
        u.Save();
        return u.UserId;
    }

    // The acting user of the workstation, as after a login.
    void actAs(qint64 userId, qint64 mask)
    {
        // Writes straight into the context's current user object, with no login check.
        clsUser& me = *context->gUser;
        me.UserId = userId;
        me.Permission = mask;
        me.ActiveSession = true;
    }

    QTemporaryDir keyDir;
    ScriptedInteraction interaction;
    std::unique_ptr<Context> context;
};

}  // namespace rvh
