/*
 * Shows the supplier price rows that BestSupplierPrices returns for one category in a read-only
 * grid and lets the user pick one. The constructor loads and fills the grid. SelectCurrent is
 * reached from the Select button or by activating a cell. It asks for confirmation, copies the row
 * into m_selected and accepts, so Selected holds a chosen row only after an accepted run.
 */
#include "frmSelectBestSuppPrice.h"

#include "Context.h"
#include "Errors.h"
#include "fleet/Supplier.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

frmSelectBestSuppPrice::frmSelectBestSuppPrice(Context& context, const QString& category, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Select ") + supplierCaption(context) + QStringLiteral(" - ") + category);
    resize(520, 220);
    grdSuppliers = new QTableWidget(0, 4, this);
    grdSuppliers->setHorizontalHeaderLabels({supplierCaption(context), QStringLiteral("Rate per Day"),
                                             QStringLiteral("Cost per Day"), QStringLiteral("Profit")});
    grdSuppliers->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSuppliers->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSuppliers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSuppliers->verticalHeader()->hide();
    grdSuppliers->horizontalHeader()->setStretchLastSection(true);
    btnSelect = new QPushButton(QStringLiteral("&Select"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnSelect->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdSuppliers);
    layout->addLayout(buttons);

    connect(btnSelect, &QPushButton::clicked, this, &frmSelectBestSuppPrice::SelectCurrent);
    connect(grdSuppliers, &QTableWidget::cellActivated, this, &frmSelectBestSuppPrice::SelectCurrent);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // A failed load is reported and leaves m_best empty, so the window still opens, with no rows
    // and Select disabled.
    try {
        m_best = BestSupplierPrices(*context.gConnection, category);
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    grdSuppliers->setRowCount(int(m_best.size()));
    for (int row = 0; row < m_best.size(); ++row) {
        const clsSupplierPrice& p = m_best[row];
        // There is one cell per heading in the same order, and every column after the first is
        // right aligned as a number.
        const QString cells[] = {p.Supplier, p.RatePerDay.format(), p.SuppCost.format(), p.Profit.format()};
        for (int col = 0; col < 4; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            if (col > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdSuppliers->setItem(row, col, item);
        }
        // A row that NoProfit flags shows its profit in red but can still be selected.
        if (p.NoProfit())
            grdSuppliers->item(row, 3)->setForeground(QBrush(Qt::red));
    }
    // The first row is selected so that Select or Enter works at once.
    if (!m_best.isEmpty())
        grdSuppliers->selectRow(0);
    btnSelect->setEnabled(!m_best.isEmpty());
}

void frmSelectBestSuppPrice::SelectCurrent()
{
    const int row = grdSuppliers->currentRow();
    // The guard covers no current row (-1) as well as an index past the loaded list.
    if (row < 0 || row >= m_best.size())
        return;
    if (!m_context.interaction().askYesNo(QStringLiteral("Are you sure that the selected supplier is correct?")))
        return;
    // The row is copied into the member, so Selected stays usable after the dialog closes.
    m_selected = m_best[row];
    accept();
}

}  // namespace rvh
