/*
 * Edits one contract: a header with customer, order number and dates, and tabs for items with
 * their periods, customer and sub-hire costs, a checklist and the deposit. m_contract and
 * m_deposit are the working copies: the show methods copy them into the widgets, collect copies
 * the widgets back, and save stores both through m_contract.Save. m_showing is raised while
 * widgets are filled so the change slots do not write half-shown values back. Date, month and type
 * edits go straight into the contract and rebuild its periods, while deposit steps are marked
 * pending until the contract is saved. NewContract, OpenContract and GiveNotice open or act on a
 * contract and report Error exceptions.
 */
#include "frmAddContract.h"

#include "Captions.h"
#include "Context.h"
#include "Errors.h"
#include "WindowParts.h"
#include "contracts/Escalation.h"
#include "fleet/Item.h"
#include "frmSearchCustomer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

namespace rvh {

namespace {

// One format for every date field and for dates written into messages and the deposit status.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// Makes a grid with one column per header, whole-row single selection, no row numbers and a
// stretched last column; the object name lets findChild locate it.
QTableWidget* table(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(QLatin1String(name));
    t->setHorizontalHeaderLabels(headers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->hide();
    return t;
}

// A cell is editable unless editable is false, in which case only the edit flag is cleared and the
// cell stays selectable.
QTableWidgetItem* cell(const QString& text, bool editable = true)
{
    auto* c = new QTableWidgetItem(text);
    if (!editable)
        c->setFlags(c->flags() & ~Qt::ItemIsEditable);
    return c;
}

// A cell never set reads as an empty string, and text is trimmed, so "  12 " parses as 12.
QString text(const QTableWidget* t, int row, int column)
{
    const QTableWidgetItem* c = t->item(row, column);
    return c ? c->text().trimmed() : QString();
}

}  // namespace

frmAddContract::frmAddContract(Context& context, qint64 contractId, QWidget* parent)
    : QDialog(parent), m_context(context), m_contract(context), m_deposit(context)
{
    const clsCaptions& captions = context.captions();
    // Throws when the id does not load; NewContract and OpenContract catch this Error and show it.
    if (contractId != 0 && !m_contract.LoadFromId(contractId))
        throw Error(QStringLiteral("The contract no longer exists."));
    // The deposit is loaded only for a stored contract; a new one starts with an empty deposit.
    if (contractId != 0)
        m_deposit.LoadFromContractID(contractId);
    setWindowTitle(contractId == 0 ? QStringLiteral("Add Contract")
                                   : QStringLiteral("Edit Contract %1").arg(contractId));
    resize(900, 640);

    txtNumber = new QLineEdit(this);
    txtNumber->setObjectName(QStringLiteral("txtNumber"));
    txtNumber->setReadOnly(true);
    // The number is shown only; NoFocus takes it out of the tab chain.
    txtNumber->setFocusPolicy(Qt::NoFocus);
    txtCustomer = new QLineEdit(this);
    txtCustomer->setObjectName(QStringLiteral("txtCustomer"));
    QPushButton* cmdCustomer = button(this, "cmdCustomer", QStringLiteral("..."));
    cmdCustomer->setToolTip(QStringLiteral("Find a ") + captions.CustomerCaption().toLower() + QStringLiteral(" (F4)"));
    // F4 presses the search button from anywhere in the dialog.
    cmdCustomer->setShortcut(QKeySequence(Qt::Key_F4));
    lblBillingDay = new QLabel(this);
    lblBillingDay->setObjectName(QStringLiteral("lblBillingDay"));
    txtOrderNum = new QLineEdit(this);
    txtOrderNum->setObjectName(QStringLiteral("txtOrderNum"));
    txtOrderNum->setMaxLength(50);
    dtpStart = new QDateEdit(this);
    dtpStart->setObjectName(QStringLiteral("dtpStart"));
    dtpStart->setCalendarPopup(true);
    dtpStart->setDisplayFormat(kDateFormat);
    txtMonths = new QSpinBox(this);
    txtMonths->setObjectName(QStringLiteral("txtMonths"));
    // Months run from 0 to 600.
    txtMonths->setRange(0, 600);
    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    // Each entry carries its contract type constant as data; showContract finds it with findData
    // and monthsOrTypeChanged reads it back.
    cboType->addItem(QStringLiteral("Fixed Monthly"), int(kFixedMonthly));
    cboType->addItem(QStringLiteral("Month-To-Month"), int(kMonthToMonth));
    cboType->addItem(QStringLiteral("Fixed Weekly"), int(kFixedWeekly));
    cboType->addItem(QStringLiteral("Week-To-Week"), int(kMonthToMonthWeekly));
    dtpEnd = new QDateEdit(this);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    dtpEnd->setCalendarPopup(true);
    dtpEnd->setDisplayFormat(kDateFormat);
    txtPaymentDay = new QSpinBox(this);
    txtPaymentDay->setObjectName(QStringLiteral("txtPaymentDay"));
    txtPaymentDay->setRange(0, 31);
    // Day 0 shows as None.
    txtPaymentDay->setSpecialValueText(QStringLiteral("None"));

    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(txtCustomer, 1);
    customerRow->addWidget(cmdCustomer);
    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("Contract No."), txtNumber);
    auto* customerLabel = new QLabel(QStringLiteral("C&ustomer"), this);
    customerLabel->setBuddy(txtCustomer);
    left->addRow(customerLabel, customerRow);
    left->addRow(QStringLiteral("Billing Day"), lblBillingDay);
    auto* orderLabel = new QLabel(QStringLiteral("&Order No."), this);
    orderLabel->setBuddy(txtOrderNum);
    left->addRow(orderLabel, txtOrderNum);
    auto* right = new QFormLayout;
    // Adds a row whose label is the field's buddy, so the & letter in the caption moves the focus
    // to the field.
    const auto labelled = [&](QFormLayout* form, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    labelled(right, QStringLiteral("Start &Date"), dtpStart);
    labelled(right, QStringLiteral("&Months"), txtMonths);
    labelled(right, QStringLiteral("&Type"), cboType);
    labelled(right, QStringLiteral("&End Date"), dtpEnd);
    labelled(right, QStringLiteral("&Payment Day"), txtPaymentDay);
    auto* header = new QHBoxLayout;
    header->addLayout(left, 1);
    header->addLayout(right, 1);

    // Items, with the periods of the selected one.
    auto* itemsPage = new QWidget(this);
    cboItem = new QComboBox(itemsPage);
    cboItem->setObjectName(QStringLiteral("cboItem"));
    // Lists only items not disposed, ordered by code, with the code as each entry's data; a load
    // error is shown and the constructor goes on with whatever was added.
    try {
        collItems items(context);
        items.Load(QStringLiteral("Disposed = ?"), QStringLiteral("Code"), {false});
        for (const clsItem& item : items)
            cboItem->addItem(item.Code + QStringLiteral(" - ") + item.Description, item.Code);
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    QPushButton* cmdAddItem = button(itemsPage, "cmdAddItem", QStringLiteral("&Add ") + captions.ItemCaption());
    QPushButton* cmdRemoveItem =
        button(itemsPage, "cmdRemoveItem", QStringLiteral("&Remove ") + captions.ItemCaption());
    grdItems = table(itemsPage, "grdItems",
                     {captions.ItemCaption(), QStringLiteral("Monthly Amount"), QStringLiteral("Esc. %"),
                      QStringLiteral("Esc. Month"), captions.SubhireCaption() + QStringLiteral(" Amount"),
                      captions.SubhireCaption() + QStringLiteral(" Esc. %"),
                      captions.SubhireCaption() + QStringLiteral(" Esc. Month"), QStringLiteral("Market Related"),
                      QStringLiteral("Standard"), QStringLiteral("Floorspace")});
    grdPeriods = table(itemsPage, "grdPeriods",
                       {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Days"),
                        captions.ReservationCaption(), QStringLiteral("Amount"), captions.SubhireCaption(),
                        captions.SubhireCaption() + QStringLiteral(" Amount"), QStringLiteral("Invoiced")});
    // Periods are computed from the items and are not edited in this grid.
    grdPeriods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* itemButtons = new QHBoxLayout;
    auto* itemLabel = new QLabel(QStringLiteral("&") + captions.ItemCaption(), itemsPage);
    itemLabel->setBuddy(cboItem);
    itemButtons->addWidget(itemLabel);
    itemButtons->addWidget(cboItem, 1);
    itemButtons->addWidget(cmdAddItem);
    itemButtons->addWidget(cmdRemoveItem);
    auto* itemsLayout = new QVBoxLayout(itemsPage);
    itemsLayout->addLayout(itemButtons);
    itemsLayout->addWidget(grdItems, 1);
    itemsLayout->addWidget(
        new QLabel(QStringLiteral("Periods of the selected ") + captions.ItemCaption().toLower(), itemsPage));
    itemsLayout->addWidget(grdPeriods, 1);

    // Additional costs to the customer, with their escalations, and the sub-hire side's fixed costs.
    const auto costsPage = [&](const char* name, QTableWidget*& grid, bool withEscalation, auto addSlot,
                               auto removeSlot) {
        auto* page = new QWidget(this);
        QStringList headers{captions.RateCaption(), QStringLiteral("Qty"), QStringLiteral("Amount"),
                            QStringLiteral("Remarks")};
        if (withEscalation)
            headers << QStringLiteral("Esc. %") << QStringLiteral("Esc. Month");
        grid = table(page, name, headers);
        QPushButton* add =
            button(page, withEscalation ? "cmdAddCost" : "cmdAddSubhireCost", QStringLiteral("A&dd Cost"));
        QPushButton* remove =
            button(page, withEscalation ? "cmdRemoveCost" : "cmdRemoveSubhireCost", QStringLiteral("Remo&ve Cost"));
        // addSlot and removeSlot may be lambdas or member function pointers; connect takes either
        // with this as the context.
        connect(add, &QPushButton::clicked, this, addSlot);
        connect(remove, &QPushButton::clicked, this, removeSlot);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(add);
        buttons->addWidget(remove);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(grid, 1);
        layout->addLayout(buttons);
        return page;
    };
    // The lambda reads grdCosts when clicked, after costsPage has assigned it.
    QWidget* costs = costsPage(
        "grdCosts", grdCosts, true, [this] { addCost(grdCosts, true); }, &frmAddContract::removeCost);
    QWidget* subhireCosts = costsPage(
        "grdSubhireCosts", grdSubhireCosts, false, [this] { addCost(grdSubhireCosts, false); },
        &frmAddContract::removeSubhireCost);

    auto* checkPage = new QWidget(this);
    lstCheckList = new QListWidget(checkPage);
    lstCheckList->setObjectName(QStringLiteral("lstCheckList"));
    auto* checkLayout = new QVBoxLayout(checkPage);
    checkLayout->addWidget(lstCheckList);

    // The deposit: raised here, paid at the cash desk, applied or refunded here; every
    // step is stored with the contract.
    auto* depositPage = new QWidget(this);
    // A plain line edit, parsed as money only when the deposit is raised.
    txtDepositAmount = new QLineEdit(depositPage);
    txtDepositAmount->setObjectName(QStringLiteral("txtDepositAmount"));
    txtDepositAmount->setAlignment(Qt::AlignRight);
    dtpDepositDue = new QDateEdit(depositPage);
    dtpDepositDue->setObjectName(QStringLiteral("dtpDepositDue"));
    dtpDepositDue->setCalendarPopup(true);
    dtpDepositDue->setDisplayFormat(kDateFormat);
    lblDepositState = new QLabel(depositPage);
    lblDepositState->setObjectName(QStringLiteral("lblDepositState"));
    lblDepositPaid = new QLabel(depositPage);
    lblDepositPaid->setObjectName(QStringLiteral("lblDepositPaid"));
    lblDepositInterest = new QLabel(depositPage);
    lblDepositInterest->setObjectName(QStringLiteral("lblDepositInterest"));
    txtForfeitPerc = new QDoubleSpinBox(depositPage);
    txtForfeitPerc->setObjectName(QStringLiteral("txtForfeitPerc"));
    txtForfeitPerc->setRange(0, 100);
    txtForfeitPerc->setDecimals(2);
    txtForfeitPerc->setSuffix(QStringLiteral(" %"));
    cmdRaiseDeposit = button(depositPage, "cmdRaiseDeposit", QStringLiteral("&Raise Deposit"));
    cmdApplyDeposit = button(depositPage, "cmdApplyDeposit", QStringLiteral("App&ly Deposit"));
    cmdRefundDeposit = button(depositPage, "cmdRefundDeposit", QStringLiteral("Re&fund Deposit"));
    txtDepositAmount->setMaximumWidth(140);
    dtpDepositDue->setMaximumWidth(140);
    txtForfeitPerc->setMaximumWidth(140);
    auto* depositForm = new QFormLayout;
    // Puts the field and any buttons on one left-aligned row, with the label as the field's buddy.
    const auto depositRow = [&](const QString& caption, QWidget* field, std::initializer_list<QWidget*> beside) {
        auto* label = new QLabel(caption, depositPage);
        label->setBuddy(field);
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        for (QWidget* w : beside)
            row->addWidget(w);
        row->addStretch();
        depositForm->addRow(label, row);
    };
    depositRow(QStringLiteral("Deposit &Amount"), txtDepositAmount, {cmdRaiseDeposit});
    depositRow(QStringLiteral("Pa&yment Due"), dtpDepositDue, {});
    depositForm->addRow(QStringLiteral("Status"), lblDepositState);
    depositForm->addRow(QStringLiteral("Amount Paid"), lblDepositPaid);
    depositForm->addRow(QStringLiteral("Interest Accrued"), lblDepositInterest);
    depositRow(QStringLiteral("Forfe&it on Refund"), txtForfeitPerc, {cmdRefundDeposit, cmdApplyDeposit});
    auto* depositLayout = new QVBoxLayout(depositPage);
    depositLayout->addLayout(depositForm);
    depositLayout->addWidget(
        new QLabel(QStringLiteral("Deposit changes are stored when the contract is saved."), depositPage));
    depositLayout->addStretch();

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabContract"));
    tabs->addTab(itemsPage, captions.ItemCaptionPlural());
    tabs->addTab(costs, QStringLiteral("Additional Costs"));
    tabs->addTab(subhireCosts, captions.SubhireCaption() + QStringLiteral(" Costs"));
    tabs->addTab(checkPage, QStringLiteral("Checklist"));
    tabs->addTab(depositPage, QStringLiteral("Deposit"));

    QPushButton* cmdSave = button(this, "cmdSave", QStringLiteral("&Save"));
    // Save is the default button, so Enter in a field that does not take it saves the contract.
    cmdSave->setDefault(true);
    QPushButton* cmdCancelContract = button(this, "cmdCancelContract", QStringLiteral("Cancel Co&ntract"));
    QPushButton* cmdClose = button(this, "cmdClose", QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancelContract);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    connect(cmdCustomer, &QPushButton::clicked, this, &frmAddContract::chooseCustomer);
    connect(txtCustomer, &QLineEdit::editingFinished, this, &frmAddContract::showBillingDay);
    connect(cmdAddItem, &QPushButton::clicked, this, &frmAddContract::addItem);
    connect(cmdRemoveItem, &QPushButton::clicked, this, &frmAddContract::removeItem);
    // Moving to another item row shows that item's periods.
    connect(grdItems, &QTableWidget::currentCellChanged, this, &frmAddContract::showPeriods);
    // cellChanged also fires while showItems fills the grid; itemEdited ignores those calls
    // through m_showing.
    connect(grdItems, &QTableWidget::cellChanged, this, &frmAddContract::itemEdited);
    connect(dtpStart, &QDateEdit::dateChanged, this, &frmAddContract::startChanged);
    connect(txtMonths, &QSpinBox::valueChanged, this, &frmAddContract::monthsOrTypeChanged);
    connect(cboType, &QComboBox::currentIndexChanged, this, &frmAddContract::monthsOrTypeChanged);
    connect(dtpEnd, &QDateEdit::dateChanged, this, &frmAddContract::endChanged);
    connect(cmdSave, &QPushButton::clicked, this, &frmAddContract::save);
    connect(cmdCancelContract, &QPushButton::clicked, this, &frmAddContract::cancelContract);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdRaiseDeposit, &QPushButton::clicked, this, &frmAddContract::raiseDeposit);
    connect(cmdApplyDeposit, &QPushButton::clicked, this, &frmAddContract::applyDeposit);
    connect(cmdRefundDeposit, &QPushButton::clicked, this, &frmAddContract::refundDeposit);

    // contractEndDate works the end out from the start, 12 months and monthly billing; the months
    // are stored first so the header shows them.
    if (contractId == 0) {
        // A new contract runs a year from today, billed by the month.
        m_contract.ContractMonths = 12;
        m_contract.setDateEnd(contractEndDate(m_contract.DateStart(), 12, kFixedMonthly));
    }
    // Any Error from the checklist is reported here; showContract calls CheckList again without a
    // catch.
    try {
        m_contract.CheckList();
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    showContract();
    // Tab runs through the header fields in reading order and then into the tabs.
    setTabOrder(txtCustomer, cmdCustomer);
    setTabOrder(cmdCustomer, txtOrderNum);
    setTabOrder(txtOrderNum, dtpStart);
    setTabOrder(dtpStart, txtMonths);
    setTabOrder(txtMonths, cboType);
    setTabOrder(cboType, dtpEnd);
    setTabOrder(dtpEnd, txtPaymentDay);
    setTabOrder(txtPaymentDay, tabs);
    txtCustomer->setFocus();
}

// The dialog lives only for exec; an Error thrown while it is built is shown instead.
void frmAddContract::NewContract(Context& context, QWidget* parent)
{
    try {
        frmAddContract(context, 0, parent).exec();
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
}

void frmAddContract::OpenContract(Context& context, QWidget* parent)
{
    Interaction& ui = context.interaction();
    const std::optional<QString> typed =
        ui.askText(QStringLiteral("Contract number:"), QStringLiteral("Open Contract"));
    // Cancel or blank input does nothing.
    if (!typed || typed->trimmed().isEmpty())
        return;
    bool ok = false;
    const qint64 id = typed->trimmed().toLongLong(&ok);
    try {
        clsContract probe(context);
        // Text that is no number, a number of 0 or less, and an id that does not load all get the
        // same message; a found contract is loaded again by the dialog's constructor.
        if (!ok || id <= 0 || !probe.LoadFromId(id)) {
            ui.inform(QStringLiteral("There is no contract ") + typed->trimmed() + QStringLiteral("."), kAppTitle,
                      Interaction::Icon::Exclamation);
            return;
        }
        frmAddContract(context, id, parent).exec();
    } catch (const Error& e) {
        showError(ui, e);
    }
}

// Ends the reservation's contract on the reservation's departure date once the user agrees.
// Returns true only after the contract is saved; a declined question, a reservation outside any
// contract and any caught error give false.
bool frmAddContract::GiveNotice(Context& context, const clsReservation& reservation, QWidget*)
{
    Interaction& ui = context.interaction();
    try {
        clsContract contract(context);
        // ContractID 0 and a contract that no longer loads get the same refusal.
        if (reservation.ContractID == 0 || !contract.LoadFromId(reservation.ContractID))
            throw Refusal(QStringLiteral("This ") + context.captions().ReservationCaption().toLower() +
                          QStringLiteral(" is not part of a contract."));
        const QDate lastDay = reservation.DepartureDate;
        if (!ui.askYesNo(QStringLiteral("End contract %1 on %2?\nIts reservations after that day will be cancelled.")
                             .arg(contract.Id)
                             .arg(lastDay.toString(kDateFormat)),
                         QStringLiteral("Give Notice")))
            return false;
        // Only the end date changes before Save.
        contract.setDateEnd(lastDay);
        contract.Save();
        return true;
    } catch (const Error& e) {
        showError(ui, e);
        return false;
    }
}

// Copies the whole contract and deposit into the widgets. m_showing stays true throughout, so the
// date, month and type setters and cellChanged do not feed half-shown values back into the
// contract.
void frmAddContract::showContract()
{
    m_showing = true;
    txtNumber->setText(m_contract.IsNew() ? QStringLiteral("New") : QString::number(m_contract.Id));
    txtCustomer->setText(m_contract.CustomerCode);
    txtOrderNum->setText(m_contract.OrderNum);
    dtpStart->setDate(m_contract.DateStart());
    txtMonths->setValue(m_contract.ContractMonths);
    // A type not in the list, found as -1, falls back to the first entry.
    cboType->setCurrentIndex(std::max(0, cboType->findData(m_contract.ContractType)));
    dtpEnd->setDate(m_contract.DateEnd());
    txtPaymentDay->setValue(m_contract.PaymentDay);
    // Billing day 0 means the end of the month.
    lblBillingDay->setText(m_contract.BillingDay() == 0 ? QStringLiteral("Month end")
                                                        : QString::number(m_contract.BillingDay()));
    showItems();
    showCosts(grdCosts, m_contract.ContractFixedAddCosts(), true);
    showCosts(grdSubhireCosts, m_contract.ContractFixedSubhireAddCosts(), false);
    lstCheckList->clear();
    // Each row keeps its setup entry ID in Qt::UserRole, and collect stores the ticks back under
    // that ID.
    if (!m_contract.CheckList().Setup().empty())
        for (const clsCheckListSetupEntry& e : m_contract.CheckList().Setup()) {
            auto* row = new QListWidgetItem(e.CheckListGroup + QStringLiteral(": ") + e.Description +
                                                (e.Required ? QStringLiteral(" (required)") : QString()),
                                            lstCheckList);
            row->setData(Qt::UserRole, e.ID);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(m_contract.CheckList().IsTicked(e.ID) ? Qt::Checked : Qt::Unchecked);
        }
    const bool open = !m_contract.IsCancelled() && !m_contract.IsCompleted();
    // A cancelled or completed contract can only be closed: every push button but Close is
    // disabled, including those on the tabs.
    for (QWidget* w : findChildren<QPushButton*>())
        if (w->objectName() != QLatin1String("cmdClose"))
            w->setEnabled(open);
    // Cancel Contract also needs a stored contract.
    findChild<QPushButton*>(QStringLiteral("cmdCancelContract"))->setEnabled(open && !m_contract.IsNew());
    // Runs after the button loop so the deposit's own rules for its buttons win.
    showDeposit();
    m_showing = false;
}

// Shows the deposit and enables its controls by its state: before a raise the amount is proposed
// from the contract, a stored raise locks the amount and due date, and applying, refunding and the
// forfeit percentage need a paid, unsettled deposit on an open contract.
void frmAddContract::showDeposit()
{
    const clsContractDeposit& d = m_deposit;
    const bool open = !m_contract.IsCancelled() && !m_contract.IsCompleted();
    const bool settled = d.Applied || d.Refunded;
    // A raise once stored is posted; its amount is not raised again.
    const bool raiseStored = d.Raised && d.Id != 0;
    if (!d.Raised) {
        QString proposed;
        try {
            // An error here leaves the proposal empty.
            proposed = m_contract.DefaultDepositAmount().format();
        } catch (const Error& e) {
            showError(m_context.interaction(), e);
        }
        const QString typed = txtDepositAmount->text().trimmed();
        // The proposal replaces the field only when it is empty or still holds the previous
        // proposal: with 1000 proposed and left alone, a new proposal of 1200 replaces it, but a
        // typed 800 stays.
        if (typed.isEmpty() || typed == m_proposedDeposit)
            txtDepositAmount->setText(proposed);
        m_proposedDeposit = proposed;
        // A due date before the contract start is moved up to the start.
        if (dtpDepositDue->date() < m_contract.DateStart())
            dtpDepositDue->setDate(m_contract.DateStart());
    } else {
        txtDepositAmount->setText(d.Amount.format());
        if (d.DateDue.isValid())
            dtpDepositDue->setDate(d.DateDue);
    }
    // Applied wins over refunded and both over raised; the forfeit part is added only for a
    // percentage above zero.
    QString state = QStringLiteral("Not raised");
    if (d.Applied)
        state = QStringLiteral("Applied on ") + d.DateCompleted.toString(kDateFormat);
    else if (d.Refunded)
        state = QStringLiteral("Refunded on ") + d.DateCompleted.toString(kDateFormat) +
                (d.ForfeitPerc > Money() ? QStringLiteral(", %1 % forfeited").arg(d.ForfeitPerc.format()) : QString());
    else if (d.Raised)
        state = QStringLiteral("Raised on ") + d.DateRaised.toString(kDateFormat);
    // m_depositPending marks a step taken in this dialog that only save stores.
    if (m_depositPending)
        state += QStringLiteral(" (not yet saved)");
    lblDepositState->setText(state);
    lblDepositPaid->setText(d.AmountPaid.format());
    // Interest shows as zero when working it out fails.
    Money interest;
    try {
        interest = d.GetTotalInterestAccrued();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    lblDepositInterest->setText(interest.format());
    // The amount can be typed only on an open contract, before a stored raise and before the
    // deposit is settled; the due date and the Raise button follow the same rule.
    txtDepositAmount->setReadOnly(!open || raiseStored || settled);
    dtpDepositDue->setEnabled(open && !raiseStored && !settled);
    cmdRaiseDeposit->setEnabled(open && !raiseStored && !settled);
    // Apply, Refund and the forfeit percentage need money paid in and not yet applied or refunded.
    const bool held = open && d.AmountPaid > Money() && !settled;
    cmdApplyDeposit->setEnabled(held);
    cmdRefundDeposit->setEnabled(held);
    txtForfeitPerc->setEnabled(held);
}

void frmAddContract::raiseDeposit()
{
    Interaction& ui = m_context.interaction();
    // The whole text must parse; otherwise the user is told and the focus returns to the amount.
    const std::optional<Money> amount = Money::parse(txtDepositAmount->text().trimmed());
    if (!amount) {
        ui.inform(QStringLiteral("Please enter the deposit amount as a number."), QStringLiteral("Invalid Amount"),
                  Interaction::Icon::Exclamation);
        txtDepositAmount->setFocus();
        return;
    }
    try {
        // The amount is rounded to two decimals and raised today with the chosen due date; a false
        // return ends here without marking anything pending.
        if (!m_deposit.Raise(amount->rounded(2), m_context.clock().today(), dtpDepositDue->date()))
            return;
        m_depositPending = true;
    } catch (const Error& e) {
        showError(ui, e);
        txtDepositAmount->setFocus();
        return;
    }
    showDeposit();
}

void frmAddContract::applyDeposit()
{
    if (!m_context.interaction().askYesNo(QStringLiteral("Do you wish to apply the deposit ?")))
        return;
    // Applied with today's date; like the other steps it is stored only when the contract is
    // saved.
    m_deposit.Apply(m_context.clock().today());
    m_depositPending = true;
    showDeposit();
}

void frmAddContract::refundDeposit()
{
    Interaction& ui = m_context.interaction();
    if (!ui.askYesNo(QStringLiteral("Do you want to refund the deposit?")))
        return;
    try {
        // The forfeit percentage comes from the spin box, 0 to 100 with two decimals.
        m_deposit.Refund(m_context.clock().today(), txtForfeitPerc->value());
        m_depositPending = true;
    } catch (const Error& e) {
        showError(ui, e);
        return;
    }
    showDeposit();
}

// Rebuilds the item grid from the contract. std::exchange saves m_showing and sets it, so a call
// from showContract leaves it true afterwards, while a direct call leaves it false again.
void frmAddContract::showItems()
{
    const bool wasShowing = std::exchange(m_showing, true);
    // The current row survives the rebuild, clamped to the new size: row 4 with three rows left
    // becomes row 2, and no current row (-1) becomes row 0.
    const int current = grdItems->currentRow();
    grdItems->setRowCount(0);
    for (const clsContractItem& item : m_contract.ContractItems()) {
        const int row = grdItems->rowCount();
        grdItems->insertRow(row);
        // The item code cannot be edited; every other column can, and collect reads them back.
        grdItems->setItem(row, 0, cell(item.ItemCode, false));
        grdItems->setItem(row, 1, cell(item.InitialAmount.format()));
        grdItems->setItem(row, 2, cell(item.EscPerc.format()));
        grdItems->setItem(row, 3, cell(QString::number(item.EscMonth)));
        grdItems->setItem(row, 4, cell(item.SubhireInitialAmount.format()));
        grdItems->setItem(row, 5, cell(item.SubhireEscPerc.format()));
        grdItems->setItem(row, 6, cell(QString::number(item.SubhireEscMonth)));
        grdItems->setItem(row, 7, cell(item.MarketRelatedAmount.format()));
        grdItems->setItem(row, 8, cell(item.StandardAmount.format()));
        grdItems->setItem(row, 9, cell(item.Floorspace.format()));
    }
    grdItems->resizeColumnsToContents();
    if (grdItems->rowCount() > 0)
        grdItems->setCurrentCell(std::clamp(current, 0, grdItems->rowCount() - 1), 0);
    m_showing = wasShowing;
    // Periods are shown after m_showing is restored; showPeriods does not look at it.
    showPeriods();
}

void frmAddContract::itemEdited()
{
    // The periods and the proposed deposit follow the amounts as they are typed.
    if (!m_showing && collect()) {
        // Reached only when collect took every value; when it refused one it has told the user,
        // and the periods and deposit stay as they were.
        showPeriods();
        showDeposit();
    }
}

// Refills a cost grid from the list; on the customer side each row's escalation is looked up by
// its rate code, showing 0.00 and 0 when there is none.
void frmAddContract::showCosts(QTableWidget* grid, const ContractCostList& costs, bool withEscalation)
{
    grid->setRowCount(0);
    const clsContractAddCostEsc& escalations = m_contract.ContractAdditionalCostEscalations();
    for (const clsContractAddCost& cost : costs) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        grid->setItem(row, 0, cell(cost.Rate));
        grid->setItem(row, 1, cell(cost.Qty.format()));
        grid->setItem(row, 2, cell(cost.Amount.format()));
        grid->setItem(row, 3, cell(cost.Remarks));
        if (withEscalation) {
            const clsAddCostEscalation* e = escalations.Escalations().Find(cost.Rate);
            grid->setItem(row, 4, cell(e ? e->EscalationPercentage.format() : QStringLiteral("0.00")));
            grid->setItem(row, 5, cell(QString::number(e ? e->EscalationMonth : 0)));
        }
    }
}

// Shows the periods of the item on the current grid row; grid rows follow the contract's item
// order, so the row is also the item index. A row out of range leaves the grid empty.
void frmAddContract::showPeriods()
{
    grdPeriods->setRowCount(0);
    const int row = grdItems->currentRow();
    if (row < 0 || row >= m_contract.ContractItems().Count())
        return;
    clsContractItem& item = m_contract.ContractItems().Item(row);
    // Periods are built for the whole contract when the chosen item has none yet.
    if (item.Periods().Count() == 0)
        m_contract.BuildPeriods();
    for (const clsPeriod& p : item.Periods()) {
        const int r = grdPeriods->rowCount();
        grdPeriods->insertRow(r);
        // A period counts as invoiced when either its reservation or its sub-hire is.
        const bool invoiced = (p.Reservation && p.Reservation->Invoiced) || (p.Subhire && p.Subhire->Invoiced);
        grdPeriods->setItem(r, 0, cell(p.StartDate.toString(kDateFormat), false));
        grdPeriods->setItem(r, 1, cell(p.EndDate.toString(kDateFormat), false));
        grdPeriods->setItem(r, 2, cell(QString::number(p.Days()), false));
        grdPeriods->setItem(
            r, 3,
            cell(p.Reservation && p.Reservation->BookingNumber ? QString::number(p.Reservation->BookingNumber)
                                                               : QString(),
                 false));
        // Invoiced periods keep their price; the others show what saving will price them at.
        const Money amount = p.Reservation && p.Reservation->Invoiced ? p.Reservation->ItemPrice
                                                                      : item.PeriodAmount(m_contract.DateStart(), p);
        grdPeriods->setItem(r, 4, cell(amount.format(), false));
        grdPeriods->setItem(
            r, 5, cell(p.Subhire && p.Subhire->Number ? QString::number(p.Subhire->Number) : QString(), false));
        const Money subhireAmount =
            p.Subhire && p.Subhire->Invoiced ? p.Subhire->Price : item.SubhirePeriodAmount(m_contract.DateStart(), p);
        grdPeriods->setItem(r, 6, cell(subhireAmount.format(), false));
        grdPeriods->setItem(r, 7, cell(invoiced ? QStringLiteral("Yes") : QString(), false));
    }
    grdPeriods->resizeColumnsToContents();
}

// Takes the customer code from the field, reloads that customer's billing day and rebuilds the
// periods, since the billing day shapes them. Skipped while the dialog is filling its fields.
void frmAddContract::showBillingDay()
{
    if (m_showing)
        return;
    m_contract.CustomerCode = txtCustomer->text().trimmed();
    try {
        // An error is shown and the label and periods are still refreshed.
        m_contract.LoadBillingDay();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    lblBillingDay->setText(m_contract.BillingDay() == 0 ? QStringLiteral("Month end")
                                                        : QString::number(m_contract.BillingDay()));
    m_contract.BuildPeriods();
    showPeriods();
}

void frmAddContract::chooseCustomer()
{
    // Opens the customer search in select mode, seeded with the typed code; Cancel or no selection
    // leaves the field as it was.
    frmSearchCustomer search(m_context, this);
    search.setSelectMode(true);
    search.txtSearch->setText(txtCustomer->text().trimmed());
    if (search.exec() != QDialog::Accepted || search.SelectedCode.isEmpty())
        return;
    txtCustomer->setText(search.SelectedCode);
    // setText does not emit editingFinished, so the billing day is refreshed here directly.
    showBillingDay();
}

void frmAddContract::addItem()
{
    // The item code is the entry's data; an empty list gives an empty code and nothing is added.
    const QString code = cboItem->currentData().toString();
    // collect runs first so amounts typed into the grids reach the contract before showItems
    // redraws them.
    if (code.isEmpty() || !collect())
        return;
    try {
        m_contract.AddContractItem(code);
        m_contract.BuildPeriods();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return;
    }
    showItems();
    // The new item is the last row; the cursor goes to its monthly amount.
    grdItems->setCurrentCell(grdItems->rowCount() - 1, 1);
    grdItems->setFocus();
}

void frmAddContract::removeItem()
{
    const int row = grdItems->currentRow();
    if (row < 0 || !collect())
        return;
    try {
        // The row index is the item's index in the contract; removal goes by its code.
        m_contract.RemoveContractItem(m_contract.ContractItems().Item(row).ItemCode);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return;
    }
    showItems();
}

// Adds a grid row with defaults (quantity 1, amount 0.00 and, with escalation, 0.00 and month 0)
// and opens its rate cell for typing. The cost list itself gains the row only when collect runs.
void frmAddContract::addCost(QTableWidget* grid, bool withEscalation)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    grid->setItem(row, 0, cell(QString()));
    grid->setItem(row, 1, cell(QStringLiteral("1")));
    grid->setItem(row, 2, cell(QStringLiteral("0.00")));
    grid->setItem(row, 3, cell(QString()));
    if (withEscalation) {
        grid->setItem(row, 4, cell(QStringLiteral("0.00")));
        grid->setItem(row, 5, cell(QStringLiteral("0")));
    }
    grid->setCurrentCell(row, 0);
    grid->setFocus();
    grid->editItem(grid->item(row, 0));
}

void frmAddContract::removeCost()
{
    const int row = grdCosts->currentRow();
    if (row < 0 || !collect())
        return;
    // collect has just added any new grid rows to the list, so the row is removed there and the
    // grid is redrawn from the list.
    if (row < m_contract.ContractFixedAddCosts().Count())
        m_contract.RemoveContractAddCost(row);
    showCosts(grdCosts, m_contract.ContractFixedAddCosts(), true);
}

void frmAddContract::removeSubhireCost()
{
    const int row = grdSubhireCosts->currentRow();
    if (row < 0 || !collect())
        return;
    if (row < m_contract.ContractFixedSubhireAddCosts().Count())
        m_contract.ContractFixedSubhireAddCosts().Remove(row);
    showCosts(grdSubhireCosts, m_contract.ContractFixedSubhireAddCosts(), false);
}

// Stores the new start and, when months are set, recomputes the end from them; with months 0 the
// end date stays.
void frmAddContract::startChanged()
{
    if (m_showing)
        return;
    try {
        m_contract.setDateStart(dtpStart->date());
        if (m_contract.ContractMonths > 0)
            m_contract.SetContractMonths(m_contract.ContractMonths);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    showContractDates();
}

void frmAddContract::monthsOrTypeChanged()
{
    if (m_showing)
        return;
    try {
        // Type before months, so the end date is worked out for the newly chosen type.
        m_contract.ContractType = cboType->currentData().toInt();
        m_contract.SetContractMonths(txtMonths->value());
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    showContractDates();
}

void frmAddContract::endChanged()
{
    if (m_showing)
        return;
    try {
        // The contract's start, end and months are shown back afterwards, so the fields match what
        // the contract holds.
        m_contract.setDateEnd(dtpEnd->date());
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    showContractDates();
}

// Writes the contract's dates and months back into the fields under m_showing, so their change
// signals do not call startChanged, monthsOrTypeChanged or endChanged again, then rebuilds and
// shows the periods.
void frmAddContract::showContractDates()
{
    m_showing = true;
    dtpStart->setDate(m_contract.DateStart());
    dtpEnd->setDate(m_contract.DateEnd());
    txtMonths->setValue(m_contract.ContractMonths);
    m_showing = false;
    m_contract.BuildPeriods();
    showPeriods();
}

// Copies the header fields, the item grid, both cost grids and the checklist ticks into
// m_contract. It stops at the first value it refuses, tells the user, puts the cursor on that cell
// and returns false; values read before it are already in the contract.
bool frmAddContract::collect()
{
    Interaction& ui = m_context.interaction();
    // Parses one grid cell as money into into; a blank or non-numeric cell is refused.
    const auto amountAt = [&](QTableWidget* grid, int row, int column, const QString& what, Money& into) {
        const std::optional<Money> value = Money::parse(text(grid, row, column));
        if (!value) {
            ui.inform(QStringLiteral("Please enter the ") + what + QStringLiteral(" as a number."), kAppTitle,
                      Interaction::Icon::Exclamation);
            grid->setCurrentCell(row, column);
            grid->setFocus();
            return false;
        }
        into = *value;
        return true;
    };
    // Accepts a month from 0 to 12, where 0 means no escalation; 13 or text is refused.
    const auto monthAt = [&](QTableWidget* grid, int row, int column, int& into) {
        bool ok = false;
        const int month = text(grid, row, column).toInt(&ok);
        if (!ok || month < 0 || month > 12) {
            ui.inform(QStringLiteral("Please enter the escalation month as a number from 1 to 12 (0 for none)."),
                      kAppTitle, Interaction::Icon::Exclamation);
            grid->setCurrentCell(row, column);
            grid->setFocus();
            return false;
        }
        into = month;
        return true;
    };

    m_contract.CustomerCode = txtCustomer->text().trimmed();
    m_contract.SetOrderNum(txtOrderNum->text().trimmed());
    m_contract.PaymentDay = txtPaymentDay->value();
    // Grid rows beyond the contract's items, and items beyond the grid, are not read.
    for (int row = 0; row < grdItems->rowCount() && row < m_contract.ContractItems().Count(); ++row) {
        clsContractItem& item = m_contract.ContractItems().Item(row);
        if (!amountAt(grdItems, row, 1, QStringLiteral("monthly amount"), item.InitialAmount) ||
            !amountAt(grdItems, row, 2, QStringLiteral("escalation percentage"), item.EscPerc) ||
            !monthAt(grdItems, row, 3, item.EscMonth) ||
            !amountAt(grdItems, row, 4, QStringLiteral("sub-hire amount"), item.SubhireInitialAmount) ||
            !amountAt(grdItems, row, 5, QStringLiteral("sub-hire escalation percentage"), item.SubhireEscPerc) ||
            !monthAt(grdItems, row, 6, item.SubhireEscMonth) ||
            !amountAt(grdItems, row, 7, QStringLiteral("market related amount"), item.MarketRelatedAmount) ||
            !amountAt(grdItems, row, 8, QStringLiteral("standard amount"), item.StandardAmount) ||
            !amountAt(grdItems, row, 9, QStringLiteral("floorspace"), item.Floorspace))
            return false;
    }

    // Reads a cost grid into its list, adding entries for rows added with addCost; every cost
    // needs a rate code. On the customer side the escalation table is rebuilt from the grid: a row
    // counts only with a non-zero percentage or month, and for a repeated rate the first row wins,
    // so rate X at 5 % then X at 3 % keeps only 5 %.
    const auto collectCosts = [&](QTableWidget* grid, ContractCostList& costs, bool withEscalation) {
        collAddCostEscalations escalations;
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (row >= costs.Count())
                costs.Add(clsContractAddCost{});
            clsContractAddCost& cost = costs.Item(row);
            cost.Rate = text(grid, row, 0);
            if (cost.Rate.isEmpty()) {
                ui.inform(QStringLiteral("Please enter the ") + m_context.captions().RateCaption().toLower() +
                              QStringLiteral(" of each cost."),
                          kAppTitle, Interaction::Icon::Exclamation);
                grid->setCurrentCell(row, 0);
                grid->setFocus();
                return false;
            }
            cost.Remarks = text(grid, row, 3);
            if (!amountAt(grid, row, 1, QStringLiteral("quantity"), cost.Qty) ||
                !amountAt(grid, row, 2, QStringLiteral("amount"), cost.Amount))
                return false;
            if (!withEscalation)
                continue;
            clsAddCostEscalation e{cost.Rate, {}, 0, cost.Amount};
            if (!amountAt(grid, row, 4, QStringLiteral("escalation percentage"), e.EscalationPercentage) ||
                !monthAt(grid, row, 5, e.EscalationMonth))
                return false;
            if ((!e.EscalationPercentage.isZero() || e.EscalationMonth != 0) && !escalations.Find(e.RateCode))
                escalations.Add(e);
        }
        // The rebuilt table replaces the contract's escalations whole, so rates no longer in the
        // grid lose theirs.
        if (withEscalation)
            m_contract.ContractAdditionalCostEscalations().Escalations() = escalations;
        return true;
    };
    if (!collectCosts(grdCosts, m_contract.ContractFixedAddCosts(), true) ||
        !collectCosts(grdSubhireCosts, m_contract.ContractFixedSubhireAddCosts(), false))
        return false;

    for (int i = 0; i < lstCheckList->count(); ++i) {
        const QListWidgetItem* row = lstCheckList->item(i);
        // Each tick is stored under the setup entry ID kept on the row.
        m_contract.CheckList().setTicked(row->data(Qt::UserRole).toLongLong(), row->checkState() == Qt::Checked);
    }
    return true;
}

// Collects the form, stores the contract together with its deposit and closes. showContract runs
// before accept so the dialog holds the stored state; a refused value or a failed save keeps the
// dialog open with the deposit still pending.
void frmAddContract::save()
{
    if (!collect())
        return;
    try {
        m_contract.Save(m_deposit);
        m_depositPending = false;
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return;
    }
    showContract();
    accept();
}

void frmAddContract::cancelContract()
{
    // A contract never stored is simply abandoned.
    if (m_contract.IsNew()) {
        reject();
        return;
    }
    try {
        // A false return stops here with the dialog left as it is.
        if (!m_contract.Cancel())
            return;
        // A paid deposit may have been refunded with the cancellation.
        m_deposit.LoadFromContractID(m_contract.Id);
        m_depositPending = false;
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return;
    }
    // Redraws everything; a cancelled contract leaves only Close enabled.
    showContract();
}

}  // namespace rvh
