#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace rvh {

class Interaction;

// The main window: File menu, the toolbar that opens the working windows,
// and the status bar with the user, the database and the accounting company.
class frmMDIMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDIMain(Interaction& interaction, QWidget* parent = nullptr);

    // Working controls are there only for a logged-in user.
    void LoggedIn(bool loggedIn);
    // "User : " + name, or the panel hidden.
    void ShowActiveUser(bool show, const QString& userName = QString());
    // "Database : " + the database shown without its password.
    void ShowDatabasePath(const QString& shownLocation);
    // The accounting company by interface: "Pastel", "PastelEVO", "Xero", ...; empty hides the panel.
    void ShowPastelPath(const QString& interfaceName, const QString& company);
    void SetCaption(const QString& companyName);
    // Closing asks first, unless this is set (e.g. after a fatal start-up error).
    void setSkipExitQuestion(bool skip) { m_skipExitQuestion = skip; }

    QAction* mnuLogin;
    QAction* mnuSetupCompany;
    QAction* mnuSetupUsers;
    QAction* mnuSetupCategories;
    QAction* mnuSetupBranches;
    QAction* mnuExit;
    // Pricing windows; the program adds them.
    QMenu* mnuPricing;
    QToolBar* ToolbarMain;
    QTimer* TimerLogin;

    // Toolbar commands, by the position they had: 1 customers, 2 suppliers, 3 item setup,
    // 4 booking chart, 6 waiting list, 7 database sets, 11 live, 12 demo, 13 start over,
    // 14 backup, 15 restore.
    QAction* toolbarAction(int position) const;

signals:
    void loginRequested();
    void setupUsersRequested();
    void toolbarCommand(int position);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Interaction& m_interaction;
    QLabel* m_userPanel;
    QLabel* m_pathPanel;
    QLabel* m_pastelPanel;
    QList<std::pair<int, QAction*>> m_toolbarActions;
    bool m_skipExitQuestion = false;
};

}  // namespace rvh
