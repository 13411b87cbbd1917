/*
 * Tests the reservation details window through its widgets on a ReservationTest fixture seeded
 * with one priced car, a discounted customer and a one-hour grace period. The first test types a
 * hire and checks that the days, charges, excess distance and total are recomputed as each field
 * changes; it then saves, reloads and checks every field. The second test checks that refused
 * saves report in order, keep what was typed and store nothing, and that leaving needs
 * confirmation. The third test checks that an invoiced reservation locks its item, customer, free
 * distance and charges while its days still follow the dates.
 */
#include "ReservationTestSupport.h"
#include "WindowTestSupport.h"
#include "ctlAddCosts.h"
#include "customers/Customer.h"
#include "frmDetailsVehicle.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

namespace rvh {
namespace {

// A car of a category at 500.00 a day with 100 free km a day, insurance and excess
// distance rates, and a customer with 10 % off that category; grace period one hour.
class DetailsVehicleWindow : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        // The base SetUp may skip or fail the test, so the seeding stops there rather than running
        // without a database.
        if (IsSkipped() || HasFailure())
            return;
        context->gGracePeriod = 1;
        context->gParameters->TaxAllow = true;
        context->gParameters->DefaultTaxType = 1;
        // Tax type 1 at 15 % is the default, so prices shown including tax are divided by 1.15 for
        // the excluding-tax label.
        addTaxType(1, QStringLiteral("15"));
        // INS costs 35 per unit and KMX 2.50 per km. They serve as the car's insurance rate and
        // its excess-distance rate.
        addRate(QStringLiteral("INS"), QStringLiteral("35"));
        addRate(QStringLiteral("KMX"), QStringLiteral("2.5"));
        // GROUP A hires at 500 a day with 100 free km per day. ACME's 10 % discount on that
        // category brings the fee to 450.
        db().ExecuteSql(
            QStringLiteral("INSERT INTO Categories (CategoryName, Description, RentalPrice, InsurancePrice, FreeKM) "
                           "VALUES ('GROUP A', 'Cars', 500, 35, 100)"));
        db().ExecuteSql(
            QStringLiteral("INSERT INTO CustomerVehCatPrices (CustCode, RateCode, DiscountPerc) "
                           "VALUES ('ACME', 'GROUP A', 10)"));
        clsCustomer customer(*context);
        customer.Description = QStringLiteral("Acme Ltd");
        ASSERT_EQ(customer.Save(QStringLiteral("ACME")), QString());
        addItem(QStringLiteral("CAR1"), 1000, [](clsItem& item) {
            item.Category = QStringLiteral("GROUP A");
            item.RateInsurance = QStringLiteral("INS");
            item.RateKM = QStringLiteral("KMX");
        });
    }

    static void type(QLineEdit* field, const QString& text)
    {
        // Selecting all first makes the typed keys replace the old text; typing key by key makes
        // the field react as it would to a user.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void chooseItemAndCustomer(frmDetailsVehicle& window)
    {
        // Key Down moves off the empty first entry to CAR1.
        QTest::keyClick(window.cboItem, Qt::Key_Down);  // below the empty entry
        type(window.txtCustomerCode, QStringLiteral("acme"));
        // Return makes the window act on the typed customer code, filling the description and the
        // discounted fee.
        QTest::keyClick(window.txtCustomerCode, Qt::Key_Return);
    }
    // The breakdown row of the item: its calculation and amount.
    static QStringList breakdown(frmDetailsVehicle& window, const QString& item)
    {
        QTableWidget* grid = window.grdBreakdown;
        // Returns columns 1 and 2 of the first row whose column 0 equals the item. It returns an
        // empty list when no row matches.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == item)
                return {grid->item(r, 1)->text(), grid->item(r, 2)->text()};
        return {};
    }
    qint64 bookings() { return count(QStringLiteral("SELECT COUNT(*) FROM Bookings")); }
};

TEST_P(DetailsVehicleWindow, TheHireIsPricedAsItIsTypedSavedAndReadBack)
{
    frmDetailsVehicle window(*context);
    window.show();
    EXPECT_EQ(window.lblBookingNumber->text(), QStringLiteral("New Reservation"));

    chooseItemAndCustomer(window);
    EXPECT_EQ(window.txtCategory->text(), QStringLiteral("GROUP A  -  Cars"));
    EXPECT_EQ(window.txtClientDescription->text(), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(window.txtRentalFee->text(), QStringLiteral("450.00"));  // the customer's 10 % off 500.00
    // 450.00 divided by 1.15 for the 15 % tax type gives 391.30.
    EXPECT_EQ(window.lblRentalFeeExcl->text(), QStringLiteral("391.30"));

    // Out at 08:00, back at 09:30 two days later: the hour of grace leaves 08:30, a third day.
    window.dtpStartDate->setDate(QDate(2024, 4, 1));
    // The start time is assumed to stay at its default of 08:00; only the end date and time are
    // set, giving 1 to 3 April with a return at 09:30.
    window.dtpEndDate->setDate(QDate(2024, 4, 3));
    window.dtpEndTime->setTime(QTime(9, 30));
    EXPECT_EQ(window.txtDaysCharged->text(), QStringLiteral("3"));
    EXPECT_EQ(breakdown(window, QStringLiteral("Days out")).last(), QStringLiteral("3"));
    EXPECT_EQ(breakdown(window, QStringLiteral("Grace period")).first(),
              QStringLiteral("1 hour: back before 09:00 adds no day"));
    EXPECT_EQ(breakdown(window, QStringLiteral("Rental")),
              (QStringList{QStringLiteral("450.00 \u00d7 3 days"), QStringLiteral("1350.00")}));
    // No charges have been added yet, so the total is the rental alone: 3 × 450 = 1350.
    EXPECT_EQ(window.lblTotal->text(), QStringLiteral("1350.00"));

    // Insurance by the day: the line follows the days charged.
    auto* rates = child<QComboBox>(*window.ctlCharges, "cboRate");
    // Insurance is added at quantity 1, i.e. one unit per charged day. Moving the end to 4 April
    // gives 4 days, so 4 × 35 = 140 and the total is 1800 + 140 = 1940.
    rates->setCurrentIndex(rates->findData(QStringLiteral("INS")));
    child<QDoubleSpinBox>(*window.ctlCharges, "txtQty")->setValue(1);
    QTest::mouseClick(child<QPushButton>(*window.ctlCharges, "cmdAdd"), Qt::LeftButton);
    window.dtpEndDate->setDate(QDate(2024, 4, 4));
    EXPECT_EQ(window.txtDaysCharged->text(), QStringLiteral("4"));
    EXPECT_EQ(breakdown(window, QStringLiteral("Insurance")),
              (QStringList{QStringLiteral("4 \u00d7 35.00"), QStringLiteral("140.00")}));
    EXPECT_EQ(window.lblTotal->text(), QStringLiteral("1940.00"));

    // Two days typed leave two uncharged, and those stay uncharged when the dates move.
    type(window.txtDaysCharged, QStringLiteral("2"));
    // 4 days out minus the 2 typed leaves 2 uncharged days. The total becomes 2 × 450 + 2 × 35 =
    // 970, so insurance follows the charged days.
    EXPECT_EQ(window.spnUnchargedDays->value(), 2);
    EXPECT_EQ(window.lblTotal->text(), QStringLiteral("970.00"));
    // Out until 5 April means 5 days with 2 still uncharged, so 3 days are charged.
    window.dtpEndDate->setDate(QDate(2024, 4, 5));
    EXPECT_EQ(window.txtDaysCharged->text(), QStringLiteral("3"));

    // 500 km driven, 300 free for three days: the excess appears as a line.
    EXPECT_EQ(window.lblExcessLine->text(), QString());
    // 1500 − 1000 = 500 km driven, less 3 days × 100 free = 300, leaves 200 km at 2.50 = 500.00.
    type(window.txtKMOut, QStringLiteral("1000"));
    type(window.txtKMIn, QStringLiteral("1500"));
    EXPECT_EQ(window.txtKMFree->text(), QStringLiteral("300"));
    EXPECT_EQ(window.lblKMCharged->text(), QStringLiteral("200"));
    EXPECT_EQ(window.lblExcessLine->text(), QStringLiteral("Excess KM: 200 \u00d7 2.50 = 500.00"));
    EXPECT_EQ(breakdown(window, QStringLiteral("Excess KM")).last(), QStringLiteral("500.00"));
    EXPECT_EQ(window.lblTotal->text(), QStringLiteral("1955.00"));  // 1350 + 105 + 500

    type(window.txtDriverDesc[0], QStringLiteral("J. Driver"));
    type(window.txtDeliveryAddress[0], QStringLiteral("1 Main Road"));
    type(window.txtOrderNum, QStringLiteral("PO-7"));
    window.txtGeneralNotes->setPlainText(QStringLiteral("child seat wanted"));
    window.cboStatus->setCurrentIndex(window.cboStatus->findText(QStringLiteral("Confirmed")));
    // The total is kept so the reloaded window can be compared with what was saved.
    const QString total = window.lblTotal->text();
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(interaction.messages(), QStringList{QStringLiteral("Reservation 1 has been saved.")});
    // The first booking in an empty table gets number 1, which is also the number in the saved
    // message.
    EXPECT_EQ(window.reservation().BookingNumber, 1);

    frmDetailsVehicle again(*context);
    // LoadReservation returns true when the number exists.
    ASSERT_TRUE(again.LoadReservation(1));
    again.show();
    EXPECT_EQ(again.lblBookingNumber->text(), QStringLiteral("Reservation 1"));
    EXPECT_EQ(again.cboItem->currentData().toString(), QStringLiteral("CAR1"));
    EXPECT_EQ(again.txtCustomerCode->text(), QStringLiteral("ACME"));
    EXPECT_EQ(again.cboStatus->currentText(), QStringLiteral("Confirmed"));
    EXPECT_EQ(again.dtpEndDate->date(), QDate(2024, 4, 5));
    EXPECT_EQ(again.dtpEndTime->time(), QTime(9, 30));
    EXPECT_EQ(again.txtRentalFee->text(), QStringLiteral("450.00"));
    EXPECT_EQ(again.txtDaysCharged->text(), QStringLiteral("3"));
    EXPECT_EQ(again.txtKMIn->text(), QStringLiteral("1500"));
    EXPECT_EQ(again.txtKMFree->text(), QStringLiteral("300"));
    EXPECT_EQ(again.lblExcessLine->text(), window.lblExcessLine->text());
    EXPECT_EQ(again.lblTotal->text(), total);
    EXPECT_EQ(again.txtDriverDesc[0]->text(), QStringLiteral("J. Driver"));
    EXPECT_EQ(again.txtDeliveryAddress[0]->text(), QStringLiteral("1 Main Road"));
    EXPECT_EQ(again.txtOrderNum->text(), QStringLiteral("PO-7"));
    EXPECT_EQ(again.txtGeneralNotes->toPlainText(), QStringLiteral("child seat wanted"));
    // After reload, the charges grid holds two rows.
    EXPECT_EQ(child<QTableWidget>(*again.ctlCharges, "grdAddCosts")->rowCount(), 2);
    // A freshly loaded reservation counts as unchanged.
    EXPECT_FALSE(again.isDirty());

    // Another customer on a stored reservation keeps the fees it was taken at.
    clsCustomer other(*context);
    other.Description = QStringLiteral("Beta Ltd");
    ASSERT_EQ(other.Save(QStringLiteral("BETA")), QString());
    // BETA has no category discount, yet the stored reservation keeps its 450.00 fee and the same
    // total.
    type(again.txtCustomerCode, QStringLiteral("BETA"));
    QTest::keyClick(again.txtCustomerCode, Qt::Key_Return);
    EXPECT_EQ(again.txtClientDescription->text(), QStringLiteral("Beta Ltd"));
    EXPECT_EQ(again.txtRentalFee->text(), QStringLiteral("450.00"));
    EXPECT_EQ(again.lblTotal->text(), total);
}

TEST_P(DetailsVehicleWindow, ARefusedSaveIsShownAndKeepsEverythingTyped)
{
    frmDetailsVehicle window(*context);
    window.show();
    // Each of these three saves fails one check in turn: no vehicle, then no customer, then a
    // start date after the end date.
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    QTest::keyClick(window.cboItem, Qt::Key_Down);
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    type(window.txtCustomerCode, QStringLiteral("ACME"));
    window.dtpStartDate->setDate(QDate(2024, 4, 5));
    window.dtpEndDate->setDate(QDate(2024, 4, 3));
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    EXPECT_EQ(interaction.messages(),
              (QStringList{QStringLiteral("Please select a vehicle."), QStringLiteral("Please select a customer."),
                           QStringLiteral("This reservation could not be saved due to the Delivery date being set "
                                          "to a date after the Collection date.")}));
    EXPECT_EQ(interaction.log().last().icon, Interaction::Icon::Exclamation);
    EXPECT_EQ(bookings(), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.txtCustomerCode->text(), QStringLiteral("ACME"));
    EXPECT_EQ(window.dtpStartDate->date(), QDate(2024, 4, 5));
    // Typing ACME without pressing Return still applies the customer's discounted fee, and the
    // refusals leave the fee in place.
    EXPECT_EQ(window.txtRentalFee->text(), QStringLiteral("450.00"));

    // A priced field that is not a number is not stored as 0 beside the price.
    window.dtpStartDate->setDate(QDate(2024, 4, 1));
    // With the dates valid, emptying the days-charged field makes the save refuse it as
    // non-numeric instead of storing 0.
    window.txtDaysCharged->selectAll();
    QTest::keyClick(window.txtDaysCharged, Qt::Key_Delete);
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    EXPECT_EQ(interaction.messages().last(), QStringLiteral("Only numeric values can be entered into this field"));
    EXPECT_EQ(bookings(), 0);

    // Leaving asks first; No stays.
    interaction.answer(false);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(interaction.messages().last(),
              QStringLiteral("Are you sure you want to exit? All unsaved changes will be lost."));
    EXPECT_TRUE(window.isVisible());
    // With Yes scripted, Escape closes the window, and still nothing has been stored.
    interaction.answer(true);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(bookings(), 0);

    // An unknown number makes OpenReservation return 0 and show the not-found message.
    EXPECT_EQ(frmDetailsVehicle::OpenReservation(*context, 99, nullptr), 0);
    EXPECT_EQ(interaction.messages().last(),
              QStringLiteral("Reservation not found. Invalid number entered or Reservation out of date."));
}

TEST_P(DetailsVehicleWindow, AnInvoicedReservationKeepsWhatItWasInvoicedFor)
{
    clsReservation invoiced = reservation(QStringLiteral("CAR1"), QDate(2024, 4, 1), QDate(2024, 4, 3));
    invoiced.ClientCode = QStringLiteral("ACME");
    invoiced.Category = QStringLiteral("GROUP A");
    invoiced.Invoiced = true;
    // The invoice covered 2 days at 450, an item price of 900, 200 free km and 2 units of
    // insurance.
    invoiced.DurationCharged = 2;
    invoiced.ARRental = *Money::parse(QStringLiteral("450"));
    invoiced.ItemPrice = *Money::parse(QStringLiteral("900"));
    invoiced.KMFree = 200;
    invoiced.AddCosts().Add(QStringLiteral("INS"), 2);
    invoiced.Save();

    frmDetailsVehicle window(*context);
    ASSERT_TRUE(window.LoadReservation(invoiced.BookingNumber));
    window.show();
    // Moving the end to 5 April still recomputes the charged days to 4, but insurance stays at its
    // invoiced 2 × 35 and the free distance stays at 200.
    window.dtpEndDate->setDate(QDate(2024, 4, 5));
    EXPECT_EQ(window.txtDaysCharged->text(), QStringLiteral("4"));
    EXPECT_EQ(breakdown(window, QStringLiteral("Insurance")).first(), QStringLiteral("2 \u00d7 35.00"));
    EXPECT_EQ(window.txtKMFree->text(), QStringLiteral("200"));
    // The invoiced reservation locks the item, customer, free distance and charges controls.
    EXPECT_FALSE(window.cboItem->isEnabled());
    EXPECT_TRUE(window.txtCustomerCode->isReadOnly());
    EXPECT_TRUE(window.txtKMFree->isReadOnly());
    EXPECT_FALSE(window.ctlCharges->isEnabled());
    QStringList statuses;
    for (int i = 0; i < window.cboStatus->count(); ++i)
        statuses << window.cboStatus->itemText(i);
    // Only Provisional and Termed are offered as statuses.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Provisional"), QStringLiteral("Termed")}));

    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    // This save shows no message at all, unlike a new reservation.
    EXPECT_TRUE(interaction.log().isEmpty());
    clsReservation saved(*context);
    ASSERT_TRUE(saved.LoadFromId(invoiced.BookingNumber));
    // The days charged are saved from the new dates, while the free distance and the insurance
    // quantity keep their invoiced values.
    EXPECT_EQ(saved.DurationCharged, 4);
    EXPECT_EQ(saved.KMFree, 200);
    ASSERT_EQ(saved.AddCosts().Count(), 1);
    EXPECT_EQ(saved.AddCosts().Item(0).Qty(), 2);
}

RVH_INSTANTIATE_DATABASE_TEST(DetailsVehicleWindow);

}  // namespace
}  // namespace rvh
