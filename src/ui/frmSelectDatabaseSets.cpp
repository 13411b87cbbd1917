/*
 * Shows each database set as an unchecked, checkable item, with row i standing for m_sets.Item(i).
 * Each new check is tested by checked against the sets already checked. OK copies the checked sets
 * and their names into DbSets and DBSetNames, clears Cancel and accepts. Cancel rejects and leaves
 * Cancel true.
 */
#include "frmSelectDatabaseSets.h"

#include "Interaction.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

frmSelectDatabaseSets::frmSelectDatabaseSets(const collDatabaseSets& sets, Interaction& interaction, QWidget* parent)
    : QDialog(parent), m_sets(sets), m_interaction(interaction)
{
    setWindowTitle(QStringLiteral("Select Database Sets"));
    lstSets = new QListWidget(this);
    for (const clsDatabaseSet& set : sets) {
        auto* item = new QListWidgetItem(set.DBSetName, lstSets);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstSets);
    layout->addLayout(buttons);

    // itemChanged fires for any change to an item; checked acts only when the item has just become
    // checked.
    connect(lstSets, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { checked(lstSets->row(item)); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // The outputs are cleared first, so only the sets checked at this OK remain.
        DbSets.clear();
        DBSetNames.clear();
        for (int row = 0; row < lstSets->count(); ++row) {
            if (lstSets->item(row)->checkState() == Qt::Checked) {
                DbSets << m_sets.Item(row);
                DBSetNames << m_sets.Item(row).DBSetName;
            }
        }
        Cancel = false;
        accept();
    });
}

void frmSelectDatabaseSets::checked(int row)
{
    if (lstSets->item(row)->checkState() != Qt::Checked)
        return;
    // The new check is compared with every other checked row, and the first one that is not the
    // same accounting company undoes it.
    for (int other = 0; other < lstSets->count(); ++other) {
        if (other == row || lstSets->item(other)->checkState() != Qt::Checked)
            continue;
        if (!sameAccountingCompany(m_sets.Item(row), m_sets.Item(other))) {
            // Signals are blocked while unchecking, so the change does not call checked again.
            const QSignalBlocker block(lstSets);
            lstSets->item(row)->setCheckState(Qt::Unchecked);
            m_interaction.inform(QStringLiteral("Only Datasets interfaced to the same Pastel can be used at once."),
                                 QStringLiteral("Can't Select Dataset"), Interaction::Icon::Exclamation);
            return;
        }
    }
}

}  // namespace rvh
