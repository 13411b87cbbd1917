#pragma once

#include "fleet/SupplierPrices.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace rvh {

class Context;

// The three most profitable suppliers for a category, to choose one from.
class frmSelectBestSuppPrice : public QDialog {
    Q_OBJECT
public:
    frmSelectBestSuppPrice(Context& context, const QString& category, QWidget* parent = nullptr);

    // The chosen supplier's price row, once the user has confirmed it.
    const clsSupplierPrice& Selected() const { return m_selected; }

    QTableWidget* grdSuppliers;
    QPushButton* btnSelect;
    QPushButton* btnCancel;

    // Asks for confirmation of the current row; closes the window when given.
    void SelectCurrent();

private:
    Context& m_context;
    QList<clsSupplierPrice> m_best;
    clsSupplierPrice m_selected;
};

}  // namespace rvh
