// The desktop program.

#include "AppController.h"
#include "SingleInstance.h"
#include "Startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ravlon Vehicle Hire"));
    QApplication::setApplicationVersion(QStringLiteral(RVH_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reservations, billing and fleet for vehicle hire."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Open the demonstration database."));
    parser.addOption(demo);
    parser.addPositionalArgument(
        QStringLiteral("database"),
        QStringLiteral("A SQLite file or a PostgreSQL connection to open instead of the stored one."),
        QStringLiteral("[database]"));
    parser.process(app);

    // The instance is keyed by the home folder's name.
    rvh::SingleInstance instance(QDir::home().dirName());
    // If another copy is already running, it is asked to come forward and this one exits with 0
    // before opening any database.
    if (instance.askRunningCopyToComeForward())
        return 0;
    instance.listen();

    rvh::StartupPaths paths{
        rvh::BaseFolders::standard(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
    };
    const QStringList arguments = parser.positionalArguments();
    // More than one database argument prints help and ends the process with code 1.
    if (arguments.size() > 1)
        parser.showHelp(1);
    // The updater function is handed to the controller, and an empty database string means the
    // stored one is opened.
    rvh::AppController controller(paths, rvh::RunDatabaseUpdater, parser.isSet(demo),
                                  arguments.isEmpty() ? QString() : arguments.first());
    // A failed start exits with 1 before the event loop runs.
    if (!controller.start())
        return 1;
    // When a later copy asks this one to come forward, the main window is restored from minimized,
    // raised and activated.
    QObject::connect(&instance, &rvh::SingleInstance::comeForwardRequested, &controller, [&controller] {
        QWidget& window = controller.mainWindow();
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    return app.exec();
}
