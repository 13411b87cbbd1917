/*
 * Tests the invoice and commission entries of the booking chart's context menu. The fixture saves
 * one reservation on CAR1 for client C1 from 18 to 22 March 2024 and shows a chart with its
 * refresh timer stopped. Updating and unupdating the customer invoice are checked in the database,
 * in the chart's data and in the padlock drawn in the cell's corner, measured by counting dark
 * pixels. Commission transfer is enabled only once a sub-hire is saved for the reservation and is
 * disabled again after it has been transferred.
 */
#include "ReservationTestSupport.h"
#include "WindowTestSupport.h"
#include "frmGridItem.h"
#include "reservations/Subhire.h"

#include <QAction>
#include <QImage>
#include <QMenu>

namespace rvh {
namespace {

class BookingChartInvoices : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        addItem(QStringLiteral("CAR1"));
        clsReservation r = reservation(QStringLiteral("CAR1"), QDate(2024, 3, 18), QDate(2024, 3, 22));
        r.ClientCode = QStringLiteral("C1");
        r.Save();
        number = r.BookingNumber;
        chart = std::make_unique<frmGridItem>(*context);
        chart->tmrRefresh->stop();
        chart->resize(1400, 700);
        chart->show();
    }
    QAction* action(QMenu& menu, const char* name) { return menu.findChild<QAction*>(QLatin1String(name)); }
    // The dark pixels in the cell's bottom right corner, where the padlock goes.
    int lockPixels()
    {
        const QRect cell = chart->grdItems->cellRect(number);
        const QImage image = chart->grdItems->viewport()->grab().toImage();
        int dark = 0;
        // Counts pixels darker than grey 60 in the 12 by 12 square just inside the cell's bottom
        // right; tests compare counts against the unlocked state, never against a fixed value.
        for (int x = cell.right() - 12; x < cell.right(); ++x)
            for (int y = cell.bottom() - 12; y < cell.bottom(); ++y)
                dark += qGray(image.pixel(x, y)) < 60 ? 1 : 0;
        return dark;
    }
    QString stored()
    {
        // Reads the reservation's InvoiceNum, which is empty when it is not invoiced.
        return db()
            .OpenRecordset(QStringLiteral("SELECT InvoiceNum FROM Bookings WHERE BookingNumber = ?"), {number})
            .field(0)
            .toString();
    }

    qint64 number = 0;
    std::unique_ptr<frmGridItem> chart;
};

TEST_P(BookingChartInvoices, UpdateAndUnupdateFromTheMenuShowAndClearTheLock)
{
    std::unique_ptr<QMenu> menu = chart->ContextMenu(number);
    ASSERT_NE(action(*menu, "mnuUpdateCustomer"), nullptr);
    EXPECT_EQ(action(*menu, "mnuUpdateCustomerAndSupplier")->text(), QStringLiteral("Customer &And Supplier"));
    EXPECT_TRUE(action(*menu, "mnuUpdateCustomer")->isEnabled());
    // Without a sub-hire there is no supplier side to update.
    EXPECT_FALSE(action(*menu, "mnuUpdateSupplier")->isEnabled()) << "no sub-hire";
    EXPECT_FALSE(action(*menu, "mnuUnupdateCustomer")->isEnabled());
    const int unlocked = lockPixels();

    interaction.answer(true);
    action(*menu, "mnuUpdateCustomer")->trigger();
    EXPECT_EQ(stored(), QStringLiteral("INV00001"));
    EXPECT_TRUE(chart->data().find(number)->BookingInvoiced);
    // More than 10 extra dark pixels shows the padlock has been drawn.
    EXPECT_GT(lockPixels(), unlocked + 10);

    // A new menu is built to read the entry states after the update.
    menu = chart->ContextMenu(number);
    EXPECT_FALSE(action(*menu, "mnuUpdateCustomer")->isEnabled());
    ASSERT_TRUE(action(*menu, "mnuUnupdateCustomer")->isEnabled());
    interaction.answer(true);
    action(*menu, "mnuUnupdateCustomer")->trigger();
    EXPECT_EQ(
        interaction.log().last().message,
        QStringLiteral("Are you sure you want to unupdate customer invoice INV00001 of reservation %1 ?").arg(number));
    EXPECT_EQ(stored(), QString());
    EXPECT_FALSE(chart->data().find(number)->BookingInvoiced);
    // Unupdating restores the exact pixel count, so the padlock is fully gone.
    EXPECT_EQ(lockPixels(), unlocked);
}

TEST_P(BookingChartInvoices, CommissionOfTheSubhireIsTransferredFromTheUpdateMenu)
{
    std::unique_ptr<QMenu> menu = chart->ContextMenu(number);
    ASSERT_NE(action(*menu, "mnuTransferCommission"), nullptr);
    EXPECT_FALSE(action(*menu, "mnuTransferCommission")->isEnabled()) << "no sub-hire";

    clsSubhire s(*context);
    s.DateStart = QDate(2024, 3, 18);
    s.DateEnd = QDate(2024, 3, 22);
    s.SupplierCode = QStringLiteral("S1");
    // Selling 250 less cost 200 gives the 50 commission that the question shows as 50.00 and that
    // is stored as InvTotal 50.
    s.Price = *Money::parse(QStringLiteral("200"));
    s.SellingPrice = *Money::parse(QStringLiteral("250"));
    SaveSubhireForReservation(*context, s, number);
    menu = chart->ContextMenu(number);
    ASSERT_TRUE(action(*menu, "mnuTransferCommission")->isEnabled());
    interaction.answer(true);
    action(*menu, "mnuTransferCommission")->trigger();
    EXPECT_EQ(
        interaction.log().last().message,
        QStringLiteral("Are you sure you want to transfer the commission of 50.00 on subhire %1 ?").arg(s.Number));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CommissionHistory WHERE InvNum = 'COM00001' AND "
                                   "InvTotal = 50")),
              1);
    // After the transfer the entry is disabled on a rebuilt menu.
    menu = chart->ContextMenu(number);
    EXPECT_FALSE(action(*menu, "mnuTransferCommission")->isEnabled());
}

RVH_INSTANTIATE_DATABASE_TEST(BookingChartInvoices);

}  // namespace
}  // namespace rvh
