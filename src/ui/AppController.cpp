/*
 * Owns the program's shared state and the main window, and routes the window's commands to
 * start-up, database switching, login and the setup windows. start runs start-up, picks the
 * accounting ledgers, builds the main window and its menus, then starts a timer that begins the
 * login. Every change of database goes through ReloadAfterSetupChange. It reopens the database and
 * picks the ledgers again, forces a new login when the database was replaced, and refreshes the
 * captions, rights and chart. applyRights runs after login attempts and reloads so that the
 * enabled commands follow the current user.
 */
#include "AppController.h"

#include "AccountingMenu.h"
#include "CashieringMenu.h"
#include "ContractsMenu.h"
#include "DataFolders.h"
#include "Errors.h"
#include "IniFiler.h"
#include "ReservationsMenu.h"
#include "SerialDevices.h"
#include "Users.h"
#include "accounting/FilePackageConnector.h"
#include "accounting/InvUpdate.h"
#include "accounting/PackageConnector.h"
#include "accounting/PackageRecordFiles.h"
#include "frmAuth.h"
#include "frmBackUp.h"
#include "frmCheckRates.h"
#include "frmConfirmSupervisor.h"
#include "frmGridItem.h"
#include "frmItemSetup.h"
#include "frmSearchCustomer.h"
#include "frmSearchSupplier.h"
#include "frmSelectBranch.h"
#include "frmSetupBranches.h"
#include "frmSetupCategory.h"
#include "frmSetupCompany.h"
#include "frmSetupRatePriceMatrices.h"
#include "frmSetupRates.h"
#include "frmSetupSeason.h"
#include "frmSetupSpecials.h"
#include "frmSetupUsers.h"
#include "reservations/DemoData.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>

namespace rvh {

// Members are built in the order they are declared, so m_windows exists before m_startup; its
// lambda reads m_startup only when it is called, after construction has finished.
AppController::AppController(const StartupPaths& paths, Startup::UpdaterRunner runUpdater, bool demo,
                             const QString& location)
    : m_paths(paths), m_registry(paths.folders.configFolder), m_settings(m_registry),
      m_windows(m_context, m_settings, [this] { return m_startup.settingsFolder(); }),
      m_startup(m_context, m_settings, m_windows, paths, std::move(runUpdater))
{
    m_context.setInteraction(&m_interaction);
    // Status changes that need a supervisor ask in frmConfirmSupervisor.
    m_context.setService<SupervisorPrompt>(std::make_shared<ConfirmSupervisorWindow>());
    // The demonstration data ships beside the program.
    m_context.setService<DemoDataBuilder>(std::make_shared<DemoDataFile>(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("demo/demo.json"))));
    m_startup.setUseDemo(demo);
    m_startup.setLocation(location);
    m_windows.setItemSetup([this] { openItemSetup(); });
}

AppController::~AppController()
{
    // Start-up's shutdown runs in the destructor body, before any member, the main window
    // included, is destroyed.
    m_startup.Shutdown();
}

bool AppController::start()
{
    try {
        // A false Main means start-up has ended the program, and no window is built.
        if (!m_startup.Main())
            return false;
        // --demo chooses the first database only: Live and the database sets switch away from it.
        m_startup.setUseDemo(false);
        selectLedgers();
    } catch (const Error& e) {
        showError(m_interaction, e);
        return false;
    }
    try {
        // The workstation's own settings file; without it those settings are not offered.
        m_context.setService<clsINIFiler>(
            std::make_shared<clsINIFiler>(clsINIFiler::FilePath(m_settings, m_paths.folders)));
    } catch (const Error& e) {
        // The error is shown, but start-up goes on without the settings file.
        showError(m_interaction, e);
    }
    m_window = std::make_unique<frmMDIMain>(m_interaction);
    // From here on, messages and the start-up windows are parented to the main window, so they
    // appear over it.
    m_interaction.setParent(m_window.get());
    m_windows.setParent(m_window.get());
    connect(m_window.get(), &frmMDIMain::toolbarCommand, this, &AppController::toolbarCommand);
    connect(m_window->mnuSetupCategories, &QAction::triggered, this, [this] {
        frmSetupCategory window(m_context, m_window.get());
        window.exec();
    });
    connect(m_window->mnuSetupCompany, &QAction::triggered, this, [this] {
        frmSetupCompany window(m_context, m_window.get());
        if (window.exec() == QDialog::Accepted)
            showDatabase();
    });
    connect(m_window->mnuSetupBranches, &QAction::triggered, this, [this] {
        frmSetupBranches window(m_context, m_window.get());
        window.exec();
    });
    // Each pricing entry checks the edit-rates right again when it is chosen and tells the user,
    // rather than opening the window.
    const auto addPricingWindow = [this](const QString& text, auto open) {
        connect(m_window->mnuPricing->addAction(text), &QAction::triggered, this, [this, open] {
            if (!m_context.gUser->CheckPermission(kEditRates)) {
                m_interaction.inform(QStringLiteral("You do not have the rights to edit rates."), kAppTitle,
                                     Interaction::Icon::Exclamation);
                return;
            }
            open();
        });
    };
    addPricingWindow(QStringLiteral("&Rates..."), [this] { frmSetupRates(m_context, m_window.get()).exec(); });
    addPricingWindow(QStringLiteral("&Check Rates..."), [this] { frmCheckRates(m_context, m_window.get()).exec(); });
    addPricingWindow(QStringLiteral("&Seasons..."), [this] { frmSetupSeason(m_context, m_window.get()).exec(); });
    addPricingWindow(QStringLiteral("S&pecials..."), [this] { frmSetupSpecials(m_context, m_window.get()).exec(); });
    addPricingWindow(QStringLiteral("Price &Matrices..."),
                     [this] { frmSetupRatePriceMatrices(m_context, m_window.get()).exec(); });
    // The waiting list window is not built yet.
    m_window->toolbarAction(6)->setVisible(false);
    connect(m_window.get(), &frmMDIMain::loginRequested, this, &AppController::login);
    connect(m_window.get(), &frmMDIMain::setupUsersRequested, this, [this] {
        if (!m_context.gUser->CheckPermission(kUsersSetup)) {
            m_interaction.inform(QStringLiteral("You do not have the rights to set up users."), kAppTitle,
                                 Interaction::Icon::Exclamation);
            return;
        }
        frmSetupUsers window(m_context, m_window.get());
        window.exec();
    });
    new ReservationsMenu(m_context, m_window->menuBar(), m_window.get());
    new CashieringMenu(m_context, m_window->menuBar(), m_window.get());
    new ContractsMenu(m_context, m_window->menuBar(), m_window.get());
    // AccountingMenu is a QObject child of the main window, which deletes it.
    new AccountingMenu(m_context, m_window->menuBar(), m_window.get());
    // Captions and rights are set before the window shows, while nobody is logged in, so only the
    // commands open to a logged-out user are enabled.
    showDatabase();
    applyRights();
    m_window->show();
    // The login starts once the main window is the active one.
    m_window->TimerLogin->start();
    return true;
}

void AppController::selectLedgers()
{
    // With a package linked, customers and suppliers live in its ledgers, and a
    // document for an account it does not hold is refused.
    std::shared_ptr<PackageConnector> package =
        std::make_shared<FilePackageConnector>(m_settings.PastelPath(), LinksLedgers(m_context.gAccountingInterface));
    // Pastel's own record files are read through the dictionary of its version (the
    // workstation's PastelVersion); without the dictionary the program cannot go on.
    package = WithPackageRecordFiles(package, m_context.gAccountingInterface, QCoreApplication::applicationDirPath(),
                                     m_settings.Read(QStringLiteral("PastelVersion")).toInt());
    // The ledgers and the accounting both receive the same wrapped connector.
    SelectLedgers(m_context, m_context.gAccountingInterface, package);
    // The invoices the status changes post go to the package, or are numbered in-house.
    SelectAccounting(m_context, package);
}

void AppController::openItemSetup()
{
    frmItemSetup window(m_context, m_window.get());
    window.exec();
}

void AppController::applyRights()
{
    // in is false when there is no user object as well as when there is no session, and holds then
    // answers false without calling HoldsRight.
    const bool in = m_context.gUser && m_context.gUser->ActiveSession;
    const auto holds = [this, in](qint64 right) { return in && HoldsRight(m_context, right); };
    m_window->mnuSetupCompany->setEnabled(holds(kUsersSetup));
    m_window->mnuSetupUsers->setEnabled(holds(kUsersSetup));
    m_window->mnuSetupCategories->setEnabled(holds(kEditCategories));
    m_window->mnuSetupBranches->setEnabled(holds(kEditBranches));
    m_window->mnuPricing->setEnabled(holds(kEditRates));
    // Before a login the database set may be chosen only while the database has no users.
    bool mayChoose = false;
    try {
        // Example: logged out on a database that already has users gives false whatever
        // MayChooseDatabase answers; with no connection, or with no users, MayChooseDatabase alone
        // decides.
        mayChoose =
            (in || !m_context.gConnection || !AnyUserExists(*m_context.gConnection)) && MayChooseDatabase(m_context);
    } catch (const Error&) {
        // When a check throws, choosing stays open only to a user who is not logged in.
        mayChoose = !in;
    }
    // Positions 7, 11 and 12 are the database-set setup, the live database and the demonstration
    // database that toolbarCommand handles.
    for (int position : {7, 11, 12})
        m_window->toolbarAction(position)->setEnabled(mayChoose);
    // Start over (13) and restore (15) replace the data and need the select-database right; backup
    // (14) is not touched here.
    for (int position : {13, 15})
        m_window->toolbarAction(position)->setEnabled(holds(kSelectDatabase));
}

void AppController::login()
{
    // The window is shown as logged out before asking, so a failed or cancelled login leaves the
    // commands withdrawn.
    m_window->LoggedIn(false);
    m_window->ShowActiveUser(false);
    applyRights();
    LoginHooks hooks;
    // Authenticate calls these hooks; the branch picked in frmSelectBranch becomes the selected
    // branch, and clearing sets it to 0.
    hooks.reloadParameters = [this] { m_context.gParameters->Refresh(); };
    hooks.selectBranchAtLogin = [this] { return m_context.gParameters->SelectBranchAtLogin; };
    hooks.clearBranch = [this] { m_context.gSelectedBranch = 0; };
    hooks.selectBranch = [this] {
        frmSelectBranch window(m_context, m_window.get());
        window.exec();
        m_context.gSelectedBranch = window.SelectedBranch();
    };
    try {
        frmAuth window(m_context, m_window.get());
        // A key-tag reader on this workstation logs in by tag as well.
        TagReader reader;
        // An absent, non-numeric or zero port leaves the reader closed; the reader is local, so it
        // listens only while this login runs.
        if (const auto port = settingToNumber(m_settings.Read(QStringLiteral("TagReaderPort"))); port && *port > 0) {
            try {
                reader.open(SerialSettings{*port});
                connect(&reader, &TagReader::tagRead, &window, &frmAuth::TagCodeRead);
            } catch (const Error& e) {
                // A reader that fails to open is reported, and the login goes on without tags.
                showError(m_interaction, e);
            }
        }
        m_context.gUser->Authenticate(window, hooks);
    } catch (const Error& e) {
        showError(m_interaction, e);
        return;
    }
    const clsUser& user = *m_context.gUser;
    // Without an active session, the logged-out state set at the start stays in place.
    if (!user.ActiveSession)
        return;
    m_window->ShowActiveUser(true, user.UserName);
    m_window->LoggedIn(user.CheckPermission(kItemGrid));
    applyRights();
    showChart();
}

void AppController::showChart()
{
    const bool allowed = m_context.gUser->ActiveSession && m_context.gUser->CheckPermission(kItemGrid);
    // The chart is created once and only reloaded afterwards; when the user lacks the item-grid
    // right, an existing chart is hidden, not destroyed.
    if (!m_chart && allowed) {
        m_chart = new frmGridItem(m_context, &m_registry, m_window.get());
        m_window->setCentralWidget(m_chart);
        m_chart->TellWhenFleetEmpty();
    } else if (m_chart && allowed) {
        m_chart->Reload();
    }
    if (m_chart) {
        m_chart->setVisible(allowed);
        m_chart->grdItems->setFocus();
    }
}

void AppController::showDatabase()
{
    m_window->ShowDatabasePath(m_context.gConnection->parsedLocation().display());
    m_window->SetCaption(m_context.gParameters ? m_context.gParameters->CompanyName : QString());
    // Every package shows the company in use; without one the panel is hidden.
    QString interfaceName;
    switch (m_context.gAccountingInterface) {
    case AccountingInterface::None:
        break;
    case AccountingInterface::Pastel:
        interfaceName = QStringLiteral("Pastel");
        break;
    case AccountingInterface::PastelEVO:
        interfaceName = QStringLiteral("PastelEVO");
        break;
    case AccountingInterface::SageOne:
        interfaceName = QStringLiteral("SageOne");
        break;
    case AccountingInterface::MYOB:
        interfaceName = QStringLiteral("MYOB");
        break;
    case AccountingInterface::Xero:
        interfaceName = QStringLiteral("Xero");
        break;
    }
    m_window->ShowPastelPath(interfaceName, m_settings.PastelPath());
}

void AppController::ReloadAfterSetupChange()
{
    bool replaced = false;
    try {
        // A database that does not open leaves the previous one open.
        replaced = m_startup.SwitchDatabase();
        selectLedgers();
    } catch (const Error& e) {
        // Not even the previous database opens again: nothing can go on.
        showError(m_interaction, e);
        // The exit question is skipped because the program cannot go on.
        m_window->setSkipExitQuestion(true);
        m_window->close();
        return;
    }
    if (replaced) {
        // The user and rights belong to the database logged in to: another one (or data
        // started over or restored) needs a login of its own.
        *m_context.gUser = clsUser(m_context);
        m_window->LoggedIn(false);
        m_window->ShowActiveUser(false);
        m_window->TimerLogin->start();
    }
    // Captions, rights and the chart are refreshed whether or not the database was replaced.
    showDatabase();
    applyRights();
    if (m_chart)
        m_chart->Reload();
}

void AppController::switchTo(const QString& location)
{
    try {
        // The choice is checked and the folders are made before the settings change, so a refusal
        // leaves the stored location as it was.
        RequireDatabaseChoice(m_context);
        ensureDataFolders(m_paths.documentsFolder);
        m_settings.setPath(location);
        m_settings.setDatabaseType(0);
    } catch (const Error& e) {
        showError(m_interaction, e);
        return;
    }
    ReloadAfterSetupChange();
}

void AppController::toolbarCommand(int position)
{
    switch (position) {
    case 1: {
        frmSearchCustomer window(m_context, m_window.get());
        // The customer search is given the logged-in user's id.
        window.UserID = m_context.gUser->UserId;
        window.exec();
        break;
    }
    case 2: {
        frmSearchSupplier window(m_context, m_window.get());
        window.exec();
        break;
    }
    case 3:
        openItemSetup();
        break;
    case 4:
        showChart();
        break;
    case 7:
        try {
            RequireDatabaseChoice(m_context);
        } catch (const Error& e) {
            showError(m_interaction, e);
            break;
        }
        if (m_windows.setupDatabaseSet(true))
            ReloadAfterSetupChange();
        break;
    case 11:
        switchTo(liveDatabasePath(m_paths.documentsFolder));
        break;
    case 12:
        try {
            RequireDatabaseChoice(m_context);
        } catch (const Error& e) {
            showError(m_interaction, e);
            break;
        }
        // The demo flag holds only for this one reload and is cleared after it.
        m_startup.setUseDemo(true);
        ReloadAfterSetupChange();
        m_startup.setUseDemo(false);
        break;
    case 13:
        try {
            // A start over that returns false has changed nothing and needs no reload.
            if (StartOver(m_context, m_interaction, m_context.gDatabasePath, m_context.clock().today()))
                ReloadAfterSetupChange();
        } catch (const Error& e) {
            showError(m_interaction, e);
        }
        break;
    case 14:
    case 15: {
        // Positions 14 and 15 share the backup window in its two modes; only a restore that went
        // through triggers a reload.
        frmBackUp window(m_context, position == 14 ? frmBackUp::Mode::Backup : frmBackUp::Mode::Restore,
                         m_window.get());
        window.exec();
        if (window.Restored)
            ReloadAfterSetupChange();
        break;
    }
    default:
        break;
    }
}

}  // namespace rvh
