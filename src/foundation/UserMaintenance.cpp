/*
 * Carries out user saving and removal for the users windows behind a rights check. Also converts
 * users' old stored credentials into hashes, lookups and sealed text. Removal checks the user
 * twice: once before asking, and again inside the transaction that deletes the row. The conversion
 * reads every row first and prepares the credential key only when something needs converting. It
 * then rewrites each user's columns, and legacyCredentialsStep wraps it as a database update step.
 */
#include "UserMaintenance.h"

#include "Context.h"
#include "DataAccess.h"
#include "Passwords.h"
#include "Users.h"

#include <QSet>
#include <algorithm>

namespace rvh {

namespace {

void requireUsersSetup(Context& context)
{
    // The check is made against the acting user in gUser.
    if (!context.gUser->CheckPermission(kUsersSetup))
        throw Refusal(QStringLiteral("You do not have the rights to set up users."), kAppTitle,
                      Interaction::Icon::Critical);
}

void checkRemovable(Context& context, Connection& c, const clsUser& user)
{
    const clsUser& current = *context.gUser;
    // The user is refused only when the acting user has an active session and is this same user.
    if (current.ActiveSession && current.UserId == user.UserId)
        throw Refusal(QStringLiteral("User '%1' cannot be removed.\n\nYou are currently logged in as this user.")
                          .arg(user.UserName),
                      kAppTitle, Interaction::Icon::Critical);
    if (user.IsAdministrator()) {
        // Every other user is loaded, and removal is refused unless at least one of them is an
        // administrator.
        collUsers users(context);
        users.Load(QStringLiteral("UserId <> ?"), QString(), {user.UserId});
        bool another = false;
        for (const clsUser& u : users)
            another = another || u.IsAdministrator();
        if (!another)
            throw Refusal(QStringLiteral("At least one user must have the 'Administrative' rights."), kAppTitle,
                          Interaction::Icon::Critical);
    }
    // Any shift of this user with CashUpStatus FALSE blocks the removal.
    Recordset rs = c.OpenRecordset(QStringLiteral("SELECT UserID FROM TransactionShift WHERE "
                                                  "UserID = ? AND CashUpStatus = FALSE"),
                                   {user.UserId});
    if (!rs.eof())
        throw Refusal(QStringLiteral("User '%1' cannot be removed.\n\nThis user has a shift that has not been "
                                     "cashed up yet.")
                          .arg(user.UserName),
                      QStringLiteral("Unable to Delete"), Interaction::Icon::Critical);
}

}  // namespace

void SaveUser(Context& context, clsUser& user)
{
    requireUsersSetup(context);
    user.Save();
}

bool DeleteUser(Context& context, qint64 userId)
{
    requireUsersSetup(context);
    Connection& c = context.connection();
    clsUser user(context);
    // Also returns false when no user has the id, so the caller sees nothing removed.
    if (!user.LoadFromId(userId))
        return false;
    checkRemovable(context, c, user);
    if (!context.interaction().askYesNo(
            QStringLiteral("You have chosen to remove user '%1'.\nDo you wish to continue ?").arg(user.UserName)))
        return false;
    // A Refusal thrown by the second check leaves the transaction with nothing deleted.
    runInTransaction(c, [&] {
        // Again, in case another workstation changed things while we asked.
        checkRemovable(context, c, user);
        c.ExecuteSql(QStringLiteral("DELETE FROM Users WHERE UserID = ?"), {userId});
    });
    return true;
}

bool HasAdministrator(Context& context)
{
    // Compares the stored permission text with the text of the administrator mask, so it finds
    // users whose whole permission value equals that mask.
    Recordset rs = context.connection().OpenRecordset(QStringLiteral("SELECT UserId FROM Users WHERE [Permission] = ?"),
                                                      {ToBin(kAdministratorMask)});
    return !rs.eof();
}

void ConvertLegacyCredentials(Connection& connection, CredentialKey& key)
{
    struct Legacy {
        qint64 id;
        QString password;
        QString tag;
        QString myob;
    };
    std::vector<Legacy> rows;
    // Rows are read in UserId order; the duplicate handling below depends on it.
    Recordset rs =
        connection.OpenRecordset(QStringLiteral("SELECT UserId, [Password], TagCode, MYOBPassword FROM Users "
                                                "ORDER BY UserId"));
    for (; !rs.eof(); rs.moveNext()) {
        // Read untrimmed: an encoded password may begin or end in what reads as a blank.
        rows.push_back({rs.field(0).toLong(), rs.field(1).value().toString(), rs.field(2).toString(),
                        rs.field(3).value().toString()});
    }
    // The recordset is closed before the same table is updated row by row.
    rs.close();
    // A database without users needs no key yet.
    const bool anything = std::any_of(rows.begin(), rows.end(), [](const Legacy& r) {
        // A converted row has empty password and tag text and a sealed MYOB password, so a second
        // run returns early.
        return !r.password.isEmpty() || !r.tag.isEmpty() || (!r.myob.isEmpty() && !CredentialKey::isSealed(r.myob));
    });
    if (!anything)
        return;
    // The key is prepared only when there is work to do. This throws when existing lookups were
    // made with another key.
    PrepareCredentialKey(connection, key);

    QSet<QString> passwordsTaken, tagsTaken;
    for (const Legacy& row : rows) {
        if (!row.password.isEmpty()) {
            const QString plain = Encode(row.password);
            QString lookup = key.passwordLookup(plain);
            // When two users give the same lookup, the lower UserId keeps it and the later user's
            // lookup is written as NULL. That user keeps a hash and can still log in by name.
            if (passwordsTaken.contains(lookup))
                lookup.clear();
            passwordsTaken.insert(lookup);
            // The old text is emptied in the same statement that writes the hash, so the row is
            // not converted again.
            connection.ExecuteSql(
                QStringLiteral("UPDATE Users SET PasswordHash = ?, PasswordLookup = ?, [Password] = ? "
                               "WHERE UserId = ?"),
                {HashPassword(plain), lookup.isEmpty() ? QVariant() : QVariant(lookup), QStringLiteral(""), row.id});
        }
        if (!row.tag.isEmpty()) {
            QString lookup = key.tagLookup(row.tag);
            if (tagsTaken.contains(lookup))
                lookup.clear();
            tagsTaken.insert(lookup);
            connection.ExecuteSql(QStringLiteral("UPDATE Users SET TagLookup = ?, TagCode = ? WHERE UserId = ?"),
                                  {lookup.isEmpty() ? QVariant() : QVariant(lookup), QStringLiteral(""), row.id});
        }
        // MYOB passwords that are already sealed are left as they are.
        if (!row.myob.isEmpty() && !CredentialKey::isSealed(row.myob))
            connection.ExecuteSql(QStringLiteral("UPDATE Users SET MYOBPassword = ? WHERE UserId = ?"),
                                  {key.seal(row.myob), row.id});
    }
}

UpdateStep legacyCredentialsStep(const QString& keyPath)
{
    // keyPath is captured by value, and a new CredentialKey is built from it each time the step
    // runs.
    return {QStringLiteral("4.1.0.2"), [keyPath](Connection& connection) {
                CredentialKey key(keyPath);
                ConvertLegacyCredentials(connection, key);
            }};
}

}  // namespace rvh
