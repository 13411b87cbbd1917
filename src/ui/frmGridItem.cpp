/*
 * A booking chart widget. It keeps m_data, which holds the items and the reservations between
 * m_data.first and m_data.last, and it is drawn by ctlGridView. Reload() loads everything and
 * notes the position in the update log first. A three-second timer then calls RefreshChanges(),
 * which reads only the log entries after m_lastUpdateId and patches m_data and the view row by
 * row. The commands (new, move, open, print, context menu) change the database through other
 * classes and then call RefreshChanges() or reloadOne() so the chart catches up. The window length
 * and item order come from the registry in the constructor and are written back by saveSettings().
 * While m_loading is set, the date and order handlers ignore changes made by code.
 */
#include "frmGridItem.h"

#include "AskReservation.h"
#include "Captions.h"
#include "Colours.h"
#include "Context.h"
#include "Errors.h"
#include "Parameters.h"
#include "RegEdit.h"
#include "Users.h"
#include "customers/Customer.h"
#include "fleet/Item.h"
#include "frmDetailsVehicle.h"
#include "frmGridItemDocuments.h"
#include "frmGridItemEntries.h"
#include "frmSetupBranches.h"
#include "frmSubhire.h"
#include "reservations/Reservation.h"
#include "reservations/Subhire.h"
#include "reservations/SubhireDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace rvh {

namespace {

// Per-user registry keys: the grid key keeps the number of day columns, and the search key keeps
// the order of the items.
const QString kRegistryKey = QStringLiteral("Software\\Ravlon Vehicle Hire");
const QString kGridKey = kRegistryKey + QStringLiteral("\\ItemGrid");
const QString kSearchKey = kRegistryKey + QStringLiteral("\\SearchItems");
// The number of day columns when the registry has no usable value.
constexpr int kDefaultDays = 92;
constexpr int kRefreshMilliseconds = 3000;

// Makes a 14-pixel square of the colour for the legend; drawRect(0, 0, 13, 13) with a one-pixel
// pen traces the outermost pixels in a darker shade, so pale colours still show an edge.
QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(colour);
    QPainter p(&pixmap);
    p.setPen(colour.darker(160));
    p.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

}  // namespace

frmGridItem::frmGridItem(Context& context, clsRegEdit* registry, QWidget* parent)
    : QWidget(parent), m_context(context), m_registry(registry)
{
    setObjectName(QStringLiteral("frmGridItem"));
    setWindowTitle(QStringLiteral("Booking Chart"));
    const clsCaptions& captions = *context.gCaptions;

    // The window of days: a week back, then the workstation's number of columns.
    int columns = kDefaultDays;
    QString order;
    if (m_registry) {
        bool ok = false;
        const int stored =
            m_registry->ReadRegistry(RegistryRoot::CurrentUser, kGridKey, QStringLiteral("NumberOfColumns")).toInt(&ok);
        // Only 7 to 1098 columns are accepted; a stored 0, a stored 2000 or text that is not a
        // number leaves 92.
        if (ok && stored >= 7 && stored <= 3 * 366)
            columns = stored;
        order = m_registry->ReadRegistry(RegistryRoot::CurrentUser, kSearchKey, QStringLiteral("OrderByField"));
    }
    const QDate today = context.clock().today();
    // With 92 columns the window runs from seven days before today to 84 days after it: 92 days,
    // both ends included.
    m_data.first = today.addDays(-7);
    m_data.last = m_data.first.addDays(columns - 1);

    auto* top = new QHBoxLayout;
    const auto dateEdit = [this](const char* name, const QDate& date) {
        auto* edit = new QDateEdit(date, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setDisplayFormat(QStringLiteral("d MMM yyyy"));
        edit->setCalendarPopup(true);
        return edit;
    };
    dpDateStart = dateEdit("dpDateStart", m_data.first);
    dpDateEnd = dateEdit("dpDateEnd", m_data.last);
    auto* fromLabel = new QLabel(QStringLiteral("Fro&m"), this);
    fromLabel->setBuddy(dpDateStart);
    auto* toLabel = new QLabel(QStringLiteral("&To"), this);
    toLabel->setBuddy(dpDateEnd);
    // Both labels get the width of "From" plus 4, so the two date fields line up.
    for (QLabel* label : {fromLabel, toLabel})
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("From")) + 4);
    cboViewItemsBy = new QComboBox(this);
    cboViewItemsBy->setObjectName(QStringLiteral("cboViewItemsBy"));
    for (ChartItemOrder o : {ChartItemOrder::Code, ChartItemOrder::InShop, ChartItemOrder::Available,
                             ChartItemOrder::RatePerPerson, ChartItemOrder::Registration})
        cboViewItemsBy->addItem(
            o == ChartItemOrder::Code ? captions.ItemCaption() + QStringLiteral(" Code") : chartItemOrderName(o),
            int(o));
    // This runs before the currentIndexChanged connection is made, so choosing the stored order
    // here triggers no reload or save.
    cboViewItemsBy->setCurrentIndex(cboViewItemsBy->findData(int(chartItemOrderFromName(order))));
    auto* orderLabel = new QLabel(QStringLiteral("&View Items By"), this);
    orderLabel->setBuddy(cboViewItemsBy);
    btnRefresh = new QPushButton(QStringLiteral("Refres&h"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnNewReservation = new QPushButton(QStringLiteral("&New ") + captions.ReservationCaption(), this);
    btnNewReservation->setObjectName(QStringLiteral("btnNewReservation"));
    btnFindBooking =
        new QPushButton(QStringLiteral("F&ind a specific ") + captions.ReservationCaption().toLower(), this);
    btnFindBooking->setObjectName(QStringLiteral("btnFindBooking"));
    txtCurrentItem = new QLineEdit(this);
    txtCurrentItem->setObjectName(QStringLiteral("txtCurrentItem"));
    txtCurrentItem->setPlaceholderText(QStringLiteral("Find a ") + captions.ItemCaption().toLower());
    txtCurrentItem->setToolTip(captions.ItemCaption() + QStringLiteral(" code, description or registration"));
    txtCurrentItem->setClearButtonEnabled(true);
    txtCurrentItem->setMinimumWidth(120);
    btnSearchItems = new QPushButton(QStringLiteral("&Search"), this);
    btnSearchItems->setObjectName(QStringLiteral("btnSearchItems"));
    lblRefreshing = new QLabel(QStringLiteral("Refreshing..."), this);
    lblRefreshing->setObjectName(QStringLiteral("lblRefreshing"));
    lblRefreshing->setStyleSheet(QStringLiteral("color: #a05000; font-weight: bold;"));
    // Its place is kept while hidden, so that showing it does not lay the chart out again.
    QSizePolicy keepPlace = lblRefreshing->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    lblRefreshing->setSizePolicy(keepPlace);
    lblRefreshing->setVisible(false);
    top->addWidget(fromLabel);
    top->addWidget(dpDateStart);
    top->addSpacing(6);
    top->addWidget(toLabel);
    top->addWidget(dpDateEnd);
    top->addSpacing(12);
    top->addWidget(orderLabel);
    top->addWidget(cboViewItemsBy);
    top->addSpacing(12);
    top->addWidget(btnRefresh);
    top->addWidget(btnNewReservation);
    top->addWidget(btnFindBooking);
    top->addSpacing(12);
    top->addWidget(txtCurrentItem);
    top->addWidget(btnSearchItems);
    top->addStretch(1);
    top->addWidget(lblRefreshing);

    grdItems = new ctlGridView(m_data, this);
    grdItems->today = today;
    // The view asks this widget for colours, for hidden statuses and for tooltip text at draw
    // time, so the legend and the tooltip choice take effect without reloading.
    grdItems->statusColour = [this](const QString& code) { return statusColour(code); };
    grdItems->statusShown = [this](const QString& code) { return !m_hiddenStatuses.contains(code); };
    grdItems->tooltipFor = [this](qint64 n) { return tooltip(n); };

    auto* middle = new QHBoxLayout;
    middle->addWidget(grdItems, 1);
    middle->addWidget(buildSidePanel());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addLayout(middle, 1);

    setTabOrder(dpDateStart, dpDateEnd);
    setTabOrder(dpDateEnd, cboViewItemsBy);
    setTabOrder(cboViewItemsBy, btnRefresh);
    setTabOrder(btnRefresh, btnNewReservation);
    setTabOrder(btnNewReservation, btnFindBooking);
    setTabOrder(btnFindBooking, txtCurrentItem);
    setTabOrder(txtCurrentItem, btnSearchItems);
    setTabOrder(btnSearchItems, grdItems);

    connect(dpDateStart, &QDateEdit::dateChanged, this, &frmGridItem::datesChanged);
    connect(dpDateEnd, &QDateEdit::dateChanged, this, &frmGridItem::datesChanged);
    // Skipped while m_loading is set; otherwise the chart is reloaded in the new order and the
    // order is stored.
    connect(cboViewItemsBy, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading)
            return;
        Reload();
        saveSettings();
    });
    connect(btnRefresh, &QPushButton::clicked, this, &frmGridItem::Reload);
    connect(btnNewReservation, &QPushButton::clicked, this, [this] {
        // The chart refreshes only when the new reservation was saved (a nonzero number).
        if (frmDetailsVehicle::NewReservation(m_context, this) != 0)
            RefreshChanges();
    });
    connect(btnFindBooking, &QPushButton::clicked, this, [this] {
        if (const qint64 n = AskReservationNumber(m_context); n != 0)
            FindReservation(n);
    });
    connect(btnSearchItems, &QPushButton::clicked, this, [this] { SearchItems(txtCurrentItem->text()); });
    connect(txtCurrentItem, &QLineEdit::returnPressed, this, [this] { SearchItems(txtCurrentItem->text()); });
    connect(grdItems, &ctlGridView::selectionChanged, this, &frmGridItem::showDetails);
    connect(grdItems, &ctlGridView::reservationActivated, this, &frmGridItem::ViewDetails);
    connect(grdItems, &ctlGridView::daysMarked, this, &frmGridItem::NewReservationOn);
    connect(grdItems, &ctlGridView::reservationDropped, this, &frmGridItem::MoveReservationTo);
    connect(grdItems, &ctlGridView::scopeLimitReached, this, [this] {
        m_context.interaction().inform(QStringLiteral("You have reached the limit of the grid's scope"), kAppTitle,
                                       Interaction::Icon::Exclamation);
    });
    // ContextMenu returns null when the reservation could not be loaded, and then no menu appears.
    connect(grdItems, &ctlGridView::contextMenuAt, this, [this](qint64 n, const QPoint& at) {
        if (std::unique_ptr<QMenu> menu = ContextMenu(n))
            menu->exec(at);
    });

    // The keys of the chart.
    const auto key = [this](const QKeySequence& sequence, std::function<void()> action) {
        auto* shortcut = new QShortcut(sequence, this);
        // WidgetWithChildrenShortcut limits these keys to times when focus is inside the chart, so
        // other windows can use the same keys.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(action));
    };
    // Builds a print action for one document kind; with nothing selected (selected() returns 0)
    // the key does nothing.
    const auto document = [this](ChartDocument kind) {
        return [this, kind] {
            if (grdItems->selected() != 0)
                PrintDocument(kind, grdItems->selected());
        };
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_R), document(ChartDocument::RentalAgreement));
    // Ctrl+Q prints the rental agreement too, the same as Ctrl+R.
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), document(ChartDocument::RentalAgreement));
    key(QKeySequence(Qt::CTRL | Qt::Key_D), document(ChartDocument::DeliveryNote));
    key(QKeySequence(Qt::CTRL | Qt::Key_I), document(ChartDocument::Invoice));
    key(QKeySequence(Qt::Key_F5), [this] {
        if (grdItems->selected() != 0)
            ViewDetails(grdItems->selected());
    });
    // F7 switches to Subhire only when a sub-hire exists and Reservation is checked; in every
    // other case it goes back to Reservation.
    key(QKeySequence(Qt::Key_F7), [this] {
        if (radCurrentSubhire->isEnabled() && radCurrentReservation->isChecked())
            radCurrentSubhire->setChecked(true);
        else
            radCurrentReservation->setChecked(true);
    });

    // The default viewer is a print preview. It runs modally, so doc, captured by reference, is
    // still alive each time paintRequested asks for a page.
    showDocument = [this](const QString& title, QTextDocument& doc) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(title);
        QPrintPreviewDialog preview(&printer, this);
        preview.setWindowTitle(title);
        preview.resize(1000, 800);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&doc](QPrinter* p) { doc.print(p); });
        preview.exec();
    };

    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    tmrRefresh->setInterval(kRefreshMilliseconds);
    connect(tmrRefresh, &QTimer::timeout, this, [this] {
        try {
            RefreshChanges();
        } catch (const Error&) {
            // A lost connection shows on the user's next command; the timer tries again.
        }
    });

    // The first load happens before the timer starts, so the first timed refresh reads changes
    // from the position this load recorded.
    Reload();
    tmrRefresh->start();
}

frmGridItem::~frmGridItem() = default;

QWidget* frmGridItem::buildSidePanel()
{
    auto* panel = new QWidget(this);
    panel->setFixedWidth(230);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* actOn = new QGroupBox(QStringLiteral("Act On"), panel);
    auto* actLayout = new QHBoxLayout(actOn);
    radCurrentReservation = new QRadioButton(QStringLiteral("R&eservation"), actOn);
    radCurrentReservation->setObjectName(QStringLiteral("radCurrentReservation"));
    radCurrentReservation->setChecked(true);
    radCurrentSubhire = new QRadioButton(QStringLiteral("Su&bhire"), actOn);
    radCurrentSubhire->setObjectName(QStringLiteral("radCurrentSubhire"));
    // Disabled until showDetails finds a selected reservation that has a sub-hire.
    radCurrentSubhire->setEnabled(false);
    actLayout->addWidget(radCurrentReservation);
    actLayout->addWidget(radCurrentSubhire);
    layout->addWidget(actOn);

    auto* tipBox = new QGroupBox(QStringLiteral("Tooltip Display"), panel);
    auto* tipLayout = new QVBoxLayout(tipBox);
    // Index 1 (Driver Details) makes the tooltip list drivers; index 0 makes it show the customer.
    cboTooltipInfo = new QComboBox(tipBox);
    cboTooltipInfo->setObjectName(QStringLiteral("cboTooltipInfo"));
    cboTooltipInfo->addItem(m_context.gCaptions->CustomerCaption() + QStringLiteral(" Details"));
    cboTooltipInfo->addItem(QStringLiteral("Driver Details"));
    tipLayout->addWidget(cboTooltipInfo);
    layout->addWidget(tipBox);

    auto* details = new QGroupBox(QStringLiteral("Current Details"), panel);
    auto* detailsLayout = new QVBoxLayout(details);
    lblGroup = new QLabel(details);
    lblGroup->setObjectName(QStringLiteral("lblGroup"));
    lblGroup->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblGroup->setVisible(false);
    lblDetails = new QLabel(details);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    lblDetails->setWordWrap(true);
    lblDetails->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDetails->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblLocks = new QLabel(details);
    lblLocks->setObjectName(QStringLiteral("lblLocks"));
    lblLocks->setVisible(false);
    detailsLayout->addWidget(lblGroup);
    detailsLayout->addWidget(lblDetails, 1);
    detailsLayout->addWidget(lblLocks);
    layout->addWidget(details, 1);

    frameLegend = new QGroupBox(QStringLiteral("Legend"), panel);
    frameLegend->setObjectName(QStringLiteral("frameLegend"));
    auto* legendLayout = new QVBoxLayout(frameLegend);
    legendLayout->setSpacing(2);
    const StatusTable& table = m_context.gCaptions->statuses();
    // One check box per status that has a caption. Unticking one adds its code to
    // m_hiddenStatuses, which the view's statusShown reads, so only a repaint is needed.
    for (const ReservationStatus& status : table) {
        if (status.Caption.isEmpty())
            continue;
        auto* box = new QCheckBox(status.Caption, frameLegend);
        box->setObjectName(QStringLiteral("chkLegend") + status.Code);
        box->setChecked(true);
        box->setIcon(swatch(toQColor(status.Colour)));
        const QString code = status.Code;
        connect(box, &QCheckBox::toggled, this, [this, code](bool on) {
            if (on)
                m_hiddenStatuses.remove(code);
            else
                m_hiddenStatuses.insert(code);
            grdItems->viewport()->update();
        });
        chkLegend << box;
        legendLayout->addWidget(box);
    }
    layout->addWidget(frameLegend);
    return panel;
}

QColor frmGridItem::statusColour(const QString& code) const
{
    // An unknown status code is drawn in light grey.
    if (const ReservationStatus* status = m_context.gCaptions->findStatus(code))
        return toQColor(status->Colour);
    return QColor(Qt::lightGray);
}

void frmGridItem::Reload()
{
    showRefreshing(true);
    try {
        Connection& connection = m_context.connection();
        // The log position first, so nothing saved during the load is missed.
        const qint64 lastId = LastUpdateLogId(connection);
        const auto order = ChartItemOrder(cboViewItemsBy->currentData().toInt());
        // With no user signed in, 0 is passed as the user id.
        const qint64 userId = m_context.gUser ? m_context.gUser->UserId : 0;
        m_data.setItems(LoadChartItems(m_context, userId, order));
        m_data.setReservations(LoadChartReservations(connection, m_data.first, m_data.last, userId));
        // The log position is kept only after both loads succeed; after a failure the old position
        // stays, so no change is skipped.
        m_lastUpdateId = lastId;
        ++m_fullLoads;
    } catch (const Error& e) {
        // The label is hidden before the error box, so "Refreshing..." does not stay on screen
        // while the user reads the message.
        showRefreshing(false);
        showError(m_context.interaction(), e);
        return;
    }
    grdItems->dataChanged();
    showDetails(grdItems->selected());
    showRefreshing(false);
}

bool frmGridItem::RefreshChanges()
{
    // This can throw Error; the callers catch it. The new LastId is stored even when nothing
    // changed, so the next read starts after it.
    const ChartChanges changes = ReadChartChanges(m_context.connection(), m_lastUpdateId, m_data.first, m_data.last);
    m_lastUpdateId = changes.LastId;
    if (changes.Changed.empty())
        return false;
    showRefreshing(true);
    // Each changed booking is removed first, and its old cell rectangle is passed on so the place
    // it left gets repainted. A booking that now lies outside the window, or no longer exists, has
    // no row to put back and stays removed.
    for (qint64 n : changes.Changed) {
        const QRect before = grdItems->cellRect(n);
        m_data.remove(n);
        grdItems->updateReservation(before, n);
    }
    // Rows passed back for the window are then added at their new place.
    for (const ChartReservation& r : changes.Rows) {
        m_data.put(r);
        grdItems->updateReservation(QRect(), r.BookingNumber);
    }
    grdItems->reservationsChanged();
    showDetails(grdItems->selected());
    showRefreshing(false);
    return true;
}

void frmGridItem::reloadOne(qint64 bookingNumber)
{
    // The rectangle is taken before the change, so both the old and the new place of the booking
    // are redrawn.
    const QRect before = grdItems->cellRect(bookingNumber);
    ChartReservation row;
    if (LoadChartReservation(m_context.connection(), bookingNumber, row))
        m_data.put(row);
    else
        m_data.remove(bookingNumber);
    grdItems->updateReservation(before, bookingNumber);
}

void frmGridItem::showRefreshing(bool on)
{
    lblRefreshing->setVisible(on);
    // Painting at once makes the label appear even though the load that follows keeps the event
    // loop busy; update() would only draw it after the load.
    if (on && isVisible())
        lblRefreshing->repaint();
}

void frmGridItem::datesChanged()
{
    if (m_loading)
        return;
    // m_data.days() still gives the old length here, because first and last are changed only
    // below.
    QDate start = dpDateStart->date();
    QDate end = dpDateEnd->date();
    if (end < start) {
        // The end follows a start moved past it, keeping the length.
        end = start.addDays(m_data.days() - 1);
        // Setting the end date raises dateChanged again; m_loading makes that second call return
        // at once.
        m_loading = true;
        dpDateEnd->setDate(end);
        m_loading = false;
    }
    m_data.first = start;
    // Any other change alters the window length, and saveSettings stores that as the column count
    // used next time.
    m_data.last = end;
    Reload();
    saveSettings();
}

void frmGridItem::saveSettings()
{
    if (!m_registry)
        return;
    try {
        // NumberOfColumns is what the constructor reads back as the window length.
        m_registry->WriteRegistry(RegistryRoot::CurrentUser, kGridKey, QStringLiteral("NumberOfColumns"),
                                  QString::number(m_data.days()));
        m_registry->WriteRegistry(RegistryRoot::CurrentUser, kGridKey, QStringLiteral("NumberOfRows"),
                                  QString::number(grdItems->rowsPerPage()));
        m_registry->WriteRegistry(RegistryRoot::CurrentUser, kGridKey, QStringLiteral("GridWidth"),
                                  QString::number(width()));
        m_registry->WriteRegistry(RegistryRoot::CurrentUser, kSearchKey, QStringLiteral("OrderByField"),
                                  chartItemOrderName(ChartItemOrder(cboViewItemsBy->currentData().toInt())));
    } catch (const Error&) {
        // A settings file that cannot be written leaves the defaults for next time.
    }
}

void frmGridItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void frmGridItem::showDetails(qint64 bookingNumber)
{
    const ChartReservation* row = m_data.find(bookingNumber);
    // The Subhire choice is offered only for a reservation that has a sub-hire; otherwise the
    // window falls back to acting on the reservation.
    radCurrentSubhire->setEnabled(row && row->SubhireNum != 0);
    if (!radCurrentSubhire->isEnabled())
        radCurrentReservation->setChecked(true);
    if (!row) {
        lblDetails->setText(QStringLiteral("Select a ") + m_context.gCaptions->ReservationCaption().toLower() +
                            QStringLiteral(" to see its details."));
        lblGroup->setVisible(false);
        lblLocks->setVisible(false);
        return;
    }
    QStringList lines;
    // The panel label shows rich text, so text taken from the data is HTML-escaped before it is
    // joined with <br>.
    lines << QStringLiteral("<b>%1 %2</b>").arg(m_context.gCaptions->ReservationCaption()).arg(row->BookingNumber);
    lines << row->ClientDescription.toHtmlEscaped();
    try {
        clsReservation r(m_context);
        if (r.LoadFromId(bookingNumber) && !r.ClientCode.isEmpty()) {
            clsCustomer customer(m_context);
            if (customer.LoadFromId(r.ClientCode)) {
                lines << QStringLiteral("Telephone : ") + customer.Telephone.toHtmlEscaped();
                lines << QStringLiteral("Mobile : ") + customer.CellPhone.toHtmlEscaped();
                lines << QStringLiteral("Fax : ") + customer.Fax.toHtmlEscaped();
                // There are five user-defined fields. Each one is captioned from the parameters,
                // or "User Defined Field 1" to "5" when a caption is blank.
                for (int i = 0; i < 5; ++i) {
                    // Only the fields that hold something, so the panel stays readable.
                    if (customer.UserDefined(i).isEmpty())
                        continue;
                    QString caption = m_context.gParameters ? m_context.gParameters->UDFDesc(i) : QString();
                    if (caption.isEmpty())
                        caption = QStringLiteral("User Defined Field %1").arg(i + 1);
                    lines << caption.toHtmlEscaped() + QStringLiteral(" : ") + customer.UserDefined(i).toHtmlEscaped();
                }
            }
        }
    } catch (const Error&) {
        // The panel shows what the chart holds; the tooltip and commands report failures.
    }
    lblDetails->setText(lines.join(QStringLiteral("<br>")));
    // The group marker and the lock lines appear only for a reservation in a group or one with an
    // invoiced sub-hire.
    lblGroup->setVisible(row->GroupNumber != 0);
    if (row->GroupNumber != 0)
        lblGroup->setText(chartGroupMarker(m_context, row->GroupNumber));
    QStringList locks;
    if (row->GroupNumber != 0)
        locks << QStringLiteral("\U0001F512 Group");
    if (row->SubhireInvoiced)
        locks << QStringLiteral("\U0001F512 ") + m_context.gCaptions->SupplierCaption() + QStringLiteral(" invoice");
    lblLocks->setText(locks.join(QLatin1Char('\n')));
    lblLocks->setVisible(!locks.isEmpty());
}

QString frmGridItem::tooltip(qint64 bookingNumber)
{
    const ChartReservation* row = m_data.find(bookingNumber);
    if (!row)
        return {};
    const clsCaptions& captions = *m_context.gCaptions;
    QStringList lines;
    lines << QStringLiteral("%1 %2").arg(captions.ReservationCaption()).arg(row->BookingNumber);
    const ReservationStatus* status = captions.findStatus(row->Status);
    lines << QStringLiteral("Status : ") + (status ? status->Caption : row->Status);
    // Dates are written with the C locale, so month names are the same whatever the system
    // language.
    lines << QLocale::c().toString(row->ArrivalDate, QStringLiteral("d MMM yyyy")) + QStringLiteral(" - ") +
                 QLocale::c().toString(row->DepartureDate, QStringLiteral("d MMM yyyy"));
    try {
        clsReservation r(m_context);
        if (r.LoadFromId(bookingNumber)) {
            // With Driver Details chosen, drivers 1 to 3 are listed, skipping any without a
            // description.
            if (cboTooltipInfo->currentIndex() == 1) {
                for (int d = 1; d <= 3; ++d)
                    if (!r.DriverDesc(d).isEmpty())
                        lines << QStringLiteral("Driver %1 : %2  Licence : %3")
                                     .arg(d)
                                     .arg(r.DriverDesc(d), r.DriverLicence(d));
            } else {
                lines << captions.CustomerCaption() + QStringLiteral(" : ") + r.ClientDescription;
                clsCustomer customer(m_context);
                if (!r.ClientCode.isEmpty() && customer.LoadFromId(r.ClientCode)) {
                    lines << QStringLiteral("Telephone : ") + customer.Telephone;
                    lines << QStringLiteral("Mobile : ") + customer.CellPhone;
                }
            }
        }
    } catch (const Error&) {
        // The tooltip shows what the chart holds.
    }
    // Invoice numbers and the replacing booking come from the chart row, so they are shown even
    // when the full load failed.
    if (!row->BookingsInvoiceNum.isEmpty())
        lines << captions.CustomerCaption() + QStringLiteral(" Invoice : ") + row->BookingsInvoiceNum;
    if (!row->SubhiresInvoiceNum.isEmpty())
        lines << captions.SupplierCaption() + QStringLiteral(" Invoice : ") + row->SubhiresInvoiceNum;
    if (row->ReplacedBy != 0)
        lines << QStringLiteral("Replaced By : %1").arg(row->ReplacedBy);
    return lines.join(QLatin1Char('\n'));
}

void frmGridItem::NewReservationOn(int row, const QDate& start, const QDate& end)
{
    // Ignores marks on a row outside the item list.
    if (row < 0 || row >= int(m_data.items.size()))
        return;
    Interaction& ui = m_context.interaction();
    const clsCaptions& captions = *m_context.gCaptions;
    try {
        // A booking needs a branch, so the user is offered the branch setup instead, and the new
        // booking is dropped either way.
        if (!BranchesExist(m_context.connection())) {
            if (ui.askYesNo(QStringLiteral("You first need to add a branch to make a booking. Add a branch now?"),
                            kAppTitle, Interaction::Icon::Question))
                frmSetupBranches(m_context, this).exec();
            return;
        }
        const QString code = m_data.items[size_t(row)].Code;
        clsItem item(m_context);
        item.LoadFromId(code);
        if (item.Disposed) {
            ui.inform(QStringLiteral("The vehicle has been disposed and can not accept a new booking."), kAppTitle,
                      Interaction::Icon::Exclamation);
            return;
        }
        // A nonzero result means the marked days are already taken on this row; 0 is passed here,
        // where MoveReservationTo passes the moved booking's number.
        if (m_data.takenBy(row, start, end, 0, m_context.gOverlapMode) != 0) {
            ui.inform(captions.ReservationCaptionPlural() + QStringLiteral(" may not overlap."), kAppTitle,
                      Interaction::Icon::Exclamation);
            return;
        }
        // After a save the chart picks up the new booking and selects it.
        if (const qint64 saved = frmDetailsVehicle::NewReservation(m_context, code, start, end, this); saved != 0) {
            RefreshChanges();
            grdItems->select(saved);
        }
    } catch (const Error& e) {
        showError(ui, e);
    }
}

void frmGridItem::MoveReservationTo(qint64 bookingNumber, int row, const QDate& start, const QDate& end)
{
    const ChartReservation* r = m_data.find(bookingNumber);
    if (!r || row < 0 || row >= int(m_data.items.size()))
        return;
    Interaction& ui = m_context.interaction();
    const clsCaptions& captions = *m_context.gCaptions;
    // Days the chart already shows as taken are refused before asking the database.
    if (r->Status != kStatusCancelled && m_data.takenBy(row, start, end, bookingNumber, m_context.gOverlapMode) != 0) {
        ui.inform(captions.ReservationCaptionPlural() + QStringLiteral(" may not overlap."), kAppTitle,
                  Interaction::Icon::Exclamation);
        return;
    }
    try {
        const MoveOutcome outcome =
            MoveReservation(m_context, {bookingNumber, m_data.items[size_t(row)].Code, start, end});
        // When the move worked, the log refresh redraws it and the moved booking stays selected.
        if (outcome.Moved) {
            RefreshChanges();
            grdItems->select(bookingNumber);
            return;
        }
        // When the move is refused, this booking's row is reread, and the user may reload the
        // whole chart to see the clash.
        reloadOne(bookingNumber);
        const QString reservation = captions.ReservationCaption().toLower();
        if (ui.askYesNo(
                QStringLiteral("This ") + reservation + QStringLiteral(" overlaps another ") + reservation +
                    QStringLiteral(" that has recently been added or altered. Do you wish to refresh the grid ?"),
                kAppTitle, Interaction::Icon::Question))
            Reload();
    } catch (const Error& e) {
        showError(ui, e);
    }
}

void frmGridItem::MoveSelected()
{
    const ChartReservation* r = m_data.find(grdItems->selected());
    if (!r)
        return;
    const qint64 number = r->BookingNumber;
    // Length in days from arrival to departure: arrival on day 10 and departure on day 14 gives 4,
    // so a new start S ends on S plus 4.
    const qint64 length = r->ArrivalDate.daysTo(r->DepartureDate);
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Move ") + m_context.gCaptions->ReservationCaption());
    auto* form = new QFormLayout(&dialog);
    auto* item = new QComboBox(&dialog);
    item->setObjectName(QStringLiteral("cboMoveItem"));
    // The combo is filled in the same order as m_data.items, so rowOf gives its index and
    // currentIndex() can be used as the chart row.
    for (const ChartItem& i : m_data.items)
        item->addItem(i.Code + QStringLiteral("  -  ") + i.Description, i.Code);
    item->setCurrentIndex(m_data.rowOf(r->ItemCode));
    auto* date = new QDateEdit(r->ArrivalDate, &dialog);
    date->setObjectName(QStringLiteral("dtpMoveStart"));
    date->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    date->setCalendarPopup(true);
    form->addRow(QStringLiteral("&") + m_context.gCaptions->ItemCaption(), item);
    form->addRow(QStringLiteral("&Start"), date);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    MoveReservationTo(number, item->currentIndex(), date->date(), date->date().addDays(length));
}

bool frmGridItem::ActsOnSubhire() const
{
    return radCurrentSubhire->isEnabled() && radCurrentSubhire->isChecked();
}

void frmGridItem::ViewDetails(qint64 bookingNumber)
{
    if (bookingNumber == 0)
        return;
    // With "Subhire" chosen the commands act on the reservation's sub-hire.
    if (ActsOnSubhire())
        frmSubhire::OpenForReservation(m_context, bookingNumber, this);
    else
        frmDetailsVehicle::OpenReservation(m_context, bookingNumber, this);
    // Refreshes once the window closes, whether or not anything was saved.
    try {
        RefreshChanges();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void frmGridItem::FindReservation(qint64 bookingNumber)
{
    Interaction& ui = m_context.interaction();
    const clsCaptions& captions = *m_context.gCaptions;
    try {
        ChartReservation row;
        if (!LoadChartReservation(m_context.connection(), bookingNumber, row)) {
            ui.inform(captions.ReservationCaption() + QStringLiteral(" not found. Invalid number entered or ") +
                          captions.ReservationCaption() + QStringLiteral(" out of date."),
                      kAppTitle, Interaction::Icon::Exclamation);
            return;
        }
        // A reservation on an item this user's chart does not show cannot be brought into view.
        if (m_data.rowOf(row.ItemCode) < 0) {
            ui.inform(QStringLiteral("The specified ") + captions.ReservationCaption() +
                          QStringLiteral(" was made on a ") + captions.ItemCaption() +
                          QStringLiteral(" that is not currently displayed on the grid."),
                      kAppTitle, Interaction::Icon::Exclamation);
            return;
        }
        // The booking is outside the window when it departs before the first day or arrives after
        // the last.
        if (row.DepartureDate < m_data.first || row.ArrivalDate > m_data.last) {
            // Bring its days into the window, keeping the window's length.
            const int days = m_data.days();
            // With a 92-day window the new start is three days before arrival and the end 88 days
            // after it; m_loading stops datesChanged from reloading twice and saving settings, and
            // Reload runs once below.
            m_loading = true;
            dpDateStart->setDate(row.ArrivalDate.addDays(-3));
            dpDateEnd->setDate(row.ArrivalDate.addDays(-3 + days - 1));
            m_loading = false;
            m_data.first = dpDateStart->date();
            m_data.last = dpDateEnd->date();
            Reload();
        }
        grdItems->select(bookingNumber);
        grdItems->ensureRowVisible(m_data.rowOf(row.ItemCode));
        // A booking that starts before the window is scrolled to the window's first day.
        grdItems->ensureDayVisible(std::max(row.ArrivalDate, m_data.first));
    } catch (const Error& e) {
        showError(ui, e);
    }
}

void frmGridItem::SearchItems(const QString& text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty() || m_data.items.empty())
        return;
    const int count = int(m_data.items.size());
    // From the row after the current one, so that searching again finds the next.
    for (int step = 1; step <= count; ++step) {
        // Searching goes round from the row after the current one. With 5 rows and row 3 current,
        // the order is 4, 0, 1, 2, 3, so the current row matches only when no other row does. With
        // no current row (-1) the order is 0 to 4.
        const int row = (grdItems->currentRow() + step) % count;
        const ChartItem& item = m_data.items[size_t(row)];
        if (item.Code.contains(wanted, Qt::CaseInsensitive) || item.Description.contains(wanted, Qt::CaseInsensitive) ||
            item.Registration.contains(wanted, Qt::CaseInsensitive)) {
            grdItems->setCurrentRow(row);
            grdItems->setFocus();
            return;
        }
    }
    m_context.interaction().inform(QStringLiteral("No ") + m_context.gCaptions->ItemCaption().toLower() +
                                       QStringLiteral(" on the grid matches '") + wanted + QStringLiteral("'."),
                                   kAppTitle, Interaction::Icon::Information);
}

void frmGridItem::PrintDocument(ChartDocument kind, qint64 bookingNumber)
{
    try {
        clsReservation r(m_context);
        // A reservation that no longer loads is dropped from the chart, and nothing is printed.
        if (!r.LoadFromId(bookingNumber)) {
            reloadOne(bookingNumber);
            return;
        }
        // With "Subhire" chosen the documents are the sub-hire's, for its supplier.
        if (ActsOnSubhire() && r.SubhireNum != 0) {
            clsSubhire subhire(m_context);
            if (!subhire.LoadFromId(r.SubhireNum))
                throw Refusal(m_context.gCaptions->SubhireCaption() +
                              QStringLiteral(" %1 no longer exists.").arg(r.SubhireNum));
            // Confirmation maps to Confirmation and Invoice to Invoice; every other kind (rental
            // agreement, delivery note) prints the sub-hire order.
            const SubhireDocumentKind subhireKind = kind == ChartDocument::Confirmation
                                                        ? SubhireDocumentKind::Confirmation
                                                    : kind == ChartDocument::Invoice ? SubhireDocumentKind::Invoice
                                                                                     : SubhireDocumentKind::Order;
            const SubhireDocumentText text = SubhireDocument(m_context, subhire, subhireKind);
            QTextDocument document;
            document.setHtml(text.html);
            showDocument(text.title, document);
            return;
        }
        // Reservation documents need the item's type; a cancelled question cancels the printing.
        if (!askItemKind(r))
            return;
        const ChartDocumentText text = ReservationDocument(m_context, r, kind);
        QTextDocument document;
        document.setHtml(text.html);
        showDocument(text.title, document);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

bool frmGridItem::askItemKind(clsReservation& reservation)
{
    clsItem& item = reservation.Item();
    // No item, or an item whose type is already set, needs no question.
    if (item.Code.isEmpty() || !item.ItemType.isEmpty())
        return true;
    static const QStringList kinds = {
        QStringLiteral("Car/Automobile"), QStringLiteral("Mini Bus"), QStringLiteral("Bus"),
        QStringLiteral("Truck"),          QStringLiteral("LDV"),      QStringLiteral("Trailer"),
        QStringLiteral("Camper"),         QStringLiteral("Caravan"),  QStringLiteral("Moped"),
        QStringLiteral("Motorcycle")};
    bool chosen = false;
    const QString kind =
        QInputDialog::getItem(this, kAppTitle,
                              QStringLiteral("Please specify the type of the ") + m_context.gCaptions->ItemCaption() +
                                  QStringLiteral("  before continuing."),
                              kinds, 0, false, &chosen);
    if (!chosen)
        return false;
    // Kept on the item, so the question is asked once per item.
    item.ItemType = kind;
    item.Save(item.Code);
    return true;
}

std::unique_ptr<QMenu> frmGridItem::ContextMenu(qint64 bookingNumber)
{
    // Shared, so each action's lambda keeps the reservation alive after this method returns and
    // while the menu runs.
    auto reservation = std::make_shared<clsReservation>(m_context);
    try {
        if (!reservation->LoadFromId(bookingNumber)) {
            reloadOne(bookingNumber);
            return nullptr;
        }
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("mnuButtonContext"));
    QHash<QString, QMenu*> submenus;
    ChartCommand command{m_context, *this, *reservation};
    // Entries that name a submenu go into one submenu per name, created the first time that name
    // appears.
    for (const ChartMenuEntry& entry : chartMenuEntries(m_context)) {
        QMenu* target = menu.get();
        if (!entry.submenu.isEmpty()) {
            target = submenus.value(entry.submenu);
            if (!target) {
                target = menu->addMenu(entry.submenu);
                submenus.insert(entry.submenu, target);
            }
        }
        if (entry.separatorBefore)
            target->addSeparator();
        QAction* action = target->addAction(entry.caption);
        action->setObjectName(entry.objectName);
        action->setShortcut(entry.shortcut);
        try {
            // An entry without an enabled test is always enabled; one whose test throws is shown
            // disabled.
            action->setEnabled(!entry.enabled || entry.enabled(command));
            if (entry.checked) {
                action->setCheckable(true);
                action->setChecked(entry.checked(command));
            }
        } catch (const Error& e) {
            action->setEnabled(false);
        }
        const auto run = entry.run;
        connect(action, &QAction::triggered, this, [this, run, reservation] {
            ChartCommand c{m_context, *this, *reservation};
            try {
                run(c);
            } catch (const Error& e) {
                showError(m_context.interaction(), e);
            }
            // Refreshes in its own try, so the chart catches up even after a failed command.
            try {
                RefreshChanges();
            } catch (const Error& e) {
                showError(m_context.interaction(), e);
            }
        });
    }
    return menu;
}

void frmGridItem::TellWhenFleetEmpty()
{
    try {
        // Only tells the user when the fleet holds no item at all; a failed count is reported as
        // an error.
        if (FleetItemCount(m_context.connection()) == 0)
            m_context.interaction().inform(QStringLiteral("To make a reservation you must add a ") +
                                               m_context.gCaptions->ItemCaption() + QStringLiteral(" to rent out."),
                                           kAppTitle, Interaction::Icon::Information);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

}  // namespace rvh
