/*
 * Implements the start-up window hooks by running each form modally over the parent given to
 * setParent, taking the clock, the interaction and the rest of the state from the shared Context.
 * Each result is read from the form's public fields after exec returns: selectDatabase gives a
 * location or nullopt, and setupDatabaseSet says whether a set was chosen. Item setup has no form
 * of its own here; it runs the callback handed to setItemSetup, so it does nothing until that is
 * called.
 */
#include "AppStartupWindows.h"

#include "Errors.h"
#include "PasswordFile.h"
#include "frmDateCheck.h"
#include "frmSelectDatabase.h"
#include "frmSetupDatabaseSet.h"
#include "frmSetupTaxTypes.h"
#include "frmTaxAdjustment.h"

#include <QGuiApplication>
#include <QScreen>

namespace rvh {

AppStartupWindows::AppStartupWindows(Context& context, WorkstationSettings& settings,
                                     std::function<QString()> settingsFolder)
    : m_context(context), m_settings(settings), m_settingsFolder(std::move(settingsFolder))
{
}

void AppStartupWindows::showDateCheck()
{
    frmDateCheck window(m_context.clock(), m_context.interaction(), m_parent);
    window.exec();
}

// Gives 0 when Qt has no primary screen to report.
int AppStartupWindows::screenHeight() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

// Gives nullopt when the dialog is cancelled or nothing was changed. A local location, or a server
// one with no password, is returned unchanged.
std::optional<QString> AppStartupWindows::selectDatabase()
{
    frmSelectDatabase window(m_parent);
    if (window.exec() != QDialog::Accepted || !window.Changed)
        return std::nullopt;
    if (!window.isServer() || window.Password.isEmpty())
        return window.Path;
    // The password is appended in quotes with backslashes doubled and single quotes escaped. For
    // example, the password a'b becomes " password='a\'b'" after the path. The result of
    // storeConnectionPassword is returned, and an Error from it is shown and gives nullopt.
    try {
        // The password goes to the password file, never into the stored location.
        return storeConnectionPassword(window.Path + QStringLiteral(" password='") +
                                       QString(window.Password)
                                           .replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                                           .replace(QLatin1Char('\''), QLatin1String("\\'")) +
                                       QLatin1Char('\''));
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return std::nullopt;
    }
}

bool AppStartupWindows::setupDatabaseSet(bool selectMode)
{
    // The settings folder callback runs each time the window opens, not at construction, so it
    // gives the folder as it is at that moment.
    frmSetupDatabaseSet window(m_settingsFolder(), m_settings, m_context.interaction(), selectMode, m_parent);
    window.exec();
    return window.DatabaseSetChosen;
}

void AppStartupWindows::openItemSetup()
{
    // With no callback set this does nothing.
    if (m_itemSetup)
        m_itemSetup();
}

void AppStartupWindows::openTaxAdjustment()
{
    frmTaxAdjustment window(m_context, m_parent);
    window.exec();
}

void AppStartupWindows::openTaxTypeSetup()
{
    frmSetupTaxTypes window(m_context, m_parent);
    window.exec();
}

}  // namespace rvh
