#pragma once

#include "AccessItems.h"
#include "CashDrawer.h"
#include "Errors.h"
#include "Interaction.h"
#include "Money.h"
#include "RecordList.h"
#include "RecordMapping.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace rvh {

class Connection;
class Context;
class CredentialKey;
class Recordset;

// Users.Profile: the index of the profile chosen in the user window.
enum UserProfile : int { kProfileAdministrator = 0, kProfileCustom = 1 };
inline const QStringList kProfileDescriptions = {QStringLiteral("Administrator"), QStringLiteral("Custom")};

// What the login window hands over: a typed password, or a code from the tag reader.
struct LoginAttempt {
    enum class Kind { Password, TagCode };
    Kind kind = Kind::Password;
    QString secret;
    // Given: the password is checked against this user's hash, with no need of the credential key.
    QString userName = {};
};

struct LoginOutcome {
    bool valid = false;
    QString message;  // why not, for the window to show
};

inline const QString kIncorrectPassword = QStringLiteral("Incorrect Password - Try Again");
inline const QString kIncorrectTagCode = QStringLiteral("Incorrect Tag Code - Try Again");

// The login window's side of the login (frmAuth).
class LoginPrompt {
public:
    virtual ~LoginPrompt() = default;
    // Shows the login and hands each attempt to check, until one is valid
    // (true) or the user cancels (false). Attempts are not limited.
    virtual bool run(const std::function<LoginOutcome(const LoginAttempt&)>& check) = 0;
    // The workstation cannot find a user by password alone: the window asks for the user
    // name as well and shows why.
    virtual void requireUserName(const QString& reason) = 0;
};

// What the start-up does around a login; an empty function is skipped.
struct LoginHooks {
    std::function<void()> reloadParameters;          // a fresh copy of the system parameters
    std::function<bool()> selectBranchAtLogin;       // that copy's SelectBranchAtLogin
    std::function<void()> selectBranch;              // the branch selection window, modal
    std::function<void()> clearBranch;               // the selected branch becomes 0
    std::function<QString()> defaultMultiStoreCode;  // for the Default User with the Pastel interface on
};

// A user of the system (table Users); gUser is the one logged in.
class clsUser {
public:
    explicit clsUser(Context& context);

    static std::span<const ColumnMap<clsUser>> columns();

    qint64 UserId = 0;
    QString UserName;
    int Profile = kProfileAdministrator;
    qint64 Permission = 0;  // the rights mask; stored as ToBin of it
    QString FirstName;
    QString LastName;
    bool CDrawer = false;
    bool Serial = false;
    int PortNumber = 0;
    int BaudRate = 0;
    int DataBits = 0;
    int StopBits = 0;
    QString Parity;
    QString SendChars;
    bool KickCash = false;
    bool KickCC = false;
    bool KickAccount = false;
    bool KickCheque = false;
    bool KickOther = false;
    QString MultiStoreCode;
    QString MultiStoreCodeEvo;
    qint64 EvoCustUserId = 0;
    qint64 EvoSuppUserId = 0;
    QString PasCustUserId;
    QString PasSuppUserId;
    QString MYOBUserName;
    QString GratuityRateCode;
    int NumberOfYearsBack = 0;

    bool ActiveSession = false;

    // Credentials are written by Save only when set, and never read back.
    void setPassword(const QString& password);
    bool HasPassword() const;
    // An empty code removes the key tag.
    void setTagCode(const QString& code);
    bool HasTagCode() const;
    // Stored sealed with the workstation's credential key.
    QString MYOBPassword() const;
    void setMYOBPassword(const QString& password);

    void LoadFromRs(const Recordset& rs);
    // False when there is no such user; the object keeps its defaults then.
    bool LoadFromId(qint64 userId);
    // Inserts or updates, refusing (Refusal) an empty or taken user name, a
    // taken password or tag code, a new user without a password or tag, and a
    // multi-store change while the user has a shift under an open supervisor shift.
    void Save();

    // The login: the Default User when there are no users, else the prompt
    // until a valid password or tag, or a cancel. True when a user is logged in.
    bool Authenticate(LoginPrompt& prompt, const LoginHooks& hooks = LoginHooks());
    // One attempt of the login window.
    LoginOutcome TryLogin(const LoginAttempt& attempt);

    // With permission -1: the user holds one of the mask's rights; otherwise
    // whether the permission holds one of them.
    bool CheckPermission(qint64 mask, qint64 permission = -1) const;
    // The Administrator profile's mask, today's or that of older databases, exactly.
    bool IsAdministrator() const { return Permission == kAdministratorProfileMask || Permission == kAdministratorMask; }
    void SignOut() { ActiveSession = false; }
    // Opens the user's cash drawer, when there is one, through the port.
    void Kick(CashDrawerPort& port) const;

    // The user's open cashier shift. When there is none, one is opened under the
    // open supervisor shift of the user's supervisor; without such a supervisor
    // shift none is opened and the result is empty.
    QString ShiftNumber();
    // The user has an open shift; none is opened.
    bool ActiveShift() const;
    // Closes the shift (cash-up) with the declared total.
    void CloseShift(const QString& shiftNumber, Money shiftTotal);

    void LogAction(qint64 bookingNumber, int actionCode, const QString& notes);
    int GetActionPerformed(const QString& text) const;
    QString GetActionPerformedDescription(int code) const;

    QString ProfileDescription() const { return kProfileDescriptions.value(Profile); }

private:
    void becomeDefaultUser(const LoginHooks& hooks);
    LoginOutcome tryLoginByName(const LoginAttempt& attempt);
    // After a login by name: the user's lookup written with the workstation's key; an
    // administrator on a workstation without a key makes a new one.
    void renewLookups(const QString& password);

    Context* m_context;
    QString m_permissionText;
    QString m_passwordHash;
    QString m_tagLookup;
    QString m_storedMYOBPassword;
    std::optional<QString> m_newPassword;
    std::optional<QString> m_newTagCode;
    std::optional<QString> m_newMYOBPassword;
};

// The users of a query on Users.
class collUsers : public RecordList<clsUser> {
public:
    explicit collUsers(Context& context) : m_context(&context) {}

    // "SELECT * FROM Users" with an optional WHERE (values bound) and ORDER BY part.
    void Load(const QString& where = QString(), const QString& orderBy = QString(),
              const QVariantList& params = QVariantList());
    void FillFromRS(Recordset& rs);
    clsUser& Add();
    // By user name, without regard to case; null when absent.
    clsUser* Find(const QString& userName);
    clsUser* GetUserByID(qint64 userId);
    void Save();

private:
    Context* m_context;
};

// The one check of a right before a core operation: refuses (Refusal) unless the
// workstation's user holds the right. toDo ends "You do not have the rights to ...".
void RequireRight(const Context& context, qint64 right, const QString& toDo);
// Holds the right, for windows and menus that withdraw what would be refused.
bool HoldsRight(const Context& context, qint64 right);

// What the database rights guard, as RequireRight ends its refusal.
inline const QString kSelectDatabaseToDo = QStringLiteral("select another database");
inline const QString kDeleteAllDataToDo = QStringLiteral("delete all data");
inline const QString kRestoreToDo = QStringLiteral("restore a database");

// Whether the open database has any user yet.
bool AnyUserExists(Connection& connection);
// Choosing another database: the "Select Ravlon Database" right, or anyone while
// no database is open or the open one has no users yet (the first start).
bool MayChooseDatabase(const Context& context);
void RequireDatabaseChoice(const Context& context);

// How the workstation's credential key stands against the users of the database: Ready
// (loaded, or made while no user has a lookup), Missing (no key file while users have
// lookups) or Unusable (another key, or a damaged file).
enum class CredentialKeyState { Ready, Missing, Unusable };
CredentialKeyState CheckCredentialKey(Connection& connection, CredentialKey& key);

// Loads the workstation's credential key and checks it is the one the users
// of the database were saved with. A missing key is created only while no
// user has a lookup yet. Throws Error with what to do otherwise.
void PrepareCredentialKey(Connection& connection, CredentialKey& key);

// frmConfirmSupervisor's check: a supervisor (permission text exactly the
// supervisor pattern) whose password this is.
struct SupervisorConfirmation {
    bool ValidSupervisor = false;
    QString SupervisorUserName;
    QString message;  // when not valid
    Interaction::Icon icon = Interaction::Icon::None;
};
SupervisorConfirmation ConfirmSupervisor(Context& context, const QString& password);

}  // namespace rvh
