// The database updater: creates or upgrades the database given on the command
// line (a SQLite file path or a PostgreSQL connection string).

#include "UpdaterCommand.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ravlon Vehicle Hire"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "usage: ravlon-db-update <database file | postgresql connection string>\n";
        return 2;
    }
    return rvh::runDatabaseUpdate(args.at(1), out, err);
}
