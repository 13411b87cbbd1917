#pragma once

#include "DatabaseUpdater.h"

#include <QString>

namespace rvh {

class Connection;
class Context;
class CredentialKey;
class clsUser;

// The user maintenance of the users windows. The acting user (gUser) needs the
// "Users Setup" right; refusals are thrown as Refusal.

// Saves the user with clsUser::Save's checks.
void SaveUser(Context& context, clsUser& user);

// Removes a user after asking; refuses the logged-in user, the last
// administrator and a user whose shift is not cashed up. False when the
// acting user answered No.
bool DeleteUser(Context& context, qint64 userId);

// Whether any user is an administrator (the first user must become one).
bool HasAdministrator(Context& context);

// Converts the old reversible passwords: each is decoded, hashed and given its
// lookup, and the old text emptied; key tags get their lookup and the
// accounting-package passwords are sealed. Where two users shared a password
// or tag, only the first (lowest UserId) keeps it for login, as before.
void ConvertLegacyCredentials(Connection& connection, CredentialKey& key);

// The updater's step that runs the conversion with the key file at keyPath.
UpdateStep legacyCredentialsStep(const QString& keyPath);

}  // namespace rvh
