#pragma once

#include "fleet/SupplierList.h"
#include "frmSearchAccount.h"

namespace rvh {

// The supplier window in search mode: suppliers found by code or name; opens
// the editor, or hands back a choice.
class frmSearchSupplier : public frmSearchAccount {
    Q_OBJECT
public:
    explicit frmSearchSupplier(Context& context, QWidget* parent = nullptr);

    QTableWidget* grdSuppliers;
    QPushButton* btnImportPrices;

private:
    void loadAccounts() override;
    QList<QStringList> matchingRows(const QString& wanted) const override;
    void edit(const QString& code) override;

    collSuppliers m_suppliers;
};

}  // namespace rvh
