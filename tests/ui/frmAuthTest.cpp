/*
 * Tests the login window as used by Authenticate, which shows it modally and returns only when it
 * closes. Each test schedules its input with a zero-delay single-shot timer, which runs once the
 * event loop inside that call is running. The outcome is then checked after Authenticate returns.
 */
#include "UsersTestSupport.h"
#include "WindowTestSupport.h"
#include "frmAuth.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rvh {
namespace {

class frmAuthWindow : public UsersTest {};

TEST_P(frmAuthWindow, TellsEachWrongAttemptAndClosesOnAValidOne)
{
    addUser(QStringLiteral("anna"), QStringLiteral("pw-anna"), kAdministratorMask, QStringLiteral("TAG1"));
    frmAuth form(*context);
    bool stayedOpen = false;
    // A wrong password and then an unknown tag must each give a message while the window stays
    // open with the password cleared and focused; the right password and Return then close it.
    QTimer::singleShot(0, [&] {
        auto* password = child<QLineEdit>(form, "txtPassword");
        QTest::keyClicks(password, QStringLiteral("wrong"));
        QTest::mouseClick(child<QPushButton>(form, "cmdAccept"), Qt::LeftButton);
        form.TagCodeRead(QStringLiteral("TAG2"));
        stayedOpen = form.isVisible() && password->text().isEmpty() && form.focusWidget() == password;
        QTest::keyClicks(password, QStringLiteral("pw-anna"));
        QTest::keyClick(password, Qt::Key_Return);
    });
    EXPECT_TRUE(context->gUser->Authenticate(form));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(form.ValidLogin());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(context->gUser->UserName, QStringLiteral("anna"));
    ASSERT_EQ(interaction.log().size(), 2);
    EXPECT_EQ(interaction.log()[0].message, QStringLiteral("Incorrect Password - Try Again"));
    EXPECT_EQ(interaction.log()[1].message, QStringLiteral("Incorrect Tag Code - Try Again"));
    // Failed attempts are shown with the Critical icon.
    EXPECT_EQ(interaction.log()[0].icon, Interaction::Icon::Critical);
}

TEST_P(frmAuthWindow, LogsInByTagAndCancelLeavesNobodySignedIn)
{
    addUser(QStringLiteral("anna"), QStringLiteral("pw-anna"), kAdministratorMask, QStringLiteral("TAG1"));
    frmAuth form(*context);
    // The lower-case tag1 must match the stored TAG1.
    QTimer::singleShot(0, [&] { form.TagCodeRead(QStringLiteral("tag1")); });
    EXPECT_TRUE(context->gUser->Authenticate(form));
    EXPECT_TRUE(context->gUser->ActiveSession);

    // Escape cancels: Authenticate returns false and the earlier session ends, without any
    // message.
    QTimer::singleShot(0, [&] { QTest::keyClick(child<QLineEdit>(form, "txtPassword"), Qt::Key_Escape); });
    EXPECT_FALSE(context->gUser->Authenticate(form));
    EXPECT_FALSE(form.ValidLogin());
    EXPECT_FALSE(context->gUser->ActiveSession);
    EXPECT_TRUE(interaction.log().isEmpty());
}

RVH_INSTANTIATE_DATABASE_TEST(frmAuthWindow);

}  // namespace
}  // namespace rvh
