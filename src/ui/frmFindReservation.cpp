/*
 * A search window for reservations. criteria() turns the fields into a ReservationCriteria,
 * Search() hands it to FindReservations and fills the grid, and it records in the workstation
 * settings which of number, customer or item was searched by. The constructor reads that setting
 * back to choose where the cursor starts. OpenSelected() takes the booking number from the current
 * row, passes it to m_open (by default the reservation window) and then searches again, so the
 * list shows whatever the opened window saved.
 */
#include "frmFindReservation.h"

#include "Captions.h"
#include "Context.h"
#include "Errors.h"
#include "WindowParts.h"
#include "frmDetailsVehicle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

namespace {

// Sets the object name and hands the widget back, so a widget can be created and named in one
// expression and found later by name.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The period dates start disabled because a period is optional; the From and To check boxes switch
// them on through the connections made in the constructor.
QDateEdit* periodDate(QWidget* parent, const char* name, const QDate& date)
{
    auto* edit = named(new QDateEdit(date, parent), name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setEnabled(false);
    return edit;
}

// A cell that sorts by its value, not its text.
QTableWidgetItem* cell(const QVariant& value)
{
    // The value goes in as a QVariant under DisplayRole, so numbers and dates compare as values:
    // booking 9 sorts before booking 10, whereas as text "10" would come before "9".
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    return item;
}

// Where this workstation keeps the field its clerks search by.
const QString kFindSection = QStringLiteral("Find");
// Section and key passed to workstationValue and keepWorkstationValue; the stored value is
// "Number", "Customer" or "Item".
const QString kSearchByField = QStringLiteral("SearchByField");

// The order must match the header labels set below; ColumnCount comes last, so it equals the
// number of columns (7).
enum Column { ColNumber, ColCode, ColName, ColItem, ColStart, ColEnd, ColStatus, ColumnCount };

}  // namespace

frmFindReservation::frmFindReservation(Context& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    const clsCaptions& captions = *context.gCaptions;
    setObjectName(QStringLiteral("frmFindReservation"));
    setWindowTitle(QStringLiteral("Find ") + captions.ReservationCaption());
    const QDate today = context.clock().today();

    txtNumber = named(new QLineEdit(this), "txtNumber");
    // Allows from zero to nine digits, so toLongLong in criteria() never overflows, and an empty
    // field reads as 0.
    txtNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), txtNumber));
    txtCustomer = named(new QLineEdit(this), "txtCustomer");
    txtCustomer->setPlaceholderText(QStringLiteral("Code or name"));
    txtItem = named(new QLineEdit(this), "txtItem");
    chkFrom = named(new QCheckBox(QStringLiteral("&From:"), this), "chkFrom");
    dtpFrom = periodDate(this, "dtpFrom", today);
    chkTo = named(new QCheckBox(QStringLiteral("&To:"), this), "chkTo");
    dtpTo = periodDate(this, "dtpTo", today);
    cboStatus = named(new QComboBox(this), "cboStatus");
    // "(Any)" carries an empty code, so criteria().status is empty when no particular status is
    // wanted.
    cboStatus->addItem(QStringLiteral("(Any)"), QString());
    // Statuses with no caption are left out of the list.
    for (const ReservationStatus& s : captions.statuses())
        if (!s.Caption.isEmpty())
            cboStatus->addItem(s.Caption, s.Code);

    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("&Number:"), txtNumber), 0, 0);
    fields->addWidget(txtNumber, 0, 1);
    fields->addWidget(label(QStringLiteral("&") + captions.CustomerCaption() + QLatin1Char(':'), txtCustomer), 0, 2);
    fields->addWidget(txtCustomer, 0, 3);
    fields->addWidget(label(QStringLiteral("&") + captions.ItemCaption() + QLatin1Char(':'), txtItem), 0, 4);
    fields->addWidget(txtItem, 0, 5);
    fields->addWidget(chkFrom, 1, 0);
    fields->addWidget(dtpFrom, 1, 1);
    fields->addWidget(chkTo, 1, 2);
    fields->addWidget(dtpTo, 1, 3);
    fields->addWidget(label(QStringLiteral("&Status:"), cboStatus), 1, 4);
    fields->addWidget(cboStatus, 1, 5);
    fields->setColumnStretch(3, 1);
    fields->setColumnStretch(5, 1);

    grdReservations = named(new QTableWidget(0, ColumnCount, this), "grdReservations");
    grdReservations->setHorizontalHeaderLabels(
        {QStringLiteral("Number"), captions.CustomerCaption() + QStringLiteral(" Code"), captions.CustomerCaption(),
         captions.ItemCaption(), captions.ActionStart(), captions.ActionEnd(), QStringLiteral("Status")});
    grdReservations->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdReservations->setSelectionMode(QAbstractItemView::SingleSelection);
    grdReservations->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdReservations->verticalHeader()->hide();
    grdReservations->horizontalHeader()->setStretchLastSection(true);
    // Newest first, as found; a header click sorts by another column.
    grdReservations->horizontalHeader()->setSortIndicator(ColNumber, Qt::DescendingOrder);
    // Sorting is turned on only after the indicator is set, so the first sort is by number,
    // descending.
    grdReservations->setSortingEnabled(true);

    btnFind = named(new QPushButton(QStringLiteral("F&ind"), this), "btnFind");
    btnOpen = named(new QPushButton(QStringLiteral("&Open"), this), "btnOpen");
    btnClose = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    // As the default button, Find runs when Enter is pressed in any of the fields.
    btnFind->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnFind);
    buttons->addWidget(btnOpen);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(grdReservations, 1);
    layout->addLayout(buttons);
    resize(820, 460);

    setTabOrder(txtNumber, txtCustomer);
    setTabOrder(txtCustomer, txtItem);
    setTabOrder(txtItem, chkFrom);
    setTabOrder(chkFrom, dtpFrom);
    setTabOrder(dtpFrom, chkTo);
    setTabOrder(chkTo, dtpTo);
    setTabOrder(dtpTo, cboStatus);
    setTabOrder(cboStatus, btnFind);
    setTabOrder(btnFind, grdReservations);
    setTabOrder(grdReservations, btnOpen);
    setTabOrder(btnOpen, btnClose);

    // The default opener ignores the number OpenReservation returns, because OpenSelected lists
    // again in any case; setOpener can replace it.
    m_open = [this](qint64 number) { frmDetailsVehicle::OpenReservation(m_context, number, this); };
    connect(chkFrom, &QCheckBox::toggled, dtpFrom, &QWidget::setEnabled);
    connect(chkTo, &QCheckBox::toggled, dtpTo, &QWidget::setEnabled);
    connect(btnFind, &QPushButton::clicked, this, &frmFindReservation::Search);
    connect(btnOpen, &QPushButton::clicked, this, &frmFindReservation::OpenSelected);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Qt lets the row and column arguments of cellDoubleClicked be dropped, so a double-click
    // opens whatever row is current.
    connect(grdReservations, &QTableWidget::cellDoubleClicked, this, &frmFindReservation::OpenSelected);
    // The field this workstation last searched by takes the cursor.
    const QString searchBy = workstationValue(m_context, kFindSection, kSearchByField);
    // Any other stored value, including none, puts the cursor in the number field.
    QLineEdit* first = searchBy == QLatin1String("Customer") ? txtCustomer
                       : searchBy == QLatin1String("Item")   ? txtItem
                                                             : txtNumber;
    first->setFocus();
}

ReservationCriteria frmFindReservation::criteria() const
{
    ReservationCriteria c;
    // An empty number field gives 0.
    c.number = txtNumber->text().toLongLong();
    c.customer = txtCustomer->text();
    c.item = txtItem->text();
    // An unchecked box leaves that end of the period as ReservationCriteria's default.
    if (chkFrom->isChecked())
        c.from = dtpFrom->date();
    if (chkTo->isChecked())
        c.to = dtpTo->date();
    c.status = cboStatus->currentData().toString();
    return c;
}

bool frmFindReservation::Search()
{
    std::vector<FoundReservation> found;
    // On a refusal the user is told and the grid keeps the earlier results.
    try {
        found = FindReservations(m_context, criteria());
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        // A refusal that names the "To" field moves the cursor to the end date.
        if (const auto* refusal = dynamic_cast<const Refusal*>(&e); refusal && refusal->field() == u"To")
            dtpTo->setFocus();
        return false;
    }
    // The number wins over the customer, and the customer over the item; a customer or item made
    // only of spaces does not count.
    const QString searchBy = !txtNumber->text().isEmpty()               ? QStringLiteral("Number")
                             : !txtCustomer->text().trimmed().isEmpty() ? QStringLiteral("Customer")
                             : !txtItem->text().trimmed().isEmpty()     ? QStringLiteral("Item")
                                                                        : QString();
    // A search by period or status alone leaves the stored field as it was.
    if (!searchBy.isEmpty())
        keepWorkstationValue(m_context, kFindSection, kSearchByField, searchBy);
    // Sorting is switched off while filling, because on a sorted table setItem can move a row and
    // the later cells of that row would then land in another row.
    grdReservations->setSortingEnabled(false);
    // Setting the count to 0 first deletes the old items before the new rows are made.
    grdReservations->setRowCount(0);
    grdReservations->setRowCount(int(found.size()));
    for (int row = 0; row < int(found.size()); ++row) {
        const FoundReservation& r = found[size_t(row)];
        const ReservationStatus* status = m_context.gCaptions->findStatus(r.status);
        grdReservations->setItem(row, ColNumber, cell(r.number));
        grdReservations->item(row, ColNumber)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdReservations->setItem(row, ColCode, cell(r.clientCode));
        grdReservations->setItem(row, ColName, cell(r.clientName));
        grdReservations->setItem(row, ColItem, cell(r.itemCode));
        grdReservations->setItem(row, ColStart, cell(r.start));
        grdReservations->setItem(row, ColEnd, cell(r.end));
        // A status code with no caption is shown as the raw code.
        grdReservations->setItem(row, ColStatus,
                                 cell(status && !status->Caption.isEmpty() ? status->Caption : r.status));
        // The grid shows only the date; the tooltips add the time of day.
        grdReservations->item(row, ColStart)->setToolTip(r.startTime.toString(QStringLiteral("HH:mm")));
        grdReservations->item(row, ColEnd)->setToolTip(r.endTime.toString(QStringLiteral("HH:mm")));
    }
    // Switching sorting back on sorts the new rows by whatever column the user last chose.
    grdReservations->setSortingEnabled(true);
    grdReservations->resizeColumnsToContents();
    // Row 0 is the first row in the current sort order, so with the default order it holds the
    // highest booking number.
    if (!found.empty())
        grdReservations->selectRow(0);
    return true;
}

qint64 frmFindReservation::selectedNumber() const
{
    // currentRow() is -1 when there is no current row.
    const int row = grdReservations->currentRow();
    const QTableWidgetItem* item = row < 0 ? nullptr : grdReservations->item(row, ColNumber);
    // The number is read from the stored value rather than from the displayed text.
    return item ? item->data(Qt::DisplayRole).toLongLong() : 0;
}

void frmFindReservation::OpenSelected()
{
    const qint64 number = selectedNumber();
    // 0 means no row is selected, so nothing is opened.
    if (number == 0)
        return;
    m_open(number);
    // Lists again using the current field values, so changes made in the opened reservation show
    // up.
    Search();
}

}  // namespace rvh
