/*
 * Startup brings the program up to the moment before the main window: it copies workstation
 * settings into the context, picks a database location, opens it, checks it and brings it up to
 * date, then loads the objects the rest of the program reads. The location is chosen in a fixed
 * order: the demonstration database, then the location given at start, then the stored one, then a
 * new live database. openLocation sends each location to the file path or the server path
 * according to databaseTypeOf. The updater runner is always called with the connection closed, and
 * the same location is reopened afterwards. m_context holds the open connection and the globals
 * read by later steps, so createApplicationObjects, checkFleet and fixUpData need a successful
 * ChooseDatabase first.
 */
#include "Startup.h"

#include "DataAccess.h"
#include "DataFolders.h"
#include "DatabaseUpdater.h"
#include "Errors.h"
#include "Users.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <utility>

namespace rvh {

namespace {

// The title shared by the messages shown when a location cannot be classified or connected to.
const QString kUnableToConnect = QStringLiteral("Unable To Connect");

// Databases of versions before this one predate the program and ask before the upgrade.
const Money kOldestCompatibleVersion = Money::fromUnits(40020);

}  // namespace

// Context, settings and windows are held by reference, so they must outlive this object.
Startup::Startup(Context& context, WorkstationSettings& settings, StartupWindows& windows, StartupPaths paths,
                 UpdaterRunner runUpdater)
    : m_context(context), m_settings(settings), m_windows(windows), m_paths(std::move(paths)),
      m_runUpdater(std::move(runUpdater))
{
}

// A false from ChooseDatabase ends start-up before any application object is built, because every
// later step reads the connection it leaves open.
bool Startup::Main()
{
    // The number format needs no check: values are bound and stored without
    // the workstation's separators, so a decimal comma does no harm.
    m_windows.showDateCheck();
    m_settingsFolder = MigrateFromOldName(m_settings, m_paths.folders);
    readWorkstationValues();
    if (!ChooseDatabase())
        return false;
    createApplicationObjects();
    checkFleet();
    fixUpData();
    return true;
}

void Startup::readWorkstationValues()
{
    // Read once here into context globals; a settings change after start-up does not reach them
    // through this method.
    m_context.gDatabaseType = m_settings.DatabaseType();
    m_context.gOverlapMode = m_settings.Overlap();
    m_context.gMonthlyBilling = m_settings.MonthlyBilling();
    // This only informs; start-up goes on whatever the height.
    if (m_windows.screenHeight() < 600)
        m_context.interaction().inform(
            QStringLiteral("This program is designed to display on a minimum screen resolution "
                           "of 800x600. It will not display correctly on a lower screen resolution setting."),
            QStringLiteral("Incorrect Screen Resolution"), Interaction::Icon::Exclamation);
}

bool Startup::SwitchDatabase()
{
    // Kept before ChooseDatabase runs, because the database windows it may open can rewrite the
    // stored path and type.
    const QString previous = m_context.gDatabasePath;
    const int previousType = m_context.gDatabaseType;
    bool opened = false;
    try {
        opened = ChooseDatabase();
        if (opened)
            createApplicationObjects();
    } catch (const Error& e) {
        // Errors from choosing or loading are shown rather than thrown, so the caller gets a plain
        // false.
        showError(m_context.interaction(), e);
        opened = false;
    }
    // With no earlier database there is nothing to return to, so a failure returns false with no
    // database open.
    if (opened || previous.isEmpty())
        return opened;
    // Back to the database the program had, so that nothing is left without one.
    m_settings.setPath(previous);
    m_settings.setDatabaseType(previousType);
    // The reopen sits outside the try, so an Error here reaches the caller.
    m_context.openDatabase(previous);
    createApplicationObjects();
    m_context.interaction().inform(QStringLiteral("The database was not changed. The program goes on with ") +
                                       m_context.gConnection->parsedLocation().display() + QLatin1Char('.'),
                                   kAppTitle, Interaction::Icon::Information);
    return false;
}

bool Startup::ChooseDatabase()
{
    QString location;
    // For the demonstration database the file is created and filled only when missing; an existing
    // one is opened as it is.
    if (m_useDemo) {
        ensureDataFolders(m_paths.documentsFolder);
        location = demoDatabasePath(m_paths.documentsFolder);
        if (!QFileInfo::exists(location))
            createEmbeddedDatabase(location, true);
    } else if (!m_location.isEmpty()) {
        // The location given to the program is used once, then kept as the stored one.
        location = std::exchange(m_location, QString());
    } else if (const auto stored = m_settings.databaseLocation()) {
        location = *stored;
        // The live database is made as at first start when it was never created.
        const QString live = liveDatabasePath(m_paths.documentsFolder);
        // Only the live path is created when missing; any other stored file that has gone falls
        // through to the not-found question in OpenAccessDatabase.
        if (location == live && !QFileInfo::exists(live)) {
            ensureDataFolders(m_paths.documentsFolder);
            createEmbeddedDatabase(live, false);
        }
    } else {
        // A new workstation starts on its own live database instead of ending.
        ensureDataFolders(m_paths.documentsFolder);
        location = liveDatabasePath(m_paths.documentsFolder);
        if (!QFileInfo::exists(location))
            createEmbeddedDatabase(location, false);
    }
    // The user may pick another location while it opens, so the steps below use gDatabasePath and
    // not location.
    if (!openLocation(location))
        return false;
    // The updater gets the database file closed and the same location is reopened afterwards.
    if (DatabaseNeedsUpdate()) {
        const QString open = m_context.gDatabasePath;
        m_context.closeDatabase();
        m_runUpdater(open);
        m_context.openDatabase(open);
    }
    // The demonstration database has users to try the rights with.
    if (isDemoDatabase(m_context.gDatabasePath) && !AnyUserExists(*m_context.gConnection)) {
        // A failure here is only shown; the demonstration database stays open and is still stored
        // as the chosen one.
        try {
            AddDemoUsers(m_context);
        } catch (const Error& e) {
            showError(m_context.interaction(), e);
        }
    }
    // Written only after a successful open, so a failed choice stores nothing here.
    m_settings.setPath(m_context.gDatabasePath);
    m_settings.setDatabaseType(m_context.gDatabaseType);
    return true;
}

void Startup::createEmbeddedDatabase(const QString& path, bool demo)
{
    // The updater creates the file. A live database is returned closed straight away, while a
    // demonstration database is opened and filled first.
    m_runUpdater(path);
    if (!demo)
        return;
    // Filled through the context's saves; a demonstration database that could not be
    // filled is not left behind half made.
    try {
        m_context.openDatabase(path);
        m_context.loadCaptionsAndParameters(*m_context.gConnection);
        RebuildDemoDatabase(m_context, m_context.clock().today());
    } catch (const Error&) {
        m_context.closeDatabase();
        QFile::remove(path);
        throw;
    }
    m_context.closeDatabase();
}

bool Startup::openLocation(const QString& location)
{
    // A location whose type cannot be told leads to a new pick, tried again through this method
    // until one opens or the window is closed. Type 1 goes to the server path and any other type
    // to the file path.
    int type = 0;
    try {
        type = databaseTypeOf(location);
    } catch (const Error& e) {
        m_context.interaction().inform(e.message(), kUnableToConnect, Interaction::Icon::Exclamation);
        const auto other = m_windows.selectDatabase();
        return other && openLocation(*other);
    }
    if (type == 1)
        return OpenSqlServerDatabase(location);
    // A copy, because OpenAccessDatabase overwrites its argument with each new pick.
    QString path = location;
    return OpenAccessDatabase(path);
}

bool Startup::OpenAccessDatabase(QString& path)
{
    Interaction& ui = m_context.interaction();
    // Each round either opens the file and breaks out, returns false when the user declines, hands
    // a server pick to OpenSqlServerDatabase, or retries with the newly picked file.
    for (;;) {
        if (QFileInfo::exists(path)) {
            try {
                m_context.openDatabase(path);
                // Opening a file that is no database succeeds; the first read tells (the list of
                // tables keeps the driver's error to itself).
                m_context.gConnection->executeNative(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
                break;
            } catch (const Error& e) {
                m_context.closeDatabase();
                // The cause as the driver gives it: a file in use, unreadable or no database at all.
                if (!ui.askYesNo(QStringLiteral("A connection to the Ravlon Vehicle Hire database could not be "
                                                "established. The error was: ") +
                                     e.message() + QStringLiteral("\n\nDo you wish to select a different database ?"),
                                 kUnableToConnect, Interaction::Icon::Exclamation))
                    return false;
            }
        } else if (!ui.askYesNo(
                       QStringLiteral("The Ravlon Vehicle Hire database could not be found at the stored location.") +
                           QStringLiteral("\nThis could be a result of the file being moved or network "
                                          "inaccessibility.") +
                           QStringLiteral("\nDo you wish to select a different database ?"),
                       kAppTitle, Interaction::Icon::Exclamation)) {
            return false;
        }
        const auto other = m_windows.selectDatabase();
        if (!other)
            return false;
        // A server pick leaves the file loop entirely.
        if (databaseTypeOf(*other) == 1)
            return OpenSqlServerDatabase(*other);
        path = *other;
    }
    // The body returns on every path, so the check runs once; a new pick starts again in
    // openLocation, including the type check.
    while (!VerifyDatabase()) {
        m_context.closeDatabase();
        if (!ui.askOkCancel(QStringLiteral("You have selected a database that is incompatible with Ravlon Vehicle "
                                           "Hire. Please select another database."),
                            kAppTitle, Interaction::Icon::Critical))
            return false;
        const auto other = m_windows.selectDatabase();
        if (!other)
            return false;
        return openLocation(*other);
    }
    // The no-op update writes a row; its error is swallowed so that a read-only database still
    // opens.
    try {
        // Fails harmlessly on a read-only database.
        m_context.gConnection->ExecuteSql(QStringLiteral("UPDATE Parameter SET CompanyName = CompanyName"));
    } catch (const Error&) {
    }
    return true;
}

// On a failed connection the user chooses a set, which writes the stored path; that path is read
// back and opened through openLocation, so it may turn out to be a file.
bool Startup::OpenSqlServerDatabase(const QString& location)
{
    Interaction& ui = m_context.interaction();
    try {
        m_context.openDatabase(location);
    } catch (const Error& e) {
        m_context.closeDatabase();
        ui.inform(QStringLiteral("A connection to the Ravlon Vehicle Hire database could not be established. The "
                                 "error was: ") +
                      e.message(),
                  kUnableToConnect, Interaction::Icon::Exclamation);
        if (!m_windows.setupDatabaseSet(true))
            return false;
        const auto chosen = m_settings.databaseLocation();
        return chosen && openLocation(*chosen);
    }
    if (VerifyDatabase())
        return true;
    m_context.closeDatabase();
    if (!ui.askOkCancel(QStringLiteral("You have selected a database that is incompatible with Ravlon Vehicle Hire. "
                                       "Please select another database."),
                        kAppTitle, Interaction::Icon::Critical))
        return false;
    if (!m_windows.setupDatabaseSet(true))
        return false;
    const auto chosen = m_settings.databaseLocation();
    return chosen && openLocation(*chosen);
}

// False only for a database that is not a Ravlon one or a declined upgrade. An accepted upgrade
// reruns the updater with the connection closed and returns true without checking again.
bool Startup::VerifyDatabase()
{
    Connection& connection = *m_context.gConnection;
    if (!isRavlonDatabase(connection))
        return false;
    if (GetDatabaseVersion(connection) >= kOldestCompatibleVersion)
        return true;
    if (!m_context.interaction().askYesNo(
            QStringLiteral("The database selected was created for earlier versions of Ravlon. ") +
                QStringLiteral("\n\nIt can be upgraded to be compatible with Ravlon Vehicle Hire however once this "
                               "action is done it cannot be reversed and used in other Ravlon packages."),
            kAppTitle, Interaction::Icon::Exclamation))
        return false;
    const QString location = m_context.gDatabasePath;
    m_context.closeDatabase();
    m_runUpdater(location);
    m_context.openDatabase(location);
    return true;
}

Money Startup::GetDatabaseVersion(Connection& connection)
{
    Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT Version FROM Parameter"));
    // A Parameter table with no rows gives 9999 * 10000 = 99,990,000 units, far above 40020, so
    // such a database counts as compatible and is not offered the upgrade.
    if (rs.eof())
        return Money::fromUnits(9999 * 10000);
    return versionNumber(rs.field(0).toString());
}

bool Startup::DatabaseNeedsUpdate()
{
    return databaseNeedsUpdate(*m_context.gConnection);
}

void Startup::createApplicationObjects()
{
    Connection& connection = *m_context.gConnection;
    // Loaded first because buildAccessItems reads gCaptions and the two lines after it read
    // gParameters.
    m_context.loadCaptionsAndParameters(connection);
    m_context.gAccountingInterface = accountingInterfaceOf(m_settings);
    buildAccessItems(m_context);
    m_context.gInterfaceWebfleet = m_context.gParameters->InterfaceWebfleet();
    m_context.gInterfaceBlackbee = m_context.gParameters->InterfaceBlackbee();
}

void Startup::checkFleet()
{
    Connection& connection = *m_context.gConnection;
    Interaction& ui = m_context.interaction();
    qint64 items = 0;
    try {
        // When the count fails the method returns before the flags are read, leaving
        // gForceAgentCommission and gGracePeriod as they were.
        items = connection.OpenRecordset(QStringLiteral("SELECT COUNT(Code) FROM Item")).field(0).toLong();
    } catch (const Error& e) {
        ui.inform(QStringLiteral("Could not establish a connection with Item table. ") + e.message(), kAppTitle,
                  Interaction::Icon::Critical);
        return;
    }
    Recordset flags =
        connection.OpenRecordset(QStringLiteral("SELECT ForceAgentCommission, GracePeriod FROM Parameter"));
    // A Parameter table with no rows also leaves both flags unchanged.
    if (!flags.eof()) {
        m_context.gForceAgentCommission = flags.field(QStringLiteral("ForceAgentCommission")).toBool();
        m_context.gGracePeriod = flags.field(QStringLiteral("GracePeriod")).toInt();
    }
    flags.close();
    // An empty fleet only opens the item window; start-up goes on whatever the user does there.
    if (items == 0) {
        ui.inform(QStringLiteral("To make a reservation you must add a ") +
                      m_context.gCaptions->ItemCaption().toLower() + QStringLiteral(" to rent out."),
                  kAppTitle, Interaction::Icon::Information);
        m_windows.openItemSetup();
    }
}

void Startup::fixUpData()
{
    clsParameters& parameters = *m_context.gParameters;
    // Opened whenever the adjustment flag is unset, whether or not the default tax types are set.
    if (!parameters.ZATaxAdjusted)
        m_windows.openTaxAdjustment();
    if (parameters.DefaultTaxTypesSet)
        return;
    // Where tax is allowed the user sets the tax types in the window; otherwise tax is switched
    // off without asking.
    if (parameters.TaxAllow) {
        m_windows.openTaxTypeSetup();
        return;
    }
    Connection& connection = *m_context.gConnection;
    // The flag, the parameter save and both table updates run in one transaction, so they are kept
    // together or not at all.
    runInTransaction(connection, [&] {
        parameters.DefaultTaxTypesSet = true;
        parameters.DefaultTaxType = 0;
        parameters.Save();
        connection.ExecuteSql(QStringLiteral("UPDATE Item SET AllowTax = False, TaxCode = 0, SuppTaxCode = 0"));
        connection.ExecuteSql(QStringLiteral("UPDATE Rates Set AllowTax = False, TaxCode = 0, SuppTaxCode = 0"));
    });
}

void Startup::Shutdown()
{
    // The temporary report in the program folder is removed before the connection closes.
    QFile::remove(QDir(m_paths.folders.programFolder).filePath(QStringLiteral("TempReport.html")));
    m_context.closeDatabase();
}

void buildAccessItems(Context& context)
{
    const clsCaptions& captions = *context.gCaptions;
    UserCaptions& names = context.userCaptions;
    names.ItemCaptionPlural = captions.ItemCaptionPlural();
    names.RateCaptionPlural = captions.RateCaptionPlural();
    names.ReservationCaption = captions.ReservationCaption();
    names.RestaurantCaption = captions.RestaurantCaption();
    // Bounded by both StatusCount and the caption array's size, so a mismatch between them never
    // writes past the array.
    for (int i = 0; i < StatusCount && i < int(names.StatusCaption.size()); ++i)
        names.StatusCaption[size_t(i)] = captions.status(i).Caption;
    context.gAccessItems.Build(names);
}

AccountingInterface AccountingInterfaceFromSettings(const QString& pastelInterface, const QString& thirdPartyInterface)
{
    const QString older = pastelInterface.trimmed();
    // Any PastelInterface other than "0" or blank decides alone. A value that settingToBoolean
    // reads as false gives None, and the third-party value is then ignored.
    if (older != QLatin1String("0") && !older.isEmpty())
        return settingToBoolean(older) ? AccountingInterface::Pastel : AccountingInterface::None;
    static const std::pair<const char*, AccountingInterface> names[] = {
        {"Pastel", AccountingInterface::Pastel},   {"PastelEVO", AccountingInterface::PastelEVO},
        {"SageOne", AccountingInterface::SageOne}, {"MYOB", AccountingInterface::MYOB},
        {"Xero", AccountingInterface::Xero},
    };
    // Trimmed and compared without case, so " xero" gives Xero while "Sage" matches no entry and
    // gives None.
    for (const auto& [name, value] : names)
        if (thirdPartyInterface.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    return AccountingInterface::None;
}

AccountingInterface accountingInterfaceOf(const WorkstationSettings& settings)
{
    return AccountingInterfaceFromSettings(settings.PastelInterface(), settings.ThirdPartyInterface());
}

void RunDatabaseUpdater(const QString& location)
{
    // The updater program is looked for beside this program and runs in that folder.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ravlon-db-update"));
    QProcess updater;
    updater.setWorkingDirectory(QCoreApplication::applicationDirPath());
    updater.start(program, {location});
    if (!updater.waitForStarted())
        throw Error(QStringLiteral("The database updater could not be started: %1").arg(updater.errorString()));
    // Waits with no time limit; a crash or a non-zero exit code throws with the updater's trimmed
    // standard error.
    updater.waitForFinished(-1);
    if (updater.exitStatus() != QProcess::NormalExit || updater.exitCode() != 0)
        throw Error(QStringLiteral("The database could not be updated: %1")
                        .arg(QString::fromUtf8(updater.readAllStandardError()).trimmed()));
}

}  // namespace rvh
