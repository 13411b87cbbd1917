// The headless command-line tool.

#include "Context.h"
#include "DatabaseUpdater.h"
#include "InterestRollCommand.h"
#include "RegEdit.h"
#include "Startup.h"
#include "UpdaterCommand.h"
#include "WorkstationSettings.h"
#include "accounting/FilePackageConnector.h"
#include "accounting/InvUpdate.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Printed for an unknown command or a wrong argument count, after which main returns 2.
void usage(QTextStream& err)
{
    err << "usage: ravlon-cli <command> [arguments]\n"
           "  version                 print the program and database versions\n"
           "  db-update <database>    create or upgrade a database (SQLite file or PostgreSQL connection string)\n"
           "  interest-roll <database> [user]\n"
           "                          roll the deposit interest of the past months not rolled yet; the user's\n"
           "                          password is read from the first line of standard input\n";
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
    // Each command needs an exact argument count, so "version" followed by anything extra falls
    // through to usage.
    if (command == QLatin1String("version") && args.size() == 2) {
        out << "Ravlon Vehicle Hire " << RVH_VERSION << " (database version " << rvh::updaterVersion() << ")\n";
        return 0;
    }
    if (command == QLatin1String("db-update") && args.size() == 3)
        return rvh::runDatabaseUpdate(args.at(2), out, err);
    // Three arguments means no user, so the password stays empty and standard input is not read;
    // four reads just its first line.
    if (command == QLatin1String("interest-roll") && (args.size() == 3 || args.size() == 4)) {
        // The password comes on standard input, never on the command line where others may see it.
        const QString password = args.size() == 4 ? QTextStream(stdin).readLine() : QString();
        // The interest journals go to the package this workstation is linked to, as in the desktop program.
        const auto linkAccounting = [](rvh::Context& context) {
            // The interface and package folder come from the workstation settings in the registry,
            // and the connector is told whether ledgers are linked for that interface.
            rvh::clsRegEdit registry;
            const rvh::WorkstationSettings settings(registry);
            context.gAccountingInterface = rvh::accountingInterfaceOf(settings);
            rvh::SelectAccounting(context, std::make_shared<rvh::FilePackageConnector>(
                                               settings.PastelPath(), rvh::LinksLedgers(context.gAccountingInterface)));
        };
        // When no user is given, args.value(3) yields an empty name.
        return rvh::runInterestRoll(args.at(2), args.value(3), password, out, err, linkAccounting);
    }
    // Code 2 marks misuse, apart from the 1 of a command that ran and failed.
    usage(err);
    return 2;
}
