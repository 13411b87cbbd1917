#pragma once

#include "Context.h"
#include "Money.h"
#include "SettingsFolder.h"
#include "WorkstationSettings.h"

#include <QString>
#include <functional>
#include <optional>

namespace rvh {

// The windows start-up opens. The program shows real dialogs; tests script them.
class StartupWindows {
public:
    virtual ~StartupWindows() = default;
    // frmDateCheck, modal.
    virtual void showDateCheck() = 0;
    // Height of the screen the program shows on, in pixels.
    virtual int screenHeight() const = 0;
    // frmSelectDatabase: the location picked (a server password already kept
    // aside), nothing when the window was closed without a change.
    virtual std::optional<QString> selectDatabase() = 0;
    // frmSetupDatabaseSet: true when the user chose a set (the set wrote Path).
    virtual bool setupDatabaseSet(bool selectMode) = 0;
    // The item window, opened when the fleet is empty.
    virtual void openItemSetup() = 0;
    // The tax windows of the data fix-ups.
    virtual void openTaxAdjustment() = 0;
    virtual void openTaxTypeSetup() = 0;
};

// Where start-up finds its files.
struct StartupPaths {
    BaseFolders folders;      // application data, program and config folders
    QString documentsFolder;  // holds RavlonData/VehicleHire/Live and Demo
};

// The program's start: configuration, the database, the application objects.
class Startup {
public:
    // Brings the database at a location up to date; the program starts the
    // updater program, tests update in process.
    using UpdaterRunner = std::function<void(const QString& location)>;

    Startup(Context& context, WorkstationSettings& settings, StartupWindows& windows, StartupPaths paths,
            UpdaterRunner runUpdater);

    // Opens the demonstration database instead of the stored one, creating it when new and
    // filling it through the context's DemoDataBuilder.
    void setUseDemo(bool demo) { m_useDemo = demo; }
    // The database the program was started with (a file or a server connection), used by the
    // next ChooseDatabase instead of the stored one and then stored.
    void setLocation(const QString& location) { m_location = location.trimmed(); }

    // Everything before the main window and the login. False: the program ends.
    bool Main();
    bool ChooseDatabase();
    // Opens the database that the settings now name, with its parameters and captions. When it
    // cannot be opened the one open before is opened again and the user told: false.
    bool SwitchDatabase();
    bool VerifyDatabase();
    bool DatabaseNeedsUpdate();
    static Money GetDatabaseVersion(Connection& connection);
    // Ends in order: the temporary report removed, the objects and connections released.
    void Shutdown();

    const QString& settingsFolder() const { return m_settingsFolder; }

private:
    bool OpenAccessDatabase(QString& path);
    bool OpenSqlServerDatabase(const QString& location);
    bool openLocation(const QString& location);
    void createEmbeddedDatabase(const QString& path, bool demo);
    void readWorkstationValues();
    void createApplicationObjects();
    void checkFleet();
    void fixUpData();

    Context& m_context;
    WorkstationSettings& m_settings;
    StartupWindows& m_windows;
    StartupPaths m_paths;
    UpdaterRunner m_runUpdater;
    QString m_settingsFolder;
    bool m_useDemo = false;
    QString m_location;
};

// Names the rights after the captions and builds gAccessItems.
void buildAccessItems(Context& context);

// Which accounting package the workstation hands documents to, from its values
// PastelInterface and Third Party Interface ("0" when missing): a PastelInterface
// other than "0" decides alone, as a Boolean, whether Pastel is linked; otherwise
// Third Party Interface names the package, anything unknown meaning none.
AccountingInterface AccountingInterfaceFromSettings(const QString& pastelInterface, const QString& thirdPartyInterface);
AccountingInterface accountingInterfaceOf(const WorkstationSettings& settings);

// Starts the database updater program beside this one on the location and
// waits for it. Throws Error with the updater's message when it fails.
void RunDatabaseUpdater(const QString& location);

}  // namespace rvh
