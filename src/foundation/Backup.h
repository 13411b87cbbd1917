#pragma once

#include "Connection.h"

#include <QString>
#include <functional>

namespace rvh {

class Context;

// Called with 0..100 as the work goes on.
using ProgressReport = std::function<void(int percent)>;

// Writes a compressed copy of the open database to the file: a gzip'd SQLite
// file, or a PostgreSQL custom-format dump (pg_dump). The database is only
// read, and the file appears only when complete. Throws Error.
void BackupDatabase(Connection& connection, const QString& file, const ProgressReport& progress = {});

// Replaces the database at the location with a backup made by BackupDatabase.
// Every connection to it must be closed first. A backup that is not a
// Ravlon Vehicle Hire database is refused before anything is touched; on
// PostgreSQL the restore runs in one transaction. Needs the workstation user's
// "Select Ravlon Database" right (Refusal). Throws Error.
void RestoreDatabase(const Context& context, const QString& location, const QString& file,
                     const ProgressReport& progress = {});

}  // namespace rvh
