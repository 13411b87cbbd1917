/*
 * Checks the main window's exit question, its toolbar before and after login, and its status bar
 * panels, with a scripted interaction supplying answers and recording messages. Panel texts are
 * read from the status bar's visible labels, so a hidden panel counts as absent.
 */
#include "QtPrinters.h"
#include "ScriptedInteraction.h"
#include "frmMDIMain.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>

namespace rvh {
namespace {

// Collects the text of status bar labels visible relative to the window, so hidden panels drop out
// even when the window itself was never shown.
QStringList statusTexts(const frmMDIMain& window)
{
    QStringList texts;
    for (const QLabel* label : window.statusBar()->findChildren<QLabel*>())
        if (label->isVisibleTo(const_cast<frmMDIMain*>(&window)))
            texts << label->text();
    return texts;
}

TEST(frmMDIMain, ClosingAsksFirstAndNoKeepsTheWindow)
{
    ScriptedInteraction interaction;
    frmMDIMain window(interaction);
    window.show();
    // A no to the exit question cancels the close, so close returns false and the window stays.
    interaction.answer(false);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    interaction.answer(true);
    EXPECT_TRUE(window.close());
    // Each of the two close attempts asked once.
    ASSERT_EQ(interaction.log().size(), 2);
    EXPECT_EQ(interaction.log()[0].message, QStringLiteral("Are you sure you want to exit ?"));
    EXPECT_EQ(interaction.log()[0].icon, Interaction::Icon::Exclamation);
}

TEST(frmMDIMain, WorkingCommandsWaitForALoginAndThePanelsSayWhoAndWhere)
{
    ScriptedInteraction interaction;
    frmMDIMain window(interaction);
    // Turns off the exit question, so no answer has to be queued for it.
    window.setSkipExitQuestion(true);
    // Before login, the action in slot 4 is disabled while slot 7 stays enabled; slot 5 has no
    // action at all.
    EXPECT_FALSE(window.toolbarAction(4)->isEnabled());
    EXPECT_TRUE(window.toolbarAction(7)->isEnabled());  // database sets stay available
    EXPECT_EQ(window.toolbarAction(5), nullptr);

    window.LoggedIn(true);
    EXPECT_TRUE(window.toolbarAction(4)->isEnabled());
    QSignalSpy commands(&window, &frmMDIMain::toolbarCommand);
    // Triggering an action emits toolbarCommand carrying its slot number, here 13.
    window.toolbarAction(13)->trigger();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0][0].toInt(), 13);

    window.ShowActiveUser(true, QStringLiteral("Thandi"));
    window.ShowDatabasePath(QStringLiteral("PostgreSQL clerk@db:5432/hire"));
    window.ShowPastelPath(QStringLiteral("Xero"), QStringLiteral("Demo Org"));
    const QStringList texts = statusTexts(window);
    EXPECT_TRUE(texts.contains(QStringLiteral("User : Thandi")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Database : PostgreSQL clerk@db:5432/hire")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Xero Organization : Demo Org")));
}

TEST(frmMDIMain, TheAccountingPanelNamesTheCompanyOfEveryPackage)
{
    ScriptedInteraction interaction;
    frmMDIMain window(interaction);
    window.setSkipExitQuestion(true);
    const struct {
        const char* interfaceName;
        const char* shown;  // empty: the panel is hidden
    } cases[] = {
        {"Pastel", "Pastel Path : C:/Co"},     {"PastelEVO", "Evolution Company : C:/Co"},
        {"Xero", "Xero Organization : C:/Co"}, {"SageOne", "Sage One Company : C:/Co"},
        {"MYOB", "MYOB Company : C:/Co"},      {"", ""},
    };
    for (const auto& c : cases) {
        // Each call replaces the panel; filtering on the path keeps only the accounting label,
        // which carries the interface's own prefix, and an empty interface name hides it.
        window.ShowPastelPath(QString::fromLatin1(c.interfaceName), QStringLiteral("C:/Co"));
        const QStringList shown = statusTexts(window).filter(QStringLiteral("C:/Co"));
        EXPECT_EQ(shown, c.shown[0] ? QStringList{QString::fromLatin1(c.shown)} : QStringList()) << c.interfaceName;
    }
}

}  // namespace
}  // namespace rvh
