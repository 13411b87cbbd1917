/*
 * Tests the booking chart window: picking up other workstations' changes without a full reload,
 * hiding statuses through the legend, the status menu, document shortcuts, money and damage
 * entries, dragging to move or stretch reservations, finding reservations, tooltips, saved view
 * settings, and a render of the demo database. The fixture adds three items, and open() builds a
 * chart with a fixed size, its timer stopped, and showDocument capturing each document into
 * documents. Cells are located through cellRect and pointOf, and their colour is read from a grab
 * of the viewport. secondWorkstation writes changes through a separate context that shares the
 * same interaction log.
 */
#include "Captions.h"
#include "CashieringPrinting.h"
#include "Colours.h"
#include "DataFolders.h"
#include "ReservationTestSupport.h"
#include "WindowTestSupport.h"
#include "cashiering/Payments.h"
#include "fleet/Supplier.h"
#include "frmGridItem.h"
#include "frmRecordDamage.h"
#include "frmRefundCharges.h"
#include "frmReversePayment.h"
#include "reservations/DemoData.h"
#include "reservations/Subhire.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include "RegEdit.h"

namespace rvh {
namespace {

// Returns the given day of March 2024.
QDate march(int day)
{
    return QDate(2024, 3, day);
}

// The chart opens on the 8th of March (a week before the fixed today) for 92 days.
class BookingChartWindow : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        addItem(QStringLiteral("CAR1"));
        addItem(QStringLiteral("CAR2"));
        addItem(QStringLiteral("CAR3"));
    }

    std::unique_ptr<frmGridItem> open()
    {
        auto chart = std::make_unique<frmGridItem>(*context);
        chart->tmrRefresh->stop();  // tests refresh by hand
        // Pixel sampling and drag points depend on a known grid size.
        chart->resize(1400, 700);
        // Records each document as "title: text" with whitespace collapsed.
        chart->showDocument = [this](const QString& title, QTextDocument& document) {
            documents << title + QStringLiteral(": ") + document.toPlainText().simplified();
        };
        chart->show();
        return chart;
    }
    // Builds a second context logged in as the test user with administrator rights whose messages
    // go to the same interaction log, so its saves are changes the chart has not seen.
    std::unique_ptr<Context> secondWorkstation()
    {
        auto other = makeWorkstation();
        other->setInteraction(&interaction);
        other->gUser->UserId = kUserId;
        other->gUser->Permission = kAdministratorMask;
        other->gUser->ActiveSession = true;
        return other;
    }
    // Samples the cell's centre column two pixels below its top, where the status colour is drawn.
    static QColor pixelOfCell(frmGridItem& chart, qint64 number)
    {
        const QRect cell = chart.grdItems->cellRect(number);
        const QImage image = chart.grdItems->viewport()->grab().toImage();
        return image.pixelColor(cell.center().x(), cell.top() + 2);
    }
    QColor colourOf(const QString& status) { return toQColor(context->gCaptions->findStatus(status)->Colour); }
    // Sends a raw mouse event: moves carry no triggering button while other events report the left
    // button, and buttons gives the held state.
    static void mouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // Drags with the left button from one point of the chart to another.
    static void drag(frmGridItem& chart, const QPoint& from, const QPoint& to)
    {
        QWidget* viewport = chart.grdItems->viewport();
        // A small first move precedes the jump to the target, so the grid sees movement starting
        // at the pressed point before reaching the target.
        mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(viewport, QEvent::MouseMove, from + QPoint(10, 0), Qt::LeftButton);
        mouse(viewport, QEvent::MouseMove, to, Qt::LeftButton);
        mouse(viewport, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    // Formats the stored item and the arrival and departure days, for example "CAR1 18-20".
    QString storedPeriod(qint64 number)
    {
        Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT ItemCode, ArrivalDate, DepartureDate FROM Bookings WHERE BookingNumber = ?"),
            {number});
        return QStringLiteral("%1 %2-%3")
            .arg(rs.field(0).toString())
            .arg(rs.field(1).toDate().day())
            .arg(rs.field(2).toDate().day());
    }

    QStringList documents;
};

TEST_P(BookingChartWindow, AnotherWorkstationsReservationAppearsAtTheNextRefreshWithoutAFullLoad)
{
    const qint64 shown = saved(QStringLiteral("CAR1"), march(18), march(20));
    auto chart = open();
    // Opening makes one full load, and a refresh with nothing changed returns false.
    EXPECT_EQ(chart->fullLoads(), 1);
    ASSERT_NE(chart->data().find(shown), nullptr);
    EXPECT_EQ(pixelOfCell(*chart, shown), colourOf(QStringLiteral("P")));
    EXPECT_FALSE(chart->RefreshChanges());

    auto other = secondWorkstation();
    clsReservation added(*other);
    added.ItemCode = QStringLiteral("CAR2");
    added.ArrivalDate = march(21);
    added.DepartureDate = march(24);
    added.ClientDescription = QStringLiteral("From the other desk");
    added.Save();
    clsReservation cancelled(*other);
    ASSERT_TRUE(cancelled.LoadFromId(shown));
    cancelled.setStatus(QStringLiteral("C"));
    cancelled.Save();

    // Before the refresh the other desk's new booking is not in the chart's data.
    EXPECT_EQ(chart->data().find(added.BookingNumber), nullptr);
    // The refresh picks up both the new booking and the cancellation while the full-load count
    // stays at 1.
    EXPECT_TRUE(chart->RefreshChanges());
    EXPECT_EQ(chart->fullLoads(), 1);
    ASSERT_NE(chart->data().find(added.BookingNumber), nullptr);
    EXPECT_EQ(chart->data().find(added.BookingNumber)->ClientDescription, QStringLiteral("From the other desk"));
    // The new booking can be hit-tested at the centre of its own cell.
    EXPECT_EQ(chart->grdItems->reservationAt(chart->grdItems->cellRect(added.BookingNumber).center()),
              added.BookingNumber);
    // The cancelled one is drawn in the cancelled status's grey.
    EXPECT_EQ(chart->data().find(shown)->Status, QStringLiteral("C"));
    EXPECT_EQ(pixelOfCell(*chart, shown), colourOf(QStringLiteral("C")));
}

TEST_P(BookingChartWindow, UntickingAStatusHidesItsCellsAndAStatusChangeToItHidesTheCell)
{
    const qint64 provisional = saved(QStringLiteral("CAR1"), march(18), march(20));
    const qint64 confirmed = saved(QStringLiteral("CAR2"), march(18), march(20), QStringLiteral("D"));
    auto chart = open();
    const QPoint confirmedCell = chart->grdItems->cellRect(confirmed).center();
    EXPECT_EQ(chart->grdItems->reservationAt(confirmedCell), confirmed);

    // Unticking legend D hides confirmed cells: hit-testing returns 0 and the D colour is gone.
    child<QCheckBox>(*chart, "chkLegendD")->click();
    EXPECT_EQ(chart->grdItems->reservationAt(confirmedCell), 0);
    EXPECT_NE(pixelOfCell(*chart, confirmed), colourOf(QStringLiteral("D")));

    // Confirming the provisional one from its menu hides it as well.
    const QPoint provisionalCell = chart->grdItems->cellRect(provisional).center();
    // The provisional cell still shows the P colour before its status is changed.
    EXPECT_EQ(pixelOfCell(*chart, provisional), colourOf(QStringLiteral("P")));
    std::unique_ptr<QMenu> menu = chart->ContextMenu(provisional);
    ASSERT_TRUE(menu);
    menu->findChild<QAction*>(QStringLiteral("mnuStatusD"))->trigger();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE BookingNumber = ? AND Status = 'D'"), {provisional}),
        1);
    EXPECT_EQ(chart->data().find(provisional)->Status, QStringLiteral("D"));
    EXPECT_EQ(chart->grdItems->reservationAt(provisionalCell), 0);
    // The status change is applied without a full reload.
    EXPECT_EQ(chart->fullLoads(), 1);

    // Ticking D again brings the hidden cell back.
    child<QCheckBox>(*chart, "chkLegendD")->click();
    EXPECT_EQ(chart->grdItems->reservationAt(provisionalCell), provisional);
}

TEST_P(BookingChartWindow, TheMenusStatusCommandsFollowTheAvailableStatuses)
{
    const qint64 open_ = saved(QStringLiteral("CAR1"), march(18), march(20), QStringLiteral("D"));
    const qint64 invoiced = saved(QStringLiteral("CAR2"), march(10), march(12), QStringLiteral("A"));
    // The termed booking is marked invoiced so its menu can be checked against a narrower set of
    // statuses.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET Invoiced = TRUE WHERE BookingNumber = ?"), {invoiced});
    auto chart = open();
    // Each code has an entry named "mnuStatus" followed by the code.
    const char* codes[] = {"C", "P", "D", "L", "A", "N", "B", "Q"};
    for (const qint64 number : {open_, invoiced}) {
        clsReservation r(*context);
        ASSERT_TRUE(r.LoadFromId(number));
        const int mask = r.GetAvailableStatuses();
        std::unique_ptr<QMenu> menu = chart->ContextMenu(number);
        ASSERT_TRUE(menu);
        for (const char* code : codes) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(number).arg(QLatin1String(code)).toStdString());
            const QAction* action = menu->findChild<QAction*>(QStringLiteral("mnuStatus") + QLatin1String(code));
            ASSERT_NE(action, nullptr);
            // An entry is enabled only when its bit, 1 shifted by StatusIndexOf(code), is set in
            // GetAvailableStatuses, and ticked only for the current status.
            EXPECT_EQ(action->isEnabled(), (mask & (1 << StatusIndexOf(QLatin1String(code)))) != 0);
            EXPECT_EQ(action->isChecked(), r.Status() == QLatin1String(code));
        }
        // An invoiced hire may only be termed.
        if (number == invoiced) {
            EXPECT_EQ(mask, 1 << StatusTermed);
        }
    }
}

TEST_P(BookingChartWindow, CtrlQPrintsTheRentalAgreementLikeCtrlR)
{
    const qint64 number = saved(QStringLiteral("CAR1"), march(18), march(20));
    context->gParameters->CompanyName = QStringLiteral("Harbour Hire");
    auto chart = open();
    // Making the chart active and focusing the grid sends the key presses to it.
    QApplication::setActiveWindow(chart.get());
    chart->grdItems->setFocus();
    chart->grdItems->select(number);
    // The first document of an item asks its kind and keeps it on the item.
    whenModal<QInputDialog>([](QInputDialog& dialog) {
        EXPECT_EQ(dialog.labelText(), QStringLiteral("Please specify the type of the Vehicle  before continuing."));
        dialog.setTextValue(QStringLiteral("Mini Bus"));
        dialog.accept();
    });
    // CAR1 has no type yet, so Ctrl+R first asks for one; the handler answers "Mini Bus", which is
    // then saved on the item.
    QTest::keyClick(chart->grdItems, Qt::Key_R, Qt::ControlModifier);
    clsItem car(*context);
    car.LoadFromId(QStringLiteral("CAR1"));
    EXPECT_EQ(car.ItemType, QStringLiteral("Mini Bus"));
    QApplication::setActiveWindow(chart.get());  // back from the question
    chart->grdItems->setFocus();
    // Ctrl+Q yields the same rental agreement as Ctrl+R, and Ctrl+D a delivery note, three
    // documents in all.
    QTest::keyClick(chart->grdItems, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(chart->grdItems, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(documents.size(), 3);
    EXPECT_TRUE(documents[0].startsWith(QStringLiteral("Rental Agreement: Harbour Hire")));
    EXPECT_TRUE(documents[0].contains(QStringLiteral("Reservation Number %1").arg(number)))
        << documents[0].toStdString();
    EXPECT_EQ(documents[1], documents[0]);
    EXPECT_TRUE(documents[2].startsWith(QStringLiteral("Delivery Note:")));
}

// With "Subhire" chosen the document keys print the sub-hire's documents for its
// supplier; F7 goes back to the reservation's.
TEST_P(BookingChartWindow, WithSubhireChosenTheDocumentsAreTheSubhires)
{
    clsItem car(*context);
    car.LoadFromId(QStringLiteral("CAR1"));
    car.ItemType = QStringLiteral("Car/Automobile");
    // With a type already set, no question is asked before printing.
    car.Save(QStringLiteral("CAR1"));
    clsSupplier supplier(*context);
    supplier.Description = QStringLiteral("Acme Rentals");
    ASSERT_EQ(supplier.Save(QStringLiteral("ACME")), QString());
    const qint64 number = saved(QStringLiteral("CAR1"), march(18), march(20));
    clsSubhire subhire(*context);
    subhire.SupplierCode = QStringLiteral("ACME");
    subhire.DateStart = march(18);
    subhire.DateEnd = march(20);
    subhire.SerialNum = QStringLiteral("CA 99");
    SaveSubhireForReservation(*context, subhire, number);
    auto chart = open();
    QApplication::setActiveWindow(chart.get());
    chart->grdItems->setFocus();
    chart->grdItems->select(number);
    ASSERT_TRUE(chart->radCurrentSubhire->isEnabled());
    // F7 switches to acting on the sub-hire; the second F7 below switches back to the reservation.
    QTest::keyClick(chart->grdItems, Qt::Key_F7);
    ASSERT_TRUE(chart->ActsOnSubhire());
    QTest::keyClick(chart->grdItems, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(chart->grdItems, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(chart->grdItems, Qt::Key_F7);
    QTest::keyClick(chart->grdItems, Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(documents.size(), 3);
    EXPECT_TRUE(documents[0].startsWith(QStringLiteral("Subhire Order:"))) << documents[0].toStdString();
    EXPECT_TRUE(documents[0].contains(QStringLiteral("To: Acme Rentals"))) << documents[0].toStdString();
    EXPECT_TRUE(documents[0].contains(QStringLiteral("Unit Supplied CA 99"))) << documents[0].toStdString();
    EXPECT_TRUE(documents[1].startsWith(QStringLiteral("Subhire Invoice:"))) << documents[1].toStdString();
    EXPECT_TRUE(documents[2].startsWith(QStringLiteral("Rental Agreement:"))) << documents[2].toStdString();
}

TEST_P(BookingChartWindow, DocumentsListTheChargeLinesAndTheDeliveryNoteNoPrices)
{
    addRate(QStringLiteral("GPS"), QStringLiteral("25"));
    clsItem car(*context);
    car.LoadFromId(QStringLiteral("CAR1"));
    car.ItemType = QStringLiteral("Car/Automobile");
    car.Save(QStringLiteral("CAR1"));
    clsReservation r = reservation(QStringLiteral("CAR1"), march(18), march(20));
    r.RateCode = QStringLiteral("DAILY");
    r.DurationCharged = 2;
    r.ItemPrice = *Money::parse(QStringLiteral("900"));
    // Two GPS at 25 add 50 to the item price of 900, making the 950.00 the invoice shows and the
    // delivery note leaves out.
    r.AddCosts().Add(QStringLiteral("GPS"), 2);
    r.Save();
    auto chart = open();
    chart->PrintDocument(ChartDocument::Invoice, r.BookingNumber);
    chart->PrintDocument(ChartDocument::DeliveryNote, r.BookingNumber);
    ASSERT_EQ(documents.size(), 2);
    for (const char* text : {"DAILY Rental of CAR1", "GPS", "950.00", "Total excl. tax", "Tax"})
        EXPECT_TRUE(documents[0].contains(QString::fromLatin1(text))) << text << ": " << documents[0].toStdString();
    EXPECT_TRUE(documents[1].contains(QStringLiteral("GPS")));
    EXPECT_FALSE(documents[1].contains(QStringLiteral("950.00"))) << documents[1].toStdString();
}

// Refund, reversal and damage entries: each enabled only when it has something to act
// on, and each writes through its core operation.
TEST_P(BookingChartWindow, TheMoneyAndDamageEntriesActOnTheSelectedReservation)
{
    const qint64 number = saved(QStringLiteral("CAR1"), march(18), march(20));
    // Gives the user an open shift.
    db().ExecuteSql(QStringLiteral("INSERT INTO TransactionShift (ShiftNumber, UserID, Status) "
                                   "VALUES ('SFT00001', ?, TRUE)"),
                    {kUserId});
    // A refundable FUEL charge of 120 that has not been collected yet.
    db().ExecuteSql(QStringLiteral("INSERT INTO ReservationRefundableCharges (ResNum, RateCode, Qty, Amount) "
                                   "VALUES (?, 'FUEL', 1, 120)"),
                    {number});
    auto chart = open();
    // Builds a fresh menu for each entry and returns it with the action, since the action lives
    // only as long as its menu.
    const auto entry = [&](const char* name) {
        std::unique_ptr<QMenu> menu = chart->ContextMenu(number);
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return std::pair{std::move(menu), action};
    };
    // With nothing paid there is nothing to reverse.
    EXPECT_FALSE(entry("mnuReversePayment").second->isEnabled()) << "nothing paid yet";

    // Charged but not taken in: the entry says so and opens nothing.
    auto [unpaidMenu, unpaid] = entry("mnuRefundCharges");
    // The charge exists but was never taken in, so the entry is enabled yet only reports that.
    ASSERT_TRUE(unpaid->isEnabled());
    unpaid->trigger();
    ASSERT_EQ(interaction.messages().size(), 1);
    EXPECT_TRUE(interaction.messages()[0].contains(QStringLiteral("not been collected")))
        << interaction.messages()[0].toStdString();

    // Paid with the hire, refunded by card, with its slip.
    BookingReceipt receipt;
    // A cash receipt of 300 that includes the 120 fuel charge, so there is now something to refund
    // and to reverse.
    receipt.BookingNumber = number;
    receipt.Amount = *Money::parse(QStringLiteral("300"));
    receipt.tender = Tender::Cash(receipt.Amount);
    receipt.AdditionalCosts = {{QStringLiteral("FUEL"), *Money::parse(QStringLiteral("120"))}};
    RecordBookingReceipt(*context, receipt);
    QStringList slips;
    // Queues a yes to the print question and captures the slip's HTML before closing it.
    const auto printSlip = [&] {
        interaction.answer(true);
        whenModal<frmCashieringReport>([&](frmCashieringReport& slip) {
            slips << slip.html();
            slip.reject();
        });
    };
    auto [refundMenu, refund] = entry("mnuRefundCharges");
    ASSERT_TRUE(refund->isEnabled());
    whenModal<frmRefundCharges>([&](frmRefundCharges& dialog) {
        // The second refund method, which the CreditCardAmount of -120 checked below expects.
        dialog.findChild<QComboBox*>(QStringLiteral("cboRefundBy"))->setCurrentIndex(1);
        printSlip();
        dialog.findChild<QPushButton*>(QStringLiteral("cmdRefund"))->click();
    });
    refund->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransactionHeader WHERE TransactionType = 7 AND "
                                   "BookingNum = ? AND CreditCardAmount = -120"),
                    {number}),
              1);
    ASSERT_EQ(slips.size(), 1);
    EXPECT_TRUE(slips[0].contains(QStringLiteral("Refund PAO00001"))) << slips[0].toStdString();
    // A second refund finds nothing left to refund.
    entry("mnuRefundCharges").second->trigger();
    EXPECT_TRUE(interaction.messages().last().contains(QStringLiteral("left to refund")));

    auto [reverseMenu, reverse] = entry("mnuReversePayment");
    ASSERT_TRUE(reverse->isEnabled());
    whenModal<frmReversePayment>([&](frmReversePayment& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtReason"))->setText(QStringLiteral("Paid twice"));
        printSlip();
        dialog.findChild<QPushButton*>(QStringLiteral("cmdReverse"))->click();
    });
    // The reversal records the full 300 as Price1 -300, with its slip.
    reverse->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransactionHeader WHERE TransactionType = 9 AND "
                                   "BookingNum = ? AND Price1 = -300"),
                    {number}),
              1);
    ASSERT_EQ(slips.size(), 2);
    EXPECT_TRUE(slips[1].contains(QStringLiteral("Payment Reversal PR00001"))) << slips[1].toStdString();

    auto [damageMenu, damage] = entry("mnuRecordDamages");
    // The damage dialog is caught as a plain QDialog and filled in by object name.
    whenModal<QDialog>([](QDialog& dialog) {
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtDescription"))
            ->setPlainText(QStringLiteral("Dented bumper"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdRecord"))->click();
    });
    damage->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Damages WHERE ResNum = ? AND ItemCode = 'CAR1' AND "
                                   "Description = 'Dented bumper'"),
                    {number}),
              1);
    // The window lists what is recorded; without a sub-hire the cost can only go to the customer.
    frmRecordDamage again(*context, number, nullptr, DamageChargedTo::Subhire);
    // Asked to charge the sub-hire, the window forces Customer and disables the choice because
    // there is no sub-hire.
    ASSERT_EQ(again.grdDamages->rowCount(), 1);
    EXPECT_EQ(again.grdDamages->item(0, 3)->text(), QStringLiteral("Dented bumper"));
    EXPECT_FALSE(again.cboChargeTo->isEnabled());
    EXPECT_EQ(again.cboChargeTo->currentData().toInt(), int(DamageChargedTo::Customer));
}

TEST_P(BookingChartWindow, ADragOntoATakenCellIsRefusedWithoutAskingTheDatabase)
{
    const qint64 moving = saved(QStringLiteral("CAR1"), march(18), march(20));
    saved(QStringLiteral("CAR2"), march(18), march(25));
    auto chart = open();
    ctlGridView* grid = chart->grdItems;
    // Row 0 is CAR1, and 19 March lies inside the reservation being moved.
    const QPoint from = grid->pointOf(0, march(19));
    // A click selects, and on a free day does nothing more.
    mouse(grid->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(grid->viewport(), QEvent::MouseButtonRelease, from, Qt::NoButton);
    EXPECT_EQ(grid->selected(), moving);
    // A click on a free CAR3 day clears the selection and makes row 2 current.
    mouse(grid->viewport(), QEvent::MouseButtonPress, grid->pointOf(2, march(19)), Qt::LeftButton);
    mouse(grid->viewport(), QEvent::MouseButtonRelease, grid->pointOf(2, march(19)), Qt::NoButton);
    EXPECT_EQ(grid->selected(), 0);
    EXPECT_EQ(grid->currentRow(), 2);
    // With the bookings out of reach, any query would fail and be shown.
    db().executeNative(QStringLiteral("ALTER TABLE Bookings RENAME TO BookingsAway"));
    // CAR2 is taken from 18 to 25 March, so day 21 is refused; with the table renamed, the lone
    // overlap message shows the refusal came from the chart's own data.
    drag(*chart, from, grid->pointOf(1, march(21)));
    db().executeNative(QStringLiteral("ALTER TABLE BookingsAway RENAME TO Bookings"));
    EXPECT_EQ(interaction.messages(), QStringList{QStringLiteral("Reservations may not overlap.")});
    EXPECT_EQ(storedPeriod(moving), QStringLiteral("CAR1 18-20"));

    // Past the last day shown.
    drag(*chart, from, grid->pointOf(0, chart->data().last.addDays(3)));
    // Dropping past the chart's last day is refused with the scope message.
    EXPECT_EQ(interaction.messages().value(1), QStringLiteral("You have reached the limit of the grid's scope"));

    // Onto free days it moves and is redrawn from the log.
    drag(*chart, from, grid->pointOf(2, march(23)));
    // Moving from day 19 to CAR3 day 23 shifts the period by four days, from 18-20 to 22-24.
    EXPECT_EQ(storedPeriod(moving), QStringLiteral("CAR3 22-24"));
    EXPECT_EQ(chart->data().find(moving)->ItemCode, QStringLiteral("CAR3"));
    // The move is applied without a full reload and adds no message.
    EXPECT_EQ(chart->fullLoads(), 1);
    EXPECT_EQ(interaction.messages().size(), 2);

    // Stretching its end by two days.
    const QRect cell = grid->cellRect(moving);
    // Grabbing two pixels inside the right edge stretches the end, from 24 to 26.
    drag(*chart, QPoint(cell.right() - 2, cell.center().y()), grid->pointOf(2, march(26)));
    EXPECT_EQ(storedPeriod(moving), QStringLiteral("CAR3 22-26"));
}

TEST_P(BookingChartWindow, ADragThatCollidesInTheDatabaseIsRefusedWithTheQuestion)
{
    const qint64 moving = saved(QStringLiteral("CAR1"), march(18), march(20));
    auto chart = open();
    auto other = secondWorkstation();
    clsReservation taken(*other);
    taken.ItemCode = QStringLiteral("CAR2");
    taken.ArrivalDate = march(19);
    taken.DepartureDate = march(22);
    // The chart's data does not know this booking, so only the database check can find the clash.
    taken.Save();  // not drawn here yet

    const QString question = QStringLiteral(
        "This reservation overlaps another reservation that has recently been "
        "added or altered. Do you wish to refresh the grid ?");
    // With no to the refresh question the move is dropped and no reload happens.
    interaction.answer(false);
    drag(*chart, chart->grdItems->pointOf(0, march(19)), chart->grdItems->pointOf(1, march(19)));
    EXPECT_EQ(interaction.messages(), QStringList{question});
    EXPECT_EQ(storedPeriod(moving), QStringLiteral("CAR1 18-20"));
    EXPECT_EQ(chart->fullLoads(), 1);

    // With yes the grid reloads fully and now holds the clashing booking, but the move is still
    // not made.
    interaction.answer(true);
    drag(*chart, chart->grdItems->pointOf(0, march(19)), chart->grdItems->pointOf(1, march(19)));
    EXPECT_EQ(interaction.messages().value(1), question);
    EXPECT_EQ(storedPeriod(moving), QStringLiteral("CAR1 18-20"));
    EXPECT_EQ(chart->fullLoads(), 2);
    EXPECT_NE(chart->data().find(taken.BookingNumber), nullptr);
}

TEST_P(BookingChartWindow, FindingAReservationHasThreeOutcomes)
{
    // OFF1 exists but is not shown on the grid.
    addItem(QStringLiteral("OFF1"), 0, [](clsItem& i) { i.ShowOnGrid = false; });
    const qint64 hidden = saved(QStringLiteral("OFF1"), march(18), march(20));
    const qint64 later = saved(QStringLiteral("CAR2"), QDate(2024, 9, 1), QDate(2024, 9, 3));
    auto chart = open();

    // A number beyond any saved one gives the not-found message.
    chart->FindReservation(later + 100);
    chart->FindReservation(hidden);
    EXPECT_EQ(interaction.messages(),
              (QStringList{QStringLiteral("Reservation not found. Invalid number entered or Reservation out of date."),
                           QStringLiteral("The specified Reservation was made on a Vehicle that is not currently "
                                          "displayed on the grid.")}));
    // The September booking lies outside the initial 92 days, so the chart moves its period to
    // cover it and selects it on row 1, CAR2.
    chart->FindReservation(later);
    EXPECT_EQ(interaction.messages().size(), 2);
    EXPECT_EQ(chart->grdItems->selected(), later);
    EXPECT_LE(chart->dpDateStart->date(), QDate(2024, 9, 1));
    EXPECT_GE(chart->dpDateEnd->date(), QDate(2024, 9, 3));
    EXPECT_EQ(chart->grdItems->currentRow(), 1);

    // The item search ignores case and moves to row 2, CAR3.
    chart->SearchItems(QStringLiteral("car3"));
    EXPECT_EQ(chart->grdItems->currentRow(), 2);
}

TEST_P(BookingChartWindow, MarkingDaysChecksTheBranchesAndTheTakenDaysFirst)
{
    saved(QStringLiteral("CAR1"), march(18), march(20));
    auto chart = open();
    ctlGridView* grid = chart->grdItems;
    // With no branch, marking days asks to add one; the no leaves that question as the only
    // message.
    interaction.answer(false);
    drag(*chart, grid->pointOf(1, march(18)), grid->pointOf(1, march(20)));
    EXPECT_EQ(interaction.messages(),
              QStringList{QStringLiteral("You first need to add a branch to make a booking. Add a branch now?")});

    // Once a branch exists, marking from free day 16 onto the taken days 18 to 19 is refused as an
    // overlap.
    db().ExecuteSql(
        QStringLiteral("INSERT INTO Branch (City, Country, Colour) VALUES ('Durban', 'South Africa', 255)"));
    // From a free day onto the taken ones.
    drag(*chart, grid->pointOf(0, march(16)), grid->pointOf(0, march(19)));
    EXPECT_EQ(interaction.messages().value(1), QStringLiteral("Reservations may not overlap."));
}

TEST_P(BookingChartWindow, TheTooltipShowsTheCustomerOrTheDrivers)
{
    clsReservation r = reservation(QStringLiteral("CAR1"), march(18), march(20));
    r.ClientDescription = QStringLiteral("Acme Ltd");
    r.setDriverDesc(1, QStringLiteral("Jo Driver"));
    r.setDriverLicence(1, QStringLiteral("LIC-1"));
    r.Save();
    // ReplacedBy and InvoiceNum are set directly so the tooltip has both to show.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET ReplacedBy = 99, InvoiceNum = 'INV7' WHERE BookingNumber = ?"),
                    {r.BookingNumber});
    auto chart = open();
    const QString customer = chart->grdItems->tooltipFor(r.BookingNumber);
    EXPECT_TRUE(customer.contains(QStringLiteral("Status : Provisional"))) << customer.toStdString();
    EXPECT_TRUE(customer.contains(QStringLiteral("Customer : Acme Ltd")));
    EXPECT_TRUE(customer.contains(QStringLiteral("Customer Invoice : INV7")));
    EXPECT_TRUE(customer.contains(QStringLiteral("Replaced By : 99")));
    EXPECT_FALSE(customer.contains(QStringLiteral("Jo Driver")));
    // The second tooltip option shows the drivers instead of the customer.
    chart->cboTooltipInfo->setCurrentIndex(1);
    const QString drivers = chart->grdItems->tooltipFor(r.BookingNumber);
    EXPECT_TRUE(drivers.contains(QStringLiteral("Driver 1 : Jo Driver  Licence : LIC-1"))) << drivers.toStdString();
    EXPECT_FALSE(drivers.contains(QStringLiteral("Acme Ltd")));
}

TEST_P(BookingChartWindow, TheItemOrderAndDaysShownAreKeptForTheWorkstation)
{
    QTemporaryDir folder;
    // The registry is kept in a temporary folder.
    clsRegEdit registry(folder.path());
    {
        // The scope ends the chart before the registry is read back.
        frmGridItem chart(*context, &registry);
        EXPECT_EQ(chart.data().days(), 92);
        chart.cboViewItemsBy->setCurrentIndex(chart.cboViewItemsBy->findText(QStringLiteral("Registration Number")));
        // An end 29 days after the start gives 30 days shown, counting both ends.
        chart.dpDateEnd->setDate(chart.dpDateStart->date().addDays(29));
    }
    EXPECT_EQ(
        registry.ReadRegistry(RegistryRoot::CurrentUser, QStringLiteral("Software\\Ravlon Vehicle Hire\\SearchItems"),
                              QStringLiteral("OrderByField")),
        QStringLiteral("Registration Number"));
    frmGridItem again(*context, &registry);
    EXPECT_EQ(again.cboViewItemsBy->currentText(), QStringLiteral("Registration Number"));
    EXPECT_EQ(again.data().days(), 30);
}

TEST_P(BookingChartWindow, AnEmptyFleetIsToldHowToBegin)
{
    auto chart = open();
    // With three items present, no message is shown.
    chart->TellWhenFleetEmpty();
    EXPECT_TRUE(interaction.messages().isEmpty());
    // Both the vehicle details and the items are cleared to leave an empty fleet.
    db().ExecuteSql(QStringLiteral("DELETE FROM ItemDetailsVehicle"));
    db().ExecuteSql(QStringLiteral("DELETE FROM Item"));
    chart->TellWhenFleetEmpty();
    EXPECT_EQ(interaction.messages(),
              QStringList{QStringLiteral("To make a reservation you must add a Vehicle to rent out.")});
}

TEST_P(BookingChartWindow, TheDemoDatabasesChartIsRenderedToAPicture)
{
    // The demo data is read from the source tree's JSON and rebuilt for today, and the picture is
    // saved beside the test binary under the engine's name.
    context->setService<DemoDataBuilder>(
        std::make_shared<DemoDataFile>(QStringLiteral(RVH_SOURCE_DIR "/resources/demo/demo.json")));
    RebuildDemoDatabase(*context, today());
    auto chart = open();
    EXPECT_GT(chart->data().items.size(), 0u);
    EXPECT_GT(chart->data().reservationCount(), 0u);
    const QString file =
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("booking-chart-demo-%1.png").arg(engineName({GetParam(), 0}).c_str()));
    EXPECT_TRUE(chart->grab().save(file));
}

RVH_INSTANTIATE_DATABASE_TEST(BookingChartWindow);

}  // namespace
}  // namespace rvh
