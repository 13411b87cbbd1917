/*
 * Shows what one booking still owes, charge by charge, lets the user set how much to pay on each
 * line and how it is tendered, and records a receipt. Refresh loads the account and fills the
 * grid. payNowChanged then totals the Pay Now column and puts whatever the non-cash tenders leave
 * into Cash, and tenderChanged turns the total tendered into change. takePayment checks the lines
 * and tenders, builds a BookingReceipt, records it, offers to print it and refreshes. m_filling
 * mutes grid changes while Refresh fills it, and on first show the dialog closes itself when the
 * user has no shift.
 */
#include "frmOutstandingPayments.h"

#include "Captions.h"
#include "CashieringPrinting.h"
#include "CashieringWidgets.h"
#include "Codes.h"
#include "Context.h"
#include "Errors.h"
#include "Users.h"
#include "cashiering/Payments.h"
#include "cashiering/ReceiptDocument.h"
#include "cashiering/Reports.h"
#include "cashiering/TransactionData.h"
#include "ctlNumericEdit.h"
#include "frmTransactionList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

namespace rvh {

namespace {

// Pay Now is the only editable column; amountToPay and takePayment read the amounts from it.
constexpr int kPayColumn = 4;
// The rate code and outstanding amount ride on the description cell in column 0, where takePayment
// reads them back.
constexpr int kRateRole = Qt::UserRole;
constexpr int kOutstandingRole = Qt::UserRole + 1;

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QTableWidgetItem* amountCell(Money amount, bool editable)
{
    auto* cell = new QTableWidgetItem(FormatAmount(amount));
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the editable flag is set or cleared; the item's other default flags stay as they are.
    cell->setFlags(editable ? cell->flags() | Qt::ItemIsEditable : cell->flags() & ~Qt::ItemIsEditable);
    return cell;
}

}  // namespace

frmOutstandingPayments::frmOutstandingPayments(Context& context, qint64 bookingNumber, QWidget* parent)
    : QDialog(parent), m_context(context), m_bookingNumber(bookingNumber),
      m_reservation(valueLabel(this, "lblReservation")), m_customer(valueLabel(this, "lblCustomer")),
      m_item(valueLabel(this, "lblItem")),
      m_charges(cashieringGrid(this, "grdCharges",
                               {QStringLiteral("Description"), QStringLiteral("Due"), QStringLiteral("Paid"),
                                QStringLiteral("Outstanding"), QStringLiteral("Pay Now")})),
      m_due(valueLabel(this, "lblDue")), m_paid(valueLabel(this, "lblPaid")),
      m_outstanding(valueLabel(this, "lblOutstanding")), m_amount(valueLabel(this, "lblAmountToPay")),
      m_deposit(new QCheckBox(QStringLiteral("&Deposit"), this)),
      m_cash(amountEdit(this, "txtCash", context.interaction())),
      m_card(amountEdit(this, "txtCreditCard", context.interaction())), m_cardType(new QComboBox(this)),
      m_cardNumber(new QLineEdit(this)), m_cardExpiry(new QLineEdit(this)),
      m_cheque(amountEdit(this, "txtCheque", context.interaction())), m_chequeNumber(new QLineEdit(this)),
      m_bankTransfer(amountEdit(this, "txtBankTransfer", context.interaction())), m_bank(new QLineEdit(this)),
      m_bankAccount(new QLineEdit(this)), m_voucher(amountEdit(this, "txtVoucher", context.interaction())),
      m_change(valueLabel(this, "lblChange"))
{
    setWindowTitle(QStringLiteral("Outstanding Payments"));
    resize(720, 600);
    // AnyKeyPressed lets typing over a Pay Now cell start editing at once.
    m_charges->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    m_charges->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_charges->horizontalHeader()->setStretchLastSection(false);
    // Every cell change recomputes the totals, but payNowChanged returns at once while m_filling
    // is set.
    connect(m_charges, &QTableWidget::itemChanged, this, &frmOutstandingPayments::payNowChanged);
    m_deposit->setObjectName(QStringLiteral("chkDeposit"));
    m_cardType->setObjectName(QStringLiteral("cboCardType"));
    // The combo is editable so a card type missing from the list can be typed in.
    m_cardType->setEditable(true);
    m_cardType->addItems({QString(), QStringLiteral("Visa"), QStringLiteral("MasterCard"),
                          QStringLiteral("American Express"), QStringLiteral("Diners Club")});
    m_cardNumber->setObjectName(QStringLiteral("txtCardNumber"));
    // Only the last four digits are ever kept or shown.
    connect(m_cardNumber, &QLineEdit::editingFinished, this,
            [this] { m_cardNumber->setText(MaskCardNumber(m_cardNumber->text())); });
    m_cardExpiry->setObjectName(QStringLiteral("txtCardExpiry"));
    m_cardExpiry->setPlaceholderText(QStringLiteral("MM/YY"));
    m_chequeNumber->setObjectName(QStringLiteral("txtChequeNumber"));
    m_bank->setObjectName(QStringLiteral("txtBank"));
    m_bankAccount->setObjectName(QStringLiteral("txtBankAccount"));
    // Any tender edit recomputes the change; the Cash value written by payNowChanged also lands
    // here, because setText emits textChanged.
    for (QLineEdit* edit : {m_cash, m_card, m_cheque, m_bankTransfer, m_voucher})
        connect(edit, &QLineEdit::textChanged, this, &frmOutstandingPayments::tenderChanged);

    auto* heading = new QFormLayout;
    heading->addRow(context.userCaptions.ReservationCaption + QStringLiteral(" :"), m_reservation);
    heading->addRow(QStringLiteral("Customer :"), m_customer);
    // gCaptions may be null here, so the item label falls back to "Item".
    heading->addRow(
        (context.gCaptions ? context.gCaptions->ItemCaption() : QStringLiteral("Item")) + QStringLiteral(" :"), m_item);

    auto* totals = new QFormLayout;
    totals->addRow(QStringLiteral("Total Due :"), m_due);
    totals->addRow(QStringLiteral("Paid :"), m_paid);
    totals->addRow(QStringLiteral("Outstanding :"), m_outstanding);
    totals->addRow(QStringLiteral("Amount to Pay :"), m_amount);
    totals->addRow(QString(), m_deposit);

    auto* tender = new QGroupBox(QStringLiteral("Tender"), this);
    auto* grid = new QGridLayout(tender);
    int row = 0;
    // Puts a label, its amount edit and up to three detail widgets on one grid row. Null details
    // are skipped, so the details stay packed from column 2. The buddy makes the label's mnemonic
    // focus the amount edit.
    const auto addRow = [&](const QString& label, QLineEdit* amount, QWidget* detail1 = nullptr,
                            QWidget* detail2 = nullptr, QWidget* detail3 = nullptr) {
        auto* text = new QLabel(label, tender);
        text->setBuddy(amount);
        grid->addWidget(text, row, 0);
        grid->addWidget(amount, row, 1);
        int column = 2;
        for (QWidget* d : {detail1, detail2, detail3})
            if (d)
                grid->addWidget(d, row, column++);
        ++row;
    };
    m_cardNumber->setPlaceholderText(QStringLiteral("Card number"));
    m_chequeNumber->setPlaceholderText(QStringLiteral("Cheque number"));
    m_bank->setPlaceholderText(QStringLiteral("Bank"));
    m_bankAccount->setPlaceholderText(QStringLiteral("Account number"));
    addRow(QStringLiteral("C&ash :"), m_cash);
    addRow(QStringLiteral("Credit Ca&rd :"), m_card, m_cardType, m_cardNumber, m_cardExpiry);
    addRow(QStringLiteral("C&heque :"), m_cheque, m_chequeNumber);
    addRow(QStringLiteral("&Bank Transfer :"), m_bankTransfer, m_bank, m_bankAccount);
    addRow(QStringLiteral("V&oucher :"), m_voucher);
    grid->addWidget(new QLabel(QStringLiteral("Change :"), tender), row, 0);
    grid->addWidget(m_change, row, 1);

    QPushButton* accept = cashieringButton(this, "cmdAccept", QStringLiteral("Accept &Payment"));
    QPushButton* transactions = cashieringButton(this, "cmdTransactions", QStringLiteral("&Transactions..."));
    QPushButton* close = cashieringButton(this, "cmdClose", QStringLiteral("&Close"));
    connect(accept, &QPushButton::clicked, this, &frmOutstandingPayments::takePayment);
    connect(transactions, &QPushButton::clicked, this, &frmOutstandingPayments::showTransactions);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(transactions);
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(m_charges);
    layout->addLayout(totals);
    layout->addWidget(tender);
    layout->addLayout(buttons);
    // The account is loaded here, but the shift check waits for the first show.
    Refresh();
}

void frmOutstandingPayments::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The flag limits the shift check to the first show; later shows skip it.
    if (m_activated)
        return;
    m_activated = true;
    if (refuseWithoutShift())
        QTimer::singleShot(0, this, &QDialog::reject);
}

// Returns true when the dialog must close: either the user has no shift number, or reading it
// threw an Error. In the error case that error is shown instead of the no-shift message.
bool frmOutstandingPayments::refuseWithoutShift()
{
    try {
        if (!m_context.gUser->ShiftNumber().isEmpty())
            return false;
        m_context.interaction().inform(NoShiftMessage(m_context.gUser->UserName), kAppTitle,
                                       Interaction::Icon::Exclamation);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    return true;
}

void frmOutstandingPayments::Refresh()
{
    try {
        // On a load failure m_account is emptied, so the grid stays empty and takePayment returns
        // without doing anything.
        m_account = LoadReservationAccount(m_context, m_bookingNumber);
    } catch (const Error& e) {
        m_account.reset();
        showError(m_context.interaction(), e);
    }
    m_filling = true;
    m_reservation->setText(QString::number(m_bookingNumber));
    // The rows are cleared before the account check, so a failed reload shows no lines left over
    // from the last load.
    m_charges->setRowCount(0);
    if (m_account) {
        m_customer->setText(m_account->ClientDescription.isEmpty() ? m_account->ClientCode
                                                                   : m_account->ClientDescription);
        m_item->setText(m_account->ItemCode);
        m_charges->setRowCount(int(m_account->Lines.size()));
        int row = 0;
        for (const OutstandingLine& line : m_account->Lines) {
            auto* description = new QTableWidgetItem(line.Description);
            description->setFlags(description->flags() & ~Qt::ItemIsEditable);
            description->setData(kRateRole, line.Rate);
            description->setData(kOutstandingRole, QVariant::fromValue(line.Outstanding()));
            m_charges->setItem(row, 0, description);
            m_charges->setItem(row, 1, amountCell(line.Due, false));
            m_charges->setItem(row, 2, amountCell(line.Paid, false));
            m_charges->setItem(row, 3, amountCell(line.Outstanding(), false));
            // Pay Now starts at the outstanding amount, but never below zero: an outstanding
            // -20.00 starts at 0.00.
            m_charges->setItem(row, kPayColumn, amountCell(std::max(line.Outstanding(), Money()), true));
            ++row;
        }
        m_due->setText(FormatAmountGrouped(m_account->Due()));
        m_paid->setText(FormatAmountGrouped(m_account->Paid()));
        m_outstanding->setText(FormatAmountGrouped(m_account->Outstanding()));
    } else {
        m_customer->setText(
            QStringLiteral("There is no %1 %2.")
                .arg(m_context.userCaptions.ReservationCaption.toLower(), QString::number(m_bookingNumber)));
    }
    // Cash is not in this list; the payNowChanged call below refills it.
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{m_card, m_cheque, m_bankTransfer, m_voucher, m_cardNumber,
                                                             m_cardExpiry, m_chequeNumber, m_bank, m_bankAccount})
        edit->clear();
    m_cardType->setCurrentIndex(0);
    m_deposit->setChecked(false);
    m_filling = false;
    // This call is made by hand because grid changes were ignored while filling; it sets Amount to
    // Pay and Cash from the new lines.
    payNowChanged();
}

Money frmOutstandingPayments::amountToPay(bool* valid) const
{
    // A line that does not parse or is negative marks the total invalid and adds nothing, while
    // the valid lines still add up. For example, "10", "abc" and "5" give 15 with valid false.
    Money total;
    bool ok = true;
    for (int row = 0; row < m_charges->rowCount(); ++row) {
        const std::optional<Money> pay = Money::parse(m_charges->item(row, kPayColumn)->text().trimmed());
        if (!pay || *pay < Money())
            ok = false;
        else
            total += *pay;
    }
    if (valid)
        *valid = ok;
    return total;
}

void frmOutstandingPayments::payNowChanged()
{
    if (m_filling)
        return;
    const Money amount = amountToPay();
    m_amount->setText(FormatAmountGrouped(amount));
    // Cash takes what the other methods leave.
    Money others;
    // An entry that does not parse counts as zero here.
    for (const ctlNumericEdit* edit : {m_card, m_cheque, m_bankTransfer, m_voucher})
        others += amountOf(edit).value_or(Money());
    // With an amount of 500, card 200 and voucher 50, cash becomes 250; if the others exceed the
    // amount, cash is 0.00. Cash is only reset when the grid changes or on Refresh, not when
    // another tender is edited.
    m_cash->setText(FormatAmount(std::max(amount - others, Money())));
}

void frmOutstandingPayments::tenderChanged()
{
    Money tendered;
    for (const ctlNumericEdit* edit : {m_cash, m_card, m_cheque, m_bankTransfer, m_voucher})
        tendered += amountOf(edit).value_or(Money());
    // Tendering 550 against 500 shows 50.00; a shortfall shows 0.00, not a negative amount.
    const Money change = tendered - amountToPay();
    m_change->setText(FormatAmountGrouped(std::max(change, Money())));
}

void frmOutstandingPayments::takePayment()
{
    Interaction& interaction = m_context.interaction();
    // Without a loaded account there is nothing to pay.
    if (!m_account)
        return;
    bool valid = true;
    const Money amount = amountToPay(&valid);
    if (!valid) {
        interaction.inform(QStringLiteral("Please enter a valid amount to pay on each line."), kAppTitle,
                           Interaction::Icon::Exclamation);
        return;
    }
    BookingReceipt receipt;
    receipt.Amount = amount;
    receipt.BookingNumber = m_bookingNumber;
    receipt.CustomerCode = m_account->ClientCode;
    // The Deposit box both picks the transaction type and flags the receipt to record a deposit
    // card.
    receipt.TransactionType = m_deposit->isChecked() ? kTransDepositsPaid : kTransAccPayments;
    receipt.RecordDepositCard = m_deposit->isChecked();
    for (int row = 0; row < m_charges->rowCount(); ++row) {
        const QTableWidgetItem* description = m_charges->item(row, 0);
        const QString rate = description->data(kRateRole).toString();
        // Dereferencing the parse result relies on amountToPay having reported every line valid
        // just above.
        const Money pay = *Money::parse(m_charges->item(row, kPayColumn)->text().trimmed());
        // Lines with no rate code, or with nothing to pay, add no cost entry.
        if (rate.isEmpty() || pay.isZero())
            continue;
        // Paying more than a line's outstanding amount stops the whole receipt before anything is
        // recorded, and the message names that line.
        if (pay > description->data(kOutstandingRole).value<Money>()) {
            interaction.inform(
                QStringLiteral("The amount paid for %1 is more than is outstanding.").arg(description->text()),
                kAppTitle, Interaction::Icon::Exclamation);
            return;
        }
        receipt.AdditionalCosts.push_back({rate, pay});
    }
    Tender& tender = receipt.tender;
    // Each tender edit is paired with its Tender field and with the name used in the error
    // message.
    const std::tuple<ctlNumericEdit*, Money*, const char*> amounts[] = {
        {m_cash, &tender.CashAmount, "Cash"},
        {m_card, &tender.CreditCardAmount, "Credit Card"},
        {m_cheque, &tender.ChequeAmount, "Cheque"},
        {m_bankTransfer, &tender.BankTransferAmount, "Bank Transfer"},
        {m_voucher, &tender.VoucherAmount, "Voucher"}};
    for (const auto& [edit, target, field] : amounts) {
        const std::optional<Money> value = amountOf(edit);
        // The first amount that cannot be read stops the receipt; focus moves to that edit.
        if (!value) {
            // The field is named: the cursor alone is easily missed among five amounts.
            interaction.inform(QStringLiteral("Please enter a valid amount for %1.").arg(QLatin1String(field)),
                               kAppTitle, Interaction::Icon::Exclamation);
            edit->setFocus();
            return;
        }
        *target = *value;
    }
    // Change is the excess of the five tenders over the amount, and zero when they do not exceed
    // it.
    const Money over = tender.CashAmount + tender.CreditCardAmount + tender.ChequeAmount + tender.BankTransferAmount +
                       tender.VoucherAmount - amount;
    tender.ChangeAmount = std::max(over, Money());
    tender.CreditCardType = m_cardType->currentText();
    tender.CreditCardNumber = m_cardNumber->text();
    tender.CreditCardExpiry = m_cardExpiry->text();
    tender.ChequeNumber = m_chequeNumber->text();
    tender.BankType = m_bank->text();
    tender.BankAccountNumber = m_bankAccount->text();

    // A Refusal is shown through showError; any other Error gets the save-failed message. In both
    // cases the method returns without refreshing, so the entries stay for another try.
    try {
        m_lastReceiptId = RecordBookingReceipt(m_context, receipt);
    } catch (const Refusal& e) {
        showError(interaction, e);
        return;
    } catch (const Error& e) {
        interaction.inform(
            QStringLiteral("The following error occurred while attempting to save the receipt :\n") + e.message(),
            kAppTitle, Interaction::Icon::Critical);
        return;
    }
    try {
        // The saved transaction is read back by its Id for its document number and receipt HTML. A
        // failure here is only shown, because the receipt is already recorded, and Refresh still
        // runs.
        const clsTransaction saved = dlTransactions(m_context).FindTransaction(m_lastReceiptId);
        if (interaction.askYesNo(
                QStringLiteral("Receipt %1 has been saved.\n\nDo you wish to print it ?").arg(saved.DocumentNum()))) {
            frmCashieringReport report(interaction, QStringLiteral("Receipt %1").arg(saved.DocumentNum()),
                                       ReceiptHtml(m_context, saved), this);
            // The receipt goes to whichever printer is set for the front desk.
            report.usePrinterOf(m_context, kFrontDeskPrinter);
            report.exec();
        }
    } catch (const Error& e) {
        showError(interaction, e);
    }
    // Reloading shows the new paid and outstanding amounts and resets the tender fields for the
    // next payment.
    Refresh();
}

void frmOutstandingPayments::showTransactions()
{
    frmTransactionList* list = frmTransactionList::forReservation(m_context, m_bookingNumber, this);
    list->exec();
    // The account is reloaded after the list closes, so the grid shows any change made from it.
    Refresh();
}

}  // namespace rvh
