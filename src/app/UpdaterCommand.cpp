/*
 * Opens the connection, runs updateDatabase, refills the country list and prints one of three
 * outcomes, returning 0; an Error goes to err with exit code 1.
 */
#include "UpdaterCommand.h"

#include "Connection.h"
#include "CountryNames.h"
#include "DatabaseUpdater.h"
#include "Errors.h"

namespace rvh {

int runDatabaseUpdate(const QString& location, QTextStream& out, QTextStream& err)
{
    try {
        Connection connection(location);
        connection.open();
        const UpdateResult result = updateDatabase(connection);
        // A branch's country is chosen from this list.
        FillCountries(connection);
        // The report counts as up to date only when there are no changes and the versions match;
        // changes at the same version still print as an update.
        if (result.created)
            out << "Created a new database at version " << result.toVersion << ".\n";
        else if (result.changes.isEmpty() && result.fromVersion == result.toVersion)
            out << "The database is up to date (version " << result.toVersion << ").\n";
        else
            out << "Updated the database from version " << result.fromVersion << " to " << result.toVersion << " ("
                << result.changes.size() << " changes).\n";
        return 0;
    } catch (const Error& e) {
        err << e.message() << '\n';
        return 1;
    }
}

}  // namespace rvh
