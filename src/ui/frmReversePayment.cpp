/*
 * Lists the payments on a reservation that ReversiblePaymentsOf returns and reverses the chosen
 * one, with a reason. Each row keeps its transaction id on the document cell. reverse reads that
 * id back and passes it, with the reason, to ReversePayment. The resulting transaction is then
 * looked up and offered for printing.
 */
#include "frmReversePayment.h"

#include "Captions.h"
#include "CashieringPrinting.h"
#include "CashieringWidgets.h"
#include "Context.h"
#include "Errors.h"
#include "cashiering/Refunds.h"
#include "cashiering/Reports.h"
#include "cashiering/TransactionData.h"
#include "cashiering/TransactionTypes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

frmReversePayment::frmReversePayment(Context& context, qint64 bookingNumber, QWidget* parent)
    : QDialog(parent), grdPayments(cashieringGrid(this, "grdPayments",
                                                  {QStringLiteral("Document"), QStringLiteral("Date"),
                                                   QStringLiteral("Type"), QStringLiteral("Amount")})),
      txtReason(new QLineEdit(this)), m_context(context), m_bookingNumber(bookingNumber)
{
    setWindowTitle(QStringLiteral("Reverse Payment"));
    for (const ReversiblePayment& p : ReversiblePaymentsOf(context, bookingNumber)) {
        const int row = grdPayments->rowCount();
        grdPayments->insertRow(row);
        auto* document = new QTableWidgetItem(p.DocumentNum);
        // The transaction id is stored under UserRole on column 0, where reverse reads it for the
        // chosen row.
        document->setData(Qt::UserRole, p.TransactionId);
        grdPayments->setItem(row, 0, document);
        grdPayments->setItem(row, 1, new QTableWidgetItem(p.PaymentDate.toString(QStringLiteral("d MMM yyyy"))));
        grdPayments->setItem(row, 2, new QTableWidgetItem(TransactionTypeName(p.TransactionType)));
        auto* amount = new QTableWidgetItem(FormatAmountGrouped(p.Amount));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdPayments->setItem(row, 3, amount);
    }
    grdPayments->resizeColumnsToContents();
    // The first payment starts selected, so a single payment can be reversed without picking it.
    if (grdPayments->rowCount() > 0)
        grdPayments->selectRow(0);

    txtReason->setObjectName(QStringLiteral("txtReason"));
    // The reason is capped at 255 characters.
    txtReason->setMaxLength(255);
    auto* form = new QFormLayout;
    auto* reason = new QLabel(QStringLiteral("&Reason :"), this);
    reason->setBuddy(txtReason);
    form->addRow(reason, txtReason);

    QPushButton* ok = cashieringButton(this, "cmdReverse", QStringLiteral("Re&verse"));
    QPushButton* cancel = cashieringButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    ok->setDefault(true);
    // With no reversible payments, the Reverse button stays disabled.
    ok->setEnabled(grdPayments->rowCount() > 0);
    connect(ok, &QPushButton::clicked, this, &frmReversePayment::reverse);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Payments on %1 %2 :").arg(context.gCaptions->ReservationCaption().toLower()).arg(bookingNumber),
        this));
    layout->addWidget(grdPayments);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(520, 300);
    // Tab moves from the grid to the reason, and focus starts in the reason.
    setTabOrder(grdPayments, txtReason);
    txtReason->setFocus();
}

void frmReversePayment::reverse()
{
    Interaction& interaction = m_context.interaction();
    // currentRow gives -1 when no row is current, which the check turns into a prompt.
    const int row = grdPayments->currentRow();
    if (row < 0) {
        interaction.inform(QStringLiteral("Please choose the payment to reverse."), kAppTitle,
                           Interaction::Icon::Exclamation);
        grdPayments->setFocus();
        return;
    }
    // A reason made only of spaces counts as missing, but an accepted reason is passed untrimmed.
    if (txtReason->text().trimmed().isEmpty()) {
        interaction.inform(kReversalReasonMissing, kAppTitle, Interaction::Icon::Exclamation);
        txtReason->setFocus();
        return;
    }
    try {
        // The payment is identified by the id stored on its row, not by its document text.
        const qint64 id = ReversePayment(m_context, m_bookingNumber,
                                         grdPayments->item(row, 0)->data(Qt::UserRole).toLongLong(), txtReason->text());
        const clsTransaction t = dlTransactions(m_context).FindTransaction(id);
        // The dialog is accepted before the print offer; the message names the reversed payment's
        // document and then the new transaction's.
        accept();
        OfferToPrintSlip(m_context, t,
                         QStringLiteral("Payment %1 has been reversed (%2).")
                             .arg(grdPayments->item(row, 0)->text(), t.DocumentNum()),
                         parentWidget());
    } catch (const Error& e) {
        showError(interaction, e);
    }
}

}  // namespace rvh
