#pragma once

#include "Connection.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace rvh {

// The embedded databases under the documents folder:
// RavlonData/VehicleHire/Live/RavlonVLive.db and .../Demo/RavlonVDemo.db.
QString liveDatabasePath(const QString& documentsFolder);
QString demoDatabasePath(const QString& documentsFolder);
// Creates both folders when missing.
void ensureDataFolders(const QString& documentsFolder);
// True when the location is the live embedded database.
bool isLiveDatabase(const QString& location);
// True when the location is the demonstration database.
bool isDemoDatabase(const QString& location);

// Tables whose rows survive "delete all data".
const QStringList& keptTables();

// Empties every table of the schema but the kept ones, in one transaction.
void DeleteAllData(Connection& connection);

class Context;
class Interaction;

// Fills an emptied demonstration database through the saves of the layers above this
// one, as a user would, so that it holds nothing they refuse. The program hangs one
// on the context (context.service<DemoDataBuilder>()).
class DemoDataBuilder {
public:
    virtual ~DemoDataBuilder() = default;
    // Runs inside the rebuild's transaction, logged in as the demonstration administrator;
    // dates are relative to today. Throws Error when its data cannot be read.
    virtual void Fill(Context& context, const QDate& today) = 0;
};

// Empties the open database (the kept tables stay), saves the demonstration users and
// has the context's DemoDataBuilder fill it, all in one transaction; the workstation's
// user is the same afterwards. Throws Error ("The files required to rebuild the demo
// database cannot be found. ...") when the program has no builder, or what the builder throws.
void RebuildDemoDatabase(Context& context, const QDate& today);

// The users of the demonstration database, to try the rights with: user name,
// password (both in the README) and rights.
struct DemoUser {
    QString UserName;
    QString Password;
    qint64 Permission;
};
const std::vector<DemoUser>& demoUsers();
class clsUser;
// Saves them, as the user window would, into the open demonstration database; gives back the administrator.
std::unique_ptr<clsUser> AddDemoUsers(Context& context);
// The text of the refusal when the demonstration data cannot be found.
QString demoDataMissingText();

// Start over: after a confirmation (two for anything but the demonstration
// database) deletes all data; the demonstration database is then filled anew.
// True when the data was replaced and the program must reload. Needs the
// workstation user's "Select Ravlon Database" right (Refusal).
bool StartOver(Context& context, Interaction& interaction, const QString& location, const QDate& today);

}  // namespace rvh
