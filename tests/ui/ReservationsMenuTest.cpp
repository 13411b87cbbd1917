#include "ReservationTestSupport.h"
#include "ReservationsMenu.h"

#include <QAction>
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
    auto* menu = new ReservationsMenu(*context, window.menuBar(), &window);
    EXPECT_EQ(menu->menu()->title(), QStringLiteral("&Reservations"));
    const auto action = [&](const char* name) {
        QAction* found = menu->menu()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };

    context->gUser->Permission = kEditReservationDetails;
    action("mnuNewReservation")->trigger();
    action("mnuChangeOver")->trigger();
    context->gUser->Permission = kAdministratorMask;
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
    EXPECT_TRUE(interaction.allAnswersUsed());
}

RVH_INSTANTIATE_DATABASE_TEST(ReservationsMenuTest);

}  // namespace
}  // namespace rvh
