/*
 * Edits one clsSubhire held in m_subhire. showSubhire copies the record into the widgets, most of
 * them through the m_fields bindings. Save reads the widgets back into a copy, saves that copy
 * (linked to the reservation when m_bookingNumber is set), and only then replaces m_subhire. The
 * supplier code, price list and own item are handled by hand: a typed or searched code goes
 * through chooseSupplier, which refills that supplier's price lists, and choosing a list sets the
 * prices from its per-day cost and rate. m_filling keeps the form's own filling from marking it
 * dirty, and reject asks before discarding a dirty form.
 */
#include "frmSubhire.h"

#include "Captions.h"
#include "Context.h"
#include "Errors.h"
#include "Tax.h"
#include "ctlAddCosts.h"
#include "ctlNumericEdit.h"
#include "fleet/Supplier.h"
#include "fleet/SupplierPrices.h"
#include "frmSearchSupplier.h"
#include "frmSelectBestSuppPrice.h"
#include "pricing/HirePrice.h"
#include "reservations/Reservation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rvh {

namespace {

// Date editor with a calendar popup, showing dates such as "5 Mar 2024".
QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* date = new QDateEdit(parent);
    date->setObjectName(QString::fromLatin1(name));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    return date;
}

// maxLength caps how many characters the user can type.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// Right-aligned label used to display an amount.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

}  // namespace

frmSubhire::frmSubhire(Context& context, QWidget* parent) : QDialog(parent), m_context(context), m_subhire(context)
{
    // Falls back to two-decimal display when there are no global parameters.
    const bool fourDecimals = context.gParameters && context.gParameters->Use4Decimals;
    Interaction& ui = context.interaction();

    lblNumber = new QLabel(this);
    lblNumber->setObjectName(QStringLiteral("lblNumber"));
    QFont bold = lblNumber->font();
    bold.setBold(true);
    lblNumber->setFont(bold);

    txtSupplierCode = lineEdit(this, "txtSupplierCode", 50);
    cmdSearchSupplier = new QPushButton(QStringLiteral("..."), this);
    cmdSearchSupplier->setObjectName(QStringLiteral("cmdSearchSupplier"));
    cmdSearchSupplier->setAutoDefault(false);
    cmdSearchSupplier->setToolTip(QStringLiteral("Search (F4)"));
    // Sized to fit the "..." text plus 20 pixels of padding.
    cmdSearchSupplier->setFixedWidth(cmdSearchSupplier->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);
    lblSupplierName = new QLabel(this);
    lblSupplierName->setObjectName(QStringLiteral("lblSupplierName"));
    txtContact = lineEdit(this, "txtContact", 255);
    cboPriceList = new QComboBox(this);
    cboPriceList->setObjectName(QStringLiteral("cboPriceList"));
    cmdBestSupplier =
        new QPushButton(QStringLiteral("&Best ") + supplierCaption(context) + QStringLiteral("..."), this);
    cmdBestSupplier->setObjectName(QStringLiteral("cmdBestSupplier"));
    cmdBestSupplier->setAutoDefault(false);
    cboOwnItem = new QComboBox(this);
    cboOwnItem->setObjectName(QStringLiteral("cboOwnItem"));
    txtSerialNum = lineEdit(this, "txtSerialNum", 50);
    dtpDateStart = dateEdit(this, "dtpDateStart");
    dtpDateEnd = dateEdit(this, "dtpDateEnd");
    spnDurationCharged = new QSpinBox(this);
    spnDurationCharged->setObjectName(QStringLiteral("spnDurationCharged"));
    spnDurationCharged->setRange(0, 99999);
    txtPrice = new ctlNumericEdit(ctlNumericEdit::Kind::Amount, ui, fourDecimals, this);
    txtPrice->setObjectName(QStringLiteral("txtPrice"));
    lblPriceExcl = valueLabel(this, "lblPriceExcl");
    cboTaxCode = new QComboBox(this);
    cboTaxCode->setObjectName(QStringLiteral("cboTaxCode"));
    txtSellingPrice = new ctlNumericEdit(ctlNumericEdit::Kind::Amount, ui, fourDecimals, this);
    txtSellingPrice->setObjectName(QStringLiteral("txtSellingPrice"));
    txtCommCalcFormula = lineEdit(this, "txtCommCalcFormula", 255);
    txtOrderNum = lineEdit(this, "txtOrderNum", 50);
    txtInvNum = lineEdit(this, "txtInvNum", 50);
    chkPaidInFull = new QCheckBox(QStringLiteral("Paid in &full"), this);
    chkPaidInFull->setObjectName(QStringLiteral("chkPaidInFull"));
    txtRemarks = new QPlainTextEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setTabChangesFocus(true);

    tabDetails = new QTabWidget(this);
    tabDetails->setObjectName(QStringLiteral("tabDetails"));
    // buildDetails only places widgets, so every widget it lays out must already exist at this
    // point.
    tabDetails->addTab(buildDetails(), QStringLiteral("Deta&ils"));
    ctlCharges = new ctlAddCosts(context, this);
    ctlCharges->setObjectName(QStringLiteral("ctlCharges"));
    tabDetails->addTab(ctlCharges, QStringLiteral("Additional C&harges"));

    lblTotalExcl = valueLabel(this, "lblTotalExcl");
    lblTotalTax = valueLabel(this, "lblTotalTax");
    lblTotal = valueLabel(this, "lblTotal");
    lblTotal->setFont(bold);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Invoice excl:"), this));
    totals->addWidget(lblTotalExcl);
    totals->addWidget(new QLabel(QStringLiteral("Tax:"), this));
    totals->addWidget(lblTotalTax);
    totals->addWidget(new QLabel(QStringLiteral("Total:"), this));
    totals->addWidget(lblTotal);
    totals->addStretch();
    totals->addWidget(cmdSave);
    totals->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNumber);
    layout->addWidget(tabDetails, 1);
    layout->addLayout(totals);
    resize(760, 560);

    // These bindings let m_fields.show and m_fields.read move all these fields in one call. The
    // tax code is bound by item data, so its combo needs its entries before the first show. The
    // supplier code, price list and own item are not bound and are handled separately.
    m_fields.bind(txtContact, &clsSubhire::Contact)
        .bind(txtSerialNum, &clsSubhire::SerialNum)
        .bind(dtpDateStart, &clsSubhire::DateStart)
        .bind(dtpDateEnd, &clsSubhire::DateEnd)
        .bind(spnDurationCharged, &clsSubhire::DurationCharged)
        .bind(txtPrice, &clsSubhire::Price)
        .bind(txtSellingPrice, &clsSubhire::SellingPrice)
        .bind(txtCommCalcFormula, &clsSubhire::CommCalcFormula)
        .bind(txtOrderNum, &clsSubhire::OrderNum)
        .bind(txtInvNum, &clsSubhire::InvNum)
        .bind(chkPaidInFull, &clsSubhire::PaidInFull)
        .bind(txtRemarks, &clsSubhire::Remarks)
        .bindData(cboTaxCode, &clsSubhire::TaxCode);

    setTabOrder(txtSupplierCode, cmdSearchSupplier);
    setTabOrder(cmdSearchSupplier, txtContact);
    setTabOrder(txtContact, cboPriceList);
    setTabOrder(cboPriceList, cmdBestSupplier);
    setTabOrder(cmdBestSupplier, cboOwnItem);
    setTabOrder(cboOwnItem, txtSerialNum);
    setTabOrder(txtSerialNum, dtpDateStart);
    setTabOrder(dtpDateStart, dtpDateEnd);
    setTabOrder(dtpDateEnd, spnDurationCharged);
    setTabOrder(spnDurationCharged, txtPrice);
    setTabOrder(txtPrice, cboTaxCode);
    setTabOrder(cboTaxCode, txtSellingPrice);
    setTabOrder(txtSellingPrice, txtCommCalcFormula);
    setTabOrder(txtCommCalcFormula, txtOrderNum);
    setTabOrder(txtOrderNum, txtInvNum);
    setTabOrder(txtInvNum, chkPaidInFull);
    setTabOrder(chkPaidInFull, txtRemarks);

    // Must run before showSubhire, so the combo entries exist when the record's values are
    // selected. If it fails, the error is shown and the dialog is still built.
    try {
        fillLists();
    } catch (const std::exception& e) {
        showError(ui, e);
    }
    showSubhire();

    // These are connected after the first showSubhire, so the initial fill triggers none of them.
    connect(txtSupplierCode, &QLineEdit::editingFinished, this, &frmSubhire::supplierTyped);
    connect(cmdSearchSupplier, &QPushButton::clicked, this, &frmSubhire::searchSupplier);
    // activated fires only on the user's choice. Selecting an entry in code therefore never
    // triggers priceListChosen; proposeBestSupplier calls it directly for that reason.
    connect(cboPriceList, &QComboBox::activated, this, &frmSubhire::priceListChosen);
    connect(cmdBestSupplier, &QPushButton::clicked, this, &frmSubhire::proposeBestSupplier);
    connect(cboOwnItem, &QComboBox::activated, this, &frmSubhire::ownItemChosen);
    // The prices, the tax code and the additional charges all feed the invoice totals. Besides
    // marking the form dirty, their changes recompute the totals.
    for (ctlNumericEdit* amount : {txtPrice, txtSellingPrice})
        connect(amount, &ctlNumericEdit::valueEdited, this, [this] {
            changed();
            showTotals();
        });
    connect(cboTaxCode, &QComboBox::activated, this, [this] {
        changed();
        showTotals();
    });
    connect(ctlCharges, &ctlAddCosts::changed, this, [this] {
        changed();
        showTotals();
    });
    for (QLineEdit* text : {txtContact, txtSerialNum, txtCommCalcFormula, txtOrderNum, txtInvNum})
        connect(text, &QLineEdit::textEdited, this, &frmSubhire::changed);
    // Unlike textEdited, these signals also fire on changes made in code. That is why changed
    // ignores them while m_filling is set.
    for (QDateEdit* date : {dtpDateStart, dtpDateEnd})
        connect(date, &QDateEdit::dateChanged, this, &frmSubhire::changed);
    connect(spnDurationCharged, &QSpinBox::valueChanged, this, &frmSubhire::changed);
    connect(chkPaidInFull, &QCheckBox::toggled, this, &frmSubhire::changed);
    connect(txtRemarks, &QPlainTextEdit::textChanged, this, &frmSubhire::changed);
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmSubhire::reject);
    // The filter gives Enter and F4 their meaning in the supplier code field.
    txtSupplierCode->installEventFilter(this);
    // The form starts clean whatever the setup above did.
    m_dirty = false;
}

frmSubhire::~frmSubhire() = default;

QWidget* frmSubhire::buildDetails()
{
    auto* page = new QWidget(this);
    const clsCaptions& captions = m_context.captions();
    // The buddy lets each label's & accelerator move focus to its field.
    const auto labelFor = [page](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, page);
        label->setBuddy(buddy);
        return label;
    };

    auto* supplierBox = new QGroupBox(supplierCaption(m_context), page);
    auto* supplier = new QGridLayout(supplierBox);
    supplier->addWidget(labelFor(QStringLiteral("Su&pplier:"), txtSupplierCode), 0, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(txtSupplierCode);
    code->addWidget(cmdSearchSupplier);
    code->addWidget(lblSupplierName, 1);
    supplier->addLayout(code, 0, 1, 1, 3);
    supplier->addWidget(labelFor(QStringLiteral("Co&ntact:"), txtContact), 1, 0);
    supplier->addWidget(txtContact, 1, 1, 1, 3);
    supplier->addWidget(labelFor(QStringLiteral("Price &list:"), cboPriceList), 2, 0);
    supplier->addWidget(cboPriceList, 2, 1, 1, 2);
    supplier->addWidget(cmdBestSupplier, 2, 3);
    supplier->setColumnStretch(1, 1);

    auto* unitBox = new QGroupBox(QStringLiteral("Unit"), page);
    auto* unit = new QGridLayout(unitBox);
    unit->addWidget(labelFor(QStringLiteral("&Own ") + captions.ItemCaption().toLower() + QLatin1Char(':'), cboOwnItem),
                    0, 0);
    unit->addWidget(cboOwnItem, 0, 1);
    unit->addWidget(labelFor(QStringLiteral("Se&rial / registration:"), txtSerialNum), 0, 2);
    unit->addWidget(txtSerialNum, 0, 3);
    unit->addWidget(labelFor(QStringLiteral("S&tart:"), dtpDateStart), 1, 0);
    unit->addWidget(dtpDateStart, 1, 1);
    unit->addWidget(labelFor(QStringLiteral("&End:"), dtpDateEnd), 1, 2);
    unit->addWidget(dtpDateEnd, 1, 3);
    unit->addWidget(labelFor(QStringLiteral("&Days charged:"), spnDurationCharged), 2, 0);
    unit->addWidget(spnDurationCharged, 2, 1);
    unit->setColumnStretch(1, 1);
    unit->setColumnStretch(3, 1);

    auto* pricesBox = new QGroupBox(QStringLiteral("Prices"), page);
    auto* prices = new QGridLayout(pricesBox);
    prices->addWidget(labelFor(supplierCaption(m_context) + QStringLiteral(" pri&ce (incl):"), txtPrice), 0, 0);
    auto* price = new QHBoxLayout;
    price->addWidget(txtPrice);
    price->addWidget(new QLabel(QStringLiteral("Excl:"), page));
    price->addWidget(lblPriceExcl);
    prices->addLayout(price, 0, 1);
    prices->addWidget(labelFor(QStringLiteral("Tax t&ype:"), cboTaxCode), 0, 2);
    prices->addWidget(cboTaxCode, 0, 3);
    prices->addWidget(labelFor(QStringLiteral("Sellin&g price:"), txtSellingPrice), 1, 0);
    prices->addWidget(txtSellingPrice, 1, 1);
    prices->addWidget(labelFor(QStringLiteral("Commission for&mula:"), txtCommCalcFormula), 1, 2);
    prices->addWidget(txtCommCalcFormula, 1, 3);
    prices->addWidget(labelFor(QStringLiteral("Order n&umber:"), txtOrderNum), 2, 0);
    prices->addWidget(txtOrderNum, 2, 1);
    prices->addWidget(labelFor(supplierCaption(m_context) + QStringLiteral(" in&voice:"), txtInvNum), 2, 2);
    prices->addWidget(txtInvNum, 2, 3);
    prices->addWidget(chkPaidInFull, 3, 1);
    prices->setColumnStretch(1, 1);
    prices->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(supplierBox);
    layout->addWidget(unitBox);
    layout->addWidget(pricesBox);
    layout->addWidget(labelFor(QStringLiteral("Remar&ks:"), txtRemarks));
    layout->addWidget(txtRemarks, 1);
    return page;
}

void frmSubhire::fillLists()
{
    // The own items that stand for hired-in units, and the tax types.
    std::vector<FleetChoice> items;
    // Only items flagged as sub-hire items and not disposed are offered, ordered by code.
    for (const clsItemMinimal& item : clsItemMinimal::Load(
             m_context, QStringLiteral("SubhireItem = TRUE AND Disposed = FALSE"), QStringLiteral("Code")))
        items.push_back({item.Code, item.Description});
    rvh::fillChoices(cboOwnItem, items, QStringLiteral(""));
    // "0 - None" always comes first with data 0. A stored type with ID 0 is skipped so that code 0
    // appears only once. The data is qint64 to match the toLongLong reads.
    cboTaxCode->addItem(QStringLiteral("0 - None"), qint64(0));
    collRavlonTaxTypes types(m_context);
    // Load errors are not caught here; they propagate to the constructor's handler.
    types.LoadAll();
    for (const clsRavlonTaxType& t : types)
        if (t.RavlonTaxRateID != 0)
            cboTaxCode->addItem(
                QStringLiteral("%1 - %2 (%3 %)").arg(t.RavlonTaxRateID).arg(t.TaxDescription, t.TaxPercentage.format()),
                qint64(t.RavlonTaxRateID));
}

bool frmSubhire::NewForReservation(qint64 bookingNumber)
{
    clsReservation r(m_context);
    // Returns false after a message when the reservation does not load, and then m_subhire is left
    // untouched.
    if (!r.LoadFromId(bookingNumber)) {
        const QString caption = m_context.captions().ReservationCaption();
        m_context.interaction().inform(caption + QStringLiteral(" not found. Invalid number entered or ") + caption +
                                           QStringLiteral(" out of date."),
                                       kAppTitle, Interaction::Icon::Exclamation);
        return false;
    }
    m_bookingNumber = bookingNumber;
    m_reservationCategory = r.Category;
    // Starts a fresh record that follows the reservation and takes its number, group and item
    // price (as the selling price). It also gets the company's default tax type.
    m_subhire = clsSubhire(m_context);
    m_subhire.FollowReservation(r);
    m_subhire.ReservationNum = QString::number(bookingNumber);
    m_subhire.GroupNum = r.GroupNumber;
    m_subhire.SellingPrice = r.ItemPrice;
    // The days the customer is charged, or those its dates hold when none were kept.
    m_subhire.DurationCharged = r.DurationCharged > 0 ? r.DurationCharged
                                                      : HireDays(r.ArrivalDate, r.ArrivalTime, r.DepartureDate,
                                                                 r.DepartureTime, m_context.gGracePeriod);
    m_subhire.TaxCode = m_context.parameters().DefaultTaxType;
    showSubhire();
    // showSubhire ran under m_filling, but the form is reset to clean in any case.
    m_dirty = false;
    return true;
}

bool frmSubhire::LoadSubhire(qint64 number)
{
    clsSubhire loaded(m_context);
    // On failure nothing is changed and false is returned.
    if (!loaded.LoadFromId(number))
        return false;
    m_subhire = std::move(loaded);
    m_bookingNumber = m_subhire.LinkedReservation();
    showSubhire();
    m_dirty = false;
    return true;
}

// Opens the reservation's linked sub-hire when it has one, otherwise starts a new sub-hire from
// the reservation. Returns 0 when the reservation is not found or loading fails.
qint64 frmSubhire::OpenForReservation(Context& context, qint64 bookingNumber, QWidget* parent)
{
    frmSubhire form(context, parent);
    try {
        clsReservation r(context);
        if (r.LoadFromId(bookingNumber) && r.LinkedSubhire() != 0) {
            form.LoadSubhire(r.SubhireNum);
            // Set after LoadSubhire so that the booking number and the reservation's category come
            // from this reservation. proposeBestSupplier falls back to that category.
            form.m_bookingNumber = bookingNumber;
            form.m_reservationCategory = r.Category;
        } else if (!form.NewForReservation(bookingNumber)) {
            return 0;
        }
    } catch (const std::exception& e) {
        showError(context.interaction(), e);
        return 0;
    }
    form.exec();
    // m_subhire changes only on a successful Save. A new sub-hire closed unsaved therefore gives
    // 0, and an existing one gives its number whether saved or not.
    return form.m_subhire.IsNew() ? 0 : form.m_subhire.Number;
}

void frmSubhire::showSubhire()
{
    // Changes made in code fire signals; while m_filling is set, they do not mark the form dirty.
    m_filling = true;
    m_fields.show(m_subhire);
    txtSupplierCode->setText(m_subhire.SupplierCode);
    selectData(cboOwnItem, m_subhire.OwnItem());
    try {
        clsSupplier supplier(m_context);
        // The name stays blank when there is no code or the supplier does not load.
        lblSupplierName->setText(!m_subhire.SupplierCode.isEmpty() && supplier.LoadFromId(m_subhire.SupplierCode)
                                     ? supplier.Description
                                     : QString());
        fillPriceLists();
        ctlCharges->setList(&m_subhire.AddCosts());
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    // An invoiced sub-hire keeps what it was invoiced with.
    const bool open = !m_subhire.Invoiced;
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtSupplierCode, cmdSearchSupplier, cboPriceList, cmdBestSupplier, txtPrice,
                                         cboTaxCode, txtSellingPrice, spnDurationCharged, ctlCharges})
        w->setEnabled(open);
    showNumber();
    showTotals();
    m_filling = false;
}

void frmSubhire::showNumber()
{
    const clsCaptions& captions = m_context.captions();
    // With the captions "Subhire" and "Booking", record 42 linked to booking 17 reads "Subhire 42
    // for booking 17". The window title leaves out the booking and the invoice.
    QString text = m_subhire.IsNew() ? QStringLiteral("New ") + captions.SubhireCaption().toLower()
                                     : captions.SubhireCaption() + QLatin1Char(' ') + QString::number(m_subhire.Number);
    if (m_bookingNumber != 0)
        text += QStringLiteral(" for ") + captions.ReservationCaption().toLower() + QLatin1Char(' ') +
                QString::number(m_bookingNumber);
    if (m_subhire.Invoiced)
        text += QStringLiteral(" (invoiced ") + m_subhire.InvoiceNum + QLatin1Char(')');
    lblNumber->setText(text);
    setWindowTitle(m_subhire.IsNew()
                       ? QStringLiteral("New ") + captions.SubhireCaption()
                       : captions.SubhireCaption() + QLatin1Char(' ') + QString::number(m_subhire.Number));
}

void frmSubhire::showTotals()
{
    const bool fourDecimals = m_context.gParameters && m_context.gParameters->Use4Decimals;
    try {
        // Totals are worked out on a copy that takes its price, tax code and own item from the
        // widgets. That way they reflect unsaved edits without touching m_subhire.
        clsSubhire shown = m_subhire;
        shown.Price = txtPrice->money();
        shown.TaxCode = cboTaxCode->currentData().toLongLong();
        shown.setOwnItem(cboOwnItem->currentData().toString());
        lblPriceExcl->setText(shown.PriceExcl().format(fourDecimals));
        lblTotalExcl->setText(shown.GetInvoiceExclTotal().format(fourDecimals));
        lblTotalTax->setText(shown.GetInvoiceTaxTotal().format(fourDecimals));
        lblTotal->setText(shown.GetInvoiceInclTotal().format(fourDecimals));
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
}

void frmSubhire::supplierTyped()
{
    const QString code = txtSupplierCode->text().trimmed();
    // The comparison ignores case, so retyping the same code in other case, or leaving an empty
    // field empty, looks nothing up.
    if (code.compare(m_subhire.SupplierCode, Qt::CaseInsensitive) == 0)
        return;
    chooseSupplier(code);
}

// An empty code clears the supplier. An unknown code restores the previous one, shows a message,
// refocuses the field and returns false.
bool frmSubhire::chooseSupplier(const QString& code)
{
    try {
        clsSupplier supplier(m_context);
        if (!code.isEmpty() && !supplier.LoadFromId(code)) {
            // Put back before the message, so that leaving the field for it does not look the code up again.
            txtSupplierCode->setText(m_subhire.SupplierCode);
            m_context.interaction().inform(QStringLiteral("There is no ") + supplierCaption(m_context).toLower() +
                                               QStringLiteral(" with the code ") + code + QLatin1Char('.'),
                                           kAppTitle, Interaction::Icon::Exclamation);
            txtSupplierCode->setFocus();
            return false;
        }
        // A known code is kept in the supplier's stored form when one is given: typing "abc" for a
        // supplier stored as "ABC" keeps "ABC". The price list is cleared, since the lists belong
        // to the previous supplier.
        m_subhire.SupplierCode = code.isEmpty() || supplier.StoredCode().isEmpty() ? code : supplier.StoredCode();
        txtSupplierCode->setText(m_subhire.SupplierCode);
        lblSupplierName->setText(code.isEmpty() ? QString() : supplier.Description);
        m_subhire.PriceListCode.clear();
        fillPriceLists();
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        return false;
    }
    changed();
    return true;
}

void frmSubhire::searchSupplier()
{
    frmSearchSupplier search(m_context, this);
    search.setSelectMode(true);
    search.txtSearch->setText(txtSupplierCode->text().trimmed());
    // A supplier is chosen only when the search is accepted with a non-empty code.
    if (search.exec() == QDialog::Accepted && !search.SelectedCode.isEmpty())
        chooseSupplier(search.SelectedCode);
}

void frmSubhire::fillPriceLists()
{
    // The flag is saved and restored, so a call from inside showSubhire leaves m_filling set for
    // the rest of that fill.
    const bool filling = m_filling;
    m_filling = true;
    cboPriceList->clear();
    // The empty first entry, with empty data, stands for no price list.
    cboPriceList->addItem(QString(), QString());
    if (!m_subhire.SupplierCode.isEmpty()) {
        collSupplierPrices prices(m_context);
        prices.Load(m_subhire.SupplierCode);
        for (int i = 0; i < prices.Count(); ++i) {
            const clsSupplierPrice& p = prices.Item(i);
            cboPriceList->addItem(QStringLiteral("%1  (cost %2, rate %3 per day)")
                                      .arg(p.Category, p.SuppCost.format(), p.RatePerDay.format()),
                                  p.Category);
            // Each entry carries its per-day supplier cost under UserRole + 1 and its rate under
            // UserRole + 2, for priceListChosen.
            cboPriceList->setItemData(cboPriceList->count() - 1, QVariant::fromValue(p.SuppCost), Qt::UserRole + 1);
            cboPriceList->setItemData(cboPriceList->count() - 1, QVariant::fromValue(p.RatePerDay), Qt::UserRole + 2);
        }
    }
    selectData(cboPriceList, m_subhire.PriceListCode);
    m_filling = filling;
}

void frmSubhire::priceListChosen()
{
    const int index = cboPriceList->currentIndex();
    m_subhire.PriceListCode = cboPriceList->currentData().toString();
    const QVariant cost = cboPriceList->itemData(index, Qt::UserRole + 1);
    const QVariant rate = cboPriceList->itemData(index, Qt::UserRole + 2);
    // The list's prices per day, for the days charged; both stay open to change.
    if (cost.isValid() && rate.isValid()) {
        // A list with cost 100 and rate 150 per day, for 3 days charged, sets the price to 300 and
        // the selling price to 450.
        const double days = spnDurationCharged->value();
        txtPrice->setMoney(cost.value<Money>() * days);
        txtSellingPrice->setMoney(rate.value<Money>() * days);
    }
    changed();
    showTotals();
}

void frmSubhire::proposeBestSupplier()
{
    // Suppliers are compared on a category. It comes from the chosen own item, and otherwise from
    // the reservation.
    QString category;
    try {
        const QString own = cboOwnItem->currentData().toString();
        if (!own.isEmpty()) {
            clsItem item(m_context);
            item.LoadFromId(own);
            category = item.Category;
        }
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        return;
    }
    if (category.isEmpty())
        category = m_reservationCategory;
    if (category.isEmpty()) {
        m_context.interaction().inform(QStringLiteral("Choose the own ") +
                                           m_context.captions().ItemCaption().toLower() +
                                           QStringLiteral(" first: the ") + supplierCaption(m_context).toLower() +
                                           QStringLiteral("s are compared on its category."),
                                       kAppTitle, Interaction::Icon::Exclamation);
        cboOwnItem->setFocus();
        return;
    }
    frmSelectBestSuppPrice best(m_context, category, this);
    if (best.exec() != QDialog::Accepted || best.Selected().Supplier.isEmpty())
        return;
    // chooseSupplier clears the price list. The chosen category's list is then selected and its
    // prices applied.
    chooseSupplier(best.Selected().Supplier);
    selectData(cboPriceList, best.Selected().Category);
    priceListChosen();
}

void frmSubhire::ownItemChosen()
{
    changed();
    showTotals();
}

void frmSubhire::changed()
{
    // Changes made while the form fills itself are not counted as edits.
    if (!m_filling)
        m_dirty = true;
}

bool frmSubhire::Save()
{
    Interaction& ui = m_context.interaction();
    // A code typed and not yet looked up (the save reached by its accelerator).
    if (txtSupplierCode->text().trimmed().compare(m_subhire.SupplierCode, Qt::CaseInsensitive) != 0 &&
        !chooseSupplier(txtSupplierCode->text().trimmed()))
        return false;
    // An amount that fails its check gets the focus and stops the save.
    for (ctlNumericEdit* amount : {txtPrice, txtSellingPrice})
        if (!amount->check()) {
            amount->setFocus();
            return false;
        }
    // Edits go into a copy. If saving fails, m_subhire stays as it was and the widgets keep what
    // the user typed.
    clsSubhire edited = m_subhire;
    m_fields.read(edited);
    edited.PriceListCode = cboPriceList->currentData().toString();
    // Taken before saving, as it decides whether the "saved" message is shown.
    const bool isNew = edited.IsNew();
    try {
        edited.setOwnItem(cboOwnItem->currentData().toString());
        if (m_bookingNumber != 0)
            SaveSubhireForReservation(m_context, edited, m_bookingNumber);
        else
            edited.Save();
    } catch (const Refusal& e) {
        showError(ui, e);
        if (e.field() == QLatin1String("DateStart"))
            dtpDateStart->setFocus();
        else if (e.field() == QLatin1String("DateEnd"))
            dtpDateEnd->setFocus();
        return false;
    } catch (const std::exception& e) {
        showError(ui, e);
        return false;
    }
    // Only a successful save replaces the record and redisplays it, which updates the number, the
    // title and the locks.
    m_subhire = std::move(edited);
    m_dirty = false;
    showSubhire();
    if (isNew)
        ui.inform(
            QStringLiteral("%1 %2 has been saved.").arg(m_context.captions().SubhireCaption()).arg(m_subhire.Number),
            kAppTitle, Interaction::Icon::Information);
    return true;
}

bool frmSubhire::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the key, so Enter in the code field does not press the default Save
    // button.
    if (watched == txtSupplierCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter looks the code up here instead of saving; F4 searches.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            supplierTyped();
            return true;
        }
        if (key == Qt::Key_F4) {
            searchSupplier();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSubhire::reject()
{
    // Escape and the window's close both end here. A dirty form asks first, and answering no keeps
    // the dialog open.
    if (m_dirty && !m_context.interaction().askYesNo(
                       QStringLiteral("Are you sure you want to exit? All unsaved changes will be lost.")))
        return;
    QDialog::reject();
}

}  // namespace rvh
