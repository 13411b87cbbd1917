/*
 * Lists a reservation's refundable charges with what each was charged, collected and refunded and
 * what is still owed, and totals the positive amounts owed. It pays that total back in one tender
 * chosen by the user. The constructor's total only sets the label and the Refund button. refund
 * asks RefundableChargesOwed afresh, records the refund, looks up the new transaction and offers
 * its slip for printing.
 */
#include "frmRefundCharges.h"

#include "Captions.h"
#include "CashieringPrinting.h"
#include "CashieringWidgets.h"
#include "Context.h"
#include "Errors.h"
#include "cashiering/Refunds.h"
#include "cashiering/Reports.h"
#include "cashiering/TransactionData.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace rvh {

frmRefundCharges::frmRefundCharges(Context& context, qint64 bookingNumber, QWidget* parent)
    : QDialog(parent), cboRefundBy(new QComboBox(this)), lblTotal(new QLabel(this)), m_context(context),
      m_bookingNumber(bookingNumber)
{
    setWindowTitle(QStringLiteral("Refund Refundable Charges"));
    // The grid is a local: nothing reads it back after construction.
    QTableWidget* grid =
        cashieringGrid(this, "grdCharges",
                       {QStringLiteral("Rate"), QStringLiteral("Description"), QStringLiteral("Charged"),
                        QStringLiteral("Collected"), QStringLiteral("Refunded"), QStringLiteral("To Refund")});
    Money total;
    for (const RefundableCharge& c : RefundableChargesOf(context, bookingNumber)) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        // The To Refund cell floors Owed at zero, so an over-refunded charge shows 0 rather than a
        // negative amount.
        const QString cells[] = {c.Rate,
                                 c.Description,
                                 FormatAmountGrouped(c.Charged),
                                 FormatAmountGrouped(c.Collected),
                                 FormatAmountGrouped(c.Refunded),
                                 FormatAmountGrouped(std::max(c.Owed(), Money()))};
        for (int col = 0; col < 6; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            // Columns 2 to 5 hold amounts and are right-aligned.
            if (col >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, col, item);
        }
        // Only positive balances count: owed amounts of 100 and -20 total 100, not 80.
        if (c.Owed() > Money())
            total += c.Owed();
    }
    grid->resizeColumnsToContents();

    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setText(FormatAmountGrouped(total));
    cboRefundBy->setObjectName(QStringLiteral("cboRefundBy"));
    // These four entries line up by position with the tender parts in refund.
    cboRefundBy->addItems({QStringLiteral("Cash"), QStringLiteral("Credit Card"), QStringLiteral("Cheque"),
                           QStringLiteral("Bank Transfer")});
    auto* form = new QFormLayout;
    form->addRow(context.gCaptions->ReservationCaption() + QStringLiteral(" :"),
                 new QLabel(QString::number(bookingNumber), this));
    form->addRow(QStringLiteral("Total to refund :"), lblTotal);
    auto* by = new QLabel(QStringLiteral("Refund &by :"), this);
    by->setBuddy(cboRefundBy);
    form->addRow(by, cboRefundBy);

    QPushButton* ok = cashieringButton(this, "cmdRefund", QStringLiteral("&Refund"));
    QPushButton* cancel = cashieringButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    ok->setDefault(true);
    // With nothing owed, the refund can't be started.
    ok->setEnabled(total > Money());
    connect(ok, &QPushButton::clicked, this, &frmRefundCharges::refund);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, 320);
    cboRefundBy->setFocus();
}

void frmRefundCharges::refund()
{
    Interaction& interaction = m_context.interaction();
    try {
        // The amount is computed again now rather than taken from lblTotal, so it reflects the
        // records at the moment of refunding.
        const Money owed = RefundableChargesOwed(m_context, m_bookingNumber);
        Tender tender;
        // Combo positions 0 to 3 map to these parts and the whole amount goes into one of them;
        // the clamp turns no selection (-1) into cash.
        Money* parts[] = {&tender.CashAmount, &tender.CreditCardAmount, &tender.ChequeAmount,
                          &tender.BankTransferAmount};
        *parts[std::clamp(cboRefundBy->currentIndex(), 0, 3)] = owed;
        const qint64 id = RefundRefundableCharges(m_context, m_bookingNumber, tender);
        // The new transaction is looked up by the returned id for the slip and its document
        // number.
        const clsTransaction t = dlTransactions(m_context).FindTransaction(id);
        // The dialog is accepted before the print offer, which is therefore parented to this
        // dialog's parent.
        accept();
        OfferToPrintSlip(m_context, t,
                         QStringLiteral("%1 refunded by %2 (%3).")
                             .arg(FormatAmountGrouped(owed), cboRefundBy->currentText(), t.DocumentNum()),
                         parentWidget());
    } catch (const Error& e) {
        showError(interaction, e);
    }
}

}  // namespace rvh
