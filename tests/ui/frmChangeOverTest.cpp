/*
 * Tests the change-over window, which swaps a booked vehicle for a replacement and records a new
 * reservation. It checks the labels for the booking, which replacements are offered at a given
 * moment under the available and all views, refusal of a km In below the km Out, and saving from
 * the keyboard. rows reads the offered list as plain texts.
 */
#include "ReservationTestSupport.h"
#include "WindowTestSupport.h"
#include "frmChangeOver.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

namespace rvh {
namespace {

class ChangeOverWindow : public ReservationTest {
protected:
    static QStringList rows(QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
};

TEST_P(ChangeOverWindow, RecordsAChangeOverFromTheKeyboard)
{
    // The second argument is the vehicle's km, and CAR1's 4200 is the km Out quoted in the refusal
    // below.
    addItem(QStringLiteral("CAR1"), 4200);
    addItem(QStringLiteral("CAR2"), 8000);
    addItem(QStringLiteral("CAR3"), 100);
    clsReservation r = reservation(QStringLiteral("CAR1"), QDate(2024, 3, 14), QDate(2024, 3, 20));
    r.ClientCode = QStringLiteral("ACME");
    r.ClientDescription = QStringLiteral("Acme Ltd");
    r.setStatus(QStringLiteral("L"));
    r.Save();
    // CAR3 is out until 16 March 08:00, so at today's 10:20 only CAR2 is available and the all
    // view adds CAR3.
    saved(QStringLiteral("CAR3"), QDate(2024, 3, 10), QDate(2024, 3, 16), QStringLiteral("L"));  // out until 08:00

    frmChangeOver form(*context, r.BookingNumber);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Record Change-Over"));
    EXPECT_EQ(child<QLabel>(form, "lblItem")->text(), QStringLiteral("CAR1  -  CAR1 vehicle"));
    EXPECT_EQ(child<QLabel>(form, "lblCustomer")->text(), QStringLiteral("ACME  -  Acme Ltd"));
    EXPECT_EQ(child<QLabel>(form, "lblEnd")->text(), QStringLiteral("20/03/2024 08:00"));
    auto* list = child<QListWidget>(form, "lstItems");
    EXPECT_EQ(rows(list), QStringList{QStringLiteral("CAR2  -  CAR2 vehicle")});  // today, 10:20: CAR3 is out
    QTest::mouseClick(child<QRadioButton>(form, "optAll"), Qt::LeftButton);
    EXPECT_EQ(rows(list),
              (QStringList{QStringLiteral("CAR2  -  CAR2 vehicle"), QStringLiteral("CAR3  -  CAR3 vehicle")}));
    auto* ok = child<QPushButton>(form, "cmdOK");
    // OK stays disabled while no replacement row is selected.
    EXPECT_FALSE(ok->isEnabled());

    // On the 16th at 09:00 CAR3 is back and stays offered with the available view.
    child<QDateEdit>(form, "dtpChangeOverDate")->setDate(QDate(2024, 3, 16));
    // At 16 March 09:00 CAR3 has come back, so the available view offers both vehicles.
    child<QTimeEdit>(form, "dtpChangeOverTime")->setTime(QTime(9, 0));
    QTest::mouseClick(child<QRadioButton>(form, "optAvailable"), Qt::LeftButton);
    EXPECT_EQ(rows(list).size(), 2);
    auto* kmIn = child<QLineEdit>(form, "txtKMIn");
    kmIn->selectAll();
    // A km In of 4100 is below the km Out of 4200, so the save is refused and no change-over row
    // is written.
    QTest::keyClicks(kmIn, QStringLiteral("4100"));
    list->setFocus();
    // The first Down selects row 0, the second moves to CAR3, and Return tries to record the
    // change-over.
    QTest::keyClick(list, Qt::Key_Down);  // onto the first row
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(interaction.log().size(), 1);
    EXPECT_EQ(interaction.log()[0].message,
              QStringLiteral("The km Out of the Vehicle is 4200. It cannot be greater than the km In."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChangeOvers")), 0);

    kmIn->selectAll();
    QTest::keyClicks(kmIn, QStringLiteral("4650"));
    // Return in the km field saves with 4650; the replacement reservation is for CAR3 and starts
    // at 09:00.
    QTest::keyClick(kmIn, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(interaction.log().size(), 2);
    EXPECT_EQ(interaction.log()[1].message, QStringLiteral("The replacement Reservation has been made"));
    EXPECT_EQ(interaction.log()[1].title, QStringLiteral("Reservation Made"));
    clsReservation replacement(*context);
    ASSERT_TRUE(replacement.LoadFromId(form.ReplacementBookingNumber()));
    EXPECT_EQ(replacement.ItemCode, QStringLiteral("CAR3"));
    EXPECT_EQ(replacement.ArrivalTime, QTime(9, 0));
}

RVH_INSTANTIATE_DATABASE_TEST(ChangeOverWindow);

}  // namespace
}  // namespace rvh
