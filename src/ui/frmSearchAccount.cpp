/*
 * A searchable account list that fills its rows from matchingRows and gets its accounts through
 * loadAccounts. Refresh loads the accounts and then shows the matches, and each change to the
 * search text reruns showMatches. Pressing Enter in the search box, activating a row or clicking
 * Select all end in chooseCurrent. That call opens the account for editing or, after
 * setSelectMode(true), stores its code in SelectedCode and accepts.
 */
#include "frmSearchAccount.h"

#include "AccountWindows.h"
#include "Context.h"
#include "Errors.h"
#include "WindowParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

frmSearchAccount::frmSearchAccount(Context& context, const QStringList& headings, const QString& extraButton,
                                   QWidget* parent)
    : QDialog(parent), m_context(context)
{
    txtSearch = new QLineEdit(this);
    txtSearch->setPlaceholderText(QStringLiteral("Code or name"));
    auto* searchLabel = new QLabel(QStringLiteral("&Find:"), this);
    searchLabel->setBuddy(txtSearch);
    // One column per heading; column 0 has to hold the code, because currentCode reads it from
    // there.
    m_grid = new QTableWidget(0, static_cast<int>(headings.size()), this);
    m_grid->setHorizontalHeaderLabels(headings);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // By code until a header click says otherwise.
    m_grid->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    m_grid->setSortingEnabled(true);
    btnNew = new QPushButton(QStringLiteral("&New"), this);
    btnEdit = new QPushButton(QStringLiteral("&Edit"), this);
    // The third button's caption comes from the caller, and this constructor connects no action to
    // it.
    m_extraButton = new QPushButton(extraButton, this);
    btnSelect = new QPushButton(QStringLiteral("&Select"), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    // Stays hidden until setSelectMode(true).
    btnSelect->hide();

    m_searchRow = new QHBoxLayout;
    m_searchRow->addWidget(searchLabel);
    m_searchRow->addWidget(txtSearch, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNew);
    buttons->addWidget(btnEdit);
    buttons->addWidget(m_extraButton);
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_searchRow);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    connect(txtSearch, &QLineEdit::textChanged, this, &frmSearchAccount::showMatches);
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmSearchAccount::chooseCurrent);
    connect(m_grid, &QTableWidget::cellActivated, this, &frmSearchAccount::chooseCurrent);
    // New passes an empty code to edit; Edit does nothing when no row is current.
    connect(btnNew, &QPushButton::clicked, this, [this] { edit(QString()); });
    connect(btnEdit, &QPushButton::clicked, this, [this] {
        if (!currentCode().isEmpty())
            edit(currentCode());
    });
    connect(btnSelect, &QPushButton::clicked, this, &frmSearchAccount::chooseCurrent);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSearchAccount::setSelectMode(bool select)
{
    m_selectMode = select;
    btnSelect->setVisible(select);
    // As the default button in select mode, Select is the button that Enter presses.
    btnSelect->setDefault(select);
}

void frmSearchAccount::Refresh()
{
    try {
        loadAccounts();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    // Runs even after a failed load, so the grid shows whatever the held accounts match.
    showMatches();
}

// An empty search matches every row; otherwise a case-insensitive substring of the code or the
// name is enough, so "sm" matches "SMITH01".
bool frmSearchAccount::matches(const QString& wanted, const QString& code, const QString& name)
{
    return wanted.isEmpty() || code.contains(wanted, Qt::CaseInsensitive) || name.contains(wanted, Qt::CaseInsensitive);
}

void frmSearchAccount::showMatches()
{
    // Rows go in unsorted, then take the grid's order.
    m_grid->setSortingEnabled(false);
    // Each call rebuilds the grid from scratch.
    m_grid->setRowCount(0);
    for (const QStringList& cells : matchingRows(txtSearch->text().trimmed())) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        for (int col = 0; col < cells.size(); ++col)
            m_grid->setItem(row, col, new QTableWidgetItem(cells[col]));
    }
    // Turning sorting back on sorts by the header's current indicator, so row 0 is selected only
    // after that sort.
    m_grid->setSortingEnabled(true);
    if (m_grid->rowCount() > 0)
        m_grid->selectRow(0);
}

QString frmSearchAccount::currentCode() const
{
    const int row = m_grid->currentRow();
    // Gives an empty code when no row is current, which callers treat as nothing chosen.
    return row < 0 ? QString() : m_grid->item(row, 0)->text();
}

void frmSearchAccount::chooseCurrent()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    // Outside select mode, choosing an account opens it for editing.
    if (!m_selectMode) {
        edit(code);
        return;
    }
    SelectedCode = code;
    accept();
}

}  // namespace rvh
