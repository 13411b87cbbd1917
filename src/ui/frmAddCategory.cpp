/*
 * Lays out a category form in groups and ties each field to a clsCategory member through m_fields,
 * which shows the category in the widgets and reads them back. A non-empty name loads that
 * category and locks the name field; an empty one makes a new category. Save first has every
 * numeric field check its text, then reads the fields into a copy, validates it and stores it with
 * SaveNew or Save, so a refused value or a failed save leaves m_category unchanged. The sub-hire
 * box switches the rates frame between selling prices only and selling beside buying prices.
 */
#include "frmAddCategory.h"

#include "Context.h"
#include "Errors.h"
#include "FleetForms.h"
#include "ctlNumericEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

frmAddCategory::frmAddCategory(Context& context, const QString& name, QWidget* parent)
    : QDialog(parent), m_context(context), m_category(context), m_isNew(name.isEmpty())
{
    // Captions give the category and distance-unit words; the Use4Decimals parameter sets how many
    // decimals every amount field shows.
    const clsCaptions& captions = *context.gCaptions;
    const bool four = context.gParameters->Use4Decimals;
    Interaction& interaction = context.interaction();
    // Each call creates a new amount field with this dialog's interaction and decimals.
    const auto amount = [&] { return new ctlNumericEdit(ctlNumericEdit::Kind::Amount, interaction, four, this); };

    txtCategoryName = new QLineEdit(this);
    txtCategoryName->setMaxLength(50);
    txtDescription = new QLineEdit(this);
    chkSubhireCategory = new QCheckBox(QStringLiteral("S&ub-hire Category"), this);
    chkNonVATAble = new QCheckBox(QStringLiteral("&Non VATable"), this);

    fraRates = new QGroupBox(this);
    lblSelling = new QLabel(QStringLiteral("Selling"), fraRates);
    lblBuying = new QLabel(QStringLiteral("Buying"), fraRates);
    lblFreeKM = new QLabel(QStringLiteral("Free ") + captions.OdometerUnit(), fraRates);
    // Fields are created alternating selling and buying, and Qt's default tab order follows
    // creation, so Tab runs across each rate row before going down.
    txtRentalPrice = amount();
    txtBuyingPrice[0] = amount();
    txtInsurancePrice = amount();
    txtBuyingPrice[1] = amount();
    txtContractPrice = amount();
    txtBuyingPrice[2] = amount();
    // Free distance is a whole number, not an amount.
    txtFreeKM = new ctlNumericEdit(ctlNumericEdit::Kind::Whole, interaction, four, this);
    txtBuyingPrice[3] = amount();
    auto* rates = new QGridLayout(fraRates);
    rates->addWidget(lblSelling, 0, 1);
    rates->addWidget(lblBuying, 0, 2);
    const QString rows[] = {QStringLiteral("Rental Per Day"), QStringLiteral("Insurance"),
                            QStringLiteral("Contract Fee")};
    // The selling column of each rate row; index 3 is the free distance, labelled by lblFreeKM so
    // its caption carries the odometer unit.
    ctlNumericEdit* selling[] = {txtRentalPrice, txtInsurancePrice, txtContractPrice, txtFreeKM};
    for (int i = 0; i < 4; ++i) {
        if (i < 3)
            rates->addWidget(new QLabel(rows[i], fraRates), i + 1, 0);
        else
            rates->addWidget(lblFreeKM, i + 1, 0);
        rates->addWidget(selling[i], i + 1, 1);
        rates->addWidget(txtBuyingPrice[i], i + 1, 2);
    }
    // Row 5 takes the spare height, keeping the four rate rows at the top of the frame.
    rates->setRowStretch(5, 1);

    auto* cover = new QGroupBox(QStringLiteral("Insurance Cover"), this);
    txtInsStandardPremium = amount();
    txtInsStandardAmount = amount();
    txtInsSuperPremium = amount();
    txtInsSuperAmount = amount();
    auto* coverForm = new QFormLayout(cover);
    coverForm->addRow(QStringLiteral("Standard Premium:"), txtInsStandardPremium);
    coverForm->addRow(QStringLiteral("Standard Excess:"), txtInsStandardAmount);
    coverForm->addRow(QStringLiteral("Super Premium:"), txtInsSuperPremium);
    coverForm->addRow(QStringLiteral("Super Excess:"), txtInsSuperAmount);

    auto* other = new QGroupBox(QStringLiteral("Other Prices"), this);
    txtActivePrice = amount();
    txtSupplierRentalPrice = amount();
    txtMarketPricePerFloorspace = amount();
    txtActualPricePerFloorspace = amount();
    txtRateUDFDesc = new QLineEdit(this);
    txtRateUDFDesc->setMaxLength(50);
    auto* otherForm = new QFormLayout(other);
    otherForm->addRow(QStringLiteral("Active Price:"), txtActivePrice);
    otherForm->addRow(QStringLiteral("Supplier Rental:"), txtSupplierRentalPrice);
    otherForm->addRow(QStringLiteral("Market Price Per Floorspace:"), txtMarketPricePerFloorspace);
    otherForm->addRow(QStringLiteral("Actual Price Per Floorspace:"), txtActualPricePerFloorspace);
    otherForm->addRow(QStringLiteral("User Defined Rate:"), txtRateUDFDesc);

    txtDetailedNotes = new QPlainTextEdit(this);
    // Tab leaves the notes instead of typing a tab character.
    txtDetailedNotes->setTabChangesFocus(true);

    auto* head = new QFormLayout;
    head->addRow(captions.CategoryCaption() + QStringLiteral(":"), txtCategoryName);
    head->addRow(QStringLiteral("&Description:"), txtDescription);
    head->addRow(QString(), chkSubhireCategory);
    head->addRow(QString(), chkNonVATAble);

    auto* prices = new QGridLayout;
    // The rates frame spans both rows, beside the cover group and the other-prices group.
    prices->addWidget(fraRates, 0, 0, 2, 1);
    prices->addWidget(cover, 0, 1);
    prices->addWidget(other, 1, 1);

    auto* buttons = new QDialogButtonBox(this);
    cmdSave = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdSave->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(prices);
    layout->addWidget(new QLabel(QStringLiteral("Detailed Notes:"), this));
    layout->addWidget(txtDetailedNotes);
    layout->addWidget(buttons);
    resize(760, 540);

    if (!m_isNew) {
        m_category.LoadFromId(name);
        // A loaded category's name stays fixed; only the other fields can change.
        txtCategoryName->setReadOnly(true);
    }
    setWindowTitle((m_isNew ? QStringLiteral("Add ") : QStringLiteral("Edit ")) + captions.CategoryCaption());
    using C = clsCategory;
    // Each bind pairs a widget with a getter and setter or with a member pointer; show copies the
    // members into the widgets and read copies them back. The name's setter trims the typed text.
    m_fields
        .bind(
            txtCategoryName, [](const C& c) { return c.CategoryName; },
            [](C& c, const QString& typed) { c.CategoryName = typed.trimmed(); })
        .bind(txtDescription, &C::Description)
        .bind(chkSubhireCategory, &C::SubhireCategory)
        .bind(chkNonVATAble, &C::NonVATAble)
        .bind(txtRentalPrice, &C::RentalPrice)
        .bind(txtInsurancePrice, &C::InsurancePrice)
        .bind(txtContractPrice, &C::ContractPrice)
        .bind(txtFreeKM, &C::FreeKM)
        .bind(txtInsStandardPremium, &C::InsStandardPremium)
        .bind(txtInsStandardAmount, &C::InsStandardAmount)
        .bind(txtInsSuperPremium, &C::InsSuperPremium)
        .bind(txtInsSuperAmount, &C::InsSuperAmount)
        .bind(txtActivePrice, &C::ActivePrice)
        .bind(txtSupplierRentalPrice, &C::SupplierRentalPrice)
        .bind(txtMarketPricePerFloorspace, &C::MarketPricePerFloorspace)
        .bind(txtActualPricePerFloorspace, &C::ActualPricePerFloorspace)
        .bind(txtRateUDFDesc, &C::RateUDFDesc)
        .bind(txtDetailedNotes, &C::DetailedNotes);
    // The buying prices are bound by index through accessor lambdas, each capturing its own i.
    for (int i = 0; i < clsCategory::kBuyingPrices; ++i)
        m_fields.bind(
            txtBuyingPrice[i], [i](const C& c) { return c.BuyingPrice(i); },
            [i](C& c, Money price) { c.setBuyingPrice(i, price); });
    // Fields are filled before showSubhire so the loaded sub-hire flag sets up the frame.
    m_fields.show(m_category);
    showSubhire();

    connect(chkSubhireCategory, &QCheckBox::toggled, this, &frmAddCategory::showSubhire);
    connect(cmdSave, &QPushButton::clicked, this, &frmAddCategory::save);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAddCategory::showSubhire()
{
    const bool subhire = chkSubhireCategory->isChecked();
    // Sub-hire categories show negotiated rates; otherwise the title says whether the rates
    // include tax, following the TaxAllow parameter.
    if (subhire)
        fraRates->setTitle(QStringLiteral("Negotiated Rates"));
    else if (m_context.gParameters->TaxAllow)
        fraRates->setTitle(QStringLiteral("Applicable Rates Incl Tax"));
    else
        fraRates->setTitle(QStringLiteral("Applicable Rates"));
    lblSelling->setVisible(subhire);
    lblBuying->setVisible(subhire);
    // Buying prices and their column labels show only for a sub-hire category.
    for (ctlNumericEdit* buying : txtBuyingPrice)
        buying->setVisible(subhire);
}

bool frmAddCategory::checkNumbers()
{
    // Checks the numeric fields in the order findChildren returns them; the first refused one has
    // already told the user and taken the focus, and the rest are left unchecked.
    for (ctlNumericEdit* field : findChildren<ctlNumericEdit*>())
        if (!field->check())
            return false;
    return true;
}

void frmAddCategory::save()
{
    // Checking first stores each typed number in its field, so read picks up the accepted values.
    if (!checkNumbers())
        return;
    clsCategory edited = m_category;
    m_fields.read(edited);
    try {
        // Validate throws on a category it refuses; showError reports it and the dialog stays
        // open.
        edited.Validate();
        // A new category is inserted with SaveNew, an existing one updated with Save.
        if (m_isNew)
            edited.SaveNew();
        else
            edited.Save();
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        return;
    }
    // Only after a successful save does category() return the edited values.
    m_category = edited;
    accept();
}

}  // namespace rvh
