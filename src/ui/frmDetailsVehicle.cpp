/*
 * A dialog for entering and editing one vehicle reservation. It has header fields (item, category,
 * customer, dates, days, status), tabs for price, charge lines, drivers and address with notes,
 * and running totals. m_reservation holds the record, and m_price, a clsReservationPrice built
 * over it, holds the hire price that the fields show and edit. Each field's handler updates the
 * reservation or the price, then showPrice and showCharges redraw the figures. m_filling marks
 * updates made by the code so that they neither count as user changes nor re-enter handlers;
 * m_dirty records user changes for the exit question. The static NewReservation and
 * OpenReservation run the dialog modally and return the booking number, or 0.
 */
#include "frmDetailsVehicle.h"

#include "AskReservation.h"
#include "Context.h"
#include "Errors.h"
#include "FleetForms.h"
#include "ReservationAuditLog.h"
#include "ctlAddCosts.h"
#include "ctlNumericEdit.h"
#include "customers/Customer.h"
#include "frmSearchCustomer.h"
#include "frmSelectCategory.h"
#include "frmSubhire.h"
#include "reservations/ReservationStatus.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace rvh {

namespace {

using Icon = Interaction::Icon;

// A multiplication sign with a space on each side, placed between quantity and unit price in the
// calculation texts.
const QString kTimes = QStringLiteral(" \u00d7 ");

// Dates are shown as day/month/year, with a calendar popup.
QDateEdit* dateField(QWidget* parent, const char* name)
{
    auto* field = new QDateEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setCalendarPopup(true);
    field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return field;
}

QTimeEdit* timeField(QWidget* parent, const char* name)
{
    auto* field = new QTimeEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setDisplayFormat(QStringLiteral("HH:mm"));
    return field;
}

QLineEdit* textField(QWidget* parent, const QString& name, int maxLength = 50)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    return field;
}

// Allows an optional minus, up to 12 whole digits and an optional point with up to four decimals.
// "-1234.5" is accepted, and a fifth decimal cannot be typed. Every part is optional, so an empty
// field or a lone "-" is accepted while typing.
QLineEdit* amountField(QWidget* parent, const char* name)
{
    auto* field = textField(parent, QString::fromLatin1(name), 20);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,12}(\\.\\d{0,4})?")), field));
    field->setAlignment(Qt::AlignRight);
    return field;
}

// Whole numbers within the given range, at most 12 characters long.
QLineEdit* wholeField(QWidget* parent, const char* name, int bottom, int top)
{
    auto* field = textField(parent, QString::fromLatin1(name), 12);
    field->setValidator(new QIntValidator(bottom, top, field));
    field->setAlignment(Qt::AlignRight);
    return field;
}

// Tab moves focus out of the notes instead of inserting a tab character.
QPlainTextEdit* notesField(QWidget* parent, const char* name)
{
    auto* field = new QPlainTextEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setTabChangesFocus(true);
    return field;
}

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for a large amount, so that figures do not push the layout about as they change.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000000.0000")));
    return label;
}

void setTextIfChanged(QLineEdit* field, const QString& text)
{
    // Rewriting the field being typed in would move its cursor.
    if (field->text() != text)
        field->setText(text);
}

// The caption with the first of the letter marked as its accelerator (none when it has no such letter).
QString withAccelerator(QString caption, QChar letter)
{
    // Only the first match, found regardless of case, is marked. Caption "Vehicle" with 'v' gives
    // "&Vehicle:", and "Car" with 'v' gives "Car:". The sub-hire button chops the colon off, so a
    // "Subhire" caption with 'b' becomes "Su&bhire...".
    const qsizetype at = caption.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at >= 0)
        caption.insert(at, QLatin1Char('&'));
    return caption + QStringLiteral(":");
}

// The distance unit as the distance fields name it ("KM").
QString distanceUnit(const clsCaptions& captions)
{
    // Whatever odometer unit the captions give is upper-cased, so "mi" is shown as "MI".
    return captions.OdometerUnit().isEmpty() ? QStringLiteral("KM") : captions.OdometerUnit().toUpper();
}

QString quantityText(double qty)
{
    // Up to 12 significant digits with no trailing zeros: 2.5 shows as "2.5" and 3 as "3".
    return QString::number(qty, 'g', 12);
}

}  // namespace

frmDetailsVehicle::frmDetailsVehicle(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_reservation(context)
{
    // The captions are dereferenced without a check, so the context must already have them loaded.
    const clsCaptions& captions = *context.gCaptions;
    setObjectName(QStringLiteral("frmDetailsVehicle"));
    setWindowTitle(captions.ReservationCaption() + QStringLiteral(" - ") + captions.ItemCaption());

    // Created in the order the keyboard visits them.
    lblBookingNumber = new QLabel(this);
    lblBookingNumber->setObjectName(QStringLiteral("lblBookingNumber"));
    QFont numberFont = lblBookingNumber->font();
    numberFont.setBold(true);
    lblBookingNumber->setFont(numberFont);
    cboItem = new QComboBox(this);
    cboItem->setObjectName(QStringLiteral("cboItem"));
    cboItem->setMinimumContentsLength(24);
    txtCategory = textField(this, QStringLiteral("txtCategory"), 255);
    txtCategory->setReadOnly(true);
    // Click focus only, so Tab passes over the category text; F4 on it is handled in eventFilter.
    txtCategory->setFocusPolicy(Qt::ClickFocus);
    cmdSearchCategory = new QPushButton(QStringLiteral("Search..."), this);
    cmdSearchCategory->setObjectName(QStringLiteral("cmdSearchCategory"));
    // Search buttons are not auto-default, so Enter in a field does not press them; Save is the
    // default button.
    cmdSearchCategory->setAutoDefault(false);
    txtCustomerCode = textField(this, QStringLiteral("txtCustomerCode"));
    txtCustomerCode->setToolTip(QStringLiteral("Enter looks the code up; F4 searches"));
    cmdSearchCustomer = new QPushButton(QStringLiteral("Search..."), this);
    cmdSearchCustomer->setObjectName(QStringLiteral("cmdSearchCustomer"));
    cmdSearchCustomer->setAutoDefault(false);
    txtClientDescription = textField(this, QStringLiteral("txtClientDescription"), 255);
    dtpStartDate = dateField(this, "dtpStartDate");
    dtpStartTime = timeField(this, "dtpStartTime");
    dtpEndDate = dateField(this, "dtpEndDate");
    dtpEndTime = timeField(this, "dtpEndTime");
    // Days charged and uncharged days both lie within a 16-bit signed range.
    txtDaysCharged = wholeField(this, "txtDaysCharged", -32768, 32767);
    spnUnchargedDays = new QSpinBox(this);
    spnUnchargedDays->setObjectName(QStringLiteral("spnUnchargedDays"));
    spnUnchargedDays->setRange(-32768, 32767);
    cboStatus = new QComboBox(this);
    cboStatus->setObjectName(QStringLiteral("cboStatus"));

    tabDetails = new QTabWidget(this);
    tabDetails->setObjectName(QStringLiteral("tabDetails"));
    tabDetails->addTab(buildPrice(), QStringLiteral("&Price"));
    ctlCharges = new ctlAddCosts(context, this);
    ctlCharges->setObjectName(QStringLiteral("ctlCharges"));
    tabDetails->addTab(ctlCharges, QStringLiteral("Charg&es"));
    tabDetails->addTab(buildDrivers(), QStringLiteral("Dr&ivers"));
    tabDetails->addTab(buildNotes(), captions.ActionStart() + QStringLiteral(" Address && N&otes"));

    lblTotalExcl = valueLabel(this, "lblTotalExcl");
    lblTotalTax = valueLabel(this, "lblTotalTax");
    lblTotal = valueLabel(this, "lblTotal");
    QFont totalFont = lblTotal->font();
    totalFont.setBold(true);
    lblTotal->setFont(totalFont);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    // The action reads the booking number through the lambda each time it is triggered, so it
    // follows a reservation that is loaded or saved after construction.
    QAction* auditLog = CreateAuditLogAction(
        context, [this] { return m_reservation.BookingNumber; }, this);
    addAction(auditLog);
    cmdAuditLog = new QPushButton(auditLog->text(), this);
    cmdAuditLog->setObjectName(QStringLiteral("cmdAuditLog"));
    cmdAuditLog->setAutoDefault(false);
    // The tooltip shows the action's keyboard shortcut.
    cmdAuditLog->setToolTip(auditLog->shortcut().toString(QKeySequence::NativeText));
    // A label's accelerator, less its colon.
    cmdSubhire = new QPushButton(
        withAccelerator(captions.SubhireCaption(), QLatin1Char('b')).chopped(1) + QStringLiteral("..."), this);
    cmdSubhire->setObjectName(QStringLiteral("cmdSubhire"));
    cmdSubhire->setAutoDefault(false);

    // The labels' accelerators lead to their fields.
    auto labelFor = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    auto* header = new QGridLayout;
    header->addWidget(lblBookingNumber, 0, 0, 1, 2);
    header->addWidget(labelFor(QStringLiteral("Sta&tus:"), cboStatus), 0, 4);
    header->addWidget(cboStatus, 0, 5);
    header->addWidget(labelFor(withAccelerator(captions.ItemCaption(), QLatin1Char('v')), cboItem), 1, 0);
    header->addWidget(cboItem, 1, 1, 1, 2);
    // The Category label's buddy is the search button, because the text beside it is read-only.
    header->addWidget(labelFor(QStringLiteral("Cate&gory:"), cmdSearchCategory), 1, 3);
    auto* category = new QHBoxLayout;
    category->addWidget(txtCategory, 1);
    category->addWidget(cmdSearchCategory);
    header->addLayout(category, 1, 4, 1, 2);
    header->addWidget(labelFor(QStringLiteral("C&ustomer:"), txtCustomerCode), 2, 0);
    header->addWidget(txtCustomerCode, 2, 1);
    header->addWidget(cmdSearchCustomer, 2, 2);
    header->addWidget(new QLabel(QStringLiteral("Name:"), this), 2, 3);
    header->addWidget(txtClientDescription, 2, 4, 1, 2);
    header->addWidget(labelFor(withAccelerator(captions.ActionStart(), QLatin1Char('d')), dtpStartDate), 3, 0);
    auto* start = new QHBoxLayout;
    start->addWidget(dtpStartDate);
    start->addWidget(dtpStartTime);
    start->addStretch();
    header->addLayout(start, 3, 1, 1, 2);
    header->addWidget(labelFor(QStringLiteral("Days c&harged:"), txtDaysCharged), 3, 3);
    header->addWidget(txtDaysCharged, 3, 4);
    header->addWidget(labelFor(withAccelerator(captions.ActionEnd(), QLatin1Char('n')), dtpEndDate), 4, 0);
    auto* end = new QHBoxLayout;
    end->addWidget(dtpEndDate);
    end->addWidget(dtpEndTime);
    end->addStretch();
    header->addLayout(end, 4, 1, 1, 2);
    header->addWidget(labelFor(QStringLiteral("Uncharged da&ys:"), spnUnchargedDays), 4, 3);
    header->addWidget(spnUnchargedDays, 4, 4);
    // Columns 1 and 4 take the spare width.
    header->setColumnStretch(1, 1);
    header->setColumnStretch(4, 1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(cmdAuditLog);
    totals->addWidget(cmdSubhire);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Total Excl:"), this));
    totals->addWidget(lblTotalExcl);
    totals->addWidget(new QLabel(QStringLiteral("Tax:"), this));
    totals->addWidget(lblTotalTax);
    totals->addWidget(new QLabel(QStringLiteral("Total:"), this));
    totals->addWidget(lblTotal);
    totals->addSpacing(16);
    totals->addWidget(cmdSave);
    totals->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(tabDetails, 1);
    layout->addLayout(totals);
    resize(980, 660);

    // The filters send Enter and F4 on these two fields to eventFilter below.
    txtCustomerCode->installEventFilter(this);
    txtCategory->installEventFilter(this);

    // The item list is filled, a price is built over the reservation, and the fields are shown;
    // datesChanged then prices the days from the dates in the fields. Any failure is shown and
    // locks the window so that only Cancel remains.
    try {
        fillItems();
        priceReservation();
        showReservation();
        // A new reservation is priced for its days from the start.
        datesChanged();
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        lockWithoutPrice();
    }
    // What was loaded counts as unchanged.
    m_dirty = false;

    // Connections are made only after the initial fill, so setting the fields above reaches none
    // of these handlers.
    connect(cboItem, &QComboBox::activated, this, &frmDetailsVehicle::itemChosen);
    connect(cmdSearchCategory, &QPushButton::clicked, this, &frmDetailsVehicle::searchCategory);
    // The search starts from whatever is in the code field.
    connect(cmdSearchCustomer, &QPushButton::clicked, this, [this] { searchCustomer(txtCustomerCode->text()); });
    connect(txtCustomerCode, &QLineEdit::editingFinished, this, &frmDetailsVehicle::customerTyped);
    // Any change to a date or time reprices the hire.
    for (QDateEdit* date : {dtpStartDate, dtpEndDate})
        connect(date, &QDateEdit::dateChanged, this, &frmDetailsVehicle::datesChanged);
    for (QTimeEdit* time : {dtpStartTime, dtpEndTime})
        connect(time, &QTimeEdit::timeChanged, this, &frmDetailsVehicle::datesChanged);
    // textEdited fires only for the user's typing, not for setText, so the redraws in showPrice do
    // not loop back into these handlers.
    connect(txtDaysCharged, &QLineEdit::textEdited, this, &frmDetailsVehicle::daysChargedTyped);
    connect(spnUnchargedDays, &QSpinBox::valueChanged, this, &frmDetailsVehicle::unchargedDaysChanged);
    connect(txtRentalFee, &QLineEdit::textEdited, this, &frmDetailsVehicle::rentalFeeTyped);
    for (QLineEdit* km : {txtKMOut, txtKMIn, txtKMFree})
        connect(km, &QLineEdit::textEdited, this, &frmDetailsVehicle::kilometresTyped);
    // Each keystroke in a fee field copies the fee texts into the price. On leaving a field, a
    // readable amount is rewritten in the stored format, and then the rental fee is repriced or
    // the fees are copied again.
    for (QLineEdit* fee : {txtRentalFee, txtInsuranceFee, txtContractFee, txtStandardPremium, txtStandardAmount,
                           txtSuperPremium, txtSuperAmount}) {
        connect(fee, &QLineEdit::textEdited, this, &frmDetailsVehicle::feesEdited);
        connect(fee, &QLineEdit::editingFinished, this, [this, fee] {
            // Shown as stored once the user leaves the field.
            if (const std::optional<Money> amount = Money::parse(fee->text()))
                setTextIfChanged(fee, price().FormatFee(*amount));
            if (fee == txtRentalFee)
                rentalFeeTyped(fee->text());
            else
                feesEdited();
        });
    }
    // A change in the charge lines redraws the totals and marks the window changed.
    connect(ctlCharges, &ctlAddCosts::changed, this, [this] {
        showPrice();
        changed();
    });
    connect(cboStatus, &QComboBox::activated, this, &frmDetailsVehicle::changed);
    // Every line edit present now, on every tab, marks the window changed when the user types in
    // it.
    const QList<QLineEdit*> fields = findChildren<QLineEdit*>();
    for (QLineEdit* field : fields) {
        // The charge control's editors change nothing until a line is added or changed.
        if (!ctlCharges->isAncestorOf(field))
            connect(field, &QLineEdit::textEdited, this, &frmDetailsVehicle::changed);
    }
    for (QPlainTextEdit* notes : {txtArrivalNotes, txtGeneralNotes, txtRemarks})
        connect(notes, &QPlainTextEdit::textChanged, this, &frmDetailsVehicle::changed);
    for (QDateEdit* expiry : dtpDriverLicenceExp)
        connect(expiry, &QDateEdit::dateChanged, this, &frmDetailsVehicle::changed);
    // The dialog is accepted only when Save returns true. A refused status change also returns
    // false, so the window stays open even though the reservation was stored.
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    // Cancel goes through reject and its confirmation.
    connect(cmdCancel, &QPushButton::clicked, this, &frmDetailsVehicle::reject);
    connect(cmdAuditLog, &QPushButton::clicked, auditLog, &QAction::trigger);
    connect(cmdSubhire, &QPushButton::clicked, this, &frmDetailsVehicle::openSubhire);
    cboItem->setFocus();
}

frmDetailsVehicle::~frmDetailsVehicle()
{
    // A field losing focus while the children go must not reach the members already gone.
    const QList<QObject*> children = findChildren<QObject*>();
    for (QObject* child : children)
        child->disconnect(this);
}

QWidget* frmDetailsVehicle::buildPrice()
{
    // The distance fields and labels are named with the odometer unit.
    const QString unit = distanceUnit(*m_context.gCaptions);
    auto* page = new QWidget(this);
    txtRentalFee = amountField(page, "txtRentalFee");
    lblRentalFeeExcl = valueLabel(page, "lblRentalFeeExcl");
    txtInsuranceFee = amountField(page, "txtInsuranceFee");
    txtContractFee = amountField(page, "txtContractFee");
    txtStandardPremium = amountField(page, "txtStandardPremium");
    txtStandardAmount = amountField(page, "txtStandardAmount");
    txtSuperPremium = amountField(page, "txtSuperPremium");
    txtSuperAmount = amountField(page, "txtSuperAmount");
    // Odometer readings and free distance are whole numbers from 0 to 2,000,000,000.
    txtKMOut = wholeField(page, "txtKMOut", 0, 2000000000);
    txtKMIn = wholeField(page, "txtKMIn", 0, 2000000000);
    txtKMFree = wholeField(page, "txtKMFree", 0, 2000000000);
    lblKMUsed = valueLabel(page, "lblKMUsed");
    lblKMCharged = valueLabel(page, "lblKMCharged");
    lblExcessLine = new QLabel(page);
    lblExcessLine->setObjectName(QStringLiteral("lblExcessLine"));
    // The breakdown is for reading only: no editing, no selection and no focus.
    grdBreakdown = new QTableWidget(0, 3, page);
    grdBreakdown->setObjectName(QStringLiteral("grdBreakdown"));
    grdBreakdown->setHorizontalHeaderLabels(
        {QStringLiteral("Item"), QStringLiteral("Calculation"), QStringLiteral("Amount")});
    grdBreakdown->verticalHeader()->hide();
    grdBreakdown->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBreakdown->setSelectionMode(QAbstractItemView::NoSelection);
    grdBreakdown->setFocusPolicy(Qt::NoFocus);
    grdBreakdown->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto* fees = new QGroupBox(QStringLiteral("Fees"), page);
    auto* feeForm = new QFormLayout(fees);
    auto* rental = new QHBoxLayout;
    rental->addWidget(txtRentalFee);
    rental->addWidget(new QLabel(QStringLiteral("Excl:"), fees));
    rental->addWidget(lblRentalFeeExcl);
    auto* rentalLabel = new QLabel(QStringLiteral("&Rental per day:"), fees);
    rentalLabel->setBuddy(txtRentalFee);
    feeForm->addRow(rentalLabel, rental);
    feeForm->addRow(QStringLiteral("Insurance per day:"), txtInsuranceFee);
    feeForm->addRow(QStringLiteral("Contract fee:"), txtContractFee);
    feeForm->addRow(QStringLiteral("Standard cover premium:"), txtStandardPremium);
    feeForm->addRow(QStringLiteral("Standard cover amount:"), txtStandardAmount);
    feeForm->addRow(QStringLiteral("Super cover premium:"), txtSuperPremium);
    feeForm->addRow(QStringLiteral("Super cover amount:"), txtSuperAmount);

    auto* distance = new QGroupBox(QStringLiteral("Distance"), page);
    auto* kmForm = new QFormLayout(distance);
    // The leading "&" makes the unit's first letter the accelerator, as in "&KM Out:".
    kmForm->addRow(QStringLiteral("&") + unit + QStringLiteral(" Out:"), txtKMOut);
    kmForm->addRow(unit + QStringLiteral(" In:"), txtKMIn);
    kmForm->addRow(QStringLiteral("Free ") + unit + QStringLiteral(":"), txtKMFree);
    kmForm->addRow(unit + QStringLiteral(" Used:"), lblKMUsed);
    kmForm->addRow(unit + QStringLiteral(" Charged:"), lblKMCharged);
    kmForm->addRow(lblExcessLine);

    auto* left = new QVBoxLayout;
    left->addWidget(fees);
    left->addWidget(distance);
    left->addStretch();
    auto* breakdown = new QGroupBox(QStringLiteral("How the price is made up"), page);
    auto* breakdownLayout = new QVBoxLayout(breakdown);
    breakdownLayout->addWidget(grdBreakdown);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addWidget(breakdown, 1);
    return page;
}

QWidget* frmDetailsVehicle::buildDrivers()
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    // Three driver boxes; array index 0 to 2 holds driver 1 to 3.
    for (int d = 0; d < 3; ++d) {
        const QString n = QString::number(d + 1);
        auto* box = new QGroupBox(QStringLiteral("Driver ") + n, page);
        txtDriverDesc[d] = textField(box, QStringLiteral("txtDriver%1Desc").arg(n), 100);
        txtDriverIDNum[d] = textField(box, QStringLiteral("txtDriver%1IDNum").arg(n));
        txtDriverPassport[d] = textField(box, QStringLiteral("txtDriver%1Passport").arg(n));
        txtDriverLicence[d] = textField(box, QStringLiteral("txtDriver%1Licence").arg(n));
        // dateField names the field, and it is then renamed for its driver, such as
        // "dtpDriver2LicenceExp".
        dtpDriverLicenceExp[d] = dateField(box, "dtpDriverLicenceExp");
        dtpDriverLicenceExp[d]->setObjectName(QStringLiteral("dtpDriver%1LicenceExp").arg(n));
        txtDriverAddress1[d] = textField(box, QStringLiteral("txtDriver%1Address1").arg(n), 100);
        txtDriverAddress2[d] = textField(box, QStringLiteral("txtDriver%1Address2").arg(n), 100);
        auto* form = new QFormLayout(box);
        form->addRow(QStringLiteral("Name:"), txtDriverDesc[d]);
        form->addRow(QStringLiteral("ID number:"), txtDriverIDNum[d]);
        form->addRow(QStringLiteral("Passport:"), txtDriverPassport[d]);
        form->addRow(QStringLiteral("Licence:"), txtDriverLicence[d]);
        form->addRow(QStringLiteral("Licence expiry:"), dtpDriverLicenceExp[d]);
        form->addRow(QStringLiteral("Address:"), txtDriverAddress1[d]);
        form->addRow(QString(), txtDriverAddress2[d]);
        layout->addWidget(box);
    }
    return page;
}

QWidget* frmDetailsVehicle::buildNotes()
{
    const clsCaptions& captions = *m_context.gCaptions;
    auto* page = new QWidget(this);
    auto* address = new QGroupBox(captions.ActionStart() + QStringLiteral(" address"), page);
    auto* addressLayout = new QVBoxLayout(address);
    for (int line = 0; line < 5; ++line) {
        txtDeliveryAddress[line] = textField(address, QStringLiteral("txtDeliveryAddress%1").arg(line + 1), 100);
        addressLayout->addWidget(txtDeliveryAddress[line]);
    }
    addressLayout->addStretch();
    txtOrderNum = textField(page, QStringLiteral("txtOrderNum"));
    txtDepositPerc = wholeField(page, "txtDepositPerc", 0, 100);
    // The deposit amount uses four decimals only when the parameters are loaded and ask for them.
    txtDepositAmount = new ctlNumericEdit(ctlNumericEdit::Kind::Amount, m_context.interaction(),
                                          m_context.gParameters && m_context.gParameters->Use4Decimals, page);
    txtDepositAmount->setObjectName(QStringLiteral("txtDepositAmount"));
    auto* other = new QFormLayout;
    other->addRow(QStringLiteral("Order number:"), txtOrderNum);
    other->addRow(QStringLiteral("Deposit %:"), txtDepositPerc);
    other->addRow(QStringLiteral("Deposit amount:"), txtDepositAmount);
    auto* left = new QVBoxLayout;
    left->addWidget(address);
    left->addLayout(other);

    txtArrivalNotes = notesField(page, "txtArrivalNotes");
    txtGeneralNotes = notesField(page, "txtGeneralNotes");
    txtRemarks = notesField(page, "txtRemarks");
    auto* notes = new QFormLayout;
    notes->addRow(captions.ActionStart() + QStringLiteral(" notes:"), txtArrivalNotes);
    notes->addRow(QStringLiteral("General notes:"), txtGeneralNotes);
    notes->addRow(QStringLiteral("Remarks:"), txtRemarks);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(notes, 1);
    return page;
}

// Returns the booking number the reservation carries after being saved, or 0 when the dialog was
// cancelled.
qint64 frmDetailsVehicle::NewReservation(Context& context, QWidget* parent)
{
    frmDetailsVehicle window(context, parent);
    return window.exec() == QDialog::Accepted ? window.reservation().BookingNumber : 0;
}

// As above, but with the item and the dates filled in before the dialog opens.
qint64 frmDetailsVehicle::NewReservation(Context& context, const QString& itemCode, const QDate& start,
                                         const QDate& end, QWidget* parent)
{
    frmDetailsVehicle window(context, parent);
    window.NewForItem(itemCode, start, end);
    return window.exec() == QDialog::Accepted ? window.reservation().BookingNumber : 0;
}

// Returns 0 after telling the user when the booking is not found or loading fails; otherwise the
// dialog runs as for a new reservation.
qint64 frmDetailsVehicle::OpenReservation(Context& context, qint64 bookingNumber, QWidget* parent)
{
    frmDetailsVehicle window(context, parent);
    try {
        if (!window.LoadReservation(bookingNumber)) {
            TellReservationNotFound(context);
            return 0;
        }
    } catch (const std::exception& e) {
        showError(context.interaction(), e);
        return 0;
    }
    return window.exec() == QDialog::Accepted ? window.reservation().BookingNumber : 0;
}

// A number of 0 from the question means none was given, and nothing opens.
qint64 frmDetailsVehicle::OpenReservation(Context& context, QWidget* parent)
{
    const qint64 bookingNumber = AskReservationNumber(context);
    return bookingNumber == 0 ? 0 : OpenReservation(context, bookingNumber, parent);
}

void frmDetailsVehicle::NewForItem(const QString& itemCode, const QDate& start, const QDate& end)
{
    // Without a price the window is already locked, and nothing is filled in.
    if (!m_price)
        return;
    // Dates and item are set under m_filling so that the date handler does not run for each one;
    // itemChosen and datesChanged then run once each.
    m_filling = true;
    dtpStartDate->setDate(start);
    dtpEndDate->setDate(end);
    selectData(cboItem, itemCode);
    m_filling = false;
    try {
        itemChosen();
        datesChanged();
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    // What the chart marked is the starting point, not a change of the user's.
    m_dirty = false;
}

bool frmDetailsVehicle::LoadReservation(qint64 bookingNumber)
{
    // Loading into a separate object leaves the window's reservation untouched when the booking
    // does not exist.
    clsReservation loaded(m_context);
    if (!loaded.LoadFromId(bookingNumber))
        return false;
    // The price refers to the reservation's lines: let it go before they are replaced.
    m_price.reset();
    m_reservation = std::move(loaded);
    // On failure the window is locked and the error rethrown, so OpenReservation reports it and
    // returns 0.
    try {
        priceReservation();
        showReservation();
    } catch (const std::exception&) {
        lockWithoutPrice();
        throw;
    }
    m_dirty = false;
    return true;
}

void frmDetailsVehicle::lockWithoutPrice()
{
    // Does nothing when a price exists, even if showing the reservation failed after the price was
    // built.
    if (m_price)
        return;
    // Nothing can be worked out without the price: only leaving is left.
    const QList<QWidget*> widgets = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Only direct children are set. Disabling the tab widget disables everything on its pages, and
    // Cancel, a direct child, stays usable.
    for (QWidget* widget : widgets)
        widget->setEnabled(widget == cmdCancel);
}

void frmDetailsVehicle::fillItems()
{
    std::vector<FleetChoice> choices;
    // Items not marked as disposed, ordered by code.
    for (const clsItemMinimal& item :
         clsItemMinimal::Load(m_context, QStringLiteral("Disposed = FALSE"), QStringLiteral("Code")))
        choices.push_back({item.Code, item.Description});
    fillChoices(cboItem, choices, QStringLiteral(""));
}

void frmDetailsVehicle::priceReservation()
{
    // Uncharged days are kept while the window is open.
    const int uncharged = m_price ? m_price->Price().UnchargedDays : 0;
    // The old price is released before the new one is built over the same reservation.
    m_price.reset();
    m_price = std::make_unique<clsReservationPrice>(m_context, m_reservation);
    m_price->Price().UnchargedDays = uncharged;
}

void frmDetailsVehicle::showReservation()
{
    const clsReservation& r = m_reservation;
    // Held for the whole display, so the handlers reached by setDate and similar calls neither
    // reprice nor mark the window changed.
    m_filling = true;
    lblBookingNumber->setText(r.BookingNumber == 0 ? QStringLiteral("New Reservation")
                                                   : m_context.gCaptions->ReservationCaption() + QStringLiteral(" ") +
                                                         QString::number(r.BookingNumber));
    selectData(cboItem, r.ItemCode);
    // The category text comes from the price whenever the reservation has a category.
    txtCategory->setText(r.Category.isEmpty() ? QString() : price().CategoryText);
    txtCustomerCode->setText(r.ClientCode);
    txtClientDescription->setText(r.ClientDescription);
    dtpStartDate->setDate(r.ArrivalDate);
    dtpStartTime->setTime(r.ArrivalTime);
    dtpEndDate->setDate(r.DepartureDate);
    dtpEndTime->setTime(r.DepartureTime);
    for (int d = 0; d < 3; ++d) {
        txtDriverDesc[d]->setText(r.DriverDesc(d + 1));
        // ID numbers and passports are plain members picked per driver from a three-element array;
        // the other driver fields have accessors taking the driver number 1 to 3.
        txtDriverIDNum[d]->setText(std::array{r.Driver1IDNum, r.Driver2IDNum, r.Driver3IDNum}[size_t(d)]);
        txtDriverPassport[d]->setText(std::array{r.Driver1Passport, r.Driver2Passport, r.Driver3Passport}[size_t(d)]);
        txtDriverLicence[d]->setText(r.DriverLicence(d + 1));
        dtpDriverLicenceExp[d]->setDate(r.DriverLicenceExpDate(d + 1));
        txtDriverAddress1[d]->setText(r.DriverAddress1(d + 1));
        txtDriverAddress2[d]->setText(r.DriverAddress2(d + 1));
    }
    for (int line = 0; line < 5; ++line)
        txtDeliveryAddress[line]->setText(r.DeliveryAddress(line + 1));
    txtOrderNum->setText(r.OrderNum);
    txtDepositPerc->setText(QString::number(r.DPercentage));
    txtDepositAmount->setMoney(r.DAmount);
    txtArrivalNotes->setPlainText(r.ArrivalNotes);
    txtGeneralNotes->setPlainText(r.GeneralNotes);
    txtRemarks->setPlainText(r.Remarks);
    ctlCharges->setCustomer(r.ClientCode);
    // The status list, price and invoiced rules are shown inside the fill, so their field updates
    // go unmarked.
    showStatuses();
    showPrice();
    applyInvoicedRules();
    m_filling = false;
}

// Copies into the reservation only the fields that no handler keeps up to date. Item, category,
// customer, dates and the price fields already live in the reservation or the price.
void frmDetailsVehicle::readReservation()
{
    clsReservation& r = m_reservation;
    r.ClientDescription = txtClientDescription->text().trimmed();
    r.ArrivalDate = dtpStartDate->date();
    r.ArrivalTime = dtpStartTime->time();
    r.DepartureDate = dtpEndDate->date();
    r.DepartureTime = dtpEndTime->time();
    QString* idNums[] = {&r.Driver1IDNum, &r.Driver2IDNum, &r.Driver3IDNum};
    QString* passports[] = {&r.Driver1Passport, &r.Driver2Passport, &r.Driver3Passport};
    for (int d = 0; d < 3; ++d) {
        r.setDriverDesc(d + 1, txtDriverDesc[d]->text().trimmed());
        *idNums[d] = txtDriverIDNum[d]->text().trimmed();
        *passports[d] = txtDriverPassport[d]->text().trimmed();
        r.setDriverLicence(d + 1, txtDriverLicence[d]->text().trimmed());
        r.setDriverLicenceExpDate(d + 1, dtpDriverLicenceExp[d]->date());
        r.setDriverAddress1(d + 1, txtDriverAddress1[d]->text().trimmed());
        r.setDriverAddress2(d + 1, txtDriverAddress2[d]->text().trimmed());
    }
    for (int line = 0; line < 5; ++line)
        r.setDeliveryAddress(line + 1, txtDeliveryAddress[line]->text().trimmed());
    r.OrderNum = txtOrderNum->text().trimmed();
    // toInt gives 0 for empty or unreadable text.
    r.DPercentage = txtDepositPerc->text().toInt();
    // With no readable amount, the deposit is a zero Money.
    r.DAmount = txtDepositAmount->typedMoney().value_or(Money());
    r.ArrivalNotes = txtArrivalNotes->toPlainText();
    r.GeneralNotes = txtGeneralNotes->toPlainText();
    r.Remarks = txtRemarks->toPlainText();
}

void frmDetailsVehicle::showStatuses()
{
    // allowed is a bit mask where bit i stands for status i, and the current status is always
    // added. A mask of 0b0101 with current status 1 becomes 0b0111, listing statuses 0, 1 and 2.
    // Statuses with an empty caption are never listed.
    const StatusTable& table = m_context.gCaptions->statuses();
    const int current = StatusIndexOf(m_reservation.Status());
    int allowed = 0;
    // If the available statuses cannot be read, the mask stays 0 and only the current status is
    // offered.
    try {
        allowed = m_reservation.GetAvailableStatuses();
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    if (current >= 0)
        allowed |= 1 << current;
    // The caller's m_filling is restored afterwards, because showReservation calls this in the
    // middle of its own fill.
    const bool filling = m_filling;
    m_filling = true;
    cboStatus->clear();
    for (int i = 0; i < StatusCount; ++i)
        if ((allowed & (1 << i)) && !table[size_t(i)].Caption.isEmpty())
            cboStatus->addItem(table[size_t(i)].Caption, i);
    // When the current status is not listed, findData gives -1 and nothing is selected; Save then
    // keeps the reservation's own status.
    cboStatus->setCurrentIndex(cboStatus->findData(current));
    m_filling = filling;
}

void frmDetailsVehicle::showPrice()
{
    const clsHirePrice& p = price();
    const bool filling = m_filling;
    m_filling = true;
    // Only changed texts are rewritten, so the field being typed in keeps its cursor, since this
    // runs after every keystroke.
    setTextIfChanged(txtRentalFee, p.RentalFee);
    lblRentalFeeExcl->setText(p.RentalFeeExcl);
    setTextIfChanged(txtInsuranceFee, p.InsuranceFee);
    setTextIfChanged(txtContractFee, p.ContractFee);
    setTextIfChanged(txtStandardPremium, p.StandardPremium);
    setTextIfChanged(txtStandardAmount, p.StandardAmount);
    setTextIfChanged(txtSuperPremium, p.SuperPremium);
    setTextIfChanged(txtSuperAmount, p.SuperAmount);
    setTextIfChanged(txtDaysCharged, p.DaysCharged);
    spnUnchargedDays->setValue(p.UnchargedDays);
    setTextIfChanged(txtKMOut, p.KMOut);
    setTextIfChanged(txtKMIn, p.KMIn);
    setTextIfChanged(txtKMFree, p.KMFree);
    lblKMUsed->setText(QString::number(p.KMUsed));
    lblKMCharged->setText(QString::number(p.KMCharged));

    // The excess-distance line, as the charges hold it.
    lblExcessLine->clear();
    const QString rateKM = m_reservation.Item().RateKM;
    const collReservationAddCosts& lines = m_reservation.AddCosts();
    // The excess line comes from the first charge line whose rate code matches the item's distance
    // rate, ignoring case, and whose quantity is positive. It is shown as quantity × unit price =
    // amount, such as "Excess KM: 120 × 1.50 = 180.00".
    for (int i = 0; !rateKM.isEmpty() && i < lines.Count(); ++i) {
        const clsAddCost& line = lines.Item(i);
        if (line.RateCode().compare(rateKM, Qt::CaseInsensitive) == 0 && line.Qty() > 0) {
            lblExcessLine->setText(QStringLiteral("Excess ") + distanceUnit(*m_context.gCaptions) +
                                   QStringLiteral(": ") + quantityText(line.Qty()) + kTimes +
                                   moneyText(line.UnitPrice()) + QStringLiteral(" = ") + moneyText(line.Amount()));
            break;
        }
    }
    // m_filling is restored before the breakdown, which does not touch the input fields.
    m_filling = filling;
    showBreakdown();
    const Money excl = p.PriceExcl + lines.TotalExcl();
    const Money tax = p.Tax + lines.TotalTax();
    lblTotalExcl->setText(moneyText(excl));
    lblTotalTax->setText(moneyText(tax));
    lblTotal->setText(moneyText(excl + tax));
}

void frmDetailsVehicle::showBreakdown()
{
    const clsHirePrice& p = price();
    const QString unit = distanceUnit(*m_context.gCaptions);
    grdBreakdown->setRowCount(0);
    auto row = [this](const QString& item, const QString& calculation, const QString& amount) {
        const int at = grdBreakdown->rowCount();
        grdBreakdown->insertRow(at);
        grdBreakdown->setItem(at, 0, new QTableWidgetItem(item));
        grdBreakdown->setItem(at, 1, new QTableWidgetItem(calculation));
        auto* cell = new QTableWidgetItem(amount);
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdBreakdown->setItem(at, 2, cell);
    };
    // The hire's explanation rows are worked out from the dates and times in the fields, not from
    // the reservation.
    for (const PriceExplanationRow& explained : p.Explanation(QDateTime(dtpStartDate->date(), dtpStartTime->time()),
                                                              QDateTime(dtpEndDate->date(), dtpEndTime->time()), unit))
        row(explained.Label, explained.Calculation, explained.Figure);

    // Every charge line, the priced ones named for what they charge.
    const QString rateKM = m_reservation.Item().RateKM;
    const QString rateInsurance = m_reservation.Item().RateInsurance;
    const collReservationAddCosts& lines = m_reservation.AddCosts();
    for (int i = 0; i < lines.Count(); ++i) {
        const clsAddCost& line = lines.Item(i);
        // A line is named by its description, or by its rate code when there is none. Lines at the
        // item's distance rate or insurance rate are renamed for what they charge.
        QString name = line.Description().isEmpty() ? line.RateCode() : line.Description();
        if (!rateKM.isEmpty() && line.RateCode().compare(rateKM, Qt::CaseInsensitive) == 0)
            name = QStringLiteral("Excess ") + unit;
        else if (!rateInsurance.isEmpty() && line.RateCode().compare(rateInsurance, Qt::CaseInsensitive) == 0)
            name = QStringLiteral("Insurance");
        row(name, quantityText(line.Qty()) + kTimes + moneyText(line.UnitPrice()), moneyText(line.Amount()));
    }
    // The tax and total rows cover the hire price and all charge lines together.
    row(QStringLiteral("Tax included"), QString(), moneyText(p.Tax + lines.TotalTax()));
    row(QStringLiteral("Total"), QString(), moneyText(p.PriceIncl + lines.TotalIncl()));
    grdBreakdown->resizeColumnToContents(0);
    grdBreakdown->resizeColumnToContents(2);
}

void frmDetailsVehicle::showCharges()
{
    // Pricing changes line quantities behind the control's back.
    ctlCharges->setList(&m_reservation.AddCosts());
}

void frmDetailsVehicle::applyInvoicedRules()
{
    // An invoiced hire keeps what it was invoiced for: its item, customer, category,
    // free distance and charge lines.
    const bool open = !m_reservation.Invoiced;
    cboItem->setEnabled(open);
    cmdSearchCategory->setEnabled(open);
    txtCustomerCode->setReadOnly(!open);
    cmdSearchCustomer->setEnabled(open);
    txtKMFree->setReadOnly(!open);
    ctlCharges->setEnabled(open);
    // The charge control is also pointed at the current list here.
    showCharges();
}

void frmDetailsVehicle::itemChosen()
{
    const QString code = cboItem->currentData().toString();
    // Choosing the same item again, ignoring case, does nothing. An empty code always goes
    // through, so the blank entry clears the item.
    if (!code.isEmpty() && code.compare(m_reservation.ItemCode, Qt::CaseInsensitive) == 0)
        return;
    // The price is used without a check. Without a price the window is locked and this combo box
    // is disabled.
    clsHirePrice& p = m_price->Price();
    try {
        m_reservation.ItemCode = code;
        p.SetItem(code);
        const QString category = m_reservation.Item().Category;
        // An item with a category hands over to chooseCategory, which redraws and marks the window
        // changed; false means the category was not searched for.
        if (!category.isEmpty()) {
            chooseCategory(category, false);
            return;
        }
        // The tax of the price follows the item.
        p.RecalculateRental();
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    showPrice();
    showCharges();
    changed();
}

void frmDetailsVehicle::chooseCategory(const QString& name, bool fromSearch)
{
    clsHirePrice& p = m_price->Price();
    try {
        m_reservation.Category = name;
        p.SetCategory(name);
        // The category's fees are taken on a new reservation, or when the user searched for it.
        if (fromSearch || m_reservation.BookingNumber == 0)
            p.ApplyCategoryPrices(name, m_reservation.ClientCode);
        else
            p.RecalculateRental();
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    // The category text is redrawn even when setting the category failed.
    txtCategory->setText(p.CategoryText);
    showPrice();
    showCharges();
    changed();
}

void frmDetailsVehicle::searchCategory()
{
    frmSelectCategory picker(m_context, m_reservation.Category, this);
    // A cancelled search or an empty selection changes nothing.
    if (picker.exec() == QDialog::Accepted && !picker.SelectedCategory.isEmpty())
        chooseCategory(picker.SelectedCategory, true);
}

void frmDetailsVehicle::customerTyped()
{
    const QString code = txtCustomerCode->text().trimmed();
    // An unchanged code, ignoring case, does nothing. editingFinished also fires when focus simply
    // leaves the field.
    if (code.compare(m_reservation.ClientCode, Qt::CaseInsensitive) == 0)
        return;
    if (code.isEmpty()) {
        chooseCustomer(QString());
        return;
    }
    bool found = false;
    QString storedCode;
    try {
        clsCustomer customer(m_context);
        found = customer.LoadFromId(code);
        // The customer's stored number is used where it has one, otherwise the code as typed.
        storedCode = customer.Number.isEmpty() ? code : customer.Number;
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        // A lookup error puts the previous code back in the field.
        txtCustomerCode->setText(m_reservation.ClientCode);
        return;
    }
    // A code that is not found opens the search with the typed text.
    if (found)
        chooseCustomer(storedCode);
    else
        searchCustomer(code);
}

void frmDetailsVehicle::searchCustomer(const QString& typed)
{
    // An invoiced reservation keeps its customer, so no search opens.
    if (m_reservation.Invoiced)
        return;
    frmSearchCustomer search(m_context, this);
    search.setSelectMode(true);
    search.txtSearch->setText(typed.trimmed());
    if (search.exec() == QDialog::Accepted && !search.SelectedCode.isEmpty())
        chooseCustomer(search.SelectedCode);
    else
        txtCustomerCode->setText(m_reservation.ClientCode);
}

void frmDetailsVehicle::chooseCustomer(const QString& code)
{
    clsHirePrice& p = m_price->Price();
    try {
        QString name;
        if (!code.isEmpty()) {
            clsCustomer customer(m_context);
            // An unknown code is still taken, with an empty name.
            if (customer.LoadFromId(code))
                name = customer.Description;
        }
        m_reservation.ClientCode = code;
        m_reservation.ClientDescription = name;
        txtCustomerCode->setText(code);
        txtClientDescription->setText(name);
        p.CustomerCode = code;
        ctlCharges->setCustomer(code);
        // A new reservation takes the customer's discount on the category; a stored one
        // keeps the fees it was taken at.
        if (m_reservation.BookingNumber == 0 && !m_reservation.Category.isEmpty())
            p.ApplyCategoryPrices(m_reservation.Category, code);
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    showPrice();
    showCharges();
    changed();
}

int frmDetailsVehicle::hireDays() const
{
    // Days between the start and end, worked out with the context's grace period.
    return HireDays(dtpStartDate->date(), dtpStartTime->time(), dtpEndDate->date(), dtpEndTime->time(),
                    m_context.gGracePeriod);
}

void frmDetailsVehicle::datesChanged()
{
    // Ignored while fields are being filled, and when there is no price.
    if (m_filling || !m_price)
        return;
    clsReservation& r = m_reservation;
    r.ArrivalDate = dtpStartDate->date();
    r.ArrivalTime = dtpStartTime->time();
    r.DepartureDate = dtpEndDate->date();
    r.DepartureTime = dtpEndTime->time();
    try {
        m_price->Price().SetHireDates(r.ArrivalDate, r.ArrivalTime, r.DepartureDate, r.DepartureTime);
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    showPrice();
    showCharges();
    changed();
}

void frmDetailsVehicle::daysChargedTyped(const QString& text)
{
    clsHirePrice& p = m_price->Price();
    bool numeric = false;
    const int days = text.trimmed().toInt(&numeric);
    // The hire's days are known from the dates even before they were changed.
    if (numeric)
        p.UnchargedDays = hireDays() - days;
    try {
        p.SetDaysCharged(text);
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    // The window is marked changed by the general textEdited connection, not here.
    showPrice();
    showCharges();
}

void frmDetailsVehicle::unchargedDaysChanged(int days)
{
    // The value set by showPrice during a fill is ignored; a change by the user is stored and
    // repriced through datesChanged.
    if (m_filling)
        return;
    m_price->Price().UnchargedDays = days;
    datesChanged();
}

void frmDetailsVehicle::rentalFeeTyped(const QString& text)
{
    try {
        // The typed text goes to the price as it stands, and the redraw leaves this field alone
        // unless its text differs.
        m_price->Price().SetRentalFee(text);
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    showPrice();
}

void frmDetailsVehicle::kilometresTyped()
{
    clsHirePrice& p = m_price->Price();
    try {
        // The sender tells which of the three distance fields was typed in.
        if (sender() == txtKMOut)
            p.SetKMOut(txtKMOut->text());
        else if (sender() == txtKMIn)
            p.SetKMIn(txtKMIn->text());
        else
            p.SetKMFree(txtKMFree->text());
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    showPrice();
    showCharges();
}

void frmDetailsVehicle::feesEdited()
{
    // Copies the fee texts into the price without repricing or redrawing; the totals follow the
    // next repricing.
    clsHirePrice& p = m_price->Price();
    p.InsuranceFee = txtInsuranceFee->text();
    p.ContractFee = txtContractFee->text();
    p.StandardPremium = txtStandardPremium->text();
    p.StandardAmount = txtStandardAmount->text();
    p.SuperPremium = txtSuperPremium->text();
    p.SuperAmount = txtSuperAmount->text();
}

void frmDetailsVehicle::changed()
{
    // Changes made while filling never mark the window changed.
    if (!m_filling)
        m_dirty = true;
}

bool frmDetailsVehicle::Save()
{
    Interaction& ui = m_context.interaction();
    // A code typed and not yet looked up (the save reached by its accelerator).
    if (txtCustomerCode->text().trimmed().compare(m_reservation.ClientCode, Qt::CaseInsensitive) != 0)
        customerTyped();
    try {
        // A validation refusal is shown, and focus goes to the item when it is empty, otherwise to
        // the customer.
        m_reservation.Validate();
    } catch (const Refusal& e) {
        showError(ui, e);
        // Back to the field refused: the item is checked first.
        if (m_reservation.ItemCode.isEmpty())
            cboItem->setFocus();
        else
            txtCustomerCode->setFocus();
        return false;
    }
    // A field that is not a number would be stored as 0 beside a price worked out from
    // its last number.
    for (QLineEdit* field : {txtDaysCharged, txtRentalFee, txtInsuranceFee, txtContractFee, txtStandardPremium,
                             txtStandardAmount, txtSuperPremium, txtSuperAmount, txtKMOut, txtKMIn, txtKMFree})
        if (!Money::parse(field->text())) {
            // The first field that is not a number stops the save, with its text focused and
            // selected.
            ui.inform(QStringLiteral("Only numeric values can be entered into this field"),
                      QStringLiteral("Invalid Input"), Icon::Exclamation);
            field->setFocus();
            field->selectAll();
            return false;
        }
    readReservation();
    // The target status is the selected entry's data, or the reservation's own status when nothing
    // is selected.
    const int target =
        cboStatus->currentData().isValid() ? cboStatus->currentData().toInt() : StatusIndexOf(m_reservation.Status());
    const bool isNew = m_reservation.BookingNumber == 0;
    try {
        // The price is stored before the reservation is saved.
        m_price->Store();
        m_reservation.Save();
    } catch (const std::exception& e) {
        // The reservation keeps its values and the window everything typed.
        showError(m_context.interaction(), e);
        return false;
    }
    // Once stored, the window counts as unchanged even if the status change below fails.
    m_dirty = false;
    // A fresh price is built over the stored reservation.
    priceReservation();
    bool statusChanged = true;
    // A status change is attempted only when a different, real status was chosen; a target of -1
    // is skipped.
    if (target >= 0 && target != StatusIndexOf(m_reservation.Status())) {
        // The change checks the stored readings, so it follows the save of what was typed.
        try {
            statusChanged = ChangeReservationStatus(m_context, m_reservation, target);
        } catch (const std::exception& e) {
            showError(m_context.interaction(), e);
            statusChanged = false;
        }
        // The price is rebuilt again after the attempt, whatever its outcome.
        priceReservation();
    }
    showReservation();
    // Only a new reservation gets a message, giving its number.
    if (isNew)
        ui.inform(QStringLiteral("%1 %2 has been saved.")
                      .arg(m_context.gCaptions->ReservationCaption())
                      .arg(m_reservation.BookingNumber),
                  kAppTitle, Icon::Information);
    // False when the status change was refused or failed; the reservation stays stored and the
    // window stays open.
    return statusChanged;
}

void frmDetailsVehicle::openSubhire()
{
    // The sub-hire names the reservation by its number, so the reservation is stored first.
    if (m_reservation.BookingNumber == 0) {
        m_context.interaction().inform(QStringLiteral("Save the ") +
                                           m_context.gCaptions->ReservationCaption().toLower() +
                                           QStringLiteral(" before adding a ") +
                                           m_context.gCaptions->SubhireCaption().toLower() + QLatin1Char('.'),
                                       kAppTitle, Icon::Information);
        return;
    }
    // The reservation names its sub-hire from now on, so a later save here keeps it.
    if (const qint64 number = frmSubhire::OpenForReservation(m_context, m_reservation.BookingNumber, this); number != 0)
        m_reservation.SubhireNum = number;
}

void frmDetailsVehicle::reject()
{
    // The question is asked only after a user change, and No keeps the window open.
    if (m_dirty && !m_context.interaction().askYesNo(
                       QStringLiteral("Are you sure you want to exit? All unsaved changes will be lost.")))
        return;
    QDialog::reject();
}

bool frmDetailsVehicle::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled; every other event goes on to QDialog.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A read-only customer field, as on an invoiced reservation, lets Enter and F4 through
        // unhandled.
        if (watched == txtCustomerCode && !txtCustomerCode->isReadOnly()) {
            // Enter looks the code up here instead of saving the reservation.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                customerTyped();
                return true;
            }
            if (key == Qt::Key_F4) {
                searchCustomer(txtCustomerCode->text());
                return true;
            }
        }
        // F4 on the category searches only while the search button is enabled.
        if (watched == txtCategory && key == Qt::Key_F4 && cmdSearchCategory->isEnabled()) {
            searchCategory();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString frmDetailsVehicle::moneyText(Money amount) const
{
    // Four decimals only when the parameters are loaded and ask for them.
    return amount.format(m_context.gParameters && m_context.gParameters->Use4Decimals);
}

}  // namespace rvh
