/*
 * Lists the categories in a filterable table keyed by category name, showing the prices as
 * formatted text and keeping them as numbers in each row's raw values. frmAddCategory adds or
 * edits a category. After an accepted edit, refresh runs with the saved name so that row stays
 * current. The wording of the window title and of the category and odometer headers comes from the
 * context's captions.
 */
#include "frmSetupCategory.h"

#include "Context.h"
#include "Errors.h"
#include "FleetForms.h"
#include "WindowParts.h"
#include "ctlFilteredList.h"
#include "fleet/Category.h"
#include "frmAddCategory.h"

#include <QPushButton>
#include <QStandardItem>
#include <QTableView>

namespace rvh {

frmSetupCategory::frmSetupCategory(Context& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    // The captions supply the singular and plural category words and the odometer unit used in the
    // headers below.
    const clsCaptions& captions = *context.gCaptions;
    setWindowTitle(captions.CategoryCaptionPlural());
    lstCategories = new ctlFilteredList(
        {captions.CategoryCaption(), QStringLiteral("Description"), QStringLiteral("Rental Per Day"),
         QStringLiteral("Insurance"), QStringLiteral("Contract Fee"), QStringLiteral("Free ") + captions.OdometerUnit(),
         QStringLiteral("Sub-hire")},
        this);
    cmdAdd = button(this, "cmdAdd", QStringLiteral("&Add"));
    cmdEdit = button(this, "cmdEdit", QStringLiteral("&Edit"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);

    layOutListWithCommands(this, lstCategories, {cmdAdd, cmdEdit, cmdDelete}, cmdClose, Qt::Vertical);
    resize(820, 440);

    // An empty name opens the editor for a new category, and refresh also reads an empty name as
    // no selection.
    connect(cmdAdd, &QPushButton::clicked, this, [this] { edit(QString()); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] {
        if (const QVariant name = lstCategories->currentKey(); name.isValid())
            edit(name.toString());
    });
    connect(lstCategories, &ctlFilteredList::activated, this, [this](const QVariant& name) { edit(name.toString()); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmSetupCategory::deleteCurrent);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

void frmSetupCategory::refresh(const QString& current)
{
    lstCategories->clear();
    // The setting is read once for each refresh and then applies to every price formatted in it.
    const bool four = m_context.gParameters->Use4Decimals;
    try {
        collCategories categories(m_context);
        categories.Load(QString(), QStringLiteral("CategoryName"));
        // Prices are given to the row twice: as text formatted with the decimals setting, and as
        // plain doubles in the raw-value list, where the numbers keep their numeric value.
        for (const clsCategory& c : categories)
            lstCategories->addRow(c.CategoryName,
                                  {c.CategoryName, c.Description, c.RentalPrice.format(four),
                                   c.InsurancePrice.format(four), c.ContractPrice.format(four),
                                   QString::number(c.FreeKM), c.SubhireCategory ? QStringLiteral("Yes") : QString()},
                                  {c.CategoryName, c.Description, c.RentalPrice.toDouble(), c.InsurancePrice.toDouble(),
                                   c.ContractPrice.toDouble(), c.FreeKM, c.SubhireCategory});
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    // This runs after the catch too, so a partial list is still sized.
    lstCategories->lvwList->resizeColumnsToContents();
    if (!current.isEmpty())
        lstCategories->selectKey(current);
}

void frmSetupCategory::edit(const QString& name)
{
    frmAddCategory editor(m_context, name, this);
    if (editor.exec() == QDialog::Accepted)
        refresh(editor.category().CategoryName);
}

void frmSetupCategory::deleteCurrent()
{
    const QVariant name = lstCategories->currentKey();
    if (!name.isValid())
        return;
    try {
        collCategories categories(m_context);
        // When DeleteCategory returns false, the method returns without reloading, so the list and
        // its selection stay as they were.
        if (!categories.DeleteCategory(name.toString()))
            return;
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        // After an error the list is not read again.
        return;
    }
    refresh();
}

}  // namespace rvh
