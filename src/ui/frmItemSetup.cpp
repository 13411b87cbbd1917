/*
 * Shows the hire items in a sortable, filterable list and opens an item editor to add or change
 * one. The constructor builds the list, buttons and checkbox, then wires them. Add opens the
 * editor with an empty code. Edit, or activating a row, opens it with that row's code. It then
 * fills the list. refresh reloads branches and items every time, leaves disposed items out unless
 * the checkbox is ticked, and reselects a given code afterwards. edit runs the editor modally and
 * refreshes to the saved item only when the editor is accepted.
 */
#include "frmItemSetup.h"

#include "Context.h"
#include "Errors.h"
#include "FleetForms.h"
#include "Users.h"
#include "WindowParts.h"
#include "ctlFilteredList.h"
#include "fleet/Branch.h"
#include "fleet/Item.h"
#include "frmAddItem.h"

#include <QCheckBox>
#include <QMap>
#include <QPushButton>
#include <QTableView>

namespace rvh {

frmItemSetup::frmItemSetup(Context& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    const clsCaptions& captions = *context.gCaptions;
    setWindowTitle(captions.ItemCaption() + QStringLiteral(" Setup"));
    // These are the list's columns; every row added in refresh supplies its values in this same
    // order.
    lstItems = new ctlFilteredList({QStringLiteral("Code"), QStringLiteral("Description"), captions.serialNumber(),
                                    captions.CategoryCaption(), QStringLiteral("Branch"), QStringLiteral("Type"),
                                    QStringLiteral("Rental Per Day"), QStringLiteral("Disposed")},
                                   this);
    chkShowDisposed = new QCheckBox(QStringLiteral("Show &disposed"), this);
    cmdAdd = button(this, "cmdAdd", QStringLiteral("&Add"));
    // Without the right the list only shows; the core refuses a save as well.
    cmdAdd->setEnabled(HoldsRight(context, kEditItems));
    cmdEdit = button(this, "cmdEdit", QStringLiteral("&Edit"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);

    layOutListWithCommands(this, lstItems, {cmdAdd, cmdEdit, chkShowDisposed}, cmdClose, Qt::Vertical);
    resize(900, 500);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { edit(QString()); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] {
        // With no current row, Edit does nothing instead of opening an empty editor, which would
        // be the Add case.
        if (const QVariant code = lstItems->currentKey(); code.isValid())
            edit(code.toString());
    });
    connect(lstItems, &ctlFilteredList::activated, this, [this](const QVariant& code) { edit(code.toString()); });
    // Passing the current code lets the same item be selected again after the reload.
    connect(chkShowDisposed, &QCheckBox::toggled, this, [this] { refresh(lstItems->currentKey().toString()); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    keepSortColumn(context, lstItems->lvwList, QStringLiteral("SearchItems"), QStringLiteral("OrderByField"));
    refresh();
}

void frmItemSetup::refresh(const QString& current)
{
    lstItems->clear();
    const bool four = m_context.gParameters->Use4Decimals;
    try {
        QMap<int, QString> branches;
        // Descriptions are keyed by Colour because items name their branch by that number.
        for (const clsBranch& b : LoadBranches(m_context))
            branches.insert(b.Colour, b.Description());
        collItems items(m_context);
        if (chkShowDisposed->isChecked())
            items.Load(QString(), QStringLiteral("Code"));
        else
            items.Load(QStringLiteral("Disposed = FALSE"), QStringLiteral("Code"));
        for (const clsItem& i : items) {
            // Branch 0 shows as "No Branch"; a number not in the map gives an empty cell, since
            // value returns a default QString.
            const QString branch = i.Branch == 0 ? QStringLiteral("No Branch") : branches.value(i.Branch);
            // The row is keyed by code and gets two value lists: formatted texts for display, and
            // raw values where the price is a double and Disposed a bool rather than their text.
            lstItems->addRow(i.Code,
                             {i.Code, i.Description, i.Registration, i.Category, branch, i.ItemType,
                              i.Price(0).format(four), i.Disposed ? QStringLiteral("Yes") : QString()},
                             {i.Code, i.Description, i.Registration, i.Category, branch, i.ItemType,
                              i.Price(0).toDouble(), i.Disposed});
        }
    } catch (const std::exception& e) {
        // On a load error the message is shown, and the list keeps whatever rows were added before
        // the failure.
        showError(m_context.interaction(), e);
    }
    lstItems->lvwList->resizeColumnsToContents();
    if (!current.isEmpty())
        lstItems->selectKey(current);
}

void frmItemSetup::edit(const QString& code)
{
    frmAddItem editor(m_context, code, this);
    // Refreshing to the editor's item code makes a newly added item the current row.
    if (editor.exec() == QDialog::Accepted)
        refresh(editor.item().Code);
}

}  // namespace rvh
