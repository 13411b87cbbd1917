/*
 * Lists the branches in a filterable table with one row per branch, keyed by its integer id, and
 * opens frmAddBranch to add or edit one. The constructor builds the list and buttons, connects
 * them and fills the list through refresh. After each accepted edit, refresh runs again with the
 * edited branch's id so that row becomes current. deleteCurrent reloads the branch before it asks
 * for confirmation.
 */
#include "frmSetupBranches.h"

#include "Colours.h"
#include "Context.h"
#include "Errors.h"
#include "FleetForms.h"
#include "WindowParts.h"
#include "ctlFilteredList.h"
#include "fleet/Branch.h"
#include "frmAddBranch.h"

#include <QPushButton>
#include <QStandardItem>
#include <QTableView>

namespace rvh {

frmSetupBranches::frmSetupBranches(Context& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Branches"));
    // The column order here must match the order of the texts and values that refresh passes to
    // addRow for each row.
    lstBranches = new ctlFilteredList(
        {QStringLiteral("City"), QStringLiteral("Country"), QStringLiteral("Colour"), QStringLiteral("Home Branch")},
        this);
    cmdAdd = button(this, "cmdAdd", QStringLiteral("&Add"));
    cmdEdit = button(this, "cmdEdit", QStringLiteral("&Edit"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);

    layOutListWithCommands(this, lstBranches, {cmdAdd, cmdEdit, cmdDelete}, cmdClose, Qt::Vertical);
    resize(640, 400);

    // Id 0 opens the editor for a new branch, and refresh also reads 0 as no selection.
    connect(cmdAdd, &QPushButton::clicked, this, [this] { edit(0); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] {
        if (const QVariant id = lstBranches->currentKey(); id.isValid())
            edit(id.toInt());
    });
    connect(lstBranches, &ctlFilteredList::activated, this, [this](const QVariant& id) { edit(id.toInt()); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmSetupBranches::deleteCurrent);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

void frmSetupBranches::refresh(int currentId)
{
    lstBranches->clear();
    try {
        for (const clsBranch& b : LoadBranches(m_context)) {
            // Each row gets display texts and a second list of raw values. The Colour column shows
            // no text, only its background, while its raw value still holds the colour.
            const QList<QStandardItem*> row = lstBranches->addRow(
                b.ID, {b.City, b.Country, QString(), b.OurBranch ? QStringLiteral("Yes") : QString()},
                {b.City, b.Country, b.Colour, b.OurBranch});
            row[2]->setBackground(toQColor(b.Colour));
        }
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    // This runs after the catch as well, so a list that only partly loaded is still sized to its
    // contents.
    lstBranches->lvwList->resizeColumnsToContents();
    if (currentId != 0)
        lstBranches->selectKey(currentId);
}

void frmSetupBranches::edit(int id)
{
    frmAddBranch editor(m_context, id, this);
    if (editor.exec() == QDialog::Accepted)
        refresh(editor.branch().ID);
}

void frmSetupBranches::deleteCurrent()
{
    const QVariant id = lstBranches->currentKey();
    if (!id.isValid())
        return;
    try {
        clsBranch branch(m_context);
        // When no branch with that id can be loaded, the list is read again and nothing is asked
        // or deleted.
        if (!branch.LoadFromId(id.toInt()))
            return refresh();
        if (!m_context.interaction().askYesNo(QStringLiteral("Are you sure you want to delete this entry ?"),
                                              QStringLiteral("Confirm Deletion")))
            return;
        // The branch is deleted by its colour, not by its id, so it has to be loaded first to get
        // that colour.
        DeleteBranch(m_context, branch.Colour);
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
    }
    // This is reached after a refused confirmation's early return is skipped, after a deletion and
    // after an error, and it leaves no row selected.
    refresh();
}

}  // namespace rvh
