#pragma once

#include <QString>
#include <QTextStream>

namespace rvh {

// Brings the database at the location up to date and reports on out/err.
// Returns the process exit code: 0 done, 1 refused or failed.
int runDatabaseUpdate(const QString& location, QTextStream& out, QTextStream& err);

}  // namespace rvh
