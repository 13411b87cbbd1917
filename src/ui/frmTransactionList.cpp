/*
 * Shows, in a grid, the transactions of either one reservation or one shift, and lets the user
 * void one or reprint its receipt. The two factories call the private constructor with either a
 * booking number and an empty shift number, or 0 and a shift number. An empty m_shiftNumber means
 * reservation mode throughout. Refresh rebuilds every row from the database and stores the
 * transaction id in each cell; selectedId reads that id back for voidSelected and printSelected.
 * Voiding refreshes the grid only when frmVoid is accepted.
 */
#include "frmTransactionList.h"

#include "CashieringPrinting.h"
#include "CashieringWidgets.h"
#include "Context.h"
#include "Errors.h"
#include "cashiering/ReceiptDocument.h"
#include "cashiering/Reports.h"
#include "cashiering/TransactionData.h"
#include "cashiering/TransactionLists.h"
#include "frmVoid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

namespace {

// The id is written to every cell of a row, but selectedId reads it only from column 0.
constexpr int kIdRole = Qt::UserRole;

// Joins the tenders with a non-zero amount in a fixed order, then any payment-type label. For
// example, cash plus a card payment on a number ending 4321 gives "Cash, Card 4321". right(4)
// returns the whole number when it is shorter than four characters.
QString tenderText(const clsTransaction& t)
{
    QStringList parts;
    const auto add = [&](const QString& name, Money amount) {
        if (!amount.isZero())
            parts << name;
    };
    add(QStringLiteral("Cash"), t.CashAmount());
    add(QStringLiteral("Card ") + t.CreditCardNumber().right(4), t.CreditCardAmount());
    add(QStringLiteral("Cheque"), t.ChequeAmount());
    add(QStringLiteral("Bank Transfer"), t.BankTransferAmount());
    add(QStringLiteral("Voucher"), t.VoucherAmount());
    // This label is added whatever the amounts, so a payment on account with no tender amounts
    // shows only "On Account". One with neither shows an empty cell.
    if (t.PaymentType() == kPaymentOnAccount)
        parts << QStringLiteral("On Account");
    else if (t.PaymentType() == kPaymentInHouse)
        parts << QStringLiteral("In-House");
    return parts.join(QStringLiteral(", "));
}

}  // namespace

frmTransactionList* frmTransactionList::forReservation(Context& context, qint64 bookingNumber, QWidget* parent)
{
    return new frmTransactionList(context, bookingNumber, QString(), parent);
}

frmTransactionList* frmTransactionList::forShift(Context& context, const QString& shiftNumber, QWidget* parent)
{
    return new frmTransactionList(context, 0, shiftNumber, parent);
}

frmTransactionList::frmTransactionList(Context& context, qint64 bookingNumber, QString shiftNumber, QWidget* parent)
    : QDialog(parent), m_context(context), m_bookingNumber(bookingNumber), m_shiftNumber(std::move(shiftNumber)),
      m_grid(cashieringGrid(
          this, "grdTransactions",
          {QStringLiteral("Trans #"), QStringLiteral("Document"), QStringLiteral("Type"), QStringLiteral("Date"),
           QStringLiteral("Amount"), QStringLiteral("Tender"), QStringLiteral("Status")}))
{
    // The factories return a raw pointer, and the dialog deletes itself once closed, so a caller
    // must not use that pointer after the window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_shiftNumber.isEmpty()
                       ? QStringLiteral("Transactions of %1 %2")
                             .arg(context.userCaptions.ReservationCaption, QString::number(bookingNumber))
                       : QStringLiteral("Transactions of Shift %1").arg(m_shiftNumber));
    resize(760, 420);
    // A double-click reprints the receipt. printSelected takes no arguments, so Qt drops the row
    // and column the signal sends.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &frmTransactionList::printSelected);

    QPushButton* voidButton = cashieringButton(this, "cmdVoid", QStringLiteral("&Void..."));
    QPushButton* print = cashieringButton(this, "cmdPrintReceipt", QStringLiteral("&Print Receipt..."));
    QPushButton* close = cashieringButton(this, "cmdClose", QStringLiteral("&Close"));
    connect(voidButton, &QPushButton::clicked, this, &frmTransactionList::voidSelected);
    connect(print, &QPushButton::clicked, this, &frmTransactionList::printSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(voidButton);
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    // This first fill runs with an empty grid, so selectedId gives 0 and the first row is
    // selected.
    Refresh();
}

void frmTransactionList::Refresh()
{
    // The id is read before the rows are replaced, because setItem deletes the item it overwrites.
    const qint64 selected = selectedId();
    collTransactions transactions;
    try {
        // If loading fails, transactions stays empty and the grid is cut to zero rows after the
        // error is shown.
        transactions = m_shiftNumber.isEmpty() ? TransactionsOfReservation(m_context, m_bookingNumber)
                                               : TransactionsOfShift(m_context, m_shiftNumber);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    m_grid->setRowCount(transactions.Count());
    int row = 0;
    for (const clsTransaction& t : transactions) {
        const QStringList cells{QString::number(t.Id()),
                                t.DocumentNum(),
                                t.TypeDescription(),
                                t.PaymentDate().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                FormatAmountGrouped(t.Price1()),
                                tenderText(t),
                                t.IsVoid() ? QStringLiteral("VOID") : QString()};
        for (int column = 0; column < cells.size(); ++column) {
            auto* cell = new QTableWidgetItem(cells[column]);
            cell->setData(kIdRole, t.Id());
            // Column 4 is "Amount", right-aligned so the figures line up.
            if (column == 4)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, column, cell);
        }
        // The previously selected transaction is selected again if it is still in the list.
        if (t.Id() == selected)
            m_grid->selectRow(row);
        ++row;
    }
    // Otherwise the first row is chosen so that Void and Print have a target. An empty list leaves
    // no row current.
    if (m_grid->currentRow() < 0 && row > 0)
        m_grid->selectRow(0);
}

qint64 frmTransactionList::selectedId() const
{
    const int row = m_grid->currentRow();
    // 0 stands for "nothing selected", which both actions check before doing anything. This
    // assumes no transaction has id 0.
    return row < 0 || !m_grid->item(row, 0) ? 0 : m_grid->item(row, 0)->data(kIdRole).toLongLong();
}

void frmTransactionList::voidSelected()
{
    const qint64 id = selectedId();
    if (id == 0)
        return;
    // frmVoid runs modally on the stack. Refreshing only on Accepted means the Status column shows
    // VOID just when the void succeeded.
    frmVoid form(m_context, id, this);
    if (form.exec() == QDialog::Accepted)
        Refresh();
}

void frmTransactionList::printSelected()
{
    const qint64 id = selectedId();
    if (id == 0)
        return;
    try {
        // The transaction is reloaded by id rather than taken from the grid, so the receipt
        // reflects what is stored now. A lookup failure lands in the catch below.
        const clsTransaction t = dlTransactions(m_context).FindTransaction(id);
        frmCashieringReport report(m_context.interaction(), QStringLiteral("Receipt %1").arg(t.DocumentNum()),
                                   ReceiptHtml(m_context, t), this);
        // The report is sent to the printer configured for the front desk.
        report.usePrinterOf(m_context, kFrontDeskPrinter);
        report.exec();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

}  // namespace rvh
