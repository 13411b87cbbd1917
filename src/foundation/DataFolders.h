#pragma once

#include "Connection.h"

#include <QDate>
#include <QString>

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

// Empties the database and fills it from the demonstration statements file:
// one Access-dialect statement per line, "--" lines skipped, {TODAY+n} / {TODAY-n}
// bound as dates relative to today. Throws Error when the file is missing.
void RebuildDemoDatabase(Connection& connection, const QString& statementsFile, const QDate& today);

class Interaction;

// Start over: after a confirmation (two for anything but the demonstration
// database) deletes all data; the demonstration database is then filled anew.
// True when the data was replaced and the program must reload.
bool StartOver(Connection& connection, Interaction& interaction, const QString& location, const QString& demoStatements,
               const QDate& today);

}  // namespace rvh
