/*
 * Keeps rows of the users table as clsUser objects and handles logging in, rights checks,
 * credential keys, supervisor confirmation and shifts. Passwords and tag codes are stored as a
 * slow hash plus a keyed lookup. The lookup lets a password or tag alone find its user, and
 * PrepareCredentialKey makes sure the workstation's key is the one every stored lookup was made
 * with. New credentials wait in optional members until Save hashes them outside the transaction
 * and writes them apart from the mapped columns. Authenticate resets the object and hands each
 * attempt to TryLogin, which falls back to a name-and-password login that also renews the lookup.
 */
#include "Users.h"

#include "AuditLog.h"
#include "Codes.h"
#include "Context.h"
#include "DataAccess.h"
#include "Passwords.h"
#include "TextSizes.h"

namespace rvh {

namespace {

// A lookup column holds NULL when there is nothing to find, so that the unique index allows many.
QVariant lookupValue(const QString& lookup)
{
    return lookup.isEmpty() ? QVariant() : QVariant(lookup);
}

bool takenByOther(Connection& c, const QString& column, const QVariant& value, qint64 userId)
{
    // The column name is placed into the SQL text, and the callers pass only fixed names.
    // Excluding the user's own id lets an existing user keep its value, while a new user (id 0) is
    // compared with everyone.
    Recordset rs = c.OpenRecordset(QStringLiteral("SELECT UserId FROM Users WHERE %1 = ? AND UserId <> ?").arg(column),
                                   {value, userId});
    return !rs.eof();
}

bool hasShiftUnderOpenSupervisorShift(Connection& c, qint64 userId)
{
    // A supervisor shift with Status FALSE is treated as still open, as Save's refusal message
    // describes.
    Recordset rs = c.OpenRecordset(QStringLiteral("SELECT ts.ShiftNumber FROM TransactionShift ts "
                                                  "INNER JOIN TransactionSupervisorShift tss "
                                                  "ON ts.SupervisorShiftNumber = tss.[Number] "
                                                  "WHERE ts.UserID = ? AND tss.Status = FALSE"),
                                   {userId});
    return !rs.eof();
}

}  // namespace

std::span<const ColumnMap<clsUser>> clsUser::columns()
{
    using U = clsUser;
    // This map decides which columns are loaded, inserted and updated; entries marked Loaded alone
    // are read but never written by insertRow or updateRow. The id comes from insertRow.
    // Permission travels as text through m_permissionText, converted in LoadFromRs and Save.
    static const ColumnMap<U> map[] = {
        {"UserId", &U::UserId, Loaded},
        {"UserName", &U::UserName},
        {"Profile", &U::Profile},
        {"Permission", &U::m_permissionText},
        {"FirstName", &U::FirstName},
        {"LastName", &U::LastName},
        {"CDrawer", &U::CDrawer},
        {"Serial", &U::Serial},
        {"PortNumber", &U::PortNumber},
        {"BaudRate", &U::BaudRate},
        {"DataBits", &U::DataBits},
        {"StopBits", &U::StopBits},
        {"Parity", &U::Parity},
        {"SendChars", &U::SendChars},
        {"KickCash", &U::KickCash},
        {"KickCC", &U::KickCC},
        {"KickAccount", &U::KickAccount},
        {"KickCheque", &U::KickCheque},
        {"KickOther", &U::KickOther},
        {"MultiStoreCode", &U::MultiStoreCode},
        {"MultiStoreCodeEvo", &U::MultiStoreCodeEvo},
        {"EvoCustUserId", &U::EvoCustUserId},
        {"EvoSuppUserId", &U::EvoSuppUserId},
        {"PasCustUserId", &U::PasCustUserId},
        {"PasSuppUserId", &U::PasSuppUserId},
        {"MYOBUserName", &U::MYOBUserName},
        {"MYOBPassword", &U::m_storedMYOBPassword},
        {"GratuityRateCode", &U::GratuityRateCode},
        {"NumberOfYearsBack", &U::NumberOfYearsBack},
        // Credentials are written apart, only when they change.
        {"PasswordHash", &U::m_passwordHash, Loaded},
        {"TagLookup", &U::m_tagLookup, Loaded},
    };
    return map;
}

clsUser::clsUser(Context& context) : m_context(&context) {}

void clsUser::setPassword(const QString& password)
{
    // An unset optional means the password is unchanged; an empty string clears it at Save.
    m_newPassword = password;
}

bool clsUser::HasPassword() const
{
    // A pending value wins over the stored hash, so setting an empty password makes this false
    // before Save.
    return m_newPassword ? !m_newPassword->isEmpty() : !m_passwordHash.isEmpty();
}

void clsUser::setTagCode(const QString& code)
{
    // The code is stored trimmed, so a code of only blanks counts as clearing the tag.
    m_newTagCode = code.trimmed();
}

bool clsUser::HasTagCode() const
{
    return m_newTagCode ? !m_newTagCode->isEmpty() : !m_tagLookup.isEmpty();
}

QString clsUser::MYOBPassword() const
{
    if (m_newMYOBPassword)
        return *m_newMYOBPassword;
    // Text that is not sealed is returned as it is, as happens in rows not yet converted.
    if (!CredentialKey::isSealed(m_storedMYOBPassword))
        return m_storedMYOBPassword;
    CredentialKey& key = m_context->credentialKey();
    // The key is checked against the stored lookups before unsealing, and this throws when it is
    // not the right key.
    PrepareCredentialKey(m_context->connection(), key);
    return key.unseal(m_storedMYOBPassword);
}

void clsUser::setMYOBPassword(const QString& password)
{
    m_newMYOBPassword = password;
}

void clsUser::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
    // Permission is rebuilt from the text column each time a row is loaded.
    Permission = ToDec(m_permissionText);
    // Pending credential changes are dropped, so the object matches the row just read.
    m_newPassword.reset();
    m_newTagCode.reset();
    m_newMYOBPassword.reset();
}

bool clsUser::LoadFromId(qint64 userId)
{
    Recordset rs =
        m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Users WHERE UserId = ?"), {userId});
    // Returns false and leaves the object untouched when no row has the id.
    if (rs.eof())
        return false;
    LoadFromRs(rs);
    return true;
}

void clsUser::Save()
{
    Connection& c = m_context->connection();
    // The name is trimmed before the empty check and saved trimmed.
    UserName = UserName.trimmed();
    if (UserName.isEmpty())
        throw Refusal(QStringLiteral("Please enter a user name."), kAppTitle, Interaction::Icon::Critical,
                      QStringLiteral("UserName"));
    const bool isNew = UserId == 0;
    // Only new users need a password or tag; existing users may keep the ones they have.
    if (isNew && !HasPassword() && !HasTagCode())
        throw Refusal(QStringLiteral("Please enter a password."), kAppTitle, Interaction::Icon::Critical,
                      QStringLiteral("Password"));

    // The slow hashing happens before the transaction, so that it stays short.
    QString passwordHash, passwordLookup, tagLookup, sealedMYOB;
    // An empty new password or tag leaves its hash and lookup empty; those are written as NULL
    // below, which clears them.
    const bool credentials = m_newPassword || m_newTagCode || m_newMYOBPassword;
    if (credentials) {
        CredentialKey& key = m_context->credentialKey();
        PrepareCredentialKey(c, key);
        if (m_newPassword && !m_newPassword->isEmpty()) {
            passwordHash = HashPassword(*m_newPassword);
            passwordLookup = key.passwordLookup(*m_newPassword);
        }
        if (m_newTagCode && !m_newTagCode->isEmpty())
            tagLookup = key.tagLookup(*m_newTagCode);
        // An empty MYOB password is sealed like any other.
        if (m_newMYOBPassword)
            sealedMYOB = key.seal(*m_newMYOBPassword);
    }
    // Permission is turned back into its text column before the mapped columns are written.
    m_permissionText = ToBin(Permission);
    // The stored text is kept so a failed save can restore it. Until then the mapped MYOBPassword
    // column carries the sealed text.
    const QString storedMYOB = m_storedMYOBPassword;
    if (m_newMYOBPassword)
        m_storedMYOBPassword = sealedMYOB;

    try {
        runInTransaction(c, [&] {
            // Every refusal here comes before any write, so a refused save changes nothing.
            refuseOverlongText(QStringLiteral("Users"), *this, columns());
            if (takenByOther(c, QStringLiteral("UserName"), UserName, UserId))
                throw Refusal(QStringLiteral("User '%1' already exists.").arg(UserName),
                              QStringLiteral("Cannot create user."), Interaction::Icon::Critical,
                              QStringLiteral("UserName"));
            // Each lookup must lead to a single user, because TryLogin finds users by lookup
            // alone.
            if (!passwordLookup.isEmpty() && takenByOther(c, QStringLiteral("PasswordLookup"), passwordLookup, UserId))
                throw Refusal(QStringLiteral("An user with the same password already exists."),
                              QStringLiteral("Please enter an unique password."), Interaction::Icon::Critical,
                              QStringLiteral("Password"));
            if (!tagLookup.isEmpty() && takenByOther(c, QStringLiteral("TagLookup"), tagLookup, UserId))
                throw Refusal(QStringLiteral("An user with the same tag code already exists."),
                              QStringLiteral("Please enter an unique tag code."), Interaction::Icon::Critical,
                              QStringLiteral("TagCode"));

            qint64 id = UserId;
            if (isNew) {
                // A new row gets its id from insertRow, and the credential updates below need that
                // id.
                id = insertRow(c, QStringLiteral("Users"), *this, columns());
            } else {
                Recordset rs = c.OpenRecordset(
                    QStringLiteral("SELECT MultiStoreCode, MultiStoreCodeEvo FROM Users WHERE UserId = ?"), {UserId});
                // Compares the store codes in the database with the object's to see whether this
                // save changes them.
                const bool storeChanged = !rs.eof() && (rs.field(0).toString() != MultiStoreCode ||
                                                        rs.field(1).toString() != MultiStoreCodeEvo);
                rs.close();
                if (storeChanged && hasShiftUnderOpenSupervisorShift(c, UserId))
                    throw Refusal(QStringLiteral("Unable to modify multi-store. "
                                                 "This user may have a shift under a currently open Supervisor Shift. "
                                                 "Please wait for the Supervisor to Cashup and try again."),
                                  kAppTitle, Interaction::Icon::Critical, QStringLiteral("MultiStoreCode"));
                updateRow(c, QStringLiteral("Users"), *this, columns());
            }
            // Credentials are written only when set. An empty new password writes NULL for both
            // hash and lookup, and the old [Password] text is emptied.
            if (m_newPassword)
                c.ExecuteSql(QStringLiteral("UPDATE Users SET PasswordHash = ?, PasswordLookup = ?, [Password] = ? "
                                            "WHERE UserId = ?"),
                             {lookupValue(passwordHash), lookupValue(passwordLookup), QStringLiteral(""), id});
            if (m_newTagCode)
                c.ExecuteSql(QStringLiteral("UPDATE Users SET TagLookup = ?, TagCode = ? WHERE UserId = ?"),
                             {lookupValue(tagLookup), QStringLiteral(""), id});
            // The object takes the new id inside the operation.
            UserId = id;
        });
    } catch (...) {
        // On failure a new user goes back to id 0 and the MYOB text to its stored form, so the
        // next Save starts over as an insert.
        if (isNew)
            UserId = 0;
        m_storedMYOBPassword = storedMYOB;
        throw;
    }
    // The members take the new hash and lookup only after the commit; HasPassword and HasTagCode
    // then read those.
    if (m_newPassword)
        m_passwordHash = passwordHash;
    if (m_newTagCode)
        m_tagLookup = tagLookup;
    m_newPassword.reset();
    m_newTagCode.reset();
    m_newMYOBPassword.reset();
}

bool clsUser::Authenticate(LoginPrompt& prompt, const LoginHooks& hooks)
{
    Connection& c = m_context->connection();
    // A new login starts signed out, without the rights of whoever was here before.
    *this = clsUser(*m_context);
    // With an empty users table the login becomes the default user without any prompt.
    Recordset rs = c.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Users"));
    const bool noUsers = rs.field(0).toLong() == 0;
    rs.close();
    if (noUsers) {
        becomeDefaultUser(hooks);
        return true;
    }
    CredentialKey& key = m_context->credentialKey();
    // When the key is not ready, only a login by name and password can succeed, so the prompt
    // requires a name and says why.
    switch (CheckCredentialKey(c, key)) {
    case CredentialKeyState::Ready:
        break;
    case CredentialKeyState::Missing:
        prompt.requireUserName(
            QStringLiteral("This workstation has no credentials key (%1). Log in with your user name and "
                           "password; an administrator's login makes a new key.")
                .arg(key.path()));
        break;
    case CredentialKeyState::Unusable:
        prompt.requireUserName(QStringLiteral("This workstation's credentials key (%1) is not the one the users were "
                                              "saved with. Log in with your user name and password, or copy the "
                                              "key from a workstation where the password alone logs in.")
                                   .arg(key.path()));
        break;
    }
    // prompt.run calls TryLogin for each attempt; when it returns false the login ends without a
    // user.
    if (!prompt.run([this](const LoginAttempt& attempt) { return TryLogin(attempt); }))
        return false;
    // The hooks are optional, and each one is called only when it is set.
    if (hooks.reloadParameters)
        hooks.reloadParameters();
    // selectBranch runs only when selectBranchAtLogin says it should; otherwise the branch is
    // cleared.
    if (hooks.selectBranchAtLogin && hooks.selectBranchAtLogin()) {
        if (hooks.selectBranch)
            hooks.selectBranch();
    } else if (hooks.clearBranch) {
        hooks.clearBranch();
    }
    return true;
}

void clsUser::becomeDefaultUser(const LoginHooks& hooks)
{
    // Id 0 matches no row, so this user has nothing stored to load or update.
    UserId = 0;
    UserName = kDefaultUserName;
    Permission = kDefaultUserMask;
    if (hooks.defaultMultiStoreCode)
        MultiStoreCode = hooks.defaultMultiStoreCode();
    ActiveSession = true;
}

LoginOutcome clsUser::TryLogin(const LoginAttempt& attempt)
{
    // Any non-blank name sends the attempt to the name login, whatever its kind.
    if (!attempt.userName.trimmed().isEmpty())
        return tryLoginByName(attempt);
    Connection& c = m_context->connection();
    CredentialKey& key = m_context->credentialKey();
    // The key is checked only when it is not loaded yet; without a ready key a secret alone cannot
    // find anyone.
    if (!key.isLoaded() && CheckCredentialKey(c, key) != CredentialKeyState::Ready)
        return {false, QStringLiteral("Please enter your user name and password.")};
    const bool byPassword = attempt.kind == LoginAttempt::Kind::Password;
    if (!attempt.secret.isEmpty()) {
        // The lookup finds the row. A password is then checked against the slow hash, while a tag
        // is accepted on its lookup alone.
        Recordset rs = byPassword ? c.OpenRecordset(QStringLiteral("SELECT * FROM Users WHERE PasswordLookup = ?"),
                                                    {key.passwordLookup(attempt.secret)})
                                  : c.OpenRecordset(QStringLiteral("SELECT * FROM Users WHERE TagLookup = ?"),
                                                    {key.tagLookup(attempt.secret)});
        if (!rs.eof() &&
            (!byPassword || VerifyPassword(rs.field(QStringLiteral("PasswordHash")).toString(), attempt.secret))) {
            LoadFromRs(rs);
            ActiveSession = true;
            return {true, QString()};
        }
    }
    // An empty secret also ends here, with the message for its kind.
    return {false, byPassword ? kIncorrectPassword : kIncorrectTagCode};
}

LoginOutcome clsUser::tryLoginByName(const LoginAttempt& attempt)
{
    static const QString wrong = QStringLiteral("Incorrect User Name or Password - Try Again");
    // A name login needs a password; a tag given with a name is refused.
    if (attempt.kind != LoginAttempt::Kind::Password || attempt.secret.isEmpty())
        return {false, wrong};
    Connection& c = m_context->connection();
    Recordset rs =
        c.OpenRecordset(QStringLiteral("SELECT * FROM Users WHERE Username LIKE ?"), {attempt.userName.trimmed()});
    // Only the first row returned is checked.
    if (rs.eof() || !VerifyPassword(rs.field(QStringLiteral("PasswordHash")).toString(), attempt.secret))
        return {false, wrong};
    LoadFromRs(rs);
    rs.close();
    ActiveSession = true;
    // After a successful login the lookup is rewritten, so the password alone finds this user next
    // time.
    renewLookups(attempt.secret);
    return {true, QString()};
}

void clsUser::renewLookups(const QString& password)
{
    Connection& c = m_context->connection();
    CredentialKey& key = m_context->credentialKey();
    try {
        // When the key is Ready, only this user's lookup is rewritten, for example one left NULL
        // by the conversion. When it is Missing and the user is an administrator, a new key is
        // made. In every other case nothing is written.
        const CredentialKeyState state = CheckCredentialKey(c, key);
        if (state == CredentialKeyState::Ready) {
            c.ExecuteSql(QStringLiteral("UPDATE Users SET PasswordLookup = ? WHERE UserId = ?"),
                         {key.passwordLookup(password), UserId});
        } else if (state == CredentialKeyState::Missing && IsAdministrator()) {
            // The old key is gone: lookups made with it can never be matched again. Each
            // other user logs in once by name, which writes theirs; key tags are registered anew.
            key.load(true);
            // Clearing every lookup and writing this administrator's new one happen in one
            // transaction, so no lookup made with the old key survives next to new ones.
            runInTransaction(c, [&] {
                c.ExecuteSql(QStringLiteral("UPDATE Users SET PasswordLookup = NULL, TagLookup = NULL"));
                c.ExecuteSql(QStringLiteral("UPDATE Users SET PasswordLookup = ? WHERE UserId = ?"),
                             {key.passwordLookup(password), UserId});
            });
        }
    } catch (const Error&) {
        // The login stands; only the quicker way back in is not renewed.
    }
}

bool clsUser::CheckPermission(qint64 mask, qint64 permission) const
{
    // With the default -1 the user's own Permission is tested, and any shared bit counts. For
    // example, mask 4 against permission 6 gives 4 > 0, which is true.
    if (permission == -1)
        return (Permission & mask) > 0;
    // Otherwise the mask is tested against the given permission value instead of the user's own.
    return (mask & permission) != 0;
}

bool HoldsRight(const Context& context, qint64 right)
{
    // Without a logged-in user no right is held.
    return context.gUser && context.gUser->CheckPermission(right);
}

void RequireRight(const Context& context, qint64 right, const QString& toDo)
{
    if (!HoldsRight(context, right))
        throw Refusal(QStringLiteral("You do not have the rights to ") + toDo + QStringLiteral("."));
}

bool AnyUserExists(Connection& connection)
{
    return !connection.OpenRecordset(QStringLiteral("SELECT UserId FROM Users")).eof();
}

bool MayChooseDatabase(const Context& context)
{
    if (HoldsRight(context, kSelectDatabase))
        return true;
    // Without an open database, or with no users yet, anyone may choose, so a first setup is not
    // locked out.
    return !context.gConnection || !context.gConnection->isOpen() || !AnyUserExists(*context.gConnection);
}

void RequireDatabaseChoice(const Context& context)
{
    // Throws the same refusal RequireRight builds for the select-database right.
    if (!MayChooseDatabase(context))
        RequireRight(context, kSelectDatabase, kSelectDatabaseToDo);
}

void clsUser::LogAction(qint64 bookingNumber, int actionCode, const QString& notes)
{
    WriteAuditRow(m_context->connection(), m_context->clock(), bookingNumber, UserId, actionCode, notes);
}

int clsUser::GetActionPerformed(const QString& text) const
{
    return rvh::GetActionPerformed(text, m_context->userCaptions);
}

QString clsUser::GetActionPerformedDescription(int code) const
{
    return rvh::GetActionPerformedDescription(code, m_context->userCaptions);
}

void collUsers::Load(const QString& where, const QString& orderBy, const QVariantList& params)
{
    // where and orderBy are appended to the SQL as written, and params bind to the ? marks in
    // where.
    QString sql = QStringLiteral("SELECT * FROM Users");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    Recordset rs = m_context->connection().OpenRecordset(sql, params);
    // The collection is cleared only after the query has opened.
    Clear();
    FillFromRS(rs);
}

void collUsers::FillFromRS(Recordset& rs)
{
    for (; !rs.eof(); rs.moveNext())
        Add().LoadFromRs(rs);
}

clsUser& collUsers::Add()
{
    // Each new item is given the collection's context.
    return m_items.emplace_back(*m_context);
}

clsUser* collUsers::Find(const QString& userName)
{
    // Returns the first user whose name matches without regard to case.
    for (clsUser& u : m_items)
        if (u.UserName.compare(userName, Qt::CaseInsensitive) == 0)
            return &u;
    return nullptr;
}

clsUser* collUsers::GetUserByID(qint64 userId)
{
    for (clsUser& u : m_items)
        if (u.UserId == userId)
            return &u;
    return nullptr;
}

void collUsers::Save()
{
    // Each user's Save joins this one transaction, so a refusal for any user rolls back the saves
    // of all of them.
    runInTransaction(m_context->connection(), [&] {
        for (clsUser& u : m_items)
            u.Save();
    });
}

CredentialKeyState CheckCredentialKey(Connection& connection, CredentialKey& key)
{
    // A DatabaseError is rethrown, so a failure to reach the database is not mistaken for a key
    // state. Any other Error reads as Unusable when the key file exists, and Missing otherwise.
    try {
        PrepareCredentialKey(connection, key);
        return CredentialKeyState::Ready;
    } catch (const DatabaseError&) {
        throw;
    } catch (const Error&) {
        return key.fileExists() ? CredentialKeyState::Unusable : CredentialKeyState::Missing;
    }
}

void PrepareCredentialKey(Connection& connection, CredentialKey& key)
{
    QStringList lookups;
    // Reads every non-NULL password and tag lookup in the table.
    Recordset rs =
        connection.OpenRecordset(QStringLiteral("SELECT PasswordLookup, TagLookup FROM Users "
                                                "WHERE PasswordLookup IS NOT NULL OR TagLookup IS NOT NULL"));
    for (; !rs.eof(); rs.moveNext())
        for (int i = 0; i < 2; ++i)
            if (!rs.field(i).isNull())
                lookups << rs.field(i).toString();
    rs.close();
    if (!key.isLoaded())
        key.load(lookups.isEmpty());
    // Every lookup starts with its key's id and '$'. One that does not start with this key's mark
    // means the key cannot be used for any of them.
    const QString mark = key.keyId() + QLatin1Char('$');
    for (const QString& lookup : lookups)
        if (!lookup.startsWith(mark))
            throw Error(CredentialKey::otherKeyMessage(key.path()));
}

SupervisorConfirmation ConfirmSupervisor(Context& context, const QString& password)
{
    SupervisorConfirmation result;
    // An empty password gets an exclamation message without any query.
    if (password.isEmpty()) {
        result.message = QStringLiteral("Please Enter The Supervisor Password.");
        result.icon = Interaction::Icon::Exclamation;
        return result;
    }
    Connection& c = context.connection();
    CredentialKey& key = context.credentialKey();
    // Without a ready key every supervisor's hash is tried; the existing comment on the loop
    // explains why that is affordable.
    if (CheckCredentialKey(c, key) != CredentialKeyState::Ready) {
        // Without the key each supervisor's hash is tried; there are few of them.
        Recordset all =
            c.OpenRecordset(QStringLiteral("SELECT UserId, Username, PasswordHash, [Permission] FROM Users"));
        for (; !all.eof(); all.moveNext())
            if (IsSupervisorMask(ToDec(all.field(QStringLiteral("Permission")).toString())) &&
                VerifyPassword(all.field(QStringLiteral("PasswordHash")).toString(), password)) {
                result.ValidSupervisor = true;
                result.SupervisorUserName = all.field(QStringLiteral("Username")).toString();
                return result;
            }
        result.message = QStringLiteral("Invalid Supervisor Password");
        result.icon = Interaction::Icon::Critical;
        return result;
    }
    Recordset rs = c.OpenRecordset(QStringLiteral("SELECT UserId, Username, PasswordHash, [Permission] FROM Users "
                                                  "WHERE PasswordLookup = ?"),
                                   {key.passwordLookup(password)});
    // The same checks as the scan above, applied to the single row the lookup found.
    if (!rs.eof() && IsSupervisorMask(ToDec(rs.field(QStringLiteral("Permission")).toString())) &&
        VerifyPassword(rs.field(QStringLiteral("PasswordHash")).toString(), password)) {
        result.ValidSupervisor = true;
        result.SupervisorUserName = rs.field(QStringLiteral("Username")).toString();
        return result;
    }
    result.message = QStringLiteral("Invalid Supervisor Password");
    result.icon = Interaction::Icon::Critical;
    return result;
}

QString clsUser::ShiftNumber()
{
    Connection& c = m_context->connection();
    QString opened;
    // The transaction may run again after a collision, so opened is cleared at the start of each
    // run.
    QString number = runInTransaction(c, [&]() -> QString {
        opened.clear();
        // One open shift per user and one user per number, also when two
        // workstations ask at once.
        if (c.engine() == Engine::PostgreSQL)
            c.executeNative(QStringLiteral("LOCK TABLE TransactionShift IN SHARE ROW EXCLUSIVE MODE"));
        Recordset rs = c.OpenRecordset(
            QStringLiteral("SELECT ShiftNumber FROM TransactionShift WHERE UserId = ? AND Status = TRUE"), {UserId});
        // An open shift that already exists is returned, and nothing is written.
        if (!rs.eof())
            return rs.field(0).toString();
        rs.close();
        Recordset last = c.OpenRecordset(QStringLiteral("SELECT MAX(ShiftNumber) FROM TransactionShift"));
        // "SFT00000" is the base when no shift exists yet.
        const QString highest = last.field(0).isNull() ? QStringLiteral("SFT00000") : last.field(0).toString();
        last.close();
        Recordset supervisor = c.OpenRecordset(
            QStringLiteral(
                "SELECT s.[Number] FROM TransactionSupervisorShift s INNER JOIN TransactionSupervisorChild c "
                "ON c.SupervisorId = s.UserId WHERE s.Status = FALSE AND c.UserId = ?"),
            {UserId});
        // Without an open supervisor shift over this user, the result is an empty string and no
        // shift is opened.
        if (supervisor.eof())
            return QString();
        const QString supervisorShift = supervisor.field(0).toString();
        supervisor.close();
        // MAX compares the numbers as text, and IncrementCode gives the code after the highest.
        QString next = IncrementCode(highest);
        c.ExecuteSql(QStringLiteral("INSERT INTO TransactionShift (ShiftNumber, UserId, Status, ShiftStart, "
                                    "SupervisorShiftNumber) VALUES (?, ?, TRUE, ?, ?)"),
                     {next, UserId, m_context->clock().now(), supervisorShift});
        // Parameter's NextShiftNum follows the shift just opened.
        c.ExecuteSql(QStringLiteral("UPDATE Parameter SET NextShiftNum = ?"), {next});
        opened = next;
        return next;
    });
    // The in-memory parameters change only after the commit, and only when this call opened a
    // shift.
    if (!opened.isEmpty() && m_context->gParameters)
        m_context->gParameters->NextShiftNum = opened;
    return number;
}

bool clsUser::ActiveShift() const
{
    // Status TRUE marks an open shift, as in ShiftNumber.
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT ShiftNumber FROM TransactionShift WHERE UserId = ? AND Status = TRUE"), {UserId});
    return !rs.eof();
}

void clsUser::CloseShift(const QString& shiftNumber, Money shiftTotal)
{
    // The shift is matched with LIKE on its number and given its end time and total.
    m_context->connection().ExecuteSql(
        QStringLiteral(
            "UPDATE TransactionShift SET Status = FALSE, ShiftEnd = ?, ShiftTotal = ? WHERE ShiftNumber LIKE ?"),
        {m_context->clock().now(), QVariant::fromValue(shiftTotal), shiftNumber});
}

void clsUser::Kick(CashDrawerPort& port) const
{
    // A user without a cash drawer sends nothing.
    if (!CDrawer)
        return;
    const QByteArray bytes = drawerBytes(SendChars);
    // Serial sends the bytes over the user's port settings; otherwise they go to the parallel
    // port.
    if (Serial)
        port.sendSerial({PortNumber, BaudRate, DataBits, StopBits, Parity}, bytes);
    else
        port.sendParallel(bytes);
}

}  // namespace rvh
