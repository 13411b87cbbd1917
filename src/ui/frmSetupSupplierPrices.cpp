/*
 * A dialog editing one supplier's daily prices per category: each grid row shows one
 * clsSupplierPrice from m_prices with its rate per day and cost per day, both editable, and a
 * read-only profit shown in red when NoProfit holds. Cell edits are parsed and written into
 * m_prices, then the row is redrawn from it, so the grid shows what the collection holds.
 * m_filling keeps priceEdited from reacting while the code writes cells itself. Nothing is stored
 * until Save, and closing with unsaved changes asks first.
 */
#include "frmSetupSupplierPrices.h"

#include "Context.h"
#include "Errors.h"
#include "fleet/Supplier.h"

#include <QBrush>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

frmSetupSupplierPrices::frmSetupSupplierPrices(Context& context, const QString& supplier, QWidget* parent)
    : QDialog(parent), m_context(context), m_prices(context)
{
    setWindowTitle(supplierCaption(context) + QStringLiteral(" Prices - ") + supplier);
    // Falls back to "Category" when no captions are set.
    const QString category = context.gCaptions ? context.gCaptions->CategoryCaption() : QStringLiteral("Category");
    resize(560, 360);
    cboCategory = new QComboBox(this);
    // The leading & makes the caption's first letter the shortcut to the category combo.
    auto* categoryLabel = new QLabel(QStringLiteral("&") + category + QStringLiteral(":"), this);
    categoryLabel->setBuddy(cboCategory);
    btnAdd = new QPushButton(QStringLiteral("&Add"), this);
    btnRemove = new QPushButton(QStringLiteral("&Remove"), this);
    grdPrices = new QTableWidget(0, 4, this);
    grdPrices->setHorizontalHeaderLabels(
        {category, QStringLiteral("Rate per Day"), QStringLiteral("Cost per Day"), QStringLiteral("Profit")});
    grdPrices->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPrices->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPrices->verticalHeader()->hide();
    grdPrices->horizontalHeader()->setStretchLastSection(true);
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(categoryLabel);
    top->addWidget(cboCategory, 1);
    top->addWidget(btnAdd);
    top->addWidget(btnRemove);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdPrices);
    layout->addLayout(buttons);

    connect(btnAdd, &QPushButton::clicked, this, &frmSetupSupplierPrices::addCategory);
    // Removes the current row from m_prices and rebuilds the grid, which relies on grid rows
    // matching the collection's indexes.
    connect(btnRemove, &QPushButton::clicked, this, [this] {
        const int row = grdPrices->currentRow();
        if (row < 0)
            return;
        m_prices.Remove(row);
        fillGrid();
    });
    connect(grdPrices, &QTableWidget::itemChanged, this, &frmSetupSupplierPrices::priceEdited);
    // A failed save is only reported; the dialog stays open and the changes stay pending.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        try {
            m_prices.Save();
        } catch (const Error& e) {
            showError(m_context.interaction(), e);
        }
    });
    connect(btnClose, &QPushButton::clicked, this, &frmSetupSupplierPrices::reject);

    // If either call throws, the error is shown and the grid shows whatever m_prices holds.
    try {
        cboCategory->addItems(CategoryNames(*context.gConnection));
        m_prices.Load(supplier);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    fillGrid();
}

void frmSetupSupplierPrices::fillGrid()
{
    // Without the flag, each setText in showRow would fire itemChanged and run priceEdited.
    m_filling = true;
    grdPrices->setRowCount(m_prices.Count());
    for (int row = 0; row < m_prices.Count(); ++row) {
        // The loop treats the column constants from ColCategory to ColProfit as one unbroken
        // range.
        for (int col = ColCategory; col <= ColProfit; ++col) {
            auto* item = new QTableWidgetItem;
            // Category and profit can't be typed into; profit only reflects the other two columns.
            if (col == ColCategory || col == ColProfit)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (col != ColCategory)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdPrices->setItem(row, col, item);
        }
        showRow(row);
    }
    m_filling = false;
}

void frmSetupSupplierPrices::showRow(int row)
{
    // The old flag is kept so a call from fillGrid leaves it set and a call from priceEdited puts
    // it back to false.
    const bool filling = m_filling;
    m_filling = true;
    const clsSupplierPrice& p = m_prices.Item(row);
    grdPrices->item(row, ColCategory)->setText(p.Category);
    grdPrices->item(row, ColRatePerDay)->setText(p.RatePerDay.format());
    grdPrices->item(row, ColSuppCost)->setText(p.SuppCost.format());
    QTableWidgetItem* profit = grdPrices->item(row, ColProfit);
    profit->setText(p.Profit.format());
    // Red marks a row where NoProfit holds; the default brush is restored otherwise.
    profit->setForeground(p.NoProfit() ? QBrush(Qt::red) : QBrush());
    m_filling = filling;
}

void frmSetupSupplierPrices::priceEdited(QTableWidgetItem* item)
{
    // Skips cells written by the code and changes to columns that can't be edited.
    if (m_filling || (item->column() != ColRatePerDay && item->column() != ColSuppCost))
        return;
    const int row = item->row();
    const std::optional<Money> value = Money::parse(item->text().trimmed());
    // Text that doesn't parse, such as "abc", is refused with a message and m_prices is left
    // unchanged.
    if (!value) {
        m_context.interaction().inform(QStringLiteral("Please enter an amount."), kAppTitle,
                                       Interaction::Icon::Exclamation);
    } else {
        try {
            if (item->column() == ColRatePerDay)
                m_prices.SetRatePerDay(row, *value);
            else
                m_prices.SetSuppCost(row, *value);
        } catch (const Error& e) {
            showError(m_context.interaction(), e);
        }
    }
    // The row is always redrawn: after a refused entry it shows the stored amount again, after a
    // good one the formatted amount and the profit m_prices now holds.
    showRow(row);
}

void frmSetupSupplierPrices::addCategory()
{
    // Nothing is added when no category is chosen.
    if (cboCategory->currentIndex() < 0)
        return;
    try {
        m_prices.Add(cboCategory->currentText());
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        // On failure the grid is left as it was.
        return;
    }
    fillGrid();
    // The cursor goes to the cost cell of the last row, where the new category is expected to be.
    grdPrices->setCurrentCell(m_prices.Count() - 1, ColSuppCost);
    grdPrices->setFocus();
}

void frmSetupSupplierPrices::reject()
{
    // Asks only when IsDirty; answering no keeps the dialog open.
    if (m_prices.IsDirty() && !m_context.interaction().askYesNo(
                                  QStringLiteral("Are you sure you want to exit? All unsaved changes will be lost.")))
        return;
    QDialog::reject();
}

}  // namespace rvh
