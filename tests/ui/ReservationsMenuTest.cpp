/*
 * Checks the reservations menu: its commands refuse users without the booking chart right, open
 * reservations and groups only for numbers that exist, and open the group window for a new group.
 * Number prompts are answered by queued replies, and each modal window is inspected by a whenModal
 * handler, then closed by reject so the triggering call returns.
 */
#include "ReservationTestSupport.h"
#include "ReservationsMenu.h"
#include "WindowTestSupport.h"
#include "frmGroup.h"
#include "reservations/Group.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace rvh {
namespace {

class ReservationsMenuTest : public ReservationTest {};

// Reservation windows need the booking chart's right; a number that is no reservation
// opens nothing.
TEST_P(ReservationsMenuTest, TheReservationCommandsCheckTheRightAndTheNumber)
{
    QMainWindow window;
    // Parented to the window, which deletes it.
    auto* menu = new ReservationsMenu(*context, window.menuBar(), &window);
    EXPECT_EQ(menu->menu()->title(), QStringLiteral("&Reservations"));
    const auto action = [&](const char* name) {
        QAction* found = menu->menu()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };

    // This permission alone lacks the needed right, so both commands are refused before a number
    // is asked for.
    context->gUser->Permission = kEditReservationDetails;
    action("mnuNewReservation")->trigger();
    action("mnuChangeOver")->trigger();
    context->gUser->Permission = kAdministratorMask;
    // 999 names no reservation; abc is no number at all.
    interaction.answer(QStringLiteral("999"));
    action("mnuOpenReservation")->trigger();
    interaction.answer(QStringLiteral("abc"));
    action("mnuChangeOver")->trigger();
    const QString refused = QStringLiteral("You do not have the rights to make or change reservations.");
    const QString prompt = QStringLiteral("Reservation number :");
    EXPECT_EQ(interaction.messages(),
              (QStringList{refused, refused, prompt,
                           QStringLiteral("Reservation not found. Invalid number entered or Reservation out of date."),
                           prompt, QStringLiteral("Please enter a valid reservation number.")}));
    // Both queued answers were taken, which shows the refused commands asked for nothing.
    EXPECT_TRUE(interaction.allAnswersUsed());
}

// The group window is reached from the menu as well as from the booking chart.
TEST_P(ReservationsMenuTest, TheGroupCommandsOpenTheGroupWindow)
{
    clsGroupReservation stored(*context);
    stored.Description = QStringLiteral("Choir");
    // The first stored group, which the prompts below find as number 1.
    stored.Save();
    QMainWindow window;
    auto* menu = new ReservationsMenu(*context, window.menuBar(), &window);
    QAction* open = menu->menu()->findChild<QAction*>(QStringLiteral("mnuOpenGroup"));
    QAction* create = menu->menu()->findChild<QAction*>(QStringLiteral("mnuNewGroup"));
    ASSERT_TRUE(open && create);

    interaction.answer(QStringLiteral("7"));
    open->trigger();
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("There is no group 7."));

    QString shown;
    whenModal<frmGroup>([&](frmGroup& form) {
        shown = form.windowTitle() + QStringLiteral("|") + form.txtDescription->text();
        form.reject();
    });
    // Answering 1 opens the stored group, titled with its number and showing its description.
    interaction.answer(QStringLiteral("1"));
    open->trigger();
    EXPECT_EQ(shown, QStringLiteral("Group # 1|Choir"));

    whenModal<frmGroup>([&](frmGroup& form) {
        shown = form.windowTitle();
        form.reject();
    });
    create->trigger();
    EXPECT_EQ(shown, QStringLiteral("New Group"));
}

RVH_INSTANTIATE_DATABASE_TEST(ReservationsMenuTest);

}  // namespace
}  // namespace rvh
