#pragma once

#include "Context.h"

#include <QString>

namespace rvh {

// The embedded database of this user, created on first start.
QString defaultDatabaseLocation();

// Starts the database updater program beside this one on the location and
// waits for it. Throws Error with the updater's message when it fails.
void RunDatabaseUpdater(const QString& location);

// Opens the location as gConnection, running the updater first when the
// database is new or older than this build.
void ChooseDatabase(Context& context, const QString& location);

}  // namespace rvh
