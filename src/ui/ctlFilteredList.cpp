/*
 * Shows rows in a table through a sort-and-filter proxy: the search text keeps only rows with a
 * match in any column, and header clicks sort each column by the cells' sort values. Every cell of
 * a row carries the row's key, so currentKey, selectKey and the activated signal deal in keys
 * rather than proxy row numbers. Enter in the search field moves to the table, and Enter or a
 * double click on a row emits activated.
 */
#include "ctlFilteredList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace rvh {

namespace {
// Each cell keeps the row key under kKeyRole and its sort value under kSortRole; both sit above
// Qt::UserRole so they do not clash with the display text.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kSortRole = Qt::UserRole + 2;
}  // namespace

ctlFilteredList::ctlFilteredList(const QStringList& headers, QWidget* parent) : QWidget(parent)
{
    txtSearch = new QLineEdit(this);
    txtSearch->setClearButtonEnabled(true);
    txtSearch->setPlaceholderText(QStringLiteral("Search"));
    m_model = new QStandardItemModel(0, int(headers.size()), this);
    m_model->setHorizontalHeaderLabels(headers);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Column -1 makes the filter look for the text in every column.
    m_proxy->setFilterKeyColumn(-1);
    // Sorting reads kSortRole, so numbers and dates passed to addRow as sort values sort by value,
    // not as text.
    m_proxy->setSortRole(kSortRole);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);

    lvwList = new QTableView(this);
    lvwList->setModel(m_proxy);
    lvwList->setSortingEnabled(true);
    lvwList->sortByColumn(0, Qt::AscendingOrder);
    lvwList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwList->verticalHeader()->hide();
    lvwList->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter see the table's key presses so Enter can become activated.
    lvwList->installEventFilter(this);

    auto* search = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Search:"), this);
    label->setBuddy(txtSearch);
    search->addWidget(label);
    search->addWidget(txtSearch, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(search);
    layout->addWidget(lvwList, 1);

    // A fixed string is matched literally and case-insensitively; typed characters are never read
    // as a pattern.
    connect(txtSearch, &QLineEdit::textChanged, m_proxy, &QSortFilterProxyModel::setFilterFixedString);
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] {
        lvwList->setFocus();
        // With no current row, the first visible row is selected so a second Enter can activate
        // it.
        if (!lvwList->currentIndex().isValid() && m_proxy->rowCount() > 0)
            lvwList->selectRow(0);
    });
    connect(lvwList, &QTableView::doubleClicked, this, [this] {
        // Emits only when a current row exists and its key is a valid variant.
        if (const QVariant key = currentKey(); key.isValid())
            emit activated(key);
    });
}

void ctlFilteredList::clear()
{
    // Removing every source row empties the proxy and the table as well; the headers stay.
    m_model->removeRows(0, m_model->rowCount());
}

QList<QStandardItem*> ctlFilteredList::addRow(const QVariant& key, const QStringList& cells,
                                              const QVariantList& sortValues)
{
    QList<QStandardItem*> row;
    // Every cell gets the same key, so whichever column is current yields the row's key.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        auto* item = new QStandardItem(cells[i]);
        item->setData(key, kKeyRole);
        // A missing sort value falls back to the cell text: with sortValues {5} and cells {"5",
        // "Five"}, column 1 sorts as "Five".
        item->setData(i < sortValues.size() ? sortValues[i] : QVariant(cells[i]), kSortRole);
        row << item;
    }
    // The items are returned so callers can style them after appending; the model owns them.
    m_model->appendRow(row);
    return row;
}

QVariant ctlFilteredList::currentKey() const
{
    const QModelIndex index = lvwList->currentIndex();
    // The current index belongs to the proxy; its data still reaches the source item's roles.
    return index.isValid() ? index.data(kKeyRole) : QVariant();
}

bool ctlFilteredList::selectKey(const QVariant& key)
{
    // Only rows the proxy shows are scanned, in column 0, so a row hidden by the search text gives
    // false.
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        const QModelIndex index = m_proxy->index(r, 0);
        if (index.data(kKeyRole) == key) {
            lvwList->selectRow(r);
            lvwList->setCurrentIndex(index);
            lvwList->scrollTo(index);
            return true;
        }
    }
    return false;
}

int ctlFilteredList::visibleRows() const
{
    return m_proxy->rowCount();
}

bool ctlFilteredList::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return and Enter on the table are handled; with no current key the key goes on to the
    // table as usual.
    if (watched == lvwList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (const QVariant k = currentKey(); k.isValid()) {
                emit activated(k);
                // Returning true stops the key here, so it goes no further.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace rvh
