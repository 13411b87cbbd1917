/*
 * Implements the charge-line editor: a read-only grid of the lines in the current ICollAddCosts,
 * totals under it, and editors for rate, quantity and remarks with Add, Change and Remove buttons.
 * Selecting a row copies that line into the editors. Add and Change build a line from the editors
 * through lineFromEditors, which prices it against the price matrices for the customer. Afterwards
 * refresh redraws the grid and totals from the list, and changed is emitted. Rates come from
 * LoadAddCostRates; the matrices are created on first use and dropped whenever the rates reload.
 */
#include "ctlAddCosts.h"

#include "Context.h"
#include "Errors.h"
#include "pricing/PriceMatrices.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

namespace {

// The grid's column order. ColumnCount comes last and sizes the grid; ColQty to ColIncl are the
// right-aligned number columns.
enum Column { ColCode, ColDescription, ColQty, ColUnitPrice, ColExcl, ColTax, ColIncl, ColRemarks, ColumnCount };

}  // namespace

ctlAddCosts::ctlAddCosts(Context& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_grid(new QTableWidget(0, ColumnCount, this)), m_rate(new QComboBox(this)),
      m_qty(new QDoubleSpinBox(this)), m_remarks(new QLineEdit(this)),
      m_add(new QPushButton(QStringLiteral("&Add"), this)), m_change(new QPushButton(QStringLiteral("&Change"), this)),
      m_remove(new QPushButton(QStringLiteral("&Remove"), this)), m_totalExcl(new QLabel(this)),
      m_totalTax(new QLabel(this)), m_totalIncl(new QLabel(this))
{
    m_grid->setObjectName(QStringLiteral("grdAddCosts"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Qty"),
                                       QStringLiteral("Unit Price"), QStringLiteral("Excl"), QStringLiteral("Tax"),
                                       QStringLiteral("Incl"), QStringLiteral("Remarks")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_rate->setObjectName(QStringLiteral("cboRate"));
    m_qty->setObjectName(QStringLiteral("txtQty"));
    // Quantity runs from 0 to 999999 with two decimals and starts at 1.
    m_qty->setRange(0, 999999);
    m_qty->setDecimals(2);
    m_qty->setValue(1);
    m_remarks->setObjectName(QStringLiteral("txtRemarks"));
    m_add->setObjectName(QStringLiteral("cmdAdd"));
    m_change->setObjectName(QStringLiteral("cmdChange"));
    m_remove->setObjectName(QStringLiteral("cmdRemove"));
    m_totalExcl->setObjectName(QStringLiteral("lblTotalExcl"));
    m_totalTax->setObjectName(QStringLiteral("lblTotalTax"));
    m_totalIncl->setObjectName(QStringLiteral("lblTotalIncl"));

    auto* editors = new QFormLayout;
    editors->addRow(QStringLiteral("&Rate :"), m_rate);
    editors->addRow(QStringLiteral("&Quantity :"), m_qty);
    editors->addRow(QStringLiteral("Re&marks :"), m_remarks);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_change);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Total Excl :"), this));
    totals->addWidget(m_totalExcl);
    totals->addWidget(new QLabel(QStringLiteral("Tax :"), this));
    totals->addWidget(m_totalTax);
    totals->addWidget(new QLabel(QStringLiteral("Total Incl :"), this));
    totals->addWidget(m_totalIncl);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(totals);
    layout->addLayout(editors);
    layout->addLayout(buttons);

    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &ctlAddCosts::showSelected);
    connect(m_add, &QPushButton::clicked, this, &ctlAddCosts::addLine);
    connect(m_change, &QPushButton::clicked, this, &ctlAddCosts::changeLine);
    connect(m_remove, &QPushButton::clicked, this, &ctlAddCosts::removeLine);
    m_grid->installEventFilter(this);

    // Rates load first so the combo is filled. refresh then shows an empty grid, with Add disabled
    // until setList gives a list.
    reloadRates();
    refresh();
}

bool ctlAddCosts::eventFilter(QObject* watched, QEvent* event)
{
    // Delete on the list removes the selected line.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeLine();
        // The key is consumed even when there is no list or selection, in which case removeLine
        // does nothing.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ctlAddCosts::setList(ICollAddCosts* list)
{
    m_list = list;
    // Redraws at once, so the grid, totals and buttons follow the new list.
    refresh();
}

ctlAddCosts::~ctlAddCosts() = default;

void ctlAddCosts::setCustomer(const QString& customerCode)
{
    // Only stored here; lines already in the list keep their prices until they are changed.
    m_customerCode = customerCode;
}

void ctlAddCosts::reloadRates()
{
    m_rate->clear();
    // Dropping the matrices makes the next priced line read them again.
    m_matrices.reset();
    try {
        m_rates = LoadAddCostRates(m_context);
    } catch (const Error& e) {
        // After a load failure the combo stays empty, so lineFromEditors refuses every line until
        // the rates load.
        m_rates.clear();
        showError(m_context.interaction(), e);
    }
    for (const AddCostRate& rate : m_rates)
        m_rate->addItem(rate.Code + QStringLiteral(" - ") + rate.Description, rate.Code);
}

void ctlAddCosts::refresh()
{
    // Amounts show four decimals only when parameters are loaded and ask for it.
    const bool fourDecimals = m_context.gParameters && m_context.gParameters->Use4Decimals;
    const int count = m_list ? m_list->Count() : 0;
    // Rows are rebuilt from the list on every call; addLine and changeLine select their row again
    // afterwards.
    m_grid->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const clsAddCost& line = m_list->Item(row);
        const QStringList cells{line.RateCode(),
                                line.Description(),
                                QString::number(line.Qty()),
                                line.UnitPrice().format(fourDecimals),
                                line.Excl().format(fourDecimals),
                                line.Tax().format(fourDecimals),
                                line.Amount().format(fourDecimals),
                                line.Remarks};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column >= ColQty && column <= ColIncl)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, column, item);
        }
    }
    m_grid->resizeColumnsToContents();
    m_totalExcl->setText((m_list ? m_list->TotalExcl() : Money()).format(fourDecimals));
    m_totalTax->setText((m_list ? m_list->TotalTax() : Money()).format(fourDecimals));
    m_totalIncl->setText((m_list ? m_list->TotalIncl() : Money()).format(fourDecimals));
    // With no list, Add is disabled and the totals show an empty Money; Change and Remove also
    // need a selected row.
    const bool editable = m_list != nullptr;
    m_add->setEnabled(editable);
    m_change->setEnabled(editable && selectedRow() >= 0);
    m_remove->setEnabled(editable && selectedRow() >= 0);
}

int ctlAddCosts::selectedRow() const
{
    const QList<QTableWidgetItem*> selected = m_grid->selectedItems();
    // Rows are selected whole and one at a time, so the first selected item gives the row; -1
    // means nothing is selected.
    return selected.isEmpty() ? -1 : selected.first()->row();
}

void ctlAddCosts::showSelected()
{
    const int row = selectedRow();
    m_change->setEnabled(m_list && row >= 0);
    m_remove->setEnabled(m_list && row >= 0);
    if (!m_list || row < 0)
        return;
    const clsAddCost& line = m_list->Item(row);
    // The code is matched without regard to case (MatchFixedString). A rate no longer in the list
    // gives index -1, which leaves the combo blank.
    m_rate->setCurrentIndex(m_rate->findData(line.RateCode(), Qt::UserRole, Qt::MatchFixedString));
    m_qty->setValue(line.Qty());
    m_remarks->setText(line.Remarks);
}

bool ctlAddCosts::lineFromEditors(clsAddCost& line)
{
    const int index = m_rate->currentIndex();
    // An empty combo, or one with no current item, gives -1.
    if (index < 0 || index >= int(m_rates.size())) {
        const QString rateWord = m_context.gCaptions ? m_context.gCaptions->RateCaption() : QStringLiteral("Rate");
        m_context.interaction().inform(QStringLiteral("Please select a ") + rateWord.toLower() + QStringLiteral("."),
                                       kAppTitle, Interaction::Icon::Exclamation);
        m_rate->setFocus();
        return false;
    }
    const AddCostRate& rate = m_rates[size_t(index)];
    line.Remarks = m_remarks->text().trimmed();
    line.setRate(rate);
    line.setQty(m_qty->value());
    // The matrices are read once, on the first line priced.
    if (!m_matrices)
        m_matrices = std::make_unique<clsPriceMatricesMaster>(m_context);
    // Pricing runs after the rate and quantity are set on the line.
    ApplyBestPrice(line, *m_matrices, m_customerCode);
    return true;
}

void ctlAddCosts::addLine()
{
    if (!m_list)
        return;
    try {
        clsAddCost line(m_context);
        // A refused line or an Error adds nothing and emits no changed.
        if (!lineFromEditors(line))
            return;
        m_list->AddAddCost(line);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return;
    }
    refresh();
    // The new line is the last row. Selecting it fills the editors again through showSelected.
    m_grid->selectRow(m_list->Count() - 1);
    emit changed();
}

void ctlAddCosts::changeLine()
{
    const int row = selectedRow();
    if (!m_list || row < 0)
        return;
    try {
        clsAddCost& line = m_list->Item(row);
        // The line is edited as a copy and written back only when the editors are valid, so a
        // refusal or an Error leaves the stored line as it was.
        clsAddCost edited = line;
        if (!lineFromEditors(edited))
            return;
        line = edited;
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return;
    }
    refresh();
    m_grid->selectRow(row);
    emit changed();
}

void ctlAddCosts::removeLine()
{
    const int row = selectedRow();
    if (!m_list || row < 0)
        return;
    // Unlike Add and Change, no row is selected again afterwards.
    m_list->Remove(row);
    refresh();
    emit changed();
}

}  // namespace rvh
