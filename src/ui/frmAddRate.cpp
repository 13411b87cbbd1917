/*
 * Builds and runs the dialog that adds a charge rate when given an empty code, or edits a stored
 * one. The constructor loads or seeds m_rate and builds each field from the rate's current value.
 * It lays the fields out in two columns above the buttons, and wires the price, the tax tick and
 * the tax type to showPriceExcl so the excl figure follows each change. Save runs collect, which
 * checks the price and copies every widget back into m_rate, and then calls SaveChecked. The
 * dialog closes with accept only when that save succeeds; an Error leaves it open with the message
 * shown.
 */
#include "frmAddRate.h"

#include "Context.h"
#include "Errors.h"
#include "PricingWindows.h"
#include "Tax.h"
#include "ctlNumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace rvh {

using namespace pricingui;

frmAddRate::frmAddRate(Context& context, const QString& code, QWidget* parent)
    : QDialog(parent), m_context(context), m_rate(context), m_isNew(code.isEmpty())
{
    const clsParameters& parameters = context.parameters();
    const QString caption = context.captions().RateCaption();
    if (!m_isNew) {
        // Throws before any widget is built, so whoever opens the dialog must catch Error for a
        // rate that has vanished.
        if (!m_rate.RateExist(code))
            throw Error(QStringLiteral("The ") + caption.toLower() + QStringLiteral(" no longer exists."));
        m_rate.LoadFromId(code);
    } else if (parameters.TaxAllow) {
        // A new charge carries the company's usual tax.
        m_rate.TaxCode = parameters.DefaultTaxType;
        // Both sale and purchase tax start at the default; an edited rate keeps its stored codes.
        m_rate.SuppTaxCode = parameters.DefaultTaxType;
    }
    setWindowTitle((m_isNew ? QStringLiteral("Add ") : QStringLiteral("Edit ")) + caption);
    resize(980, 540);

    m_code = lineEdit(this, "txtCode", m_rate.Code);
    m_code->setMaxLength(50);
    // The code is editable only for a new rate, and collect reads it back only in that case.
    m_code->setEnabled(m_isNew);
    m_description = lineEdit(this, "txtDescription", m_rate.Description);
    // With tax in use the typed figure includes tax, so the label says Incl.
    m_priceLabel = new QLabel(parameters.TaxAllow ? QStringLiteral("&Rate Incl") : QStringLiteral("&Rate"), this);
    m_priceLabel->setObjectName(QStringLiteral("lblRate"));
    m_price = new ctlNumericEdit(ctlNumericEdit::Kind::Amount, context.interaction(), parameters.Use4Decimals, this);
    m_price->setObjectName(QStringLiteral("txtRate"));
    m_price->setMoney(m_rate.RateIncl);
    // The label's mnemonic moves focus to the price box.
    m_priceLabel->setBuddy(m_price);
    m_priceExcl = lineEdit(this, "txtRateExcl");
    // The excl figure is never typed; showPriceExcl derives it.
    m_priceExcl->setReadOnly(true);
    m_allowTax = checkBox(this, "chkAllowTax", QStringLiteral("Allow &Tax"), m_rate.AllowTax);
    m_taxCode = new QComboBox(this);
    m_taxCode->setObjectName(QStringLiteral("cboTaxCode"));
    m_suppTaxCode = new QComboBox(this);
    m_suppTaxCode->setObjectName(QStringLiteral("cboSuppTaxCode"));
    fillTaxTypes(m_taxCode, m_rate.TaxCode);
    fillTaxTypes(m_suppTaxCode, m_rate.SuppTaxCode);
    // Without company tax all four tax widgets are disabled, yet collect still reads their values
    // back.
    for (QWidget* w : std::initializer_list<QWidget*>{m_allowTax, m_taxCode, m_suppTaxCode, m_priceExcl})
        w->setEnabled(parameters.TaxAllow);
    m_barcode = lineEdit(this, "txtBarcode", m_rate.Barcode);
    m_pastelCode = lineEdit(this, "txtPastelCode", m_rate.PastelCode);
    m_posCategory = lineEdit(this, "txtPOSCategory", m_rate.POSCategory);
    m_linkedMenuItem = lineEdit(this, "txtLinkedMenuItem", m_rate.LinkedMenuItem);
    m_physicalQty = new QSpinBox(this);
    m_physicalQty->setObjectName(QStringLiteral("txtPhysicalQty"));
    m_physicalQty->setRange(-999999, 999999);
    m_physicalQty->setValue(m_rate.PhysicalQty);

    auto* details = new QFormLayout;
    details->addRow(QStringLiteral("&Code"), m_code);
    details->addRow(QStringLiteral("&Description"), m_description);
    details->addRow(m_priceLabel, m_price);
    details->addRow(QStringLiteral("Rate Excl"), m_priceExcl);
    details->addRow(QString(), m_allowTax);
    details->addRow(QStringLiteral("Tax T&ype"), m_taxCode);
    details->addRow(QStringLiteral("&Purchase Tax Type"), m_suppTaxCode);
    details->addRow(QStringLiteral("&Barcode"), m_barcode);
    details->addRow(QStringLiteral("&Accounting Code"), m_pastelCode);
    details->addRow(QStringLiteral("POS Cate&gory"), m_posCategory);
    details->addRow(QStringLiteral("&Linked Menu Item"), m_linkedMenuItem);
    details->addRow(QStringLiteral("&Quantity in Stock"), m_physicalQty);
    // Codes and descriptions are read whole, not through a slit beside the wide flags.
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_code, m_description, m_price, m_priceExcl, m_taxCode, m_suppTaxCode,
                                         m_barcode, m_pastelCode, m_posCategory, m_linkedMenuItem, m_physicalQty})
        field->setMinimumWidth(220);

    auto* flagsBox = new QGroupBox(QStringLiteral("Used as"), this);
    auto* flagsLayout = new QGridLayout(flagsBox);
    // Each entry pairs an object name with a caption and a pointer to a clsRate member, so one
    // loop builds every box and collect writes it back through the same pointer.
    const std::pair<const char*, std::pair<const char*, bool clsRate::*>> flags[] = {
        {"chkBarItem", {"Bar Item", &clsRate::BarItem}},
        {"chkComponentItem", {"Component Item", &clsRate::ComponentItem}},
        {"chkMenuItem", {"Menu Item", &clsRate::MenuItem}},
        {"chkPOSItem", {"POS Item", &clsRate::POSItem}},
        {"chkShopItem", {"Shop Item", &clsRate::ShopItem}},
        {"chkMultipleItem", {"Multiple Item", &clsRate::MultipleItem}},
        {"chkPayoutItem", {"Payout Item", &clsRate::PayoutItem}},
        {"chkMunicipalItem", {"Municipal Item", &clsRate::MunicipalItem}},
        {"chkDisplayOnInvoice", {"Display On Invoice", &clsRate::DisplayOnInvoice}},
        {"chkScaleItem", {"Scale Item", &clsRate::ScaleItem}},
        {"chkDeductBeforeComm", {"Deduct Before Commission", &clsRate::DeductBeforeComm}},
        {"chkAddBeforeComm", {"Add Before Commission", &clsRate::AddBeforeComm}},
        {"chkRefundableChargeItem", {"Refundable Charge Item", &clsRate::RefundableChargeItem}},
        {"chkWSItem", {"Workshop Item", &clsRate::WSItem}},
        {"chkBlocked", {"Blocked", &clsRate::Blocked}},
    };
    int n = 0;
    for (const auto& [name, flag] : flags) {
        QCheckBox* box = checkBox(flagsBox, name, QLatin1String(flag.first), m_rate.*(flag.second));
        // Three boxes per row: n 4 lands in row 1, column 1, and the 15 flags fill five rows.
        flagsLayout->addWidget(box, n / 3, n % 3);
        // Keeps the box with its member pointer so collect can copy the tick back.
        m_flags.emplace_back(box, flag.second);
        ++n;
    }

    auto* userBox = new QGroupBox(QStringLiteral("User Defined"), this);
    auto* userLayout = new QFormLayout(userBox);
    for (int i = 0; i < clsRate::kUserFields; ++i) {
        // Names count from 1, so i 0 gives txtUserDefined1.
        const QByteArray name = "txtUserDefined" + QByteArray::number(i + 1);
        QLineEdit* field = lineEdit(userBox, name.constData(), m_rate.UserDefined(i));
        // Each row takes its caption from the parameters, by field index.
        userLayout->addRow(parameters.RatesUDFDesc(i), field);
        m_userFields.push_back(field);
    }

    QPushButton* saveButton = button(this, "cmdSave", QStringLiteral("&Save"));
    // Enter triggers Save.
    saveButton->setDefault(true);
    // Escape cancels; Alt+C is the code's.
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    connect(saveButton, &QPushButton::clicked, this, &frmAddRate::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_price, &QLineEdit::textChanged, this, &frmAddRate::showPriceExcl);
    connect(m_allowTax, &QCheckBox::toggled, this, &frmAddRate::showPriceExcl);
    // Any of the three inputs changing recomputes the excl figure.
    connect(m_taxCode, &QComboBox::currentIndexChanged, this, &frmAddRate::showPriceExcl);

    auto* columns = new QHBoxLayout;
    columns->addLayout(details, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(flagsBox);
    right->addWidget(userBox);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // The initial values were set before these connections existed, so the excl figure is filled
    // once here.
    showPriceExcl();
}

void frmAddRate::fillTaxTypes(QComboBox* box, int code)
{
    // None, with data 0, is always the first entry.
    box->addItem(QStringLiteral("0 - None"), 0);
    try {
        collRavlonTaxTypes types(m_context);
        types.LoadAll();
        for (const clsRavlonTaxType& t : types) {
            // Rate id 0 is skipped so None is not listed twice.
            if (t.RavlonTaxRateID == 0)
                continue;
            box->addItem(
                QStringLiteral("%1 - %2 (%3 %)").arg(t.RavlonTaxRateID).arg(t.TaxDescription, t.TaxPercentage.format()),
                t.RavlonTaxRateID);
        }
    } catch (const Error& e) {
        // A failed load shows the error but leaves None in the list, and the code is still
        // selected below.
        showError(m_context.interaction(), e);
    }
    const int index = box->findData(code);
    if (index >= 0) {
        box->setCurrentIndex(index);
    } else {
        box->addItem(QString::number(code), code);
        box->setCurrentIndex(box->count() - 1);
    }
}

void frmAddRate::showPriceExcl()
{
    const std::optional<Money> price = m_price->typedMoney();
    if (!price) {
        // The text is not a number, so no excl figure is shown.
        m_priceExcl->clear();
        return;
    }
    // A scratch rate is used so that m_rate changes only when collect runs.
    clsRate rate(m_context);
    rate.RateIncl = *price;
    rate.AllowTax = m_allowTax->isChecked();
    rate.TaxCode = m_taxCode->currentData().toInt();
    try {
        m_priceExcl->setText(rate.RateExcl().format(m_context.parameters().Use4Decimals));
    } catch (const Error&) {
        // If RateExcl throws, the box is left blank rather than showing a stale figure.
        m_priceExcl->clear();
    }
}

// Returns false and focuses the price when it is not a number, and m_rate is then left untouched.
// Otherwise it copies every field into m_rate.
bool frmAddRate::collect()
{
    const std::optional<Money> price = m_price->typedMoney();
    if (!price) {
        m_context.interaction().inform(QStringLiteral("Please enter the price as a number."), kAppTitle,
                                       Interaction::Icon::Exclamation);
        m_price->setFocus();
        return false;
    }
    if (m_isNew)
        m_rate.Code = m_code->text().trimmed();
    m_rate.Description = m_description->text().trimmed();
    m_rate.RateIncl = *price;
    m_rate.AllowTax = m_allowTax->isChecked();
    m_rate.TaxCode = m_taxCode->currentData().toInt();
    m_rate.SuppTaxCode = m_suppTaxCode->currentData().toInt();
    m_rate.Barcode = m_barcode->text().trimmed();
    m_rate.PastelCode = m_pastelCode->text().trimmed();
    m_rate.POSCategory = m_posCategory->text().trimmed();
    m_rate.LinkedMenuItem = m_linkedMenuItem->text().trimmed();
    m_rate.PhysicalQty = m_physicalQty->value();
    for (const auto& [box, flag] : m_flags)
        m_rate.*flag = box->isChecked();
    for (int i = 0; i < clsRate::kUserFields; ++i)
        m_rate.setUserDefined(i, m_userFields[size_t(i)]->text());
    return true;
}

void frmAddRate::save()
{
    if (!collect())
        return;
    try {
        // The new/edit flag tells SaveChecked which kind of save to make.
        m_rate.SaveChecked(m_isNew);
        // The dialog closes only after a successful save.
        accept();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

}  // namespace rvh
