// The headless command-line tool.

#include "DatabaseUpdater.h"
#include "UpdaterCommand.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

void usage(QTextStream& err)
{
    err << "usage: ravlon-cli <command> [arguments]\n"
           "  version                 print the program and database versions\n"
           "  db-update <database>    create or upgrade a database (SQLite file or PostgreSQL connection string)\n";
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ravlon Vehicle Hire"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    const QString command = args.value(1);
    if (command == QLatin1String("version") && args.size() == 2) {
        out << "Ravlon Vehicle Hire " << RVH_VERSION << " (database version " << rvh::updaterVersion() << ")\n";
        return 0;
    }
    if (command == QLatin1String("db-update") && args.size() == 3)
        return rvh::runDatabaseUpdate(args.at(2), out, err);
    usage(err);
    return 2;
}
