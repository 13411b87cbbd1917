#pragma once

#include "fleet/SupplierPrices.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace rvh {

class Context;

// One supplier's price list: a row per category with the rate per day, the
// supplier's cost and the profit, red when there is none.
class frmSetupSupplierPrices : public QDialog {
    Q_OBJECT
public:
    frmSetupSupplierPrices(Context& context, const QString& supplier, QWidget* parent = nullptr);

    enum Column { ColCategory, ColRatePerDay, ColSuppCost, ColProfit };

    const collSupplierPrices& Prices() const { return m_prices; }

    QComboBox* cboCategory;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QTableWidget* grdPrices;
    QPushButton* btnSave;
    QPushButton* btnClose;

protected:
    void reject() override;

private:
    void fillGrid();
    void showRow(int row);
    void priceEdited(QTableWidgetItem* item);
    void addCategory();

    Context& m_context;
    collSupplierPrices m_prices;
    bool m_filling = false;
};

}  // namespace rvh
