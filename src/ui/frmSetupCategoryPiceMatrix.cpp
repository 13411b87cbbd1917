/*
 * Edits one customer's discount percentage for each vehicle category in a three-column grid of
 * category, description and discount. The combo box is filled with every category first, because
 * addRow looks up the descriptions in it, and only then does Refresh load the saved discounts.
 * addCategory and removeCategory change only the grid; nothing is stored until save sends every
 * row to SaveCustomerVehCatPrices. Each discount cell keeps its last numeric text under
 * kLastGoodRole, so discountEdited can put it back when a non-number is typed.
 */
#include "frmSetupCategoryPiceMatrix.h"

#include "Context.h"
#include "Errors.h"
#include "PricingWindows.h"
#include "fleet/Category.h"
#include "pricing/PriceMatrices.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

using namespace pricingui;

namespace {
// The first two columns hold the category and its description and are made read-only; only this
// column is edited.
constexpr int kDiscountColumn = 2;
// A per-item data role that holds the last text accepted as a number, kept apart from the text
// shown.
constexpr int kLastGoodRole = Qt::UserRole;
}  // namespace

frmSetupCategoryPiceMatrix::frmSetupCategoryPiceMatrix(Context& context, const QString& customerCode, QWidget* parent)
    : QDialog(parent), m_context(context), m_customer(customerCode)
{
    const clsCaptions& captions = context.captions();
    setWindowTitle(QStringLiteral("Setup Vehicle Category Discount"));
    resize(520, 400);
    auto* customer = new QLabel(captions.CustomerCaption() + QStringLiteral(": ") + customerCode, this);
    customer->setObjectName(QStringLiteral("lblCustomer"));
    m_discounts = grid(this, "grdDiscounts",
                       {captions.CategoryCaption(), QStringLiteral("Description"), QStringLiteral("Discount %")});
    // Any trigger starts an edit, but addRow clears the editable flag on the name and description
    // items, so in effect only discounts are edited.
    m_discounts->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("cboCategory"));
    collCategories categories(context);
    // A failed load is reported and the dialog still opens, with whatever categories the combo box
    // received, possibly none.
    try {
        categories.Load({}, QStringLiteral("CategoryName"));
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    for (const clsCategory& c : categories)
        m_category->addItem(c.CategoryName + QStringLiteral("  -  ") + c.Description, c.CategoryName);

    QPushButton* add = button(this, "cmdAdd", QStringLiteral("&Add"));
    QPushButton* remove = button(this, "cmdRemove", QStringLiteral("&Remove"));
    QPushButton* saveButton = button(this, "cmdSave", QStringLiteral("&Save"));
    QPushButton* close = button(this, "cmdClose", QStringLiteral("&Close"));
    connect(add, &QPushButton::clicked, this, &frmSetupCategoryPiceMatrix::addCategory);
    connect(remove, &QPushButton::clicked, this, &frmSetupCategoryPiceMatrix::removeCategory);
    connect(saveButton, &QPushButton::clicked, this, &frmSetupCategoryPiceMatrix::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_discounts, &QTableWidget::itemChanged, this, &frmSetupCategoryPiceMatrix::discountEdited);

    auto* picker = new QHBoxLayout;
    picker->addWidget(m_category, 1);
    picker->addWidget(add);
    picker->addWidget(remove);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(customer);
    layout->addWidget(m_discounts);
    layout->addLayout(picker);
    layout->addLayout(buttons);
    // This comes after the combo box is filled, because addRow takes the descriptions from it.
    Refresh();
}

void frmSetupCategoryPiceMatrix::Refresh()
{
    // Blocked so that clearing and refilling the grid does not fire itemChanged into
    // discountEdited.
    const QSignalBlocker quiet(m_discounts);
    m_discounts->setRowCount(0);
    try {
        for (const CustomerVehCatPrice& d : LoadCustomerVehCatPrices(m_context, m_customer))
            addRow(d.RateCode, d.DiscountPerc);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void frmSetupCategoryPiceMatrix::addRow(const QString& category, double discount)
{
    // addCategory also calls this outside Refresh, so it blocks the signals itself; nesting inside
    // Refresh's blocker is harmless.
    const QSignalBlocker quiet(m_discounts);
    const int row = m_discounts->rowCount();
    m_discounts->insertRow(row);
    auto* name = new QTableWidgetItem(category);
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    m_discounts->setItem(row, 0, name);
    // Qt::MatchFixedString compares without regard to case. A category not in the combo box gets
    // an empty description.
    const int index = m_category->findData(category, Qt::UserRole, Qt::MatchFixedString);
    auto* description =
        new QTableWidgetItem(index >= 0 ? m_category->itemText(index).section(QStringLiteral("  -  "), 1) : QString());
    description->setFlags(description->flags() & ~Qt::ItemIsEditable);
    m_discounts->setItem(row, 1, description);
    auto* percent = new QTableWidgetItem(QString::number(discount));
    percent->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The starting number is also the first value discountEdited can fall back to.
    percent->setData(kLastGoodRole, percent->text());
    m_discounts->setItem(row, kDiscountColumn, percent);
}

void frmSetupCategoryPiceMatrix::addCategory()
{
    if (m_category->currentIndex() < 0)
        return;
    const QString category = m_category->currentData().toString();
    // A category already in the grid is not added a second time.
    if (!m_discounts->findItems(category, Qt::MatchFixedString).isEmpty())
        return;
    addRow(category, 0);
    // The new row starts at discount 0, and its discount cell opens for editing at once.
    m_discounts->setCurrentCell(m_discounts->rowCount() - 1, kDiscountColumn);
    m_discounts->editItem(m_discounts->item(m_discounts->rowCount() - 1, kDiscountColumn));
}

void frmSetupCategoryPiceMatrix::removeCategory()
{
    const int row = m_discounts->currentRow();
    // With no current row there is nothing to remove.
    if (row < 0)
        return;
    if (m_context.interaction().askYesNo(QStringLiteral("Are you sure you want to remove the selected Category?"),
                                         kAppTitle))
        m_discounts->removeRow(row);
}

void frmSetupCategoryPiceMatrix::discountEdited(QTableWidgetItem* item)
{
    // Only discount cells are checked; other columns are not edited.
    if (item->column() != kDiscountColumn)
        return;
    bool ok = false;
    // The text is trimmed before it is tested, so " 12.5 " counts as a number.
    item->text().trimmed().toDouble(&ok);
    // Blocked so that the setData or setText below does not call this method again.
    const QSignalBlocker quiet(m_discounts);
    if (ok) {
        // The trimmed text becomes the new fallback; the cell itself keeps the text as typed.
        item->setData(kLastGoodRole, item->text().trimmed());
        return;
    }
    m_context.interaction().inform(QStringLiteral("Only numeric values can be entered into this field"),
                                   QStringLiteral("Invalid Input"), Interaction::Icon::Exclamation);
    // For example, typing "abc" over "5" shows the message and the cell goes back to "5".
    item->setText(item->data(kLastGoodRole).toString());
}

void frmSetupCategoryPiceMatrix::save()
{
    std::vector<CustomerVehCatPrice> discounts;
    // Rows are sent in grid order, each as its first-column name and its discount text converted
    // to a double.
    for (int row = 0; row < m_discounts->rowCount(); ++row)
        discounts.push_back(
            {m_discounts->item(row, 0)->text(), m_discounts->item(row, kDiscountColumn)->text().toDouble()});
    try {
        // On success the dialog stays open; only Close shuts it.
        SaveCustomerVehCatPrices(m_context, m_customer, discounts);
        m_context.interaction().inform(QStringLiteral("Saved Successfully."), kAppTitle,
                                       Interaction::Icon::Information);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

}  // namespace rvh
