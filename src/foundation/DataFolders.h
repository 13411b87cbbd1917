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
// True when the location is the live embedded database (the one that needs a second confirmation).
bool isLiveDatabase(const QString& location);

// Tables whose rows survive "delete all data".
const QStringList& keptTables();

// Empties every table of the schema but the kept ones, in one transaction.
void DeleteAllData(Connection& connection);

// Empties the database and fills it from the demonstration statements file:
// one Access-dialect statement per line, "--" lines skipped, {TODAY+n} / {TODAY-n}
// bound as dates relative to today. Throws Error when the file is missing.
void RebuildDemoDatabase(Connection& connection, const QString& statementsFile, const QDate& today);

}  // namespace rvh
