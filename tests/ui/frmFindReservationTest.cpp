/*
 * Tests the find-reservation window: narrowing by item, customer and period, sorting columns by
 * value, opening a row through an injected opener, and refusing a reversed period. The fixture
 * saves reservations with a client code and matching description and reads grid columns as text. A
 * second test points the ini filer service at a temporary file to check that the field searched by
 * is stored and given focus the next time.
 */
#include "IniFiler.h"
#include "ReservationTestSupport.h"
#include "frmFindReservation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace rvh {
namespace {

class FindReservationWindow : public ReservationTest {
protected:
    // Saves a reservation for the item and period with the code as client code and "<code> Ltd" as
    // description, and returns its booking number.
    qint64 booked(const QString& item, const QString& code, const QDate& from, const QDate& to)
    {
        clsReservation r = reservation(item, from, to);
        r.ClientCode = code;
        r.ClientDescription = code + QStringLiteral(" Ltd");
        r.Save();
        return r.BookingNumber;
    }
    // Collects the text of the given column row by row; each cell must hold an item.
    static QStringList column(const QTableWidget* grid, int col)
    {
        QStringList cells;
        for (int row = 0; row < grid->rowCount(); ++row)
            cells << grid->item(row, col)->text();
        return cells;
    }
};

// The fields narrow the list, a column header sorts it (numbers and dates by value), a
// double-click opens the reservation of the row, and a period ending before it starts
// is refused.
TEST_P(FindReservationWindow, FindsSortsAndOpens)
{
    addItem(QStringLiteral("V01"));
    addItem(QStringLiteral("V02"));
    const QDate d(2024, 5, 1);
    // Eleven bookings in all: BETA on V02 for days 20 to 21, nine ALPHA one-day bookings on V01 on
    // even days 0 to 16, and GAMMA on V02 for days 2 to 3, saved last.
    const qint64 first = booked(QStringLiteral("V02"), QStringLiteral("BETA"), d.addDays(20), d.addDays(21));
    for (int i = 0; i < 9; ++i)
        booked(QStringLiteral("V01"), QStringLiteral("ALPHA"), d.addDays(i * 2), d.addDays(i * 2));
    const qint64 last = booked(QStringLiteral("V02"), QStringLiteral("GAMMA"), d.addDays(2), d.addDays(3));

    frmFindReservation window(*context);
    QList<qint64> opened;
    window.setOpener([&](qint64 number) { opened << number; });
    window.show();

    // Lower-case "v02" still matches V02; the two V02 bookings come back with GAMMA, which starts
    // on day 2, ahead of BETA, which starts on day 20.
    QTest::keyClicks(window.txtItem, QStringLiteral("v02"));
    QTest::mouseClick(window.btnFind, Qt::LeftButton);
    QTableWidget* grid = window.grdReservations;
    EXPECT_EQ(column(grid, 0), (QStringList{QString::number(last), QString::number(first)}));
    EXPECT_EQ(column(grid, 1), (QStringList{QStringLiteral("GAMMA"), QStringLiteral("BETA")}));
    EXPECT_EQ(column(grid, 6), (QStringList{QStringLiteral("Provisional"), QStringLiteral("Provisional")}));

    // Sorting by number is by value (10 after 9), and by start date by date.
    window.txtItem->clear();
    // An empty item field lists all eleven bookings.
    window.Search();
    grid->sortByColumn(0, Qt::AscendingOrder);
    // The first booking saved is at row 0 and the last at row 10, which a text sort of the numbers
    // would not give once they reach two digits.
    EXPECT_EQ(grid->item(0, 0)->text(), QString::number(first));
    EXPECT_EQ(grid->item(10, 0)->text(), QString::number(last));
    grid->sortByColumn(4, Qt::AscendingOrder);
    // BETA starts on day 20, the latest date, so an ascending date sort puts it in the last row.
    EXPECT_EQ(grid->item(10, 0)->text(), QString::number(first));

    // Only the ALPHA booking on day 4 falls within days 3 to 4 and matches "alp", so one row is
    // left.
    window.chkFrom->setChecked(true);
    window.dtpFrom->setDate(d.addDays(3));
    window.chkTo->setChecked(true);
    window.dtpTo->setDate(d.addDays(4));
    QTest::keyClicks(window.txtCustomer, QStringLiteral("alp"));
    window.Search();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 4)->data(Qt::DisplayRole).toDate(), d.addDays(4));

    const QRect cellRect = grid->visualItemRect(grid->item(0, 0));
    // A click then a double-click on the first cell passes that row's booking number to the
    // opener.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellRect.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellRect.center());
    EXPECT_EQ(opened, QList<qint64>{grid->item(0, 0)->text().toLongLong()});

    // An end on day 2 before the start on day 3 makes Search return false with the message and
    // keeps the previous row.
    window.dtpTo->setDate(d.addDays(2));
    EXPECT_FALSE(window.Search());
    EXPECT_EQ(interaction.messages(), QStringList{QStringLiteral("The end of the period is before its start.")});
    EXPECT_EQ(grid->rowCount(), 1);
}

// The field the clerk searched by is kept for the workstation and takes the cursor next time.
TEST_P(FindReservationWindow, TheFieldSearchedByIsKeptForTheWorkstation)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Ravlon Vehicle Hire.ini"));
    // The temporary ini file keeps the saved field out of any real workstation settings and is
    // discarded with the folder.
    context->setService<clsINIFiler>(std::make_shared<clsINIFiler>(file));
    {
        // The scope ends this window's life before the file is read back.
        frmFindReservation window(*context);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // With nothing stored yet, the cursor starts in the number field.
        EXPECT_EQ(QApplication::focusWidget(), window.txtNumber);
        QTest::keyClicks(window.txtCustomer, QStringLiteral("acme"));
        ASSERT_TRUE(window.Search());
    }
    EXPECT_EQ(clsINIFiler(file).ReadValue(QStringLiteral("Find"), QStringLiteral("SearchByField")),
              QStringLiteral("Customer"));
    frmFindReservation again(*context);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    // The stored "Customer" makes the new window put the cursor in the customer field.
    EXPECT_EQ(QApplication::focusWidget(), again.txtCustomer);
}

RVH_INSTANTIATE_DATABASE_TEST(FindReservationWindow);

}  // namespace
}  // namespace rvh
