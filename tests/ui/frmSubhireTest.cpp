/*
 * Tests the sub-hire window in three places: opened for a reservation, from the reservation
 * details window, and from the chart's context menu. The fixture sets up a sub-hire item of
 * category VAN, a booking for it and two suppliers with van prices. In the tests the window takes
 * its dates, own item, days charged and selling price from the booking. A supplier's code and
 * price list set the cost, and each save links the sub-hire to the booking through
 * Bookings.SubhireNum. Messages and queued answers go through the shared interaction log.
 */
#include "MoneyTesting.h"
#include "ReservationTestSupport.h"
#include "WindowTestSupport.h"
#include "ctlNumericEdit.h"
#include "fleet/Supplier.h"
#include "fleet/SupplierPrices.h"
#include "frmDetailsVehicle.h"
#include "frmGridItem.h"
#include "frmSelectBestSuppPrice.h"
#include "frmSubhire.h"
#include "reservations/Subhire.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace rvh {
namespace {

// A sub-hire item of category VAN on a reservation from the 10th to the 14th of May,
// and two suppliers with prices for vans.
class SubhireWindow : public ReservationTest {
protected:
    // Builds a category, a sub-hire item, two suppliers with prices and one reservation, in that
    // order, since each step uses the rows saved before it.
    void SetUp() override
    {
        ReservationTest::SetUp();
        // If the base setup skipped or failed, nothing is added, so a test doesn't run on
        // half-built data.
        if (IsSkipped() || HasFailure())
            return;
        db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, RentalPrice) VALUES ('VAN', 90)"));
        addItem(QStringLiteral("SH1"), 0, [](clsItem& item) {
            item.SubhireItem = true;
            item.Category = QStringLiteral("VAN");
        });
        for (const char* code : {"ACME", "BOLT"}) {
            clsSupplier s(*context);
            s.Description = QString::fromLatin1(code) + QStringLiteral(" Rentals");
            // An empty string from Save means the supplier was stored.
            ASSERT_EQ(s.Save(QString::fromLatin1(code)), QString());
        }
        // In both price rows the third amount is the first minus the second: 80 - 50 = 30 for ACME
        // and 80 - 40 = 40 for BOLT.
        SaveSupplierPrice(db(), {QStringLiteral("VAN"), QStringLiteral("ACME"), money("80"), money("50"), money("30")});
        SaveSupplierPrice(db(), {QStringLiteral("VAN"), QStringLiteral("BOLT"), money("80"), money("40"), money("40")});
        clsReservation r = reservation(QStringLiteral("SH1"), QDate(2024, 5, 10), QDate(2024, 5, 14));
        r.Category = QStringLiteral("VAN");
        r.ItemPrice = money("400");
        // Four days charged is what the window's duration spinner shows for this booking.
        r.DurationCharged = 4;
        r.Save();
        // Kept so each test can open the window, or count rows, for this booking.
        booking = r.BookingNumber;
    }

    qint64 booking = 0;
};

TEST_P(SubhireWindow, ANewSubhireForAReservationIsPricedFromTheSuppliersListAndSaved)
{
    frmSubhire form(*context);
    // Loading from the booking fills dates, own item, days charged and selling price before the
    // window is shown.
    ASSERT_TRUE(form.NewForReservation(booking));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New Subhire"));
    EXPECT_EQ(form.lblNumber->text(), QStringLiteral("New subhire for reservation 1"));
    EXPECT_EQ(form.dtpDateStart->date(), QDate(2024, 5, 10));
    EXPECT_EQ(form.dtpDateEnd->date(), QDate(2024, 5, 14));
    EXPECT_EQ(form.cboOwnItem->currentData().toString(), QStringLiteral("SH1"));
    EXPECT_EQ(form.spnDurationCharged->value(), 4);
    // The selling price starts as the reservation's ItemPrice of 400.
    EXPECT_EQ(form.txtSellingPrice->money(), money("400"));

    // An unknown supplier typed is refused once, and nothing is saved with it.
    form.txtSupplierCode->setFocus();
    QTest::keyClicks(form.txtSupplierCode, QStringLiteral("NOPE"));
    // Return in the serial number field tries to save, which is refused for the unknown code; the
    // code is cleared and nothing is written.
    QTest::keyClick(form.txtSerialNum, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(interaction.messages(), QStringList{QStringLiteral("There is no supplier with the code NOPE.")});
    EXPECT_EQ(form.txtSupplierCode->text(), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 0);

    // The supplier typed, then one of its price lists chosen from the keyboard.
    form.txtSupplierCode->setFocus();
    // The code typed in lower case is accepted and shown as "ACME".
    QTest::keyClicks(form.txtSupplierCode, QStringLiteral("acme"));
    QTest::keyClick(form.txtSupplierCode, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.txtSupplierCode->text(), QStringLiteral("ACME"));
    EXPECT_EQ(form.lblSupplierName->text(), QStringLiteral("ACME Rentals"));
    ASSERT_EQ(form.cboPriceList->count(), 2);
    form.cboPriceList->setFocus();
    // Down moves from the first of the two entries to the VAN list, the one stored as
    // PriceListCode below.
    QTest::keyClick(form.cboPriceList, Qt::Key_Down);
    EXPECT_EQ(form.txtPrice->money(), money("200"));  // 4 days at 50
    // The selling price is 320, four days at 80.
    EXPECT_EQ(form.txtSellingPrice->money(), money("320"));
    QTest::keyClicks(form.txtSerialNum, QStringLiteral("CA 123-456"));

    // A start after the end is refused and the window keeps everything.
    form.dtpDateStart->setDate(QDate(2024, 5, 20));
    // This Return save is refused for the dates, which makes it the second logged message.
    QTest::keyClick(form.txtSerialNum, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(interaction.log().size(), 2);
    EXPECT_EQ(interaction.log()[1].message,
              QStringLiteral("This subhire could not be saved because its start date is after its end date."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 0);

    form.dtpDateStart->setDate(QDate(2024, 5, 10));
    QTest::keyClick(form.txtSerialNum, Qt::Key_Return);
    // A valid save closes the window and reports the new sub-hire's number.
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(interaction.log().size(), 3);
    EXPECT_EQ(interaction.log()[2].message, QStringLiteral("Subhire 1 has been saved."));
    clsSubhire stored(*context);
    ASSERT_TRUE(stored.LoadFromId(1));
    EXPECT_EQ(stored.SupplierCode, QStringLiteral("ACME"));
    EXPECT_EQ(stored.PriceListCode, QStringLiteral("VAN"));
    EXPECT_EQ(stored.Price, money("200"));
    EXPECT_EQ(stored.SellingPrice, money("320"));
    EXPECT_EQ(stored.SerialNum, QStringLiteral("CA 123-456"));
    EXPECT_EQ(stored.OwnItem(), QStringLiteral("SH1"));
    // The reservation number is stored as text, here the booking's number 1.
    EXPECT_EQ(stored.ReservationNum, QStringLiteral("1"));
    // The booking now holds the new sub-hire's number, 1.
    EXPECT_EQ(count(QStringLiteral("SELECT SubhireNum FROM Bookings WHERE BookingNumber = ?"), {booking}), 1);
}

TEST_P(SubhireWindow, TheBestSupplierIsProposedForTheOwnItemsCategory)
{
    // Without days charged kept, the reservation's hire days are charged (08:00 to 08:00 without grace: 5).
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET DurationCharged = 0"));
    frmSubhire form(*context);
    ASSERT_TRUE(form.NewForReservation(booking));
    form.show();
    EXPECT_EQ(form.spnDurationCharged->value(), 5);
    // The yes is queued for the question confirming the chosen supplier, and allAnswersUsed at the
    // end proves it was asked.
    interaction.answer(true);  // the selected supplier is correct
    // The dialog lists both suppliers, and the button picks its first row.
    whenModal<frmSelectBestSuppPrice>([](frmSelectBestSuppPrice& best) {
        ASSERT_EQ(best.grdSuppliers->rowCount(), 2);
        QTest::mouseClick(best.btnSelect, Qt::LeftButton);  // the first: BOLT, 40 of profit
    });
    QTest::mouseClick(form.cmdBestSupplier, Qt::LeftButton);
    EXPECT_EQ(form.txtSupplierCode->text(), QStringLiteral("BOLT"));
    EXPECT_EQ(form.cboPriceList->currentData().toString(), QStringLiteral("VAN"));
    // The cost is 200 here from 5 days at 40, the same total ACME gave for 4 days at 50.
    EXPECT_EQ(form.txtPrice->money(), money("200"));  // 5 days at 40
    EXPECT_TRUE(interaction.allAnswersUsed());
}

TEST_P(SubhireWindow, TheReservationWindowOpensItsSubhireAndKeepsItOnSave)
{
    frmDetailsVehicle details(*context);
    ASSERT_TRUE(details.LoadReservation(booking));
    details.show();
    whenModal<frmSubhire>([](frmSubhire& form) {
        // Only the supplier is set; the rest comes from the reservation the details window opened
        // with.
        form.txtSupplierCode->setText(QStringLiteral("BOLT"));
        QTest::mouseClick(form.cmdSave, Qt::LeftButton);
    });
    QTest::mouseClick(details.cmdSubhire, Qt::LeftButton);
    // The reservation held by the details window already carries the sub-hire number, before the
    // window itself is saved.
    EXPECT_EQ(details.reservation().SubhireNum, 1);
    // Saving the details window keeps that link in the stored booking.
    QTest::mouseClick(details.cmdSave, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT SubhireNum FROM Bookings WHERE BookingNumber = ?"), {booking}), 1);

    // Opened again, it shows the stored sub-hire.
    whenModal<frmSubhire>([](frmSubhire& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Subhire 1"));
        EXPECT_EQ(form.txtSupplierCode->text(), QStringLiteral("BOLT"));
        // Rejecting closes the reopened sub-hire without saving anything.
        form.reject();
    });
    QTest::mouseClick(details.cmdSubhire, Qt::LeftButton);
}

TEST_P(SubhireWindow, TheChartOffersTheSubhireEntriesAndTheOption)
{
    frmGridItem chart(*context);
    // Stopping the refresh timer keeps the chart from reloading on its own between the steps
    // below.
    chart.tmrRefresh->stop();
    chart.show();
    // Looks up a menu action by object name and throws if it is missing, so a renamed action fails
    // the test instead of dereferencing null.
    const auto action = [](QMenu& menu, const char* name) {
        QAction* found = menu.findChild<QAction*>(QString::fromLatin1(name));
        if (!found)
            throw std::logic_error(name);
        return found;
    };
    {
        // With no sub-hire on the booking, only the entry for creating one is enabled.
        std::unique_ptr<QMenu> menu = chart.ContextMenu(booking);
        ASSERT_TRUE(menu);
        EXPECT_TRUE(action(*menu, "mnuNewSubhire")->isEnabled());
        EXPECT_FALSE(action(*menu, "mnuViewSubhire")->isEnabled());
        EXPECT_FALSE(action(*menu, "mnuDeleteSubhire")->isEnabled());
        whenModal<frmSubhire>([](frmSubhire& form) { QTest::mouseClick(form.cmdSave, Qt::LeftButton); });
        action(*menu, "mnuNewSubhire")->trigger();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT SubhireNum FROM Bookings WHERE BookingNumber = ?"), {booking}), 1);

    // With "Subhire" chosen (F7), opening the cell opens its sub-hire.
    chart.grdItems->select(booking);
    // The current sub-hire option is available only now that the booking has a sub-hire.
    ASSERT_TRUE(chart.radCurrentSubhire->isEnabled());
    chart.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chart));
    // F7 on the grid checks the sub-hire option, and opening the cell's details then goes to the
    // sub-hire.
    QTest::keyClick(chart.grdItems, Qt::Key_F7);
    EXPECT_TRUE(chart.radCurrentSubhire->isChecked());
    bool opened = false;
    whenModal<frmSubhire>([&opened](frmSubhire& form) {
        opened = form.windowTitle() == QStringLiteral("Subhire 1");
        form.reject();
    });
    chart.ViewDetails(booking);
    EXPECT_TRUE(opened);

    // The menu is built again and now reflects the saved sub-hire: create off, view on.
    std::unique_ptr<QMenu> menu = chart.ContextMenu(booking);
    EXPECT_FALSE(action(*menu, "mnuNewSubhire")->isEnabled());
    EXPECT_TRUE(action(*menu, "mnuViewSubhire")->isEnabled());
    interaction.answer(true);
    // The queued yes confirms the delete, which removes the sub-hire and sets the booking's
    // SubhireNum back to 0.
    action(*menu, "mnuDeleteSubhire")->trigger();
    EXPECT_EQ(interaction.log().back().message, QStringLiteral("Are you sure you want to delete subhire 1 ?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT SubhireNum FROM Bookings WHERE BookingNumber = ?"), {booking}), 0);
}

// Each TEST_P above runs only for the parameter sets this macro instantiates.
RVH_INSTANTIATE_DATABASE_TEST(SubhireWindow);

}  // namespace
}  // namespace rvh
