#pragma once

#include <QStringList>
#include <QVariant>
#include <QWidget>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace rvh {

// A list of rows that sorts by any column (click its header) and keeps only the
// rows that contain the text typed in the search field, in any column.
class ctlFilteredList : public QWidget {
    Q_OBJECT
public:
    explicit ctlFilteredList(const QStringList& headers, QWidget* parent = nullptr);

    void clear();
    // The key identifies the row (the code); cells sort by their sort values when given.
    QList<QStandardItem*> addRow(const QVariant& key, const QStringList& cells, const QVariantList& sortValues = {});
    // The key of the current row, or a null QVariant.
    QVariant currentKey() const;
    // Makes the row with the key current; false when it is not shown.
    bool selectKey(const QVariant& key);
    int visibleRows() const;

    QLineEdit* txtSearch;
    QTableView* lvwList;

signals:
    void activated(const QVariant& key);  // double click or Enter on a row

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStandardItemModel* m_model;
    QSortFilterProxyModel* m_proxy;
};

}  // namespace rvh
