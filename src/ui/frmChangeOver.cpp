/*
 * Records a change-over on a running reservation: the hired item is replaced by another from a
 * chosen date and time, and a replacement reservation continues the hire. The constructor loads
 * the reservation into m_reservation, shows its details, and sets up the date, time and odometer
 * entry and a list of candidate items. fillItems rebuilds that list from ChangeOverCandidates
 * whenever the date, time or view changes. recordChangeOver gathers the entries into a
 * ChangeOverRequest, passes it to ChangeOver and keeps the returned number for
 * ReplacementBookingNumber.
 */
#include "frmChangeOver.h"

#include "Context.h"
#include "Errors.h"
#include "ctlNumericEdit.h"
#include "reservations/ChangeOver.h"
#include "reservations/Reservation.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace rvh {

namespace {

// Formats as two-digit day, month and four-digit year, then the 24-hour time as hours:minutes, all
// zero-padded.
QString dateText(const QDate& date, const QTime& time)
{
    return date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm"));
}

}  // namespace

frmChangeOver::frmChangeOver(Context& context, qint64 bookingNumber, QWidget* parent)
    : QDialog(parent), m_context(context), m_reservation(std::make_unique<clsReservation>(context))
{
    setWindowTitle(QStringLiteral("Record Change-Over"));
    const clsCaptions& captions = context.captions();
    clsReservation& r = *m_reservation;
    r.LoadFromId(bookingNumber);
    // BookingNumber is set after loading so it holds the requested number whatever LoadFromId
    // leaves there. recordChangeOver sends this value in the request.
    r.BookingNumber = bookingNumber;

    auto* details = new QFormLayout;
    const auto show = [&](const char* name, const QString& label, const QString& value) {
        auto* text = new QLabel(value, this);
        text->setObjectName(QString::fromLatin1(name));
        details->addRow(label + QStringLiteral(" :"), text);
    };
    show("lblReservation", captions.ReservationCaption(), QString::number(bookingNumber));
    show("lblItem", captions.ItemCaption(), r.ItemCode + QStringLiteral("  -  ") + r.Item().Description);
    show("lblCustomer", captions.CustomerCaption(), r.ClientCode + QStringLiteral("  -  ") + r.ClientDescription);
    show("lblStart", captions.ActionStart(), dateText(r.ArrivalDate, r.ArrivalTime));
    show("lblEnd", captions.ActionEnd(), dateText(r.DepartureDate, r.DepartureTime));

    const QDateTime now = context.clock().now();
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dtpChangeOverDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // A change-over falls within the hire.
    m_date->setDateRange(r.ArrivalDate, r.DepartureDate);
    m_date->setDate(now.date());
    // Seconds are dropped so the time starts on the current minute, matching the HH:mm display.
    m_time = new QTimeEdit(QTime(now.time().hour(), now.time().minute()), this);
    m_time->setObjectName(QStringLiteral("dtpChangeOverTime"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_kmIn = new ctlNumericEdit(ctlNumericEdit::Kind::Whole, context.interaction(), false, this);
    m_kmIn->setObjectName(QStringLiteral("txtKMIn"));
    // The reading in is never below the reading out.
    m_kmIn->setWhole(int(r.KMOut));
    auto* when = new QHBoxLayout;
    when->addWidget(m_date);
    when->addWidget(m_time);
    auto* entry = new QFormLayout;
    auto* dateLabel = new QLabel(QStringLiteral("Change-Over &Date :"), this);
    dateLabel->setBuddy(m_date);
    entry->addRow(dateLabel, when);
    entry->addRow(QStringLiteral("&") + captions.OdometerUnit() + QStringLiteral(" In :"), m_kmIn);

    m_available = new QRadioButton(QStringLiteral("A&vailable ") + captions.ItemCaptionPlural(), this);
    m_available->setObjectName(QStringLiteral("optAvailable"));
    m_all = new QRadioButton(QStringLiteral("A&ll ") + captions.ItemCaptionPlural(), this);
    m_all->setObjectName(QStringLiteral("optAll"));
    // Available items are the default view. Only m_available's toggled signal is connected below.
    // That is enough because the two buttons are exclusive in one group, so choosing All unchecks
    // Available and emits toggled as well.
    m_available->setChecked(true);
    auto* view = new QButtonGroup(this);
    view->addButton(m_available);
    view->addButton(m_all);
    auto* views = new QHBoxLayout;
    views->addWidget(m_available);
    views->addWidget(m_all);
    views->addStretch();

    m_items = new QListWidget(this);
    m_items->setObjectName(QStringLiteral("lstItems"));
    auto* list = new QGroupBox(QStringLiteral("&Replacement ") + captions.ItemCaption(), this);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->addLayout(views);
    listLayout->addWidget(m_items);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(details);
    layout->addLayout(entry);
    layout->addWidget(list);
    layout->addWidget(buttons);

    connect(m_ok, &QPushButton::clicked, this, &frmChangeOver::recordChangeOver);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter reaches the default button; a double click chooses too.
    connect(m_items, &QListWidget::itemDoubleClicked, this, &frmChangeOver::recordChangeOver);
    // OK is enabled only while some row is current.
    connect(m_items, &QListWidget::currentRowChanged, this, [this](int row) { m_ok->setEnabled(row >= 0); });
    // Which items are candidates depends on the date, the time and the view, so a change to any of
    // them rebuilds the list.
    connect(m_date, &QDateEdit::dateChanged, this, &frmChangeOver::fillItems);
    connect(m_time, &QTimeEdit::timeChanged, this, &frmChangeOver::fillItems);
    connect(m_available, &QRadioButton::toggled, this, &frmChangeOver::fillItems);
    // The first fill runs after m_ok exists and all connections are made, because fillItems sets
    // m_ok's enabled state.
    fillItems();
    m_date->setFocus();
}

frmChangeOver::~frmChangeOver() = default;

void frmChangeOver::fillItems()
{
    // The choice is kept while it stays on the list.
    const QString chosen = m_items->currentItem() ? m_items->currentItem()->data(Qt::UserRole).toString() : QString();
    // clear drops the current item, so the code saved above is what restores the choice. Rows are
    // matched by the code kept in UserRole, not by their shown text.
    m_items->clear();
    const ChangeOverView view = m_available->isChecked() ? ChangeOverView::AvailableItems : ChangeOverView::AllItems;
    // On an error the list may be left partly filled or empty, and the OK state below follows
    // whatever row is current.
    try {
        for (const clsItemMinimal& item :
             ChangeOverCandidates(m_context, *m_reservation, m_date->date(), m_time->time(), view)) {
            auto* row = new QListWidgetItem(item.Code + QStringLiteral("  -  ") + item.Description, m_items);
            row->setData(Qt::UserRole, item.Code);
            if (item.Code == chosen)
                m_items->setCurrentItem(row);
        }
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    m_ok->setEnabled(m_items->currentItem() != nullptr);
}

void frmChangeOver::recordChangeOver()
{
    Interaction& interaction = m_context.interaction();
    // Nothing is recorded unless an item is chosen and the odometer field passes its check.
    if (!m_items->currentItem() || !m_kmIn->check())
        return;
    ChangeOverRequest request;
    // The request takes the booking number set in the constructor and the replacement code from
    // the current row's UserRole data.
    request.BookingNumber = m_reservation->BookingNumber;
    request.ReplacementItem = m_items->currentItem()->data(Qt::UserRole).toString();
    request.ChangeOverDate = m_date->date();
    request.ChangeOverTime = m_time->time();
    request.KMIn = m_kmIn->whole();
    try {
        // The returned number is kept only on success. A failure leaves it at 0 and the dialog
        // open.
        m_replacementNumber = ChangeOver(m_context, request);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return;
    }
    interaction.inform(QStringLiteral("The replacement ") + m_context.captions().ReservationCaption() +
                           QStringLiteral(" has been made"),
                       QStringLiteral("Reservation Made"), Interaction::Icon::Information);
    accept();
}

}  // namespace rvh
