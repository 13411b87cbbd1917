/*
 * Edits one group booking in a dialog: its description, customer, dates and notes, its member
 * reservations with arrival ticks, the items free over the group's dates that can become new
 * members, and the group's additional costs. The constructor loads the group, and its arrivals
 * list when it has a number, then builds the widgets from the loaded values. It then fills the
 * members, the free items, the customer name and the invoice buttons. Adding or removing members
 * changes the in-memory group in m_group at once, while the text and date fields reach the group
 * only through store(). m_clientCode holds the customer last chosen, and it is what store() and
 * new members use rather than the raw text of the code field.
 */
#include "frmGroup.h"

#include "Captions.h"
#include "Context.h"
#include "Errors.h"
#include "accounting/InvoiceCommands.h"
#include "ctlAddCosts.h"
#include "customers/Customer.h"
#include "frmSearchCustomer.h"
#include "reservations/Group.h"
#include "reservations/Overlap.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace rvh {

namespace {

// Builds a date field with a calendar popup, in the same day, short month and year format that the
// member list uses.
QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

// Group number 0 opens an empty new group with no arrivals loaded; any other number must load, or
// no window is made.
frmGroup::frmGroup(Context& context, qint64 groupNumber, QWidget* parent)
    : QDialog(parent), m_context(context), m_group(std::make_unique<clsGroupReservation>(context)),
      m_arrivals(std::make_unique<collGroupArrivalsList>(context))
{
    setObjectName(QStringLiteral("frmGroup"));
    // The Refusal leaves the constructor, so the caller gets an exception instead of a dialog for
    // a deleted group.
    if (groupNumber != 0 && !m_group->LoadFromId(groupNumber))
        throw Refusal(QStringLiteral("Group %1 no longer exists.").arg(groupNumber));
    setWindowTitle(groupNumber == 0 ? QStringLiteral("New Group") : QStringLiteral("Group # %1").arg(groupNumber));
    if (groupNumber != 0)
        m_arrivals->LoadList(groupNumber);

    txtDescription = new QLineEdit(m_group->Description, this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtClientCode = new QLineEdit(m_group->ClientCode, this);
    txtClientCode->setObjectName(QStringLiteral("txtClientCode"));
    txtClientCode->setToolTip(QStringLiteral("Enter looks the code up; F4 searches"));
    txtClientCode->installEventFilter(this);
    cmdSearchCustomer = new QPushButton(QStringLiteral("..."), this);
    cmdSearchCustomer->setObjectName(QStringLiteral("cmdSearchCustomer"));
    cmdSearchCustomer->setToolTip(QStringLiteral("Search for the customer (F4)"));
    cmdSearchCustomer->setAutoDefault(false);
    cmdSearchCustomer->setFixedWidth(32);
    lblClientName = new QLabel(this);
    lblClientName->setObjectName(QStringLiteral("lblClientName"));
    // Starting m_clientCode at the stored code lets customerTyped() ignore a focus change that
    // leaves the code as it was.
    m_clientCode = m_group->ClientCode;
    dpDateStart = dateEdit(this, "dpDateStart");
    dpDateStart->setDate(m_group->DateStart);
    dpDateEnd = dateEdit(this, "dpDateEnd");
    dpDateEnd->setDate(m_group->DateEnd);
    txtNotes = new QPlainTextEdit(m_group->Notes, this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setTabChangesFocus(true);

    auto* form = new QFormLayout;
    const auto row = [&](const QString& label, QWidget* field) {
        auto* l = new QLabel(label, this);
        l->setBuddy(field);
        form->addRow(l, field);
    };
    row(QStringLiteral("&Description"), txtDescription);
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(txtClientCode);
    customerRow->addWidget(cmdSearchCustomer);
    customerRow->addWidget(lblClientName, 1);
    {
        auto* l = new QLabel(QStringLiteral("C&ustomer"), this);
        l->setBuddy(txtClientCode);
        form->addRow(l, customerRow);
    }
    {
        // The status is changed from the booking chart's group commands, which move every member.
        const int index = StatusIndexOf(m_group->Status);
        // A status not found among the captions (index below 0) is shown as its raw stored text.
        auto* status = new QLabel(index < 0 ? m_group->Status : context.captions().status(index).Caption, this);
        status->setObjectName(QStringLiteral("lblStatus"));
        form->addRow(QStringLiteral("Status"), status);
        // The invoice label is created here, before showInvoiceCommands() runs at the end of the
        // constructor and fills it.
        lblInvoiceNum = new QLabel(this);
        lblInvoiceNum->setObjectName(QStringLiteral("lblInvoiceNum"));
        form->addRow(QStringLiteral("Invoice"), lblInvoiceNum);
    }
    row(QStringLiteral("&Start"), dpDateStart);
    row(QStringLiteral("E&nd"), dpDateEnd);
    row(QStringLiteral("No&tes"), txtNotes);

    const clsCaptions& captions = context.captions();
    lstMembers = new QListWidget(this);
    lstMembers->setObjectName(QStringLiteral("lstMembers"));
    btnRemove = new QPushButton(QStringLiteral("Remove From &Group"), this);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    lstItems = new QListWidget(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    btnAddItem = new QPushButton(QStringLiteral("Add &") + captions.ItemCaption(), this);
    btnAddItem->setObjectName(QStringLiteral("btnAddItem"));
    costs = new ctlAddCosts(context, this);
    // The cost control is handed a pointer to the group's own cost collection, so its edits change
    // m_group directly.
    costs->setList(&m_group->AddCosts());
    costs->setCustomer(m_group->ClientCode);

    auto* membersLabel = new QLabel(QStringLiteral("&Members (ticked: arrived)"), this);
    membersLabel->setBuddy(lstMembers);
    auto* itemsLabel = new QLabel(QStringLiteral("&Free ") + captions.ItemCaption() + QStringLiteral("s"), this);
    itemsLabel->setBuddy(lstItems);
    auto* costsLabel = new QLabel(QStringLiteral("Additional Costs"), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnUpdateInvoice = buttons->addButton(QStringLiteral("U&pdate Invoice"), QDialogButtonBox::ActionRole);
    btnUpdateInvoice->setObjectName(QStringLiteral("btnUpdateInvoice"));
    btnUpdateInvoice->setToolTip(QStringLiteral("Saves the group, then sends its customer invoice"));
    btnUnupdateInvoice = buttons->addButton(QStringLiteral("Unupdate Inv&oice"), QDialogButtonBox::ActionRole);
    btnUnupdateInvoice->setObjectName(QStringLiteral("btnUnupdateInvoice"));
    btnUnupdateInvoice->setToolTip(QStringLiteral("Reverses the group's customer invoice"));
    // Without auto-default, a focused invoice button does not become the button that Enter presses
    // in place of OK.
    for (QPushButton* button : {btnUpdateInvoice, btnUnupdateInvoice})
        button->setAutoDefault(false);
    auto* grid = new QGridLayout(this);
    grid->addLayout(form, 0, 0, 1, 2);
    grid->addWidget(membersLabel, 1, 0);
    grid->addWidget(itemsLabel, 1, 1);
    grid->addWidget(lstMembers, 2, 0);
    grid->addWidget(lstItems, 2, 1);
    grid->addWidget(btnRemove, 3, 0);
    grid->addWidget(btnAddItem, 3, 1);
    grid->addWidget(costsLabel, 4, 0, 1, 2);
    grid->addWidget(costs, 5, 0, 1, 2);
    grid->addWidget(buttons, 6, 0, 1, 2);
    // This tab order runs from the notes through the members and the free items; the customer
    // code, search button and start date are chained further down.
    setTabOrder(txtNotes, lstMembers);
    setTabOrder(lstMembers, btnRemove);
    setTabOrder(btnRemove, lstItems);
    setTabOrder(lstItems, btnAddItem);

    connect(cmdSearchCustomer, &QPushButton::clicked, this, [this] { searchCustomer(txtClientCode->text()); });
    connect(txtClientCode, &QLineEdit::editingFinished, this, &frmGroup::customerTyped);
    // Either date changing refills the free items, because what is free depends on the whole date
    // range.
    connect(dpDateStart, &QDateEdit::dateChanged, this, [this] { fillItems(); });
    connect(dpDateEnd, &QDateEdit::dateChanged, this, [this] { fillItems(); });
    connect(btnAddItem, &QPushButton::clicked, this, [this] { addItem(); });
    connect(lstItems, &QListWidget::itemDoubleClicked, this, [this] { addItem(); });
    lstItems->installEventFilter(this);
    connect(btnRemove, &QPushButton::clicked, this, [this] { removeMember(); });
    // OK goes through save(), so the dialog closes only when the group has been stored.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { save(); });
    connect(btnUpdateInvoice, &QPushButton::clicked, this, [this] { invoice(false); });
    connect(btnUnupdateInvoice, &QPushButton::clicked, this, [this] { invoice(true); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    resize(820, 640);
    setTabOrder(txtClientCode, cmdSearchCustomer);
    setTabOrder(cmdSearchCustomer, dpDateStart);
    // These run once every widget exists. chooseCustomer also sets the name label that addItem()
    // copies into new members, and it passes the customer to the cost control.
    showMembers();
    fillItems();
    chooseCustomer(m_group->ClientCode);
    showInvoiceCommands();
}

frmGroup::~frmGroup() = default;

// Catches Enter and F4 in the customer code field, and Enter in the free-item list, before the
// dialog's default handling sees them. Every other event goes to the base filter.
bool frmGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtClientCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter looks the code up here instead of saving the group.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            customerTyped();
            return true;
        }
        if (key == Qt::Key_F4) {
            searchCustomer(txtClientCode->text());
            return true;
        }
    }
    // Enter on a free item adds it rather than saving the group.
    if (watched == lstItems && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addItem();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Resolves a typed code. An unchanged code (ignoring case) does nothing, an empty one clears the
// customer, and a code that loads is chosen. Anything else opens the search with the text filled
// in. Example: typing " abc " while "ABC" is chosen trims to "abc", matches ignoring case and
// returns at once.
void frmGroup::customerTyped()
{
    const QString code = txtClientCode->text().trimmed();
    if (code.compare(m_clientCode, Qt::CaseInsensitive) == 0)
        return;
    if (code.isEmpty()) {
        chooseCustomer(QString());
        return;
    }
    try {
        clsCustomer customer(m_context);
        if (customer.LoadFromId(code)) {
            // The customer's own Number is preferred, so the stored form of the code is kept; the
            // typed text is used only when Number is empty.
            chooseCustomer(customer.Number.isEmpty() ? code : customer.Number);
            return;
        }
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        // After a load error the previously chosen code is put back, so the field never shows a
        // code that was not accepted.
        txtClientCode->setText(m_clientCode);
        return;
    }
    searchCustomer(code);
}

void frmGroup::searchCustomer(const QString& typed)
{
    // The code field loses its focus to the search window: that is no new code typed.
    const QSignalBlocker quiet(txtClientCode);
    // The search runs in select mode, seeded with the typed text. Cancelling or choosing nothing
    // restores the last chosen code in the field.
    frmSearchCustomer search(m_context, this);
    search.setSelectMode(true);
    search.txtSearch->setText(typed.trimmed());
    if (search.exec() == QDialog::Accepted && !search.SelectedCode.isEmpty())
        chooseCustomer(search.SelectedCode);
    else
        txtClientCode->setText(m_clientCode);
}

// Sets m_clientCode, the code field, the name label and the cost control's customer together, so
// they always agree. A code that does not load is still chosen, with an empty name; a load error
// is shown but does not stop the change.
void frmGroup::chooseCustomer(const QString& code)
{
    QString name;
    try {
        clsCustomer customer(m_context);
        if (!code.isEmpty() && customer.LoadFromId(code))
            name = customer.Description;
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    m_clientCode = code;
    txtClientCode->setText(code);
    lblClientName->setText(name);
    costs->setCustomer(code);
}

// Rebuilds the member list from the in-memory reservations in their own order, which
// removeMember() and store() rely on when they pair rows with reservations. Each row keeps its
// booking number in UserRole. An unsaved member (number 0) shows as "new" and cannot be ticked,
// because arrivals are recorded by booking number.
void frmGroup::showMembers()
{
    lstMembers->clear();
    for (const clsReservation& r : m_group->Reservations()) {
        const QString number = r.BookingNumber == 0 ? QStringLiteral("new") : QString::number(r.BookingNumber);
        auto* entry =
            new QListWidgetItem(QStringLiteral("%1  %2  %3 - %4")
                                    .arg(number, r.ItemCode, r.ArrivalDate.toString(QStringLiteral("d MMM yyyy")),
                                         r.DepartureDate.toString(QStringLiteral("d MMM yyyy"))),
                                lstMembers);
        entry->setData(Qt::UserRole, r.BookingNumber);
        entry->setCheckState(m_arrivals->IsReservationOnList(r.BookingNumber) ? Qt::Checked : Qt::Unchecked);
        if (r.BookingNumber == 0)
            entry->setFlags(entry->flags() & ~Qt::ItemIsUserCheckable);
    }
}

// Lists the items free between the two dates and skips any item a member already holds, comparing
// codes without case. Each row keeps the item code in UserRole for addItem().
void frmGroup::fillItems()
{
    lstItems->clear();
    try {
        // Items the group already holds in memory are not offered twice.
        QStringList held;
        for (const clsReservation& r : m_group->Reservations())
            held << r.ItemCode.toUpper();
        for (const clsItemMinimal& item : GroupAvailableItems(m_context, dpDateStart->date(), dpDateEnd->date())) {
            if (held.contains(item.Code.toUpper()))
                continue;
            auto* entry = new QListWidgetItem(item.Code + QStringLiteral("  ") + item.Description, lstItems);
            entry->setData(Qt::UserRole, item.Code);
        }
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

// Turns the selected free item into an unsaved member (booking number 0) for the chosen customer
// over the window's current dates. Both lists are then refreshed, so the item moves from the free
// list to the members. Nothing happens when no item is selected.
void frmGroup::addItem()
{
    const QListWidgetItem* chosen = lstItems->currentItem();
    if (!chosen)
        return;
    clsReservation r(m_context);
    r.ItemCode = chosen->data(Qt::UserRole).toString();
    r.ClientCode = m_clientCode;
    r.ClientDescription = lblClientName->text();
    r.ArrivalDate = dpDateStart->date();
    r.DepartureDate = dpDateEnd->date();
    m_group->Reservations().Add(r);
    showMembers();
    fillItems();
}

// Nothing happens without a selection. An unsaved member is dropped at its row index, which equals
// its position among the reservations. A saved one is handed to the group by number, and only
// after the user agrees.
void frmGroup::removeMember()
{
    const QListWidgetItem* chosen = lstMembers->currentItem();
    if (!chosen)
        return;
    const qint64 number = chosen->data(Qt::UserRole).toLongLong();
    if (number == 0) {
        // Not saved yet: it simply goes.
        m_group->Reservations().Remove(lstMembers->row(chosen));
    } else {
        const QString question = QStringLiteral("Removing this ") +
                                 m_context.captions().ReservationCaption().toLower() +
                                 QStringLiteral(" from the group cancels it when the group is saved. Continue ?");
        if (!m_context.interaction().askYesNo(question, kAppTitle, Interaction::Icon::Question))
            return;
        m_group->RemoveReservation(number);
    }
    showMembers();
    fillItems();
}

// The dialog is accepted only after a successful store(); on failure it stays open with the error
// already shown.
void frmGroup::save()
{
    if (store())
        accept();
}

// Both invoice buttons stay disabled for a group never saved, and also when either check throws.
// The label shows the trimmed invoice number, or "Not invoiced" when that is blank.
void frmGroup::showInvoiceCommands()
{
    bool update = false;
    bool unupdate = false;
    try {
        update = !m_group->IsNew() && CanUpdateGroupInvoice(m_context, *m_group);
        unupdate = !m_group->IsNew() && CanUnupdateGroupInvoice(m_context, *m_group);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    if (lblInvoiceNum)
        lblInvoiceNum->setText(m_group->InvoiceNum.trimmed().isEmpty() ? QStringLiteral("Not invoiced")
                                                                       : m_group->InvoiceNum.trimmed());
    btnUpdateInvoice->setEnabled(update);
    btnUnupdateInvoice->setEnabled(unupdate);
}

// Unupdating acts on the group as it stands. Updating first runs store(), so the invoice reflects
// the window's values, and it goes no further if that save fails. The buttons are refreshed
// afterwards whatever happened.
void frmGroup::invoice(bool unupdate)
{
    try {
        if (unupdate)
            UnupdateGroupInvoice(m_context, *m_group);
        else if (store())
            UpdateGroupInvoice(m_context, *m_group);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    showInvoiceCommands();
}

// Fills a copy of the group from the window and saves the copy, so m_group is replaced only after
// both the save and the arrivals list succeed. The arrivals list is rebuilt from the ticks,
// pairing the i-th row with the i-th reservation of the saved copy. Example: rows for 1040
// (ticked) and 1042 (unticked) store an arrivals list holding only 1040.
bool frmGroup::store()
{
    try {
        clsGroupReservation work = *m_group;
        work.Description = txtDescription->text().trimmed();
        work.ClientCode = m_clientCode;
        work.DateStart = dpDateStart->date();
        work.DateEnd = dpDateEnd->date();
        work.Notes = txtNotes->toPlainText();
        SaveGroup(m_context, work);
        // Members saved with the group now have numbers; the ticks are matched by position.
        m_arrivals->setGroupNum(work.Number);
        collGroupArrivalsList arrivals(m_context);
        arrivals.setGroupNum(work.Number);
        // Bounding by both counts keeps the index inside the list and the reservations even if
        // their lengths differ.
        for (int i = 0; i < lstMembers->count() && i < work.Reservations().Count(); ++i)
            if (lstMembers->item(i)->checkState() == Qt::Checked)
                arrivals.Add(work.Reservations().Item(i).BookingNumber);
        arrivals.SaveList();
        *m_group = std::move(work);
        return true;
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    return false;
}

}  // namespace rvh
