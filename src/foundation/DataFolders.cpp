/*
 * Works out where the live and demonstration embedded databases sit under a documents folder and
 * tells the two apart from any other location. It also empties a database down to a kept set of
 * tables, and rebuilds the demonstration database. StartOver is the entry point: it checks the
 * right, asks for confirmation, and then either deletes all data or calls RebuildDemoDatabase. The
 * rebuild swaps the context's user for a placeholder, then for the saved demonstration
 * administrator. It puts the workstation's user back however it ends.
 */
#include "DataFolders.h"

#include "Context.h"
#include "DataAccess.h"
#include "Interaction.h"
#include "Schema.h"
#include "Users.h"

#include <QDir>
#include <QScopeGuard>
#include <memory>

namespace rvh {

namespace {

// Gives documentsFolder/RavlonData/VehicleHire/<kind>; kind is "Live" or "Demo" in this file.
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
    // Separators are made forward first, so "C:\Docs\...\Live\RavlonVLive.db" matches too. Only
    // the folder-and-file suffix is tested, in any case, so the file counts as live under any
    // documents folder.
    return QDir::fromNativeSeparators(location).endsWith(QLatin1String("Live/RavlonVLive.db"), Qt::CaseInsensitive);
}

bool isDemoDatabase(const QString& location)
{
    return QDir::fromNativeSeparators(location).endsWith(QLatin1String("Demo/RavlonVDemo.db"), Qt::CaseInsensitive);
}

const QStringList& keptTables()
{
    // Built once on first call; DeleteAllData compares these names to the schema's without regard
    // to case.
    static const QStringList kept{QStringLiteral("Countries"),          QStringLiteral("Parameter"),
                                  QStringLiteral("PastelPaymentTypes"), QStringLiteral("PublicHolidays"),
                                  QStringLiteral("DebitOrderSystems"),  QStringLiteral("DepositParameter"),
                                  QStringLiteral("PastelParameter"),    QStringLiteral("POSParameter")};
    return kept;
}

void DeleteAllData(Connection& connection)
{
    // One transaction around all the deletes, so a failing delete leaves every table as it was
    // rather than half emptied.
    runInTransaction(connection, [&] {
        for (const TableDef& table : allTables()) {
            const QString name = QString::fromLatin1(table.name);
            if (!keptTables().contains(name, Qt::CaseInsensitive))
                connection.ExecuteSql(QStringLiteral("DELETE * FROM ") + name);
        }
    });
}

QString demoDataMissingText()
{
    return QStringLiteral(
        "The files required to rebuild the demo database cannot be found. "
        "Please reinstall Ravlon Vehicle Hire and try this process again");
}

void RebuildDemoDatabase(Context& context, const QDate& today)
{
    const auto builder = context.service<DemoDataBuilder>();
    if (!builder)
        throw Error(demoDataMissingText());
    // The demonstration administrator enters the data; the workstation's user comes back after.
    std::unique_ptr<clsUser> user = std::move(context.gUser);
    const auto restoreUser = qScopeGuard([&] { context.gUser = std::move(user); });
    // A fresh user stands in while the tables, the Users table among them, are emptied and before
    // any demonstration user exists.
    context.gUser = std::make_unique<clsUser>(context);
    runInTransaction(context.connection(), [&] {
        DeleteAllData(context.connection());
        // Replaces the placeholder with the saved administrator, so the builder's saves run as
        // that user.
        context.gUser = AddDemoUsers(context);
        context.gUser->ActiveSession = true;
        builder->Fill(context, today);
    });
}

bool StartOver(Context& context, Interaction& interaction, const QString& location, const QDate& today)
{
    // Throws before any question is asked when the workstation user lacks the right.
    RequireRight(context, kSelectDatabase, kDeleteAllDataToDo);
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
        // Not inside a try: an Error from the delete reaches the caller rather than being shown
        // here.
        DeleteAllData(context.connection());
        return true;
    }
    try {
        RebuildDemoDatabase(context, today);
    } catch (const Error& e) {
        interaction.inform(e.message(), kAppTitle, Interaction::Icon::Exclamation);
        return false;
    }
    return true;
}

const std::vector<DemoUser>& demoUsers()
{
    static const std::vector<DemoUser> users{
        {QStringLiteral("admin"), QStringLiteral("demo-admin"), kAdministratorProfileMask},
        {QStringLiteral("super"), QStringLiteral("demo-super"),
         kItemGrid | kSupervisorCashup | kEditReservationDetails | kShowFinancialInfo},
        {QStringLiteral("clerk"), QStringLiteral("demo-clerk"), kItemGrid | kEditReservationDetails},
    };
    return users;
}

std::unique_ptr<clsUser> AddDemoUsers(Context& context)
{
    std::unique_ptr<clsUser> administrator;
    for (const DemoUser& demo : demoUsers()) {
        auto user = std::make_unique<clsUser>(context);
        user->UserName = demo.UserName;
        // Capitalises the first letter only: "admin" gives "Admin".
        user->FirstName = demo.UserName.at(0).toUpper() + demo.UserName.mid(1);
        // Only the row whose rights equal the administrator profile mask gets the administrator
        // profile; the others are custom profiles.
        user->Profile = demo.Permission == kAdministratorProfileMask ? kProfileAdministrator : kProfileCustom;
        user->Permission = demo.Permission;
        user->setPassword(demo.Password);
        user->Save();
        // Keeps the first administrator alive to hand back. Every other user object is released at
        // the end of its iteration, after its save. With no administrator in the list the result
        // is empty.
        if (!administrator && demo.Permission == kAdministratorProfileMask)
            administrator = std::move(user);
    }
    return administrator;
}

}  // namespace rvh
