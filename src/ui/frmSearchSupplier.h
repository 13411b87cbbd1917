#pragma once

#include "fleet/SupplierList.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace rvh {

class Context;

// The supplier window in search mode: suppliers found by code or name; opens
// the editor, or hands back a choice.
class frmSearchSupplier : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchSupplier(Context& context, QWidget* parent = nullptr);

    // For another window that needs a supplier: Select (or Enter) closes the
    // window with SelectedCode.
    void setSelectMode(bool select);
    QString SelectedCode;

    QLineEdit* txtSearch;
    QTableWidget* grdSuppliers;
    QPushButton* btnNew;
    QPushButton* btnEdit;
    QPushButton* btnImportPrices;
    QPushButton* btnSelect;
    QPushButton* btnClose;

    // Reads the suppliers again and shows those that match.
    void Refresh();

private:
    void showMatches();
    QString currentCode() const;
    void edit(const QString& code);
    void chooseCurrent();

    Context& m_context;
    collSuppliers m_suppliers;
    bool m_selectMode = false;
};

}  // namespace rvh
