/*
 * Tests the incorrect-rates window, which lists confirmed reservations whose additional-cost lines
 * no longer match the current rate. Each test seeds rates and stale lines through the fixture,
 * builds the form, and reads its grid. Update acts only on ticked rows and only after a yes to its
 * confirmation. The report path chooser is swapped for a fixed temporary file so the written HTML
 * can be read back. The fixture is run as a parameterised database test.
 */
#include "PricingWindowTest.h"
#include "frmCheckRates.h"

#include <QFile>
#include <QTemporaryDir>

namespace rvh {
namespace {

class CheckRatesWindow : public PricingWindowTest {
protected:
    // Adds a booking with status 'D' and one cost line of quantity 1 whose incl and excl charges
    // both equal the given amount; with a rate of 50, an amount of 40 leaves the line stale.
    void staleLine(qint64 booking, const char* rate, const char* incl)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, Status) VALUES (?, 'D')"), {booking});
        db().ExecuteSql(
            QStringLiteral("INSERT INTO ReservationAdditionalCosts (ReservationNum, RateCode, Qty, "
                           "InclCharge, ExclCharge) VALUES (?, ?, 1, ?, ?)"),
            {booking, QLatin1String(rate), QVariant::fromValue(money(incl)), QVariant::fromValue(money(incl))});
    }
};

TEST_P(CheckRatesWindow, UpdatesOnlyTheTickedReservationsAfterConfirmation)
{
    addRate(QStringLiteral("<INS>"), "50");
    staleLine(1, "<INS>", "40");
    staleLine(2, "<INS>", "45");
    frmCheckRates form(*context);
    auto* grid = child<QTableWidget>(form, "grdRates");
    // Both lines (40 and 45) differ from the rate's 50, so there are two rows; row 0 is booking 1,
    // showing the rate's 50.00 beside its stored 40.00.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(grid, 0, 1), QStringLiteral("<INS>"));
    EXPECT_EQ(cell(grid, 0, 2), QStringLiteral("50.00"));
    EXPECT_EQ(cell(grid, 0, 3), QStringLiteral("40.00"));

    // The report shows the list as it stands, escaped.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rates.html"));
    // The chooser replaces the save dialog, so the report is written straight to the temporary
    // file.
    form.setReportPathChooser([&] { return path; });
    click(form, "cmdReport");
    QFile report(path);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("INCORRECT RATES REPORT")));
    // The rate code holds angle brackets, so the report must carry it escaped and never raw.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;INS&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<INS>")));

    // Unticking booking 2 leaves booking 1 as the only row Update may touch.
    grid->item(1, 0)->setCheckState(Qt::Unchecked);
    // A no to the confirmation leaves both rows in place.
    interaction.answer(false);
    click(form, "cmdUpdate");
    EXPECT_EQ(grid->rowCount(), 2);
    interaction.answer(true);
    click(form, "cmdUpdate");
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("This will automatically update all of the selected reservations to the correct rate. "
                             "Are you sure you want to continue?"));
    // Booking 1 is corrected and drops off the list, booking 2 stays at 45, and exactly one line
    // now holds 50.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ReservationAdditionalCosts WHERE InclCharge = 50")), 1);
}

TEST_P(CheckRatesWindow, SaysSoWhenThereIsNothingToCorrect)
{
    // With no stale lines, building the form already shows the nothing-found message and leaves
    // the grid empty.
    frmCheckRates form(*context);
    EXPECT_EQ(child<QTableWidget>(form, "grdRates")->rowCount(), 0);
    EXPECT_EQ(interaction.messages(), QStringList{QStringLiteral("No Reservations with incorrect rates found.")});
}

RVH_INSTANTIATE_DATABASE_TEST(CheckRatesWindow);

}  // namespace
}  // namespace rvh
