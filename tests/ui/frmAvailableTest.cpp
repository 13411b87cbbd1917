/*
 * Tests the availability window, which lists items that are free between a start and an end
 * moment. A helper inserts grid items that are not sub-hired, and one booking of C2 overlaps the
 * chosen period. The list is shown in a modal report preview, read through a whenModal callback,
 * and then saved as an HTML file for the ticked categories only, with the file path supplied by
 * the test.
 */
#include "CashieringPrinting.h"
#include "PricingWindowTest.h"
#include "frmAvailable.h"

#include <QDateEdit>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimeEdit>

namespace rvh {
namespace {

class AvailableWindow : public PricingWindowTest {
protected:
    // Items are inserted as non-sub-hire and shown on the grid.
    void item(const QString& code, const QString& category, const QString& description)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Item (Code, Description, Category, SubHireItem, ShowOnGrid) "
                                       "VALUES (?, ?, ?, FALSE, TRUE)"),
                        {code, description, category});
    }
};

TEST_P(AvailableWindow, ListsTheFreeItemsOfThePeriodAndSavesThemAsHtml)
{
    db().ExecuteSql(
        QStringLiteral("INSERT INTO Categories (CategoryName, Description) VALUES ('CARS', 'Cars'), "
                       "('VANS', 'Vans')"));
    item(QStringLiteral("C1"), QStringLiteral("CARS"), QStringLiteral("Sedan <auto>"));
    item(QStringLiteral("C2"), QStringLiteral("CARS"), QStringLiteral("Hatch"));
    item(QStringLiteral("V1"), QStringLiteral("VANS"), QStringLiteral("Panel van"));
    // C2 is booked from 2 April 08:00 to 4 April 08:00, which overlaps 1 April 09:00 to 3 April
    // 17:00, so C2 must be left out.
    db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, Status, ArrivalDate, ArrivalTime, "
                                   "DepartureDate, DepartureTime) VALUES (1, 'C2', 'D', ?, ?, ?, ?)"),
                    {QDate(2024, 4, 2), QTime(8, 0), QDate(2024, 4, 4), QTime(8, 0)});

    frmAvailable form(*context);
    form.show();
    child<QDateEdit>(form, "dtpStartDate")->setDate(QDate(2024, 4, 1));
    child<QTimeEdit>(form, "dtpStartTime")->setTime(QTime(9, 0));
    child<QDateEdit>(form, "dtpEndDate")->setDate(QDate(2024, 4, 3));
    child<QTimeEdit>(form, "dtpEndTime")->setTime(QTime(17, 0));

    // Enter in a field makes the list, shown in the report preview.
    QString shown;
    // The preview opens modally on Enter, so the callback is registered first; it copies the HTML
    // and rejects the preview to return control.
    whenModal<frmCashieringReport>([&](frmCashieringReport& report) {
        shown = report.html();
        report.reject();
    });
    QTest::keyClick(child<QDateEdit>(form, "dtpEndDate"), Qt::Key_Return);
    // The description's angle brackets must come out escaped in the HTML.
    EXPECT_TRUE(shown.contains(QStringLiteral("<td>C1</td><td>Sedan &lt;auto&gt;</td>")));
    EXPECT_TRUE(shown.contains(QStringLiteral("<td>V1</td>")));
    EXPECT_FALSE(shown.contains(QStringLiteral("<td>C2</td>")));

    // Only the ticked categories, saved as an HTML file.
    child<QRadioButton>(form, "optSelectedCategories")->click();
    // After Selected Categories is clicked, ticking the second entry limits the list to vans, as
    // the checks on V1 and C1 show.
    auto* categories = child<QListWidget>(form, "lstCategories");
    ASSERT_EQ(categories->count(), 2);
    EXPECT_TRUE(categories->isEnabled());
    categories->item(1)->setCheckState(Qt::Checked);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("availability.html"));
    // The chooser is replaced so that the save writes to the temporary path without opening a file
    // dialog.
    form.setReportPathChooser([&] { return path; });
    click(form, "cmdSaveHtml");
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<title>List Of Availability</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>V1</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<td>C1</td>")));
    // Neither the preview nor the save may raise a message.
    EXPECT_TRUE(interaction.messages().isEmpty());
}

RVH_INSTANTIATE_DATABASE_TEST(AvailableWindow);

}  // namespace
}  // namespace rvh
