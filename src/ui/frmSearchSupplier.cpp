#include "frmSearchSupplier.h"

#include "Context.h"
#include "Errors.h"
#include "frmAddSupplier.h"
#include "frmImportSupplierPrices.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

frmSearchSupplier::frmSearchSupplier(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_suppliers(context)
{
    setWindowTitle(context.gCaptions ? context.gCaptions->SupplierCaptionPlural()
                                     : supplierCaption(context) + QStringLiteral("s"));
    resize(640, 420);
    txtSearch = new QLineEdit(this);
    txtSearch->setPlaceholderText(QStringLiteral("Code or name"));
    auto* searchLabel = new QLabel(QStringLiteral("&Find:"), this);
    searchLabel->setBuddy(txtSearch);
    grdSuppliers = new QTableWidget(0, 4, this);
    grdSuppliers->setHorizontalHeaderLabels(
        {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Telephone"), QStringLiteral("E-mail")});
    grdSuppliers->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSuppliers->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSuppliers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSuppliers->verticalHeader()->hide();
    grdSuppliers->horizontalHeader()->setStretchLastSection(true);
    btnNew = new QPushButton(QStringLiteral("&New"), this);
    btnEdit = new QPushButton(QStringLiteral("&Edit"), this);
    btnImportPrices = new QPushButton(QStringLiteral("&Import Prices..."), this);
    btnSelect = new QPushButton(QStringLiteral("&Select"), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnSelect->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(txtSearch, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNew);
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnImportPrices);
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdSuppliers);
    layout->addLayout(buttons);

    connect(txtSearch, &QLineEdit::textChanged, this, &frmSearchSupplier::showMatches);
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmSearchSupplier::chooseCurrent);
    connect(grdSuppliers, &QTableWidget::cellActivated, this, &frmSearchSupplier::chooseCurrent);
    connect(btnNew, &QPushButton::clicked, this, [this] { edit(QString()); });
    connect(btnEdit, &QPushButton::clicked, this, [this] {
        if (!currentCode().isEmpty())
            edit(currentCode());
    });
    connect(btnImportPrices, &QPushButton::clicked, this, [this] {
        frmImportSupplierPrices import(m_context, this);
        import.exec();
    });
    connect(btnSelect, &QPushButton::clicked, this, &frmSearchSupplier::chooseCurrent);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    Refresh();
    txtSearch->setFocus();
}

void frmSearchSupplier::setSelectMode(bool select)
{
    m_selectMode = select;
    btnSelect->setVisible(select);
    btnSelect->setDefault(select);
}

void frmSearchSupplier::Refresh()
{
    try {
        m_suppliers.LoadAllSuppliers();
    } catch (const Error& e) {
        m_context.interaction().inform(QStringLiteral("The following error occurred: ") + e.message(), kAppTitle,
                                       Interaction::Icon::Critical);
    }
    showMatches();
}

void frmSearchSupplier::showMatches()
{
    const QString wanted = txtSearch->text().trimmed();
    grdSuppliers->setRowCount(0);
    for (const clsSupplier& s : m_suppliers) {
        if (!wanted.isEmpty() && !s.Number.contains(wanted, Qt::CaseInsensitive) &&
            !s.Description.contains(wanted, Qt::CaseInsensitive))
            continue;
        const int row = grdSuppliers->rowCount();
        grdSuppliers->insertRow(row);
        const QString cells[] = {s.Number, s.Description, s.Telephone, s.Email};
        for (int col = 0; col < 4; ++col)
            grdSuppliers->setItem(row, col, new QTableWidgetItem(cells[col]));
    }
    if (grdSuppliers->rowCount() > 0)
        grdSuppliers->selectRow(0);
}

QString frmSearchSupplier::currentCode() const
{
    const int row = grdSuppliers->currentRow();
    return row < 0 ? QString() : grdSuppliers->item(row, 0)->text();
}

void frmSearchSupplier::edit(const QString& code)
{
    frmAddSupplier editor(m_context, this);
    if (!code.isEmpty() && !editor.LoadSupplier(code))
        return;
    editor.exec();
    Refresh();
}

void frmSearchSupplier::chooseCurrent()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    if (!m_selectMode) {
        edit(code);
        return;
    }
    SelectedCode = code;
    accept();
}

}  // namespace rvh
