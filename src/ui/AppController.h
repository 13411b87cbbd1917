#pragma once

#include "AppStartupWindows.h"
#include "Context.h"
#include "MessageBoxInteraction.h"
#include "RegEdit.h"
#include "Startup.h"
#include "WorkstationSettings.h"
#include "frmMDIMain.h"

#include <QObject>
#include <memory>

namespace rvh {

class frmGridItem;

// The running program: start-up, the main window and what its commands do
// to the open database.
class AppController : public QObject {
    Q_OBJECT
public:
    // A location given opens that database instead of the stored one.
    AppController(const StartupPaths& paths, Startup::UpdaterRunner runUpdater, bool demo,
                  const QString& location = {});
    ~AppController() override;

    // False when start-up ended the program.
    bool start();
    frmMDIMain& mainWindow() { return *m_window; }
    Context& context() { return m_context; }

    // Reopens the database a setup window chose and reloads what depends on it.
    void ReloadAfterSetupChange();
    // Logs a user in; the working commands follow the user's rights.
    void login();

private:
    void toolbarCommand(int position);
    void openItemSetup();
    // The booking chart as the main window's screen, made at the first log-in and kept.
    void showChart();
    void selectLedgers();
    void switchTo(const QString& location);
    void showDatabase();
    // Withdraws the menus and buttons whose operations the user has no right to.
    void applyRights();

    StartupPaths m_paths;
    MessageBoxInteraction m_interaction;
    Context m_context;
    clsRegEdit m_registry;
    WorkstationSettings m_settings;
    AppStartupWindows m_windows;
    Startup m_startup;
    std::unique_ptr<frmMDIMain> m_window;
    frmGridItem* m_chart = nullptr;
};

}  // namespace rvh
