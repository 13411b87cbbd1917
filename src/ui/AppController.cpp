#include "AppController.h"

#include "CashieringMenu.h"
#include "DataFolders.h"
#include "Errors.h"
#include "ReservationsMenu.h"
#include "SerialDevices.h"
#include "Users.h"
#include "accounting/FilePackageConnector.h"
#include "accounting/PackageConnector.h"
#include "frmAuth.h"
#include "frmBackUp.h"
#include "frmCheckRates.h"
#include "frmItemSetup.h"
#include "frmSearchCustomer.h"
#include "frmSearchSupplier.h"
#include "frmSelectBranch.h"
#include "frmSetupBranches.h"
#include "frmSetupCategory.h"
#include "frmSetupRatePriceMatrices.h"
#include "frmSetupRates.h"
#include "frmSetupSeason.h"
#include "frmSetupSpecials.h"
#include "frmSetupUsers.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace rvh {

AppController::AppController(StartupPaths paths, Startup::UpdaterRunner runUpdater, bool demo, const QString& location)
    : m_paths(paths), m_registry(paths.folders.configFolder), m_settings(m_registry),
      m_windows(m_context, m_settings, [this] { return m_startup.settingsFolder(); }),
      m_startup(m_context, m_settings, m_windows, paths, std::move(runUpdater))
{
    m_context.setInteraction(&m_interaction);
    m_startup.setUseDemo(demo);
    m_startup.setLocation(location);
    m_windows.setItemSetup([this] { openItemSetup(); });
}

AppController::~AppController()
{
    m_startup.Shutdown();
}

bool AppController::start()
{
    try {
        if (!m_startup.Main())
            return false;
        selectLedgers();
    } catch (const Error& e) {
        showError(m_interaction, e);
        return false;
    }
    m_window = std::make_unique<frmMDIMain>(m_interaction);
    m_interaction.setParent(m_window.get());
    m_windows.setParent(m_window.get());
    connect(m_window.get(), &frmMDIMain::toolbarCommand, this, &AppController::toolbarCommand);
    connect(m_window->mnuSetupCategories, &QAction::triggered, this, [this] {
        frmSetupCategory window(m_context, m_window.get());
        window.exec();
    });
    connect(m_window->mnuSetupBranches, &QAction::triggered, this, [this] {
        frmSetupBranches window(m_context, m_window.get());
        window.exec();
    });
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
    // The booking chart and waiting list windows are not built yet.
    for (int position : {4, 6})
        m_window->toolbarAction(position)->setVisible(false);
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
    showDatabase();
    m_window->show();
    // The login starts once the main window is the active one.
    m_window->TimerLogin->start();
    return true;
}

void AppController::selectLedgers()
{
    // With a package linked, customers and suppliers live in its ledgers.
    SelectLedgers(m_context, m_context.gAccountingInterface,
                  std::make_shared<FilePackageConnector>(m_settings.PastelPath()));
}

void AppController::openItemSetup()
{
    frmItemSetup window(m_context, m_window.get());
    window.exec();
}

void AppController::login()
{
    m_window->LoggedIn(false);
    m_window->ShowActiveUser(false);
    LoginHooks hooks;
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
        if (const auto port = settingToNumber(m_settings.Read(QStringLiteral("TagReaderPort"))); port && *port > 0) {
            try {
                reader.open(SerialSettings{*port});
                connect(&reader, &TagReader::tagRead, &window, &frmAuth::TagCodeRead);
            } catch (const Error& e) {
                showError(m_interaction, e);
            }
        }
        m_context.gUser->Authenticate(window, hooks);
    } catch (const Error& e) {
        showError(m_interaction, e);
        return;
    }
    const clsUser& user = *m_context.gUser;
    if (!user.ActiveSession)
        return;
    m_window->ShowActiveUser(true, user.UserName);
    m_window->LoggedIn(user.CheckPermission(kItemGrid));
}

void AppController::showDatabase()
{
    m_window->ShowDatabasePath(m_context.gConnection->parsedLocation().display());
    m_window->SetCaption(m_context.gParameters ? m_context.gParameters->CompanyName : QString());
    const bool pastel = m_context.gAccountingInterface == AccountingInterface::Pastel ||
                        m_context.gAccountingInterface == AccountingInterface::PastelEVO ||
                        m_context.gAccountingInterface == AccountingInterface::Xero;
    const QString interfaceName = m_context.gAccountingInterface == AccountingInterface::PastelEVO
                                      ? QStringLiteral("PastelEVO")
                                  : m_context.gAccountingInterface == AccountingInterface::Xero ? QStringLiteral("Xero")
                                  : pastel ? QStringLiteral("Pastel")
                                           : QString();
    m_window->ShowPastelPath(interfaceName, m_settings.PastelPath());
}

void AppController::ReloadAfterSetupChange()
{
    try {
        // A database that does not open leaves the previous one open.
        m_startup.SwitchDatabase();
        selectLedgers();
    } catch (const Error& e) {
        // Not even the previous database opens again: nothing can go on.
        showError(m_interaction, e);
        m_window->setSkipExitQuestion(true);
        m_window->close();
        return;
    }
    showDatabase();
}

void AppController::switchTo(const QString& location)
{
    try {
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
    case 7:
        if (m_windows.setupDatabaseSet(true))
            ReloadAfterSetupChange();
        break;
    case 11:
        switchTo(liveDatabasePath(m_paths.documentsFolder));
        break;
    case 12:
        m_startup.setUseDemo(true);
        ReloadAfterSetupChange();
        m_startup.setUseDemo(false);
        break;
    case 13:
        try {
            if (StartOver(*m_context.gConnection, m_interaction, m_context.gDatabasePath, m_paths.demoStatements,
                          m_context.clock().today()))
                ReloadAfterSetupChange();
        } catch (const Error& e) {
            showError(m_interaction, e);
        }
        break;
    case 14:
    case 15: {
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
