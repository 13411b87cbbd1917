/*
 * Tests the supervisor-password dialog both on its own and as the window behind the
 * SupervisorPrompt service that the core asks through. The two users differ only in
 * kShowFinancialInfo: the one without it is refused as a supervisor and the one with it is
 * accepted. Each user message is checked through the interaction log, including its icon.
 * whenModal drives the dialog when SupervisorConfirms opens it modally.
 */
#include "UsersTestSupport.h"
#include "WindowTestSupport.h"
#include "frmConfirmSupervisor.h"
#include "reservations/ReservationStatus.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rvh {
namespace {

class frmConfirmSupervisorWindow : public UsersTest {};

TEST_P(frmConfirmSupervisorWindow, AcceptsOnlyASupervisorsPassword)
{
    addUser(QStringLiteral("admin"), QStringLiteral("adminpw"), kAdministratorMask);
    addUser(QStringLiteral("super"), QStringLiteral("superpw"), kAdministratorMask | kShowFinancialInfo);
    frmConfirmSupervisor form(*context);
    form.show();
    auto* password = child<QLineEdit>(form, "txtPassword");
    QPushButton* ok = child<QPushButton>(form, "cmdOK");

    // OK with an empty field gives the exclamation prompt before any password is typed.
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::keyClicks(password, QStringLiteral("adminpw"));
    // A valid password of a user without supervisor rights is refused: the form stays open, the
    // field is cleared and a critical message is shown.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_FALSE(form.ValidSupervisor());
    ASSERT_EQ(interaction.log().size(), 2);
    EXPECT_EQ(interaction.log()[0].message, QStringLiteral("Please Enter The Supervisor Password."));
    EXPECT_EQ(interaction.log()[0].icon, Interaction::Icon::Exclamation);
    EXPECT_EQ(interaction.log()[1].message, QStringLiteral("Invalid Supervisor Password"));
    EXPECT_EQ(interaction.log()[1].icon, Interaction::Icon::Critical);

    QTest::keyClicks(password, QStringLiteral("superpw"));
    // Return accepts the dialog just as OK does.
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.ValidSupervisor());
    EXPECT_EQ(form.SupervisorUserName(), QStringLiteral("super"));
}

// The status changes that need a supervisor ask through this window.
TEST_P(frmConfirmSupervisorWindow, IsWhatTheWindowsShowWhenTheCoreAsksForASupervisor)
{
    addUser(QStringLiteral("super"), QStringLiteral("superpw"), kAdministratorMask | kShowFinancialInfo);
    // Registering ConfirmSupervisorWindow makes SupervisorConfirms open frmConfirmSupervisor, and
    // the handler below fills it in when it appears.
    context->setService<SupervisorPrompt>(std::make_shared<ConfirmSupervisorWindow>());

    bool shown = false;
    whenModal<frmConfirmSupervisor>([&](frmConfirmSupervisor& form) {
        shown = true;
        QTest::keyClicks(child<QLineEdit>(form, "txtPassword"), QStringLiteral("superpw"));
        QTest::mouseClick(child<QPushButton>(form, "cmdOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(SupervisorConfirms(*context));
    EXPECT_TRUE(shown);

    // Cancel makes SupervisorConfirms return false.
    whenModal<frmConfirmSupervisor>(
        [](frmConfirmSupervisor& form) { QTest::mouseClick(child<QPushButton>(form, "cmdCancel"), Qt::LeftButton); });
    EXPECT_FALSE(SupervisorConfirms(*context));
    // No log entry means no separate message-box prompt was used alongside the window.
    EXPECT_TRUE(interaction.log().isEmpty()) << "asked for a password besides the window";
}

RVH_INSTANTIATE_DATABASE_TEST(frmConfirmSupervisorWindow);

}  // namespace
}  // namespace rvh
