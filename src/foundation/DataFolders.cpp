#include "DataFolders.h"

#include "DataAccess.h"
#include "Interaction.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace rvh {

namespace {

QString dataFolder(const QString& documentsFolder, const QString& kind)
{
    return QDir(documentsFolder).filePath(QStringLiteral("RavlonData/VehicleHire/") + kind);
}

}  // namespace

QString liveDatabasePath(const QString& documentsFolder)
{
    return QDir(dataFolder(documentsFolder, QStringLiteral("Live"))).filePath(QStringLiteral("RavlonVLive.db"));
}

QString demoDatabasePath(const QString& documentsFolder)
{
    return QDir(dataFolder(documentsFolder, QStringLiteral("Demo"))).filePath(QStringLiteral("RavlonVDemo.db"));
}

void ensureDataFolders(const QString& documentsFolder)
{
    QDir().mkpath(dataFolder(documentsFolder, QStringLiteral("Live")));
    QDir().mkpath(dataFolder(documentsFolder, QStringLiteral("Demo")));
}

bool isLiveDatabase(const QString& location)
{
    return QDir::fromNativeSeparators(location).endsWith(QLatin1String("Live/RavlonVLive.db"), Qt::CaseInsensitive);
}

bool isDemoDatabase(const QString& location)
{
    return QDir::fromNativeSeparators(location).endsWith(QLatin1String("Demo/RavlonVDemo.db"), Qt::CaseInsensitive);
}

const QStringList& keptTables()
{
    static const QStringList kept{QStringLiteral("Countries"),          QStringLiteral("Parameter"),
                                  QStringLiteral("PastelPaymentTypes"), QStringLiteral("PublicHolidays"),
                                  QStringLiteral("DebitOrderSystems"),  QStringLiteral("DepositParameter"),
                                  QStringLiteral("PastelParameter"),    QStringLiteral("POSParameter")};
    return kept;
}

void DeleteAllData(Connection& connection)
{
    runInTransaction(connection, [&] {
        for (const TableDef& table : allTables()) {
            const QString name = QString::fromLatin1(table.name);
            if (!keptTables().contains(name, Qt::CaseInsensitive))
                connection.ExecuteSql(QStringLiteral("DELETE * FROM ") + name);
        }
    });
}

void RebuildDemoDatabase(Connection& connection, const QString& statementsFile, const QDate& today)
{
    QFile file(statementsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(
            QStringLiteral("The files required to rebuild the demo database cannot be found. "
                           "Please reinstall Ravlon Vehicle Hire and try this process again"));
    QStringList statements;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1String("--")))
            statements << line;
    }
    static const QRegularExpression relativeDate(QStringLiteral("\\{TODAY([+-]\\d+)\\}"));
    runInTransaction(connection, [&] {
        DeleteAllData(connection);
        for (const QString& statement : statements) {
            QVariantList dates;
            QString sql = statement;
            for (auto m = relativeDate.globalMatch(statement); m.hasNext();)
                dates << today.addDays(m.next().captured(1).toInt());
            sql.replace(relativeDate, QStringLiteral("?"));
            connection.ExecuteSql(sql, dates);
        }
    });
}

bool StartOver(Connection& connection, Interaction& interaction, const QString& location, const QString& demoStatements,
               const QDate& today)
{
    if (!interaction.askYesNo(
            QStringLiteral("Are you sure you wish to start over? Doing this will cause ALL DATA to be deleted"),
            kAppTitle, Interaction::Icon::Exclamation))
        return false;
    // Only the demonstration database is refilled; every other one, a shared
    // server too, is treated as live data and asked about twice.
    const bool demo = isDemoDatabase(location);
    if (!demo && !interaction.askYesNo(QStringLiteral("Are you sure you wish to start over? ") +
                                           QStringLiteral("This Is your LIVE DATA!"),
                                       kAppTitle, Interaction::Icon::Exclamation))
        return false;
    if (!demo) {
        DeleteAllData(connection);
        return true;
    }
    try {
        RebuildDemoDatabase(connection, demoStatements, today);
    } catch (const Error& e) {
        interaction.inform(e.message(), kAppTitle, Interaction::Icon::Exclamation);
        return false;
    }
    return true;
}

}  // namespace rvh
