/*
 * Builds the supplier search window on the shared account search base, with an Import Prices
 * button beside Edit. It supplies the supplier list, the rows to show and the editor, and the base
 * calls loadAccounts and then matchingRows on each Refresh.
 */
#include "frmSearchSupplier.h"

#include "Context.h"
#include "frmAddSupplier.h"
#include "frmImportSupplierPrices.h"

#include <QLineEdit>
#include <QPushButton>

namespace rvh {

frmSearchSupplier::frmSearchSupplier(Context& context, QWidget* parent)
    : frmSearchAccount(
          context,
          {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Telephone"), QStringLiteral("E-mail")},
          QStringLiteral("&Import Prices..."), parent),
      grdSuppliers(m_grid), btnImportPrices(m_extraButton), m_suppliers(context)
{
    setWindowTitle(context.gCaptions ? context.gCaptions->SupplierCaptionPlural()
                                     : supplierCaption(context) + QStringLiteral("s"));
    resize(640, 420);

    // The import window is modal, and the grid is not read again when it closes.
    connect(btnImportPrices, &QPushButton::clicked, this, [this] {
        frmImportSupplierPrices import(m_context, this);
        import.exec();
    });
    Refresh();
    txtSearch->setFocus();
}

void frmSearchSupplier::loadAccounts()
{
    m_suppliers.LoadAllSuppliers();
}

QList<QStringList> frmSearchSupplier::matchingRows(const QString& wanted) const
{
    QList<QStringList> rows;
    for (const clsSupplier& s : m_suppliers)
        if (matches(wanted, s.Number, s.Description))
            rows.append({s.Number, s.Description, s.Telephone, s.Email});
    return rows;
}

void frmSearchSupplier::edit(const QString& code)
{
    frmAddSupplier editor(m_context, this);
    // A non-empty code that fails to load skips both the editor and the refresh; an empty code
    // opens a new supplier.
    if (!code.isEmpty() && !editor.LoadSupplier(code))
        return;
    editor.exec();
    Refresh();
}

}  // namespace rvh
