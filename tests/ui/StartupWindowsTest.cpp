/*
 * Checks startup windows: the date parsing behind the date check, the date check window moving a
 * fixed clock, and the database dialog building a server path. Date cases are table driven; an
 * empty title marks a date that must be accepted, and any other title is the refusal expected.
 */
#include "Clock.h"
#include "DateCheck.h"
#include "QtPrinters.h"
#include "ScriptedInteraction.h"
#include "frmDateCheck.h"
#include "frmSelectDatabase.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace rvh {
namespace {

struct DateCase {
    const char* day;
    int month;
    const char* year;
    const char* title;  // empty: accepted
};
// Lets gtest print a case as day/month/year in its failure output.
void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.day << '/' << c.month << '/' << c.year;
}

class DateCheckInput : public testing::TestWithParam<DateCase> {};

TEST_P(DateCheckInput, RefusesADayOutsideTheMonthAndAYearThatIsNoNumber)
{
    const DateCase& c = GetParam();
    // An accepted case must equal the QDate built from the same parts.
    if (*c.title == '\0') {
        EXPECT_EQ(dateFromParts(QString::fromUtf8(c.day), c.month, QString::fromUtf8(c.year)),
                  QDate(QString::fromUtf8(c.year).toInt(), c.month, QString::fromUtf8(c.day).toInt()));
        return;
    }
    try {
        dateFromParts(QString::fromUtf8(c.day), c.month, QString::fromUtf8(c.year));
        FAIL() << "accepted";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.title(), QString::fromUtf8(c.title));
    }
}

INSTANTIATE_TEST_SUITE_P(
    DateCheck, DateCheckInput,
    testing::Values(DateCase{"29", 2, "2024", ""}, DateCase{"31", 12, "1999", ""},
                    DateCase{"0", 1, "2024", "Invalid Day"}, DateCase{"32", 1, "2024", "Invalid Day"},
                    DateCase{"x", 1, "2024", "Invalid Day"}, DateCase{"31", 4, "2024", "Invalid Day"},
                    DateCase{"29", 2, "2023", "Invalid Day"}, DateCase{"5", 1, "20x4", "Invalid Year"}));

TEST(frmDateCheck, SetDateMovesTheClockAndRefusalsAreShown)
{
    FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    ScriptedInteraction interaction;
    frmDateCheck window(clock, interaction);
    EXPECT_EQ(window.txtDay->text(), QStringLiteral("15"));
    // The month index is zero-based: 2 is March, and 11 below is December.
    EXPECT_EQ(window.cboMonth->currentIndex(), 2);
    EXPECT_EQ(window.txtYear->text(), QStringLiteral("2024"));

    window.txtDay->setText(QStringLiteral("1"));
    window.cboMonth->setCurrentIndex(11);
    QTest::mouseClick(window.btnSetDate, Qt::LeftButton);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2024, 12, 1), QTime(9, 30)));  // the time of day stays
    EXPECT_TRUE(window.lblSystemDate->text().contains(QStringLiteral("2024")));

    // Day 40 is refused with a message, and the clock keeps 1 December.
    window.txtDay->setText(QStringLiteral("40"));
    QTest::mouseClick(window.btnSetDate, Qt::LeftButton);
    ASSERT_EQ(interaction.log().size(), 1);
    EXPECT_EQ(interaction.log()[0].message, QStringLiteral("Invalid day. Please enter a valid day (1-31)."));
    EXPECT_EQ(clock.today(), QDate(2024, 12, 1));
}

TEST(frmSelectDatabase, AServerChoiceKeepsThePasswordOutOfThePath)
{
    frmSelectDatabase window;
    QTest::mouseClick(window.btnServer, Qt::LeftButton);
    window.txtHost->setText(QStringLiteral("db.local"));
    window.txtPort->setValue(5433);
    window.txtDatabase->setText(QStringLiteral("hire"));
    // A user name with a space is quoted in the path, while the password is kept apart in
    // Password.
    window.txtUser->setText(QStringLiteral("clerk two"));
    window.txtPassword->setText(QStringLiteral("s3cret"));
    QTest::mouseClick(window.btnConnect, Qt::LeftButton);
    EXPECT_TRUE(window.Changed);
    EXPECT_TRUE(window.isServer());
    EXPECT_EQ(window.Path, QStringLiteral("host=db.local port=5433 dbname=hire user='clerk two'"));
    EXPECT_EQ(window.Password, QStringLiteral("s3cret"));
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace rvh
