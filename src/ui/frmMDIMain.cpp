/*
 * Builds the main window: a File menu, a Pricing menu, a toolbar made from a fixed table, three
 * status-bar panels and a login timer. Menu and toolbar actions are only forwarded as signals
 * (loginRequested, setupUsersRequested, and toolbarCommand with a position number), so the owner
 * decides what each one does. LoggedIn enables the setup items, the Pricing menu and each toolbar
 * action according to its needsLogin flag; the constructor calls it with false, so the window
 * starts logged out. Once started, the timer emits loginRequested as soon as the window is visible
 * with no modal dialog open. Closing asks for confirmation unless skipping was set.
 */
#include "frmMDIMain.h"

#include "Interaction.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace rvh {

namespace {

struct ToolbarButton {
    int position;
    const char* text;
    const char* tip;
    QStyle::StandardPixmap icon;
    bool needsLogin;
};

// toolbarCommand emits these positions and toolbarAction looks them up by them; the gaps at 5 and
// 10 mark where separators go. Only Database Sets has needsLogin false, so it is the one toolbar
// action enabled while logged out.
const ToolbarButton kButtons[] = {
    {1, "Customers", "Customers", QStyle::SP_FileDialogContentsView, true},
    {2, "Suppliers", "Suppliers", QStyle::SP_FileDialogDetailedView, true},
    {3, "Items", "Hire item setup", QStyle::SP_DriveHDIcon, true},
    {4, "Booking Chart", "Booking chart", QStyle::SP_FileDialogListView, true},
    {6, "Waiting List", "Waiting list", QStyle::SP_FileDialogInfoView, true},
    {7, "Database Sets", "Select a database set", QStyle::SP_DirIcon, false},
    {11, "Live", "Switch to the live database", QStyle::SP_DialogApplyButton, true},
    {12, "Demo", "Switch to the demonstration database", QStyle::SP_DialogHelpButton, true},
    {13, "Start Over", "Delete all data and start over", QStyle::SP_TrashIcon, true},
    {14, "Backup", "Backup Database", QStyle::SP_DialogSaveButton, true},
    {15, "Restore", "Restore Database", QStyle::SP_DialogOpenButton, true},
};

}  // namespace

frmMDIMain::frmMDIMain(Interaction& interaction, QWidget* parent) : QMainWindow(parent), m_interaction(interaction)
{
    setWindowTitle(kAppTitle);
    resize(1200, 760);

    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuLogin = mnuFile->addAction(QStringLiteral("&Login"));
    mnuLogin->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuFile->addSeparator();
    mnuSetupCompany = mnuFile->addAction(QStringLiteral("C&ompany Settings..."));
    mnuSetupUsers = mnuFile->addAction(QStringLiteral("&Users..."));
    mnuSetupCategories = mnuFile->addAction(QStringLiteral("&Categories..."));
    mnuSetupBranches = mnuFile->addAction(QStringLiteral("&Branches..."));
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuExit->setShortcut(QKeySequence::Quit);
    mnuPricing = menuBar()->addMenu(QStringLiteral("&Pricing"));
    connect(mnuLogin, &QAction::triggered, this, &frmMDIMain::loginRequested);
    connect(mnuSetupUsers, &QAction::triggered, this, &frmMDIMain::setupUsersRequested);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    ToolbarMain = addToolBar(QStringLiteral("Main"));
    ToolbarMain->setObjectName(QStringLiteral("ToolbarMain"));
    ToolbarMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    int previous = 0;
    for (const ToolbarButton& b : kButtons) {
        // Positions 5 and 10 were separators.
        if ((previous < 5 && b.position > 5) || (previous < 10 && b.position > 10))
            ToolbarMain->addSeparator();
        previous = b.position;
        QAction* action = ToolbarMain->addAction(style()->standardIcon(b.icon), QString::fromLatin1(b.text));
        action->setToolTip(QString::fromLatin1(b.tip));
        // The flag is kept as a dynamic property so LoggedIn can read it back from the action
        // alone.
        action->setProperty("needsLogin", b.needsLogin);
        const int position = b.position;
        // The lambda captures the position by value, so each action emits its own number.
        connect(action, &QAction::triggered, this, [this, position] { emit toolbarCommand(position); });
        m_toolbarActions.append({b.position, action});
    }

    m_userPanel = new QLabel(this);
    m_userPanel->setToolTip(QStringLiteral("Active User"));
    m_pathPanel = new QLabel(this);
    m_pathPanel->setToolTip(QStringLiteral("Database Path"));
    m_pastelPanel = new QLabel(this);
    m_pastelPanel->setToolTip(QStringLiteral("Pastel Path"));
    statusBar()->addWidget(m_userPanel);
    // Stretch factor 1 gives the path panel the spare width; the accounting panel sits at the
    // right as a permanent widget.
    statusBar()->addWidget(m_pathPanel, 1);
    statusBar()->addPermanentWidget(m_pastelPanel);
    // The user and accounting panels start hidden; ShowActiveUser and ShowPastelPath are what show
    // them.
    m_userPanel->hide();
    m_pastelPanel->hide();

    TimerLogin = new QTimer(this);
    // The timer polls every 200 ms until its condition is met.
    TimerLogin->setInterval(200);
    connect(TimerLogin, &QTimer::timeout, this, [this] {
        // Wait while another window is in front (a dialog still open).
        if (!isVisible() || QApplication::activeModalWidget() != nullptr)
            return;
        // The timer is stopped before emitting, so each start yields a single login request.
        TimerLogin->stop();
        emit loginRequested();
    });

    LoggedIn(false);
}

// Searches the eleven actions one by one; a position not in the table, such as 5 or 10, gives
// nullptr.
QAction* frmMDIMain::toolbarAction(int position) const
{
    for (const auto& [p, action] : m_toolbarActions)
        if (p == position)
            return action;
    return nullptr;
}

void frmMDIMain::LoggedIn(bool loggedIn)
{
    for (QAction* setup : {mnuSetupCompany, mnuSetupUsers, mnuSetupCategories, mnuSetupBranches})
        setup->setEnabled(loggedIn);
    mnuPricing->setEnabled(loggedIn);
    for (const auto& entry : m_toolbarActions) {
        QAction* action = entry.second;
        // An action flagged as needing no login stays enabled in both states.
        action->setEnabled(loggedIn || !action->property("needsLogin").toBool());
    }
}

void frmMDIMain::ShowActiveUser(bool show, const QString& userName)
{
    // The text is set even when hiding, so the panel already holds the name when it is shown
    // again.
    m_userPanel->setText(QStringLiteral("User : ") + userName);
    m_userPanel->setVisible(show);
}

void frmMDIMain::ShowDatabasePath(const QString& shownLocation)
{
    m_pathPanel->setText(QStringLiteral("Database : ") + shownLocation);
}

void frmMDIMain::ShowPastelPath(const QString& interfaceName, const QString& company)
{
    QString label = QStringLiteral("Pastel Path : ");
    // Known interface names get their own label; any other non-empty name keeps the default label,
    // and an empty name hides the panel.
    if (interfaceName == QLatin1String("PastelEVO"))
        label = QStringLiteral("Evolution Company : ");
    else if (interfaceName == QLatin1String("Xero"))
        label = QStringLiteral("Xero Organization : ");
    else if (interfaceName == QLatin1String("SageOne"))
        label = QStringLiteral("Sage One Company : ");
    else if (interfaceName == QLatin1String("MYOB"))
        label = QStringLiteral("MYOB Company : ");
    m_pastelPanel->setText(label + company);
    m_pastelPanel->setVisible(!interfaceName.isEmpty());
}

void frmMDIMain::SetCaption(const QString& companyName)
{
    // An empty company name leaves the bare application title, with no trailing separator.
    setWindowTitle(companyName.isEmpty() ? kAppTitle : kAppTitle + QStringLiteral(" - ") + companyName);
}

void frmMDIMain::closeEvent(QCloseEvent* event)
{
    // Answering No ignores the close event, so the window stays open; with skipping set, the
    // question is never asked.
    if (!m_skipExitQuestion && !m_interaction.askYesNo(QStringLiteral("Are you sure you want to exit ?"), kAppTitle,
                                                       Interaction::Icon::Exclamation)) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace rvh
