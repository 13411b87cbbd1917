/*
 * Adds or edits one hire item across seven tabs. Three binding lists link the widgets to the
 * clsItem, its vehicle details and its maintenance plan, and each list both shows and reads its
 * values. Price, category, disposal, sub-hire and hire-purchase edits are checked or worked out on
 * a probe copy of m_item, so the loaded item stays unchanged until save. Season categories and
 * hidden-for-user ticks are stored at the moment they change, not on save. save reads into copies
 * and gives them to SaveEditedItem, and m_item takes the copies only when that call succeeds. A
 * Refusal raised while loading turns the whole window read-only.
 */
#include "frmAddItem.h"

#include "Context.h"
#include "Errors.h"
#include "FieldBindings.h"
#include "FleetForms.h"
#include "Tax.h"
#include "ctlDateEdit.h"
#include "ctlNumericEdit.h"
#include "fleet/Branch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

namespace {

// These are offered after a blank first entry and stored as the chosen text through bindText, so a
// stored type that is not in the list is not matched by value.
const char* const kItemTypes[] = {"Bus",      "Camper", "Caravan",    "Car/Automobile", "LDV",
                                  "Mini Bus", "Moped",  "Motorcycle", "Trailer",        "Truck"};
// These are disposal reasons, also offered after a blank entry and stored as text.
const char* const kDisposalReasons[] = {"Repairs", "Accident", "Sold"};

QDateEdit* dateField(QWidget* parent)
{
    auto* field = new ctlDateEdit(parent);
    field->setCalendarPopup(true);
    field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return field;
}

// A date that may be empty: its lowest date, shown blank, stands for no date.
QDateEdit* optionalDateField(QWidget* parent)
{
    QDateEdit* field = dateField(parent);
    // QDateEdit shows the special value text only at its minimum date, so 1 January 1900 displays
    // as blank. For example, an invalid reminder date is shown as 1900-01-01 (blank) and read back
    // as an invalid QDate, and a real date of 1900-01-01 is read back as no date too.
    field->setMinimumDate(QDate(1900, 1, 1));
    field->setSpecialValueText(QStringLiteral(" "));
    return field;
}
void showOptionalDate(QDateEdit* field, const QDate& date)
{
    field->setDate(date.isValid() ? date : field->minimumDate());
}
QDate optionalDateOf(const QDateEdit* field)
{
    return field->date() == field->minimumDate() ? QDate() : field->date();
}

// Text fields are limited to 50 characters unless the caller gives another length.
QLineEdit* textField(QWidget* parent, int maxLength = 50)
{
    auto* field = new QLineEdit(parent);
    field->setMaxLength(maxLength);
    return field;
}

}  // namespace

frmAddItem::frmAddItem(Context& context, const QString& code, QWidget* parent)
    : QDialog(parent), m_context(context), m_item(context), m_isNew(code.isEmpty()),
      m_taxAllow(context.gParameters->TaxAllow)
{
    const clsCaptions& captions = *context.gCaptions;
    tabItem = new QTabWidget(this);
    // All pages are built before bindFields, because every binding refers to a widget that must
    // already exist.
    tabItem->addTab(buildGeneral(), QStringLiteral("&General"));
    tabItem->addTab(buildPrices(), QStringLiteral("&Prices"));
    tabItem->addTab(buildPurchase(), QStringLiteral("P&urchase"));
    tabItem->addTab(buildDetails(), captions.ItemCaption() + QStringLiteral(" De&tails"));
    tabItem->addTab(buildOther(), QStringLiteral("&Other"));
    tabItem->addTab(buildSeasons(), QStringLiteral("Season &Categories"));
    tabItem->addTab(buildHidden(), QStringLiteral("&Hidden For Users"));

    auto* buttons = new QDialogButtonBox(this);
    cmdSave = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdSave->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabItem);
    layout->addWidget(buttons);

    setWindowTitle((m_isNew ? QStringLiteral("Add ") : QStringLiteral("Edit ")) + captions.ItemCaption() +
                   (m_isNew ? QString() : QStringLiteral(" ") + code));
    bindFields();
    try {
        // The lists are filled before showItem, so the data bindings can find the entries that
        // match the item's values.
        fillLists();
        if (!m_isNew) {
            m_item.LoadFromId(code);
            m_item.Details();
            m_plan = LoadMaintenancePlan(context, code);
        } else {
            // A new item's plan starts with today's date as its expiry.
            m_plan.MaintPlanExpiryDate = context.clock().today();
        }
        showItem();
        // Season categories and hidden users are keyed by the stored item code, so only an
        // existing item shows them. The editable check may throw.
        if (!m_isNew) {
            showSeasonCategories();
            showHiddenForUsers();
            CheckItemEditable(context, code);
        }
    } catch (const std::exception& e) {
        showError(context.interaction(), e);
        // Only a Refusal makes the window read-only. Any other load error is shown, and the form
        // stays editable with whatever was loaded.
        if (dynamic_cast<const Refusal*>(&e))
            setReadOnly();
    }

    // The handlers are connected after the first showItem, so filling the form does not run them.
    connect(chkAllowTax, &QCheckBox::toggled, this, &frmAddItem::showPricesExcl);
    connect(cboTaxCode, &QComboBox::currentIndexChanged, this, &frmAddItem::showPricesExcl);
    for (int level = 0; level < clsItem::kPriceLevels; ++level) {
        connect(txtPrice[level], &ctlNumericEdit::valueEdited, this, &frmAddItem::showPricesExcl);
        // level is captured by value, so each exclusive-price box converts only its own level.
        connect(txtPriceExcl[level], &ctlNumericEdit::valueEdited, this, [this, level] { priceExclEdited(level); });
    }
    connect(chkDisposed, &QCheckBox::toggled, this, &frmAddItem::disposedTicked);
    connect(cboCategory, &QComboBox::currentIndexChanged, this, &frmAddItem::categoryChosen);
    connect(chkSubhireItem, &QCheckBox::toggled, this, &frmAddItem::subhireTicked);
    connect(chkHirePurchase, &QCheckBox::toggled, this, &frmAddItem::hirePurchaseTicked);
    // The maximum passenger count is usable only while the passengers box is ticked.
    connect(chkPax, &QCheckBox::toggled, txtMaxPax, &QWidget::setEnabled);
    connect(chkMaintPlan, &QCheckBox::toggled, txtKMCovered, &QWidget::setEnabled);
    connect(chkMaintPlan, &QCheckBox::toggled, dtpMaintPlanExpiryDate, &QWidget::setEnabled);
    connect(cmdAddSeasonCategory, &QPushButton::clicked, this, &frmAddItem::addSeasonCategory);
    connect(cmdRemoveSeasonCategory, &QPushButton::clicked, this, &frmAddItem::removeSeasonCategory);
    // A tick is stored at once under the item code. When storing fails, the list is read back from
    // the store so the tick the user made is undone.
    connect(lstHiddenForUsers, &QListWidget::itemChanged, this, [this](QListWidgetItem* user) {
        try {
            SetItemHiddenForUser(m_context, m_item.Code, user->data(Qt::UserRole).toInt(),
                                 user->checkState() == Qt::Checked);
        } catch (const std::exception& e) {
            showError(m_context.interaction(), e);
            showHiddenForUsers();
        }
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmAddItem::save);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ctlNumericEdit* frmAddItem::amountField()
{
    // Amounts use four decimals when the parameters ask for them.
    return new ctlNumericEdit(ctlNumericEdit::Kind::Amount, m_context.interaction(),
                              m_context.gParameters->Use4Decimals, this);
}

// Without an argument the field takes whole numbers; false gives a decimal field.
ctlNumericEdit* frmAddItem::numberField(bool whole)
{
    return new ctlNumericEdit(whole ? ctlNumericEdit::Kind::Whole : ctlNumericEdit::Kind::Decimal,
                              m_context.interaction(), false, this);
}

QWidget* frmAddItem::buildGeneral()
{
    const clsCaptions& captions = *m_context.gCaptions;
    auto* page = new QWidget(this);
    txtCode = textField(page);
    txtDescription = textField(page, 255);
    txtRegistration = textField(page);
    cboType = new QComboBox(page);
    txtManufacturer = textField(page, 100);
    txtYear = textField(page, 4);
    // The validator accepts zero to four digits, so the year may also be left empty.
    txtYear->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), txtYear));
    txtYear->setPlaceholderText(QStringLiteral("yyyy"));
    cboCategory = new QComboBox(page);
    cboBranch = new QComboBox(page);
    txtQty = numberField();
    chkShowOnGrid = new QCheckBox(QStringLiteral("Show on the booking chart"), page);
    chkMonthlyBilledItem = new QCheckBox(QStringLiteral("Monthly billed"), page);
    chkDailyHireItem = new QCheckBox(QStringLiteral("Daily hire"), page);
    chkPax = new QCheckBox(QStringLiteral("Carries passengers"), page);
    txtMaxPax = numberField();
    txtNotes = new QPlainTextEdit(page);
    // Tab moves focus out of the notes box instead of typing a tab character.
    txtNotes->setTabChangesFocus(true);

    auto* pax = new QHBoxLayout;
    pax->addWidget(chkPax);
    pax->addWidget(new QLabel(QStringLiteral("Maximum passengers:"), page));
    pax->addWidget(txtMaxPax);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Cod&e:"), txtCode);
    form->addRow(QStringLiteral("&Description:"), txtDescription);
    form->addRow(captions.serialNumber() + QStringLiteral(":"), txtRegistration);
    form->addRow(QStringLiteral("T&ype:"), cboType);
    form->addRow(QStringLiteral("&Manufacturer:"), txtManufacturer);
    form->addRow(QStringLiteral("Ye&ar:"), txtYear);
    form->addRow(captions.CategoryCaption() + QStringLiteral(":"), cboCategory);
    form->addRow(QStringLiteral("&Branch:"), cboBranch);
    form->addRow(QStringLiteral("&Quantity:"), txtQty);
    form->addRow(QString(), chkShowOnGrid);
    form->addRow(QString(), chkMonthlyBilledItem);
    form->addRow(QString(), chkDailyHireItem);
    form->addRow(QString(), pax);
    form->addRow(QStringLiteral("&Notes:"), txtNotes);
    return page;
}

QWidget* frmAddItem::buildPrices()
{
    const clsCaptions& captions = *m_context.gCaptions;
    auto* page = new QWidget(this);
    chkAllowTax = new QCheckBox(QStringLiteral("Allow Tax"), page);
    cboTaxCode = new QComboBox(page);
    cboSuppTaxCode = new QComboBox(page);
    auto* tax = new QHBoxLayout;
    tax->addWidget(chkAllowTax);
    tax->addWidget(new QLabel(QStringLiteral("Tax Type:"), page));
    tax->addWidget(cboTaxCode, 1);
    tax->addWidget(new QLabel(QStringLiteral("Purchase Tax Type:"), page));
    tax->addWidget(cboSuppTaxCode, 1);

    auto* levels = new QGroupBox(QStringLiteral("Prices"), page);
    auto* grid = new QGridLayout(levels);
    auto* inclHeader = new QLabel(QStringLiteral("Incl Tax"), levels);
    auto* exclHeader = new QLabel(QStringLiteral("Excl Tax"), levels);
    grid->addWidget(inclHeader, 0, 1);
    grid->addWidget(exclHeader, 0, 2);
    // Each price level has an inclusive box and an exclusive box. Level 0 is labelled Rental Per
    // Day, and the others are labelled Price 2, Price 3 and so on. Without tax only the inclusive
    // column is shown.
    for (int level = 0; level < clsItem::kPriceLevels; ++level) {
        const QString label = level == 0 ? QStringLiteral("Rental Per Day") : QStringLiteral("Price %1").arg(level + 1);
        txtPrice[level] = amountField();
        txtPriceExcl[level] = amountField();
        grid->addWidget(new QLabel(label, levels), level + 1, 0);
        grid->addWidget(txtPrice[level], level + 1, 1);
        grid->addWidget(txtPriceExcl[level], level + 1, 2);
        txtPriceExcl[level]->setVisible(m_taxAllow);
    }
    inclHeader->setVisible(m_taxAllow);
    exclHeader->setVisible(m_taxAllow);

    txtPricePerQty = amountField();
    chkSeasonQtyPerson = new QCheckBox(QStringLiteral("Seasonal price per person"), page);
    cboRateInsurance = new QComboBox(page);
    cboRateContract = new QComboBox(page);
    cboRateKM = new QComboBox(page);
    cboCommissionType = new QComboBox(page);
    txtCommCalcPerc = amountField();
    txtCommCalcAmount = amountField();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Price Per Quantity:"), txtPricePerQty);
    form->addRow(QString(), chkSeasonQtyPerson);
    form->addRow(QStringLiteral("Insurance Rate:"), cboRateInsurance);
    form->addRow(QStringLiteral("Contract Rate:"), cboRateContract);
    form->addRow(QStringLiteral("Excess ") + captions.OdometerUnit() + QStringLiteral(" Rate:"), cboRateKM);
    form->addRow(QStringLiteral("Commission:"), cboCommissionType);
    form->addRow(QStringLiteral("Commission %:"), txtCommCalcPerc);
    form->addRow(QStringLiteral("Commission Amount:"), txtCommCalcAmount);

    auto* columns = new QHBoxLayout;
    columns->addWidget(levels);
    columns->addLayout(form, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(tax);
    layout->addLayout(columns);
    layout->addStretch();
    // Without tax both tax lists stay disabled, and fillLists leaves them empty.
    if (!m_taxAllow) {
        cboTaxCode->setEnabled(false);
        cboSuppTaxCode->setEnabled(false);
    }
    return page;
}

QWidget* frmAddItem::buildPurchase()
{
    auto* page = new QWidget(this);
    txtCostPrice = amountField();
    dtpDateOfPurchase = dateField(page);
    txtReplacementValue = amountField();
    chkSubhireItem = new QCheckBox(QStringLiteral("Sub-hired Item"), page);
    chkHirePurchase = new QCheckBox(QStringLiteral("Hire Purchase"), page);
    txtMonthlyPayment = amountField();
    cboSupplier = new QComboBox(page);
    chkDisposed = new QCheckBox(QStringLiteral("Disposed"), page);
    dtpDateDisposed = dateField(page);
    cboDisposalReason = new QComboBox(page);

    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Cost Price:"), txtCostPrice);
    form->addRow(QStringLiteral("Date Of Purchase:"), dtpDateOfPurchase);
    form->addRow(QStringLiteral("Replacement Value:"), txtReplacementValue);
    form->addRow(QString(), chkSubhireItem);
    form->addRow(QString(), chkHirePurchase);
    form->addRow(QStringLiteral("Monthly Payment:"), txtMonthlyPayment);
    form->addRow(m_context.gCaptions->SupplierCaption() + QStringLiteral(":"), cboSupplier);
    form->addRow(QString(), chkDisposed);
    form->addRow(QStringLiteral("Date Disposed:"), dtpDateDisposed);
    form->addRow(QStringLiteral("Disposal Reason:"), cboDisposalReason);
    return page;
}

QWidget* frmAddItem::buildDetails()
{
    const QString unit = m_context.gCaptions->OdometerUnit();
    auto* page = new QWidget(this);
    txtFirstMaintenance = numberField();
    txtRecurringMaintenanceValue = numberField();
    chkIsRecurringMaintenance = new QCheckBox(QStringLiteral("Recurring maintenance"), page);
    txtCurrentKM = numberField();
    txtNextServiceKM = numberField();
    txtTyre = textField(page, 100);
    txtSpare = textField(page, 100);
    txtBattery = textField(page, 100);
    dtpLicense = dateField(page);
    // The sold date may be empty, but the licence date always holds a date.
    dtpDateSold = optionalDateField(page);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("First Maintenance (") + unit + QStringLiteral("):"), txtFirstMaintenance);
    form->addRow(QStringLiteral("Maintenance Interval (") + unit + QStringLiteral("):"), txtRecurringMaintenanceValue);
    form->addRow(QString(), chkIsRecurringMaintenance);
    form->addRow(QStringLiteral("Current Odometer (") + unit + QStringLiteral("):"), txtCurrentKM);
    form->addRow(QStringLiteral("Next Service (") + unit + QStringLiteral("):"), txtNextServiceKM);
    form->addRow(QStringLiteral("Tyres:"), txtTyre);
    form->addRow(QStringLiteral("Spare Wheel:"), txtSpare);
    form->addRow(QStringLiteral("Battery:"), txtBattery);
    form->addRow(QStringLiteral("Licence Expiry:"), dtpLicense);
    form->addRow(QStringLiteral("Date Sold:"), dtpDateSold);

    auto* plan = new QGroupBox(QStringLiteral("Maintenance Plan"), page);
    chkMaintPlan = new QCheckBox(QStringLiteral("Maintenance Plan"), plan);
    // Distance covered takes decimals, unlike the other odometer fields.
    txtKMCovered = numberField(false);
    dtpMaintPlanExpiryDate = dateField(plan);
    auto* planForm = new QFormLayout(plan);
    planForm->addRow(QString(), chkMaintPlan);
    planForm->addRow(unit + QStringLiteral(" Covered:"), txtKMCovered);
    planForm->addRow(QStringLiteral("Expiry Date:"), dtpMaintPlanExpiryDate);

    auto* layout = new QHBoxLayout(page);
    layout->addLayout(form, 1);
    layout->addWidget(plan, 0, Qt::AlignTop);
    return page;
}

QWidget* frmAddItem::buildOther()
{
    const clsParameters& parameters = *m_context.gParameters;
    auto* page = new QWidget(this);
    auto* fields = new QFormLayout;
    // There are kUserFields user fields, each labelled with the description set in the parameters.
    for (int i = 0; i < clsItem::kUserFields; ++i) {
        txtUserDefined[i] = textField(page, 255);
        fields->addRow(parameters.ItemUDFDesc(i) + QStringLiteral(":"), txtUserDefined[i]);
    }
    dtpUDFReminder1 = optionalDateField(page);
    dtpUDFReminder2 = optionalDateField(page);
    fields->addRow(parameters.ItemUDFReminderDesc(0) + QStringLiteral(":"), dtpUDFReminder1);
    fields->addRow(parameters.ItemUDFReminderDesc(1) + QStringLiteral(":"), dtpUDFReminder2);
    txtUnitDepth = amountField();
    txtUnitHeight = amountField();
    txtUnitWidth = amountField();
    txtEntranceHeight = numberField(false);
    txtEntranceWidth = numberField(false);
    txtBedsDouble = numberField();
    txtBedsSingle = numberField();
    fields->addRow(QStringLiteral("Unit Depth:"), txtUnitDepth);
    fields->addRow(QStringLiteral("Unit Height:"), txtUnitHeight);
    fields->addRow(QStringLiteral("Unit Width:"), txtUnitWidth);
    fields->addRow(QStringLiteral("Entrance Height:"), txtEntranceHeight);
    fields->addRow(QStringLiteral("Entrance Width:"), txtEntranceWidth);
    fields->addRow(QStringLiteral("Double Beds:"), txtBedsDouble);
    fields->addRow(QStringLiteral("Single Beds:"), txtBedsSingle);

    auto* accounts = new QGroupBox(QStringLiteral("Accounting"), page);
    txtPastelCode = textField(accounts);
    txtPastelCostCode = textField(accounts);
    txtPasRentalIncomeTrust = textField(accounts);
    txtPasCommCOSTrust = textField(accounts);
    txtPasCCTrust = textField(accounts);
    txtPasCommIncomeBuss = textField(accounts);
    txtPasCCBuss = textField(accounts);
    txtWebfleetID = textField(accounts);
    // Both Xero fields take whole numbers only.
    txtXeroTrackingCategoryID = numberField();
    txtXeroTrackingCategoryOptionID = numberField();
    auto* accountForm = new QFormLayout(accounts);
    accountForm->addRow(QStringLiteral("Sales Code:"), txtPastelCode);
    accountForm->addRow(QStringLiteral("Cost Code:"), txtPastelCostCode);
    accountForm->addRow(QStringLiteral("Rental Income (Trust):"), txtPasRentalIncomeTrust);
    accountForm->addRow(QStringLiteral("Commission Cost Of Sales (Trust):"), txtPasCommCOSTrust);
    accountForm->addRow(QStringLiteral("Cost Centre (Trust):"), txtPasCCTrust);
    accountForm->addRow(QStringLiteral("Commission Income (Business):"), txtPasCommIncomeBuss);
    accountForm->addRow(QStringLiteral("Cost Centre (Business):"), txtPasCCBuss);
    accountForm->addRow(QStringLiteral("Webfleet ID:"), txtWebfleetID);
    accountForm->addRow(QStringLiteral("Xero Tracking Category:"), txtXeroTrackingCategoryID);
    accountForm->addRow(QStringLiteral("Xero Tracking Option:"), txtXeroTrackingCategoryOptionID);

    auto* layout = new QHBoxLayout(page);
    layout->addLayout(fields, 1);
    layout->addWidget(accounts, 1, Qt::AlignTop);
    return page;
}

QWidget* frmAddItem::buildSeasons()
{
    auto* page = new QWidget(this);
    cboSeason = new QComboBox(page);
    cboSeasonCategory = new QComboBox(page);
    cmdAddSeasonCategory = new QPushButton(QStringLiteral("&Add"), page);
    cmdRemoveSeasonCategory = new QPushButton(QStringLiteral("&Remove"), page);
    // Without autoDefault, pressing Enter on this page does not press Add or Remove.
    cmdAddSeasonCategory->setAutoDefault(false);
    cmdRemoveSeasonCategory->setAutoDefault(false);
    lvwSeasonCategories = new QTableWidget(0, 2, page);
    lvwSeasonCategories->setHorizontalHeaderLabels({QStringLiteral("Season"), m_context.gCaptions->CategoryCaption()});
    lvwSeasonCategories->horizontalHeader()->setStretchLastSection(true);
    lvwSeasonCategories->verticalHeader()->hide();
    lvwSeasonCategories->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwSeasonCategories->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwSeasonCategories->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* choose = new QHBoxLayout;
    choose->addWidget(new QLabel(QStringLiteral("Season:"), page));
    choose->addWidget(cboSeason, 1);
    choose->addWidget(new QLabel(m_context.gCaptions->CategoryCaption() + QStringLiteral(":"), page));
    choose->addWidget(cboSeasonCategory, 1);
    choose->addWidget(cmdAddSeasonCategory);
    choose->addWidget(cmdRemoveSeasonCategory);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(choose);
    layout->addWidget(lvwSeasonCategories);
    // A new item has no stored code to key season categories by, so the page stays disabled until
    // the item exists.
    page->setEnabled(!m_isNew);
    return page;
}

QWidget* frmAddItem::buildHidden()
{
    auto* page = new QWidget(this);
    lstHiddenForUsers = new QListWidget(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Hidden on the booking chart for:"), page));
    layout->addWidget(lstHiddenForUsers);
    // Hidden-user entries are keyed by the stored code as well.
    page->setEnabled(!m_isNew);
    return page;
}

void frmAddItem::fillLists()
{
    // The blank first entry stands for an item with no type.
    cboType->addItem(QString());
    for (const char* type : kItemTypes)
        cboType->addItem(QString::fromLatin1(type));
    cboDisposalReason->addItem(QString());
    for (const char* reason : kDisposalReasons)
        cboDisposalReason->addItem(QString::fromLatin1(reason));
    // The item data (0, 1 or 2) is what bindData stores in CommissionType.
    cboCommissionType->addItem(QStringLiteral("None"), 0);
    cboCommissionType->addItem(QStringLiteral("Fixed Amount"), 1);
    cboCommissionType->addItem(QStringLiteral("Fixed Percentage"), 2);

    fillChoices(cboCategory, CategoryChoices(m_context), QStringLiteral(""));
    fillChoices(cboSeasonCategory, CategoryChoices(m_context));
    const std::vector<FleetChoice> rates = RateChoices(m_context);
    // All three rate lists get the same rate choices.
    for (QComboBox* combo : {cboRateInsurance, cboRateContract, cboRateKM})
        fillChoices(combo, rates, QStringLiteral(""));
    fillChoices(cboSupplier, SupplierChoices(m_context), QStringLiteral(""));
    fillChoices(cboSeason, SeasonChoices(m_context), QStringLiteral(""), false);
    // From the second entry on, each season is labelled with the description held in its item
    // data. The first entry keeps its text.
    for (int i = 1; i < cboSeason->count(); ++i)
        cboSeason->setItemText(i, cboSeason->itemData(i, kDescriptionRole).toString());

    // Entry 0 stands for no branch. Each listed branch carries its Colour as item data, and that
    // data is what bindData writes into Branch.
    cboBranch->addItem(QStringLiteral("No Branch"), 0);
    for (const clsBranch& b : LoadBranches(m_context))
        cboBranch->addItem(b.Description(), b.Colour);

    // Both tax lists are cleared and, without tax, left empty. With tax, each entry shows code,
    // description and percentage, and carries the code as its data.
    for (QComboBox* combo : {cboTaxCode, cboSuppTaxCode}) {
        combo->clear();
        if (!m_taxAllow)
            continue;
        for (const TaxType& t : TaxTypesOf(m_context).types)
            combo->addItem(QStringLiteral("%1 - %2 (%3%)").arg(t.code).arg(t.description, t.percentage.format()),
                           t.code);
    }
}

void frmAddItem::bindFields()
{
    using I = clsItem;
    // The code is shown here and given to the save on its own.
    m_fields.add([this](const I& i) { txtCode->setText(i.Code); }, [](I&) {})
        .bind(txtDescription, &I::Description)
        .bind(txtRegistration, &I::Registration)
        .bindText(cboType, &I::ItemType)
        .bind(txtManufacturer, &I::Manufacturer)
        .bind(txtYear, &I::Year)
        .bindData(cboCategory, &I::Category)
        .bindData(cboBranch, &I::Branch)
        .bind(txtQty, &I::Qty)
        .bind(chkShowOnGrid, &I::ShowOnGrid)
        .bind(chkMonthlyBilledItem, &I::MonthlyBilledItem)
        .bind(chkDailyHireItem, &I::DailyHireItem)
        .bind(chkPax, &I::Pax)
        .bind(txtMaxPax, &I::MaxPax)
        .bind(txtNotes, &I::Notes)
        .bind(chkAllowTax, &I::AllowTax);
    // Without tax the tax codes are not bound, so the read copy keeps the codes already in m_item.
    if (m_taxAllow)
        m_fields.bindData(cboTaxCode, &I::TaxCode).bindData(cboSuppTaxCode, &I::SuppTaxCode);
    // Only the inclusive prices are bound. The exclusive boxes are always worked out from them or
    // converted back into them.
    for (int level = 0; level < clsItem::kPriceLevels; ++level)
        m_fields.bind(
            txtPrice[level], [level](const I& i) { return i.Price(level); },
            [level](I& i, Money price) { i.setPrice(level, price); });
    m_fields.bind(txtPricePerQty, &I::PricePerQty)
        .bind(chkSeasonQtyPerson, &I::SeasonQtyPerson)
        .bindData(cboRateInsurance, &I::RateInsurance)
        .bindData(cboRateContract, &I::RateContract)
        .bindData(cboRateKM, &I::RateKM)
        .bindData(cboCommissionType, &I::CommissionType)
        .bind(txtCommCalcPerc, &I::CommCalcPerc)
        .bind(txtCommCalcAmount, &I::CommCalcAmount)

        .bind(txtCostPrice, &I::CostPrice)
        .bind(dtpDateOfPurchase, &I::DateOfPurchase)
        .bind(txtReplacementValue, &I::ReplacementValue)
        .bind(chkSubhireItem, &I::SubhireItem)
        .bind(chkHirePurchase, &I::HirePurchase)
        .bind(txtMonthlyPayment, &I::MonthlyPayment)
        .add([this](const I& i) { selectData(cboSupplier, i.SupplierCode); },
             [this](I& i) {
                 const QString supplier = cboSupplier->currentData().toString();
                 const QString supplierName = cboSupplier->currentData(kDescriptionRole).toString();
                 // A supplier no longer listed keeps the name stored with the item.
                 if (supplier != i.SupplierCode || !supplierName.isEmpty())
                     i.SupplierDesc = supplierName;
                 i.SupplierCode = supplier;
             })
        .bind(chkDisposed, &I::Disposed)
        .bind(dtpDateDisposed, &I::DateDisposed)
        .bindText(cboDisposalReason, &I::DisposalReason);
    for (int u = 0; u < clsItem::kUserFields; ++u)
        m_fields.bind(
            txtUserDefined[u], [u](const I& i) { return i.UserDefined(u); },
            [u](I& i, const QString& text) { i.setUserDefined(u, text); });
    m_fields
        .add([this](const I& i) { showOptionalDate(dtpUDFReminder1, i.UDFReminder1); },
             [this](I& i) { i.UDFReminder1 = optionalDateOf(dtpUDFReminder1); })
        .add([this](const I& i) { showOptionalDate(dtpUDFReminder2, i.UDFReminder2); },
             [this](I& i) { i.UDFReminder2 = optionalDateOf(dtpUDFReminder2); })
        .bind(txtUnitDepth, &I::UnitDepth)
        .bind(txtUnitHeight, &I::UnitHeight)
        .bind(txtUnitWidth, &I::UnitWidth)
        .bind(txtEntranceHeight, &I::EntranceHeight)
        .bind(txtEntranceWidth, &I::EntranceWidth)
        .bind(txtBedsDouble, &I::BedsDouble)
        .bind(txtBedsSingle, &I::BedsSingle)
        .bind(txtPastelCode, &I::PastelCode)
        .bind(txtPastelCostCode, &I::PastelCostCode)
        .bind(txtPasRentalIncomeTrust, &I::PasRentalIncomeTrust)
        .bind(txtPasCommCOSTrust, &I::PasCommCOSTrust)
        .bind(txtPasCCTrust, &I::PasCCTrust)
        .bind(txtPasCommIncomeBuss, &I::PasCommIncomeBuss)
        .bind(txtPasCCBuss, &I::PasCCBuss)
        .bind(txtWebfleetID, &I::WebfleetID)
        .bind(txtXeroTrackingCategoryID, &I::XeroTrackingCategoryID)
        .bind(txtXeroTrackingCategoryOptionID, &I::XeroTrackingCategoryOptionID);

    using D = clsItemDetailsVehicle;
    // These fields bind to the vehicle details that Details() returns, both when showing and when
    // reading.
    m_detailFields.bind(txtFirstMaintenance, &D::FirstMaintenance)
        .bind(txtRecurringMaintenanceValue, &D::RecurringMaintenanceValue)
        .bind(chkIsRecurringMaintenance, &D::IsRecurringMaintenance)
        .bind(txtCurrentKM, &D::CurrentKM)
        .bind(txtNextServiceKM, &D::NextServiceKM)
        .bind(txtTyre, &D::Tyre)
        .bind(txtSpare, &D::Spare)
        .bind(txtBattery, &D::Battery)
        .bind(dtpLicense, &D::License)
        .add([this](const D& d) { showOptionalDate(dtpDateSold, d.DateSold); },
             [this](D& d) { d.DateSold = optionalDateOf(dtpDateSold); });

    using P = MaintenancePlan;
    // The plan fields are read on their own in save, never through readItem.
    m_planFields.bind(chkMaintPlan, &P::MaintPlan)
        .bind(txtKMCovered, &P::KMCovered)
        .bind(dtpMaintPlanExpiryDate, &P::MaintPlanExpiryDate);
}

void frmAddItem::showItem()
{
    {
        // Signals are blocked so that showing the category does not run categoryChosen and apply
        // that category's prices over the loaded ones.
        const QSignalBlocker block(cboCategory);
        m_fields.show(m_item);
    }
    // After showing, the loaded category is the one the next category change is compared with.
    m_shownCategory = m_item.Category;
    m_detailFields.show(m_item.Details());
    m_planFields.show(m_plan);
    txtCode->setReadOnly(!m_isNew);
    // These enabled states are set directly, because the toggled handlers are not connected when
    // the constructor first calls showItem.
    txtMaxPax->setEnabled(m_item.Pax);
    showPricesExcl();
    dtpDateDisposed->setEnabled(m_item.Disposed);
    cboDisposalReason->setEnabled(m_item.Disposed);
    txtKMCovered->setEnabled(m_plan.MaintPlan);
    dtpMaintPlanExpiryDate->setEnabled(m_plan.MaintPlan);
}

void frmAddItem::readItem(clsItem& i) const
{
    m_fields.read(i);
    m_detailFields.read(i.Details());
}

void frmAddItem::showPricesExcl()
{
    // Without tax the exclusive column is hidden, and there is nothing to work out.
    if (!m_taxAllow)
        return;
    try {
        // The tax tick, the tax code and the typed prices go into a copy of m_item, so the core's
        // exclusive price reflects unsaved edits without changing the item.
        clsItem probe = m_item;
        probe.AllowTax = chkAllowTax->isChecked();
        probe.TaxCode = cboTaxCode->currentData().toInt();
        for (int level = 0; level < clsItem::kPriceLevels; ++level) {
            probe.setPrice(level, txtPrice[level]->money());
            txtPriceExcl[level]->setMoney(probe.PriceExcl(level));
        }
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
}

void frmAddItem::priceExclEdited(int level)
{
    try {
        // This is the reverse of showPricesExcl for a single level: the core turns the typed
        // exclusive price into the inclusive price shown.
        clsItem probe = m_item;
        probe.AllowTax = chkAllowTax->isChecked();
        probe.TaxCode = cboTaxCode->currentData().toInt();
        probe.setPriceExcl(level, txtPriceExcl[level]->money());
        txtPrice[level]->setMoney(probe.Price(level));
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
}

void frmAddItem::categoryChosen()
{
    const QString category = cboCategory->currentData().toString();
    // Only a new, editable item takes category prices. Otherwise the choice is only recorded for
    // the next comparison.
    if (!m_isNew || m_readOnly) {
        m_shownCategory = category;
        return;
    }
    // A new vehicle takes its category's prices.
    try {
        clsItem probe = m_item;
        // A rental price that is not a valid amount counts as an empty Money. TakeCategoryPrices
        // is given the previous category, so it can tell what changed.
        probe.setPrice(0, txtPrice[0]->typedMoney().value_or(Money()));
        probe.Category = category;
        TakeCategoryPrices(m_context, probe, m_shownCategory);
        txtPrice[0]->setMoney(probe.Price(0));
        showPricesExcl();
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    // The chosen category becomes the one compared with next time, even when taking the prices
    // failed.
    m_shownCategory = category;
}

void frmAddItem::disposedTicked(bool ticked)
{
    dtpDateDisposed->setEnabled(ticked);
    cboDisposalReason->setEnabled(ticked);
    // Unticking, or ticking on a new item with no stored code, only changes which fields are
    // enabled.
    if (!ticked || m_isNew)
        return;
    try {
        // The check uses the disposal date that is in the box at the moment of ticking.
        CheckItemCanBeDisposed(m_context, m_item.Code, dtpDateDisposed->date());
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        // The tick is undone with signals blocked, so this handler does not run again for the
        // untick.
        const QSignalBlocker block(chkDisposed);
        chkDisposed->setChecked(false);
        dtpDateDisposed->setEnabled(false);
        cboDisposalReason->setEnabled(false);
    }
}

void frmAddItem::subhireTicked(bool ticked)
{
    if (!ticked)
        return;
    // The probe carries the current hire-purchase tick, so the core judges both ticks together.
    clsItem probe = m_item;
    probe.HirePurchase = chkHirePurchase->isChecked();
    try {
        CheckSubhireAllowed(probe);
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        const QSignalBlocker block(chkSubhireItem);
        chkSubhireItem->setChecked(false);
    }
}

void frmAddItem::hirePurchaseTicked(bool ticked)
{
    if (!ticked)
        return;
    // This mirrors subhireTicked: the probe carries the current sub-hire tick.
    clsItem probe = m_item;
    probe.SubhireItem = chkSubhireItem->isChecked();
    try {
        CheckHirePurchaseAllowed(probe);
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        const QSignalBlocker block(chkHirePurchase);
        chkHirePurchase->setChecked(false);
    }
}

void frmAddItem::showSeasonCategories()
{
    lvwSeasonCategories->setRowCount(0);
    for (const SeasonCategory& s : SeasonCategoriesOf(m_context, m_item.Code)) {
        const int row = lvwSeasonCategories->rowCount();
        lvwSeasonCategories->insertRow(row);
        auto* season = new QTableWidgetItem(s.SeasonDescription);
        // The season id is kept on the first column, where removeSeasonCategory reads it.
        season->setData(Qt::UserRole, s.Season);
        lvwSeasonCategories->setItem(row, 0, season);
        lvwSeasonCategories->setItem(row, 1, new QTableWidgetItem(s.Category));
    }
}

void frmAddItem::addSeasonCategory()
{
    try {
        // This is stored at once for the item code, and the table is then rebuilt from the store.
        SetSeasonCategory(m_context, m_item.Code, cboSeason->currentData().toInt(),
                          cboSeasonCategory->currentData().toString());
        showSeasonCategories();
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
}

void frmAddItem::removeSeasonCategory()
{
    const int row = lvwSeasonCategories->currentRow();
    // With no row selected there is nothing to remove.
    if (row < 0)
        return;
    try {
        RemoveSeasonCategory(m_context, m_item.Code, lvwSeasonCategories->item(row, 0)->data(Qt::UserRole).toInt());
        showSeasonCategories();
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
}

void frmAddItem::showHiddenForUsers()
{
    // Signals are blocked while the entries are built and ticked. Otherwise each setCheckState
    // would fire itemChanged and store the same value again.
    const QSignalBlocker block(lstHiddenForUsers);
    lstHiddenForUsers->clear();
    for (const FleetChoice& user : UserChoices(m_context)) {
        auto* entry = new QListWidgetItem(user.description, lstHiddenForUsers);
        entry->setData(Qt::UserRole, user.code.toInt());
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        // Each user's tick is read from the store one user at a time.
        entry->setCheckState(IsItemHiddenForUser(m_context, m_item.Code, user.code.toInt()) ? Qt::Checked
                                                                                            : Qt::Unchecked);
    }
}

void frmAddItem::setReadOnly()
{
    // m_readOnly also stops categoryChosen from taking prices and stops save from running.
    m_readOnly = true;
    for (int page = 0; page < tabItem->count(); ++page)
        tabItem->widget(page)->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdCancel->setText(QStringLiteral("Close"));
    cmdCancel->setDefault(true);
}

bool frmAddItem::checkNumbers()
{
    // The first numeric field that fails its check gets focus, after its tab is brought to the
    // front.
    for (ctlNumericEdit* field : findChildren<ctlNumericEdit*>()) {
        if (!field->check()) {
            for (int page = 0; page < tabItem->count(); ++page)
                if (tabItem->widget(page)->isAncestorOf(field))
                    tabItem->setCurrentIndex(page);
            field->setFocus();
            return false;
        }
    }
    return true;
}

void frmAddItem::save()
{
    if (m_readOnly || !checkNumbers())
        return;
    // The edits go into a copy, so a failed save leaves m_item as it was loaded.
    clsItem edited = m_item;
    readItem(edited);
    MaintenancePlan plan;
    m_planFields.read(plan);
    // An item that never had a plan keeps none until one is ticked.
    const MaintenancePlan* changedPlan = (plan.MaintPlan || m_plan.MaintPlan) ? &plan : nullptr;
    try {
        // The trimmed code is passed separately, because the code binding does not read it into
        // the item.
        SaveEditedItem(m_context, edited, txtCode->text().trimmed(), m_isNew, changedPlan);
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        return;
    }
    // m_item and m_plan take the saved values only after SaveEditedItem succeeds, and then the
    // dialog is accepted.
    m_item = edited;
    m_plan = plan;
    accept();
}

}  // namespace rvh
