#pragma once

#include "Connection.h"
#include "Money.h"

#include <QString>
#include <functional>
#include <vector>

namespace rvh {

// The version this build's updater brings a database to, as four dotted numbers.
QString updaterVersion();

// "4.0.0.12" and "4.0012" both give 4.0012: the text up to the first dot, then
// every later dot removed. An unreadable text gives 0.
Money versionNumber(const QString& version);

// A change of data that comes with a version; runs once, in version order.
struct UpdateStep {
    QString version;  // dotted, e.g. "4.1.0.2"
    std::function<void(Connection&)> apply;
};

struct UpdateResult {
    bool created = false;  // the database was empty
    QString fromVersion;   // as stored before, empty for a new database
    QString toVersion;
    QStringList changes;  // tables, columns and indexes added; steps run
};

// Masks the card numbers older versions kept in full and empties the card
// verification numbers.
UpdateStep cardDataStep();

// Rebuilds the SQLite indexes of codes, sorted before codes folded every letter.
UpdateStep codeCollationStep();

// Gives the administrators of older databases every right of today's Administrator
// profile, "Supervisor Cashup" included.
UpdateStep administratorRightsStep();

// Empties the reminders and the sale date that older versions gave every vehicle (the
// day it was entered) where they still hold that day; a sold vehicle keeps its sale date.
UpdateStep vehicleDefaultDatesStep();

// The steps this build knows.
const std::vector<UpdateStep>& updateSteps();

// Creates the schema in an empty database, or brings an older one up to date:
// missing tables, columns and indexes are added, newer steps run, and
// Parameter.Version is left at the updater's version. Running it again changes
// nothing. Throws Error for a database that is not this system's.
UpdateResult updateDatabase(Connection& connection, const std::vector<UpdateStep>& steps = updateSteps(),
                            const QString& targetVersion = updaterVersion());

// True when the database has this system's Parameter table with its Version.
bool isRavlonDatabase(Connection& connection);

// True when this build's updater is newer than the database (or the database is new).
bool databaseNeedsUpdate(Connection& connection);

// The statements that create a table and its indexes on the engine.
QStringList createTableStatements(const struct TableDef& table, Engine engine);

}  // namespace rvh
