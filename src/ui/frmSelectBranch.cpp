/*
 * Lists the branches from LoadBranches, with each item keeping its branch ID under Qt::UserRole.
 * SelectedBranch returns the current item's ID once the dialog is accepted by OK or by activating
 * an item.
 */
#include "frmSelectBranch.h"

#include "Context.h"
#include "fleet/Branch.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace rvh {

frmSelectBranch::frmSelectBranch(Context& context, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Branch"));
    lstBranches = new QListWidget(this);
    for (const clsBranch& branch : LoadBranches(context)) {
        auto* item = new QListWidgetItem(branch.Description(), lstBranches);
        item->setData(Qt::UserRole, branch.ID);
    }
    // The first branch is current by default, so OK without a click still picks one.
    if (lstBranches->count() > 0)
        lstBranches->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstBranches);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lstBranches, &QListWidget::itemActivated, this, &QDialog::accept);
}

int frmSelectBranch::SelectedBranch() const
{
    // A rejected dialog or an empty list both give 0.
    if (result() != QDialog::Accepted || !lstBranches->currentItem())
        return 0;
    return lstBranches->currentItem()->data(Qt::UserRole).toInt();
}

}  // namespace rvh
