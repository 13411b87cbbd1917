/*
 * Edits per-rate prices in three matrices: specials, customers and customer categories. m_matrix
 * picks the matrix and m_key picks whose prices are shown. matrixChosen refills the keys,
 * showPrices lists the key's prices beside each rate's description, and picking a row copies its
 * rate and prices into the editor. Add, Update and Remove change the matrices held by m_matrices,
 * Save writes them, and closing offers to save when any of the three has changes. Editing either
 * price recomputes the other through a copy of the chosen rate.
 */
#include "frmSetupRatePriceMatrices.h"

#include "Context.h"
#include "Errors.h"
#include "PricingWindows.h"
#include "Tax.h"
#include "ctlNumericEdit.h"
#include "customers/Customer.h"
#include "customers/CustomerStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace rvh {

using namespace pricingui;

frmSetupRatePriceMatrices::frmSetupRatePriceMatrices(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_matrices(std::make_unique<clsPriceMatricesMaster>(context)),
      m_rates(context)
{
    const clsCaptions& captions = context.captions();
    setWindowTitle(QStringLiteral("Setup ") + captions.RateCaption() + QStringLiteral(" Price Matrices"));
    resize(640, 480);
    // The rates are loaded once here; m_rate and the grid's description column both come from this
    // list.
    m_rates.Load({}, QStringLiteral("Code"));

    m_matrix = new QComboBox(this);
    m_matrix->setObjectName(QStringLiteral("cboMatrix"));
    // currentIndex is compared with SpecialPrices, CustomerPrices and CustomerCategoryPrices, so
    // this item order and those values must agree.
    m_matrix->addItems({QStringLiteral("Specials"), captions.CustomerCaptionPlural(),
                        captions.CustomerCaption() + QStringLiteral(" Categories")});
    m_key = new QComboBox(this);
    m_key->setObjectName(QStringLiteral("cboKey"));
    // NoInsert keeps typed keys out of the list when m_key is editable; the typed text is still
    // read through currentText.
    m_key->setInsertPolicy(QComboBox::NoInsert);
    m_prices = grid(this, "grdPrices",
                    {captions.RateCaption(), QStringLiteral("Description"), QStringLiteral("Price Excl"),
                     QStringLiteral("Price Incl")});
    m_rate = new QComboBox(this);
    m_rate->setObjectName(QStringLiteral("cboRate"));
    for (const clsRate& r : m_rates)
        m_rate->addItem(r.Code + QStringLiteral(" - ") + r.Description, r.Code);
    const auto priceField = [&](const char* name) {
        auto* field = new ctlNumericEdit(ctlNumericEdit::Kind::Amount, context.interaction(), true, this);
        field->setObjectName(QString::fromLatin1(name));
        field->clear();
        return field;
    };
    m_excl = priceField("txtExcl");
    m_incl = priceField("txtIncl");

    QPushButton* add = button(this, "cmdAdd", QStringLiteral("&Add"));
    QPushButton* update = button(this, "cmdUpdate", QStringLiteral("&Update"));
    QPushButton* remove = button(this, "cmdRemove", QStringLiteral("&Remove"));
    QPushButton* saveButton = button(this, "cmdSave", QStringLiteral("&Save"));
    QPushButton* close = button(this, "cmdClose", QStringLiteral("&Close"));
    // matrixChosen blocks m_key's signals while refilling it, then calls showPrices itself.
    connect(m_matrix, &QComboBox::currentIndexChanged, this, &frmSetupRatePriceMatrices::matrixChosen);
    // currentTextChanged fires on each keystroke in an editable key, so the grid refreshes while a
    // code is typed.
    connect(m_key, &QComboBox::currentTextChanged, this, &frmSetupRatePriceMatrices::showPrices);
    connect(m_prices, &QTableWidget::itemSelectionChanged, this, &frmSetupRatePriceMatrices::priceChosen);
    connect(m_rate, &QComboBox::currentIndexChanged, this, &frmSetupRatePriceMatrices::rateChosen);
    connect(m_excl, &QLineEdit::textEdited, this, &frmSetupRatePriceMatrices::exclEdited);
    connect(m_incl, &QLineEdit::textEdited, this, &frmSetupRatePriceMatrices::inclEdited);
    connect(add, &QPushButton::clicked, this, &frmSetupRatePriceMatrices::addPrice);
    connect(update, &QPushButton::clicked, this, &frmSetupRatePriceMatrices::updatePrice);
    connect(remove, &QPushButton::clicked, this, &frmSetupRatePriceMatrices::removePrice);
    connect(saveButton, &QPushButton::clicked, this, &frmSetupRatePriceMatrices::save);
    connect(close, &QPushButton::clicked, this, &frmSetupRatePriceMatrices::reject);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("&Prices For"), m_matrix);
    top->addRow(QStringLiteral("&Of"), m_key);
    auto* editor = new QFormLayout;
    editor->addRow(captions.RateCaption(), m_rate);
    editor->addRow(QStringLiteral("Price E&xcl"), m_excl);
    editor->addRow(QStringLiteral("Price &Incl"), m_incl);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add);
    rowButtons->addWidget(update);
    rowButtons->addWidget(remove);
    rowButtons->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_prices);
    layout->addLayout(editor);
    layout->addLayout(rowButtons);
    layout->addLayout(buttons);
    // These run by hand because the signals were connected after the items were added. They fill
    // the keys, the grid and the editor's prices for the first matrix and rate.
    matrixChosen();
    rateChosen();
}

void frmSetupRatePriceMatrices::matrixChosen()
{
    // The block stops clearing and refilling from calling showPrices once per item; it is called
    // once at the end.
    const QSignalBlocker quiet(m_key);
    m_key->clear();
    const int matrix = m_matrix->currentIndex();
    // Specials can only be picked from the list by ID; customer codes and category numbers may
    // also be typed.
    m_key->setEditable(matrix != SpecialPrices);
    try {
        if (matrix == SpecialPrices) {
            for (const clsSpecial& s : m_matrices->Specials())
                m_key->addItem(s.Description, s.ID);
        } else if (matrix == CustomerPrices) {
            // The customers of the workstation's ledger, the package's when one is linked.
            for (const auto& [code, name] : clsCustomerStore::For(m_context)->Descriptions())
                m_key->addItem(code);
        } else {
            // std::set drops duplicates and sorts, so customers in categories 3, 1 and 3 give the
            // keys 1 and 3.
            std::set<int> categories;
            for (const clsCustomer& customer : clsCustomerStore::For(m_context)->ListCustomers())
                categories.insert(customer.Category);
            for (int category : categories)
                m_key->addItem(QString::number(category));
        }
    } catch (const Error& e) {
        // After a failure, the keys added so far stay, and showPrices still runs.
        showError(m_context.interaction(), e);
    }
    showPrices();
}

void frmSetupRatePriceMatrices::showPrices()
{
    std::vector<clsRatePrice> prices;
    const QString key = m_key->currentText().trimmed();
    switch (m_matrix->currentIndex()) {
    case SpecialPrices:
        // With no specials the index is -1, no prices are fetched, and the grid is emptied.
        if (m_key->currentIndex() >= 0)
            prices = m_matrices->GetPricesForSpecial(m_key->currentData().toLongLong());
        break;
    case CustomerPrices:
        if (!key.isEmpty())
            prices = m_matrices->GetPricesForCustomer(key);
        break;
    default:
        // Text such as "A1" shows no prices, while "007" reads as category 7.
        if (bool ok = false; key.toInt(&ok), ok)
            prices = m_matrices->GetPricesForCustomerCategory(key.toInt());
        break;
    }
    // The block stops the rebuild from calling priceChosen and overwriting the editor.
    const QSignalBlocker quiet(m_prices);
    m_prices->setRowCount(int(prices.size()));
    for (int row = 0; row < int(prices.size()); ++row) {
        const clsRatePrice& p = prices[size_t(row)];
        const int rate = m_rates.Find(p.RateCode);
        setCell(m_prices, row, 0, p.RateCode);
        // A code not among the loaded rates gets an empty description instead of failing.
        setCell(m_prices, row, 1, rate >= 0 ? m_rates.Item(rate).Description : QString());
        setCell(m_prices, row, 2, p.ExclUnitPrice.format(true), true);
        setCell(m_prices, row, 3, p.InclUnitPrice.format(true), true);
    }
}

void frmSetupRatePriceMatrices::priceChosen()
{
    const int row = m_prices->currentRow();
    if (row < 0)
        return;
    // MatchFixedString compares strings case-insensitively, so the row's code finds its rate
    // whatever its case. When no rate matches, m_rate keeps its current rate but the prices are
    // still copied.
    const int index = m_rate->findData(m_prices->item(row, 0)->text(), Qt::UserRole, Qt::MatchFixedString);
    if (index >= 0)
        m_rate->setCurrentIndex(index);
    // This comes after setCurrentIndex because that runs rateChosen, which fills in the rate's own
    // prices; the row's prices then replace them.
    m_excl->setText(m_prices->item(row, 2)->text());
    m_incl->setText(m_prices->item(row, 3)->text());
}

void frmSetupRatePriceMatrices::rateChosen()
{
    // The rate's own price is the starting point of a new price.
    const clsRate* rate = m_rates.GetRate(m_rate->currentData().toString());
    if (!rate)
        return;
    // Incl is set outside the try, so it still shows when RateExcl throws.
    m_incl->setText(rate->RateIncl.format(true));
    try {
        m_excl->setText(rate->RateExcl().format(true));
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void frmSetupRatePriceMatrices::exclEdited()
{
    clsRate* rate = m_rates.GetRate(m_rate->currentData().toString());
    // typedMoney is empty when the text is not an amount; the other field is then left as it was.
    const std::optional<Money> excl = m_excl->typedMoney();
    if (!rate || !excl)
        return;
    // The copy leaves the rate in m_rates unchanged; only the shown incl price follows the typed
    // excl.
    clsRate priced = *rate;
    priced.setRateExcl(*excl);
    // setText does not emit textEdited, so this does not set off inclEdited in return.
    m_incl->setText(priced.RateIncl.format(true));
}

void frmSetupRatePriceMatrices::inclEdited()
{
    clsRate* rate = m_rates.GetRate(m_rate->currentData().toString());
    const std::optional<Money> incl = m_incl->typedMoney();
    if (!rate || !incl)
        return;
    clsRate priced = *rate;
    priced.RateIncl = *incl;
    m_excl->setText(priced.RateExcl().format(true));
}

bool frmSetupRatePriceMatrices::edited(QString& rate, Money& excl, Money& incl)
{
    Interaction& ui = m_context.interaction();
    // Specials need a listed item; the other two matrices need non-blank text, typed or listed.
    if (m_matrix->currentIndex() == SpecialPrices ? m_key->currentIndex() < 0
                                                  : m_key->currentText().trimmed().isEmpty()) {
        ui.inform(QStringLiteral("Please choose whose prices these are first."), kAppTitle,
                  Interaction::Icon::Exclamation);
        return false;
    }
    // Category keys must parse as an int, so "12" passes and "12a" fails.
    if (m_matrix->currentIndex() == CustomerCategoryPrices) {
        bool ok = false;
        m_key->currentText().trimmed().toInt(&ok);
        if (!ok) {
            ui.inform(QStringLiteral("Only numeric values can be entered into this field"),
                      QStringLiteral("Invalid Input"), Interaction::Icon::Exclamation);
            return false;
        }
    }
    const std::optional<Money> e = m_excl->typedMoney();
    const std::optional<Money> i = m_incl->typedMoney();
    // The call needs a chosen rate and both fields readable as amounts; the output arguments are
    // only written on success.
    if (m_rate->currentIndex() < 0 || !e || !i) {
        ui.inform(QStringLiteral("Only numeric values can be entered into this field"), QStringLiteral("Invalid Input"),
                  Interaction::Icon::Exclamation);
        return false;
    }
    rate = m_rate->currentData().toString();
    excl = *e;
    incl = *i;
    return true;
}

void frmSetupRatePriceMatrices::addPrice()
{
    QString rate;
    Money excl, incl;
    if (!edited(rate, excl, incl))
        return;
    const QString key = m_key->currentText().trimmed();
    bool added = false;
    switch (m_matrix->currentIndex()) {
    case SpecialPrices:
        added = m_matrices->SpecialRatePrices().Add(m_key->currentData().toLongLong(), rate, excl, incl);
        break;
    case CustomerPrices:
        added = m_matrices->CustomerRatePrices().Add(key, rate, excl, incl);
        break;
    default:
        added = m_matrices->CustomerCategoryRatePrices().Add(key.toInt(), rate, excl, incl);
        break;
    }
    // A false result from Add is reported as this rate already having a price for the key; the
    // grid is refreshed either way.
    if (!added)
        m_context.interaction().inform(QStringLiteral("This ") + m_context.captions().RateCaption().toLower() +
                                           QStringLiteral(" already has a price here."),
                                       kAppTitle, Interaction::Icon::Exclamation);
    showPrices();
}

void frmSetupRatePriceMatrices::updatePrice()
{
    QString rate;
    Money excl, incl;
    if (!edited(rate, excl, incl))
        return;
    const QString key = m_key->currentText().trimmed();
    // The key is read the same way as in addPrice: a special's ID from the item data, a customer's
    // code as text, or a category as an int.
    switch (m_matrix->currentIndex()) {
    case SpecialPrices:
        m_matrices->SpecialRatePrices().Edit(m_key->currentData().toLongLong(), rate, excl, incl);
        break;
    case CustomerPrices:
        m_matrices->CustomerRatePrices().Edit(key, rate, excl, incl);
        break;
    default:
        m_matrices->CustomerCategoryRatePrices().Edit(key.toInt(), rate, excl, incl);
        break;
    }
    showPrices();
}

void frmSetupRatePriceMatrices::removePrice()
{
    const int row = m_prices->currentRow();
    if (row < 0)
        return;
    if (!m_context.interaction().askYesNo(QStringLiteral("Are you sure you want to remove the selected price ?"),
                                          kAppTitle))
        return;
    // The rate comes from the selected row, not from m_rate, so the editor's values play no part
    // in a removal.
    const QString rate = m_prices->item(row, 0)->text();
    const QString key = m_key->currentText().trimmed();
    switch (m_matrix->currentIndex()) {
    case SpecialPrices:
        m_matrices->SpecialRatePrices().Remove(m_key->currentData().toLongLong(), rate);
        break;
    case CustomerPrices:
        m_matrices->CustomerRatePrices().Remove(key, rate);
        break;
    default:
        m_matrices->CustomerCategoryRatePrices().Remove(key.toInt(), rate);
        break;
    }
    showPrices();
}

bool frmSetupRatePriceMatrices::save()
{
    try {
        // On failure the error is shown, and the false result tells reject to keep the dialog
        // open.
        m_matrices->Save();
        m_context.interaction().inform(QStringLiteral("Saved Successfully."), kAppTitle,
                                       Interaction::Icon::Information);
        return true;
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return false;
    }
}

// This overrides QDialog::reject, so both the Close button and the Escape key pass through here.
void frmSetupRatePriceMatrices::reject()
{
    const bool changed = m_matrices->SpecialRatePrices().HasChanges() ||
                         m_matrices->CustomerRatePrices().HasChanges() ||
                         m_matrices->CustomerCategoryRatePrices().HasChanges();
    // The dialog closes when nothing changed, when the answer is no, or when the save succeeds;
    // only a failed save keeps it open.
    if (changed && m_context.interaction().askYesNo(QStringLiteral("Do you wish to save the changes ?")) && !save())
        return;
    QDialog::reject();
}

}  // namespace rvh
