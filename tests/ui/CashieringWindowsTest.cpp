/*
 * Drives the cashiering windows: outstanding payments, void, the shift transaction list, cash-up,
 * the supervisor's user list, the cashiering menu and report printing. Most tests log in a cashier
 * with an open shift, add reservation 501 and record receipts, either through a window or with the
 * receipt helper. That is why the documents checked are REC00001 onwards and the shift is
 * SFT00001. Windows are checked through their named child widgets, and every message or question
 * goes through the scripted interaction, whose queued answers stand in for the user's replies.
 */
#include "CashieringMenu.h"
#include "CashieringPrinting.h"
#include "CashieringTestSupport.h"
#include "WindowTestSupport.h"
#include "cashiering/Payments.h"
#include "cashiering/ShiftReports.h"
#include "cashiering/Shifts.h"
#include "cashiering/TransactionData.h"
#include "frmCashUp.h"
#include "frmOutstandingPayments.h"
#include "frmSelectSuperShiftUsrs.h"
#include "frmTransactionList.h"
#include "frmVoid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace rvh {
namespace {

class CashieringWindows : public CashieringTest {
protected:
    // Collects every cell's text in one row, column by column. Every cell must have an item.
    static QStringList rowOf(QTableWidget* grid, int row)
    {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->item(row, c)->text();
        return cells;
    }

    // Selecting all first makes the typed text replace the old content, as a user retyping an
    // amount would. Typing fires the edit's key handlers, which setText does not.
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Records a cash receipt for the whole amount on booking 501 without any window and returns
    // its transaction id. The amount must parse as money.
    qint64 receipt(const char* amount)
    {
        BookingReceipt r;
        r.BookingNumber = 501;
        r.Amount = money(amount);
        r.tender = Tender::Cash(r.Amount);
        return RecordBookingReceipt(*context, r);
    }
};

TEST_P(CashieringWindows, OutstandingPaymentsRefusesToOpenWithoutAShift)
{
    // Logged in without opening a shift.
    logIn(*context, addUser(QStringLiteral("anna")));
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    frmOutstandingPayments form(*context, 501);
    form.show();
    // Runs the event loop briefly so the window can close itself after being shown.
    QTest::qWait(20);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ASSERT_EQ(interaction.log().size(), 1);
    EXPECT_EQ(interaction.log()[0].message, QStringLiteral("'anna' , no shift has been opened yet.\n\n"
                                                           "Please consult your supervisor for further information."));
    EXPECT_EQ(interaction.log()[0].title, QStringLiteral("Ravlon Vehicle Hire"));
}

TEST_P(CashieringWindows, OutstandingPaymentsTakesAReceiptSplitOverCashAndCard)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    connection().ExecuteSql(
        QStringLiteral("INSERT INTO ReservationAdditionalCosts (ReservationNum, RateCode, Qty, "
                       "InclCharge) VALUES (501, 'GPS', 1, 150)"));
    frmOutstandingPayments form(*context, 501);
    form.show();
    auto* grid = child<QTableWidget>(form, "grdCharges");
    ASSERT_EQ(grid->rowCount(), 2);
    // Row 1 is the GPS cost added above. Row 0 is the hire itself.
    EXPECT_EQ(rowOf(grid, 1), (QStringList{QStringLiteral("GPS"), QStringLiteral("150.00"), QStringLiteral("0.00"),
                                           QStringLiteral("150.00"), QStringLiteral("150.00")}));
    // Before anything is entered, the amount to pay is the full outstanding 1000 + 150.
    EXPECT_EQ(child<QLabel>(form, "lblAmountToPay")->text(), QStringLiteral("1,150.00"));

    // Pay 200 of the hire and the GPS in full: 50 in cash, the rest by card.
    grid->item(0, 4)->setText(QStringLiteral("200"));
    // 200 of the hire plus 150 for the GPS gives 350, and the cash field follows the amount to
    // pay.
    EXPECT_EQ(child<QLabel>(form, "lblAmountToPay")->text(), QStringLiteral("350.00"));
    EXPECT_EQ(child<QLineEdit>(form, "txtCash")->text(), QStringLiteral("350.00"));
    typeInto(child<QLineEdit>(form, "txtCreditCard"), QStringLiteral("300"));
    // Card 300 plus cash 60 covers the 350 with 10 over: 300 + 60 − 350 = 10 change.
    typeInto(child<QLineEdit>(form, "txtCash"), QStringLiteral("60"));
    EXPECT_EQ(child<QLabel>(form, "lblChange")->text(), QStringLiteral("10.00"));
    child<QComboBox>(form, "cboCardType")->setCurrentText(QStringLiteral("Visa"));
    auto* card = child<QLineEdit>(form, "txtCardNumber");
    QTest::keyClicks(card, QStringLiteral("4111 1111 1111 1881"));
    // Return ends the entry, after which only the last four digits are kept.
    QTest::keyClick(card, Qt::Key_Return);
    EXPECT_EQ(card->text(), QStringLiteral("************1881")) << "the screen shows at most the last four digits";

    // An amount that is no number is named.
    auto* cheque = child<QLineEdit>(form, "txtCheque");
    cheque->setText(QStringLiteral("1.2.3"));
    // Accepting stops at the first invalid amount, shows one message and puts the focus in that
    // field.
    QTest::mouseClick(child<QPushButton>(form, "cmdAccept"), Qt::LeftButton);
    ASSERT_EQ(interaction.messages(), QStringList{QStringLiteral("Please enter a valid amount for Cheque.")});
    EXPECT_EQ(form.focusWidget(), cheque);
    // Cleared so that the next accept passes validation.
    cheque->clear();

    interaction.answer(false);  // no printed receipt
    QTest::mouseClick(child<QPushButton>(form, "cmdAccept"), Qt::LeftButton);
    // The log holds the earlier cheque message plus the save-and-print question.
    ASSERT_EQ(interaction.log().size(), 2) << interaction.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(interaction.log()[1].message,
              QStringLiteral("Receipt REC00001 has been saved.\n\nDo you wish to print it ?"));

    // The stored receipt keeps the cash handed over and the change separately, and the GPS payment
    // as its only line.
    const clsTransaction t = dlTransactions(*context).FindTransaction(form.LastReceiptId());
    EXPECT_EQ(t.Price1(), money("350"));
    EXPECT_EQ(t.CashAmount(), money("60"));
    EXPECT_EQ(t.ChangeAmount(), money("10"));
    EXPECT_EQ(t.CreditCardAmount(), money("300"));
    EXPECT_EQ(t.CreditCardType(), QStringLiteral("Visa"));
    EXPECT_EQ(t.CreditCardNumber(), QStringLiteral("************1881"));
    ASSERT_EQ(t.Lines.Count(), 1);
    EXPECT_EQ(t.Lines.Item(0).InclAmount(), money("150"));
    // The hire row now shows 200 paid and 800 still owed.
    EXPECT_EQ(rowOf(grid, 0).mid(1), (QStringList{QStringLiteral("1000.00"), QStringLiteral("200.00"),
                                                  QStringLiteral("800.00"), QStringLiteral("800.00")}));
    EXPECT_EQ(child<QLabel>(form, "lblOutstanding")->text(), QStringLiteral("800.00"));
}

TEST_P(CashieringWindows, TheVoidFormWantsAReasonAndReportsTheOutcome)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    const qint64 id = receipt("100");
    frmVoid form(*context, id);
    form.show();
    EXPECT_EQ(child<QLabel>(form, "lblDocument")->text(), QStringLiteral("REC00001"));
    // With no reason the void is refused and the form stays open.
    QTest::mouseClick(child<QPushButton>(form, "cmdVoid"), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    QTest::keyClicks(child<QLineEdit>(form, "txtReason"), QStringLiteral("Duplicate"));
    QTest::mouseClick(child<QPushButton>(form, "cmdVoid"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(interaction.messages(), (QStringList{QStringLiteral("Please provide a reason for this void."),
                                                   QStringLiteral("Void Successful")}));
    EXPECT_TRUE(dlTransactions(*context).FindTransaction(id).IsVoid());

    // An id with no transaction behind it: the void fails, the failure is reported and the form
    // stays open.
    frmVoid missing(*context, id + 50);
    missing.show();
    QTest::keyClicks(child<QLineEdit>(missing, "txtReason"), QStringLiteral("Gone"));
    QTest::mouseClick(child<QPushButton>(missing, "cmdVoid"), Qt::LeftButton);
    EXPECT_EQ(interaction.messages().last(), QStringLiteral("Unable to Delete."));
    EXPECT_TRUE(missing.isVisible());
}

TEST_P(CashieringWindows, TheShiftListVoidsFromItsRowsAndShowsTheStatus)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    receipt("100");
    receipt("250");
    frmTransactionList* list = frmTransactionList::forShift(*context, QStringLiteral("SFT00001"));
    list->show();
    auto* grid = child<QTableWidget>(*list, "grdTransactions");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(rowOf(grid, 1), (QStringList{QStringLiteral("2"), QStringLiteral("REC00002"),
                                           QStringLiteral("Acc Payments"), QStringLiteral("15/03/2024 09:30"),
                                           QStringLiteral("250.00"), QStringLiteral("Cash"), QString()}));
    grid->selectRow(1);
    // Set up before the click, because the void form runs modally from that click. The handler
    // fills in a reason and voids.
    whenModal<frmVoid>([](frmVoid& form) {
        QTest::keyClicks(child<QLineEdit>(form, "txtReason"), QStringLiteral("Wrong amount"));
        QTest::mouseClick(child<QPushButton>(form, "cmdVoid"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(*list, "cmdVoid"), Qt::LeftButton);
    // The voided row is marked in the same open list, and the other row stays blank.
    EXPECT_EQ(grid->item(1, 6)->text(), QStringLiteral("VOID"));
    EXPECT_EQ(grid->item(0, 6)->text(), QString());

    // The same two receipts are found by reservation number instead of by shift.
    frmTransactionList* byReservation = frmTransactionList::forReservation(*context, 501);
    EXPECT_EQ(byReservation->windowTitle(), QStringLiteral("Transactions of Reservation 501"));
    EXPECT_EQ(child<QTableWidget>(*byReservation, "grdTransactions")->rowCount(), 2);
    list->close();
    byReservation->close();
}

TEST_P(CashieringWindows, CashUpShowsTheDifferenceAndClosesTheShift)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    receipt("300");
    BookingReceipt split;
    split.BookingNumber = 501;
    split.Amount = money("2500");
    // A split receipt of 2500: 1000 in cash and 1500 by card.
    split.tender = Tender::Cash(money("1000"));
    split.tender.CreditCardAmount = money("1500");
    RecordBookingReceipt(*context, split);
    frmCashUp form(*context, QStringLiteral("SFT00001"));
    form.show();
    auto* methods = child<QTableWidget>(form, "grdMethods");
    // Cash is 300 + 1000 = 1300, card is 1500, and the total in row 5 is 2800.
    EXPECT_EQ(rowOf(methods, 0), (QStringList{QStringLiteral("CASH"), QStringLiteral("1,300.00")}));
    EXPECT_EQ(rowOf(methods, 1), (QStringList{QStringLiteral("CREDIT CARD"), QStringLiteral("1,500.00")}));
    EXPECT_EQ(rowOf(methods, 5), (QStringList{QStringLiteral("TOTAL"), QStringLiteral("2,800.00")}));
    typeInto(child<QLineEdit>(form, "txtCash"), QStringLiteral("1780"));
    typeInto(child<QLineEdit>(form, "txtFloat"), QStringLiteral("500"));
    EXPECT_EQ(child<QLabel>(form, "lblClosingTotal")->text(), QStringLiteral("2,780.00"));
    EXPECT_EQ(child<QLabel>(form, "lblBalancingTotal")->text(), QStringLiteral("2,800.00"));
    // Short or over is the closing total less the balancing total: 2780 − 2800 = −20.
    EXPECT_EQ(child<QLabel>(form, "lblShortOver")->text(), QStringLiteral("-20.00"));

    // A float that is not a number stops the cash-up with a message naming the field.
    typeInto(child<QLineEdit>(form, "txtFloat"), QStringLiteral("five"));
    QTest::mouseClick(child<QPushButton>(form, "cmdCashUp"), Qt::LeftButton);
    EXPECT_EQ(interaction.messages().last(), QStringLiteral("Please enter a valid amount for Float."));
    typeInto(child<QLineEdit>(form, "txtFloat"), QStringLiteral("500"));
    // The answers are queued in the order the questions come: closing the shift first, then
    // printing.
    interaction.answer(true);   // close the shift
    interaction.answer(false);  // no printed cash-up
    QTest::mouseClick(child<QPushButton>(form, "cmdCashUp"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Both queued answers were used, so both questions were asked.
    EXPECT_TRUE(interaction.allAnswersUsed());
    clsTransactionShift shift(*context);
    ASSERT_TRUE(shift.LoadFromNumber(QStringLiteral("SFT00001")));
    // The closed shift has a false status, and its total is the closing total from the form.
    EXPECT_FALSE(shift.Status);
    EXPECT_EQ(shift.ShiftTotal, money("2780"));
}

TEST_P(CashieringWindows, TheSupervisorsUserListKeepsAUserWithAnOpenShift)
{
    // boss has the supervisor cash-up right, anna is a restaurant user, and ben has the default
    // mask, shown as Front Desk.
    const qint64 boss = addUser(QStringLiteral("boss"), kSupervisorCashup);
    const qint64 anna = addUser(QStringLiteral("anna"), kRestaurant);
    addUser(QStringLiteral("ben"));
    // anna is already under boss and has an open shift, so she starts in the selected list.
    SaveSupervisorChildren(*context, boss, {anna});
    clsTransactionShift(*context).OpenShift(anna);

    frmSelectSuperShiftUsrs form(*context, boss);
    form.show();
    auto* available = child<QListWidget>(form, "lstAvailable");
    auto* selected = child<QListWidget>(form, "lstSelected");
    ASSERT_EQ(available->count(), 1);
    EXPECT_EQ(available->item(0)->text(), QStringLiteral("ben (Front Desk)"));
    ASSERT_EQ(selected->count(), 1);
    EXPECT_EQ(selected->item(0)->text(), QStringLiteral("anna (Restaurant)"));

    selected->item(0)->setSelected(true);
    QTest::mouseClick(child<QPushButton>(form, "cmdRemove"), Qt::LeftButton);
    // Removing a user with an open shift is refused with the fixed message, and the list keeps
    // anna.
    EXPECT_EQ(interaction.messages(), QStringList{kRemoveUserWithOpenShift});
    EXPECT_EQ(selected->count(), 1);

    available->item(0)->setSelected(true);
    QTest::mouseClick(child<QPushButton>(form, "cmdAdd"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(form, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // OK saves both anna and ben under boss.
    EXPECT_EQ(SupervisorChildren(*context, boss).size(), 2u);
}

TEST_P(CashieringWindows, TheMenuOpensASupervisorShiftOnlyForASupervisor)
{
    QMainWindow window;
    auto* menu = new CashieringMenu(*context, window.menuBar(), &window);
    QAction* open = menu->menu()->findChild<QAction*>(QStringLiteral("mnuOpenSupervisorShift"));
    ASSERT_NE(open, nullptr);
    // A clerk without the supervisor right is refused. The boss then gets the first supervisor
    // shift number.
    logIn(*context, addUser(QStringLiteral("clerk")));
    open->trigger();
    logIn(*context, addUser(QStringLiteral("boss"), kSupervisorCashup));
    open->trigger();
    EXPECT_EQ(interaction.messages(), (QStringList{QStringLiteral("Only a supervisor can do this."),
                                                   QStringLiteral("Supervisor shift SUP00001 is open.")}));
}

TEST_P(CashieringWindows, ReportsPrintToAVectorPdf)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    receipt("300");
    const QString html = TakingsSummaryHtml(BuildTakingsSummary(*context, QStringLiteral("SFT00001")), QString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("takings.pdf"));
    PrintHtmlToPdf(html, path);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_LT(bytes.size(), 200 * 1024) << "text, not one big picture";
    // A path into a folder that does not exist raises Error.
    EXPECT_THROW(PrintHtmlToPdf(html, dir.filePath(QStringLiteral("missing/folder/x.pdf"))), Error);

    // The preview takes the report title constant as its window title.
    frmCashieringReport preview(interaction, kTakingsSummaryTitle, html);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Daily Takings Payment Summary"));
}

RVH_INSTANTIATE_DATABASE_TEST(CashieringWindows);

}  // namespace
}  // namespace rvh
