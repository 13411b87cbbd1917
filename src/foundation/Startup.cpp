#include "Startup.h"

#include "DatabaseUpdater.h"
#include "Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace rvh {

QString defaultDatabaseLocation()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("Ravlon Vehicle Hire.db"));
}

void RunDatabaseUpdater(const QString& location)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ravlon-db-update"));
    QProcess updater;
    updater.setWorkingDirectory(QCoreApplication::applicationDirPath());
    updater.start(program, {location});
    if (!updater.waitForStarted())
        throw Error(QStringLiteral("The database updater could not be started: %1").arg(updater.errorString()));
    updater.waitForFinished(-1);
    if (updater.exitStatus() != QProcess::NormalExit || updater.exitCode() != 0)
        throw Error(QStringLiteral("The database could not be updated: %1")
                        .arg(QString::fromUtf8(updater.readAllStandardError()).trimmed()));
}

void ChooseDatabase(Context& context, const QString& location)
{
    context.openDatabase(location);
    if (databaseNeedsUpdate(*context.gConnection)) {
        context.closeDatabase();
        RunDatabaseUpdater(location);
        context.openDatabase(location);
    }
}

}  // namespace rvh
