/*
 * Lists the database sets kept in the settings folder in a read-only grid, with a form for adding,
 * editing and deleting them and two combo boxes for the workstation's interface and package
 * version. The constructor loads the sets and passes the workstation's current path to
 * MarkSelected, and fill shows each set left Selected in bold. New and Edit unlock the form and
 * lock the grid through setEditing. Save adds a set, or edits the one named in m_editing, and then
 * writes the sets. Select, from the button or a double-click, chooses the set into the workstation
 * settings, writes both combo values, sets DatabaseSetChosen and accepts.
 */
#include "frmSetupDatabaseSet.h"

#include "Errors.h"
#include "Interaction.h"
#include "WorkstationSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

namespace {

// The interface offered per set, and the value it leaves in "Third Party Interface".
const std::pair<const char*, const char*> kInterfaces[] = {
    {"Ravlon", "Ravlon"}, {"none", "none"}, {"Evolution", "PastelEVO"}, {"Xero", "Xero"}, {"Pastel", "Pastel"}};

}  // namespace

frmSetupDatabaseSet::frmSetupDatabaseSet(const QString& settingsFolder, WorkstationSettings& settings,
                                         Interaction& interaction, bool SetupSelect, QWidget* parent)
    : QDialog(parent), m_sets(settingsFolder), m_settings(settings), m_interaction(interaction)
{
    // SetupSelect only changes the title; both modes get the same fields and buttons.
    setWindowTitle(SetupSelect ? QStringLiteral("Select Database Set") : QStringLiteral("Setup Database Set"));
    resize(760, 420);

    grdSets = new QTableWidget(0, 4, this);
    grdSets->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Database"),
                                        QStringLiteral("Trust Company"), QStringLiteral("Business Company")});
    grdSets->horizontalHeader()->setStretchLastSection(true);
    grdSets->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSets->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSets->verticalHeader()->hide();

    txtDescription = new QLineEdit(this);
    txtDatabase = new QLineEdit(this);
    txtDatabase->setPlaceholderText(QStringLiteral("a database file, or host=... dbname=... user=..."));
    txtPastelTrust = new QLineEdit(this);
    txtPastelBusiness = new QLineEdit(this);
    cboInterface = new QComboBox(this);
    for (const auto& [shown, stored] : kInterfaces)
        cboInterface->addItem(QString::fromLatin1(shown), QString::fromLatin1(stored));
    // findData matches the stored value, so a kept "PastelEVO" selects the "Evolution" entry; a
    // value not in the list falls back to the first entry, "Ravlon".
    const int current = cboInterface->findData(m_settings.ThirdPartyInterface());
    cboInterface->setCurrentIndex(current < 0 ? 0 : current);
    // The package's version chooses the folder of its data dictionary.
    cboPackageVersion = new QComboBox(this);
    // This entry carries 0, which is what toInt gives for a missing or non-numeric PastelVersion,
    // so such a value lands here.
    cboPackageVersion->addItem(QStringLiteral("(not set)"), 0);
    for (int version : {6, 7, 8, 9, 10, 11, 14, 17, 18, 19})
        cboPackageVersion->addItem(QString::number(version), version);
    // A kept version outside the list, such as 12, finds no item and also falls back to "(not
    // set)".
    const int kept = cboPackageVersion->findData(m_settings.Read(QStringLiteral("PastelVersion")).toInt());
    cboPackageVersion->setCurrentIndex(kept < 0 ? 0 : kept);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Description:"), txtDescription);
    form->addRow(QStringLiteral("Database:"), txtDatabase);
    form->addRow(QStringLiteral("Trust Company:"), txtPastelTrust);
    form->addRow(QStringLiteral("Business Company:"), txtPastelBusiness);
    form->addRow(QStringLiteral("Interface:"), cboInterface);
    form->addRow(QStringLiteral("Package Version:"), cboPackageVersion);

    btnNew = new QPushButton(QStringLiteral("&New"), this);
    btnEdit = new QPushButton(QStringLiteral("&Edit"), this);
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnSelect = new QPushButton(QStringLiteral("Se&lect"), this);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNew, btnEdit, btnSave, btnDelete, btnSelect})
        buttons->addWidget(b);
    // The stretch pushes Close to the right edge, apart from the set buttons.
    buttons->addStretch();
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdSets, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(btnNew, &QPushButton::clicked, this, &frmSetupDatabaseSet::newSet);
    connect(btnEdit, &QPushButton::clicked, this, &frmSetupDatabaseSet::editSet);
    connect(btnSave, &QPushButton::clicked, this, &frmSetupDatabaseSet::saveSet);
    connect(btnDelete, &QPushButton::clicked, this, &frmSetupDatabaseSet::deleteSet);
    connect(btnSelect, &QPushButton::clicked, this, &frmSetupDatabaseSet::selectSet);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdSets, &QTableWidget::cellDoubleClicked, this, &frmSetupDatabaseSet::selectSet);

    // A failure to load or mark is reported but the dialog still opens, and fill runs over
    // whatever m_sets holds.
    try {
        m_sets.Load();
        m_sets.MarkSelected(m_settings.Path());
    } catch (const Error& e) {
        showError(m_interaction, e);
    }
    fill();
    // The dialog starts with the form locked and the grid usable.
    setEditing(false);
}

void frmSetupDatabaseSet::fill()
{
    // All rows are cleared, so each call rebuilds the grid from m_sets in its current order.
    grdSets->setRowCount(0);
    for (const clsDatabaseSet& set : m_sets) {
        const int row = grdSets->rowCount();
        grdSets->insertRow(row);
        const QString cells[] = {set.DBSetName, set.RavlonDBPath, set.PastelTrustPath, set.PastelBusinessPath};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Bold is set on every cell, so the whole row of the Selected set stands out.
            if (set.Selected) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            grdSets->setItem(row, c, item);
        }
    }
}

QString frmSetupDatabaseSet::selectedName() const
{
    const int row = grdSets->currentRow();
    // currentRow can stay set after the selection is cleared, so both are checked. The name comes
    // from column 0, the Description, which is what Find, Remove and Choose are given.
    return row < 0 || grdSets->selectedItems().isEmpty() ? QString() : grdSets->item(row, 0)->text();
}

void frmSetupDatabaseSet::setEditing(bool editing)
{
    m_isEditing = editing;
    for (QLineEdit* field : {txtDescription, txtDatabase, txtPastelTrust, txtPastelBusiness})
        field->setEnabled(editing);
    btnSave->setEnabled(editing);
    // While editing, the grid is disabled, so no row can be picked or double-clicked until a save
    // succeeds.
    grdSets->setEnabled(!editing);
    if (editing)
        txtDescription->setFocus();
}

void frmSetupDatabaseSet::newSet()
{
    // An empty m_editing makes saveSet call Add rather than Edit.
    m_editing.clear();
    for (QLineEdit* field : {txtDescription, txtDatabase, txtPastelTrust, txtPastelBusiness})
        field->clear();
    setEditing(true);
}

void frmSetupDatabaseSet::editSet()
{
    const QString name = selectedName();
    const clsDatabaseSet* set = name.isEmpty() ? nullptr : m_sets.Find(name);
    if (!set) {
        m_interaction.inform(QStringLiteral("Select a Database Set to Edit."));
        return;
    }
    // The original name is kept, so Edit can still find the set after its Description is changed
    // in the form.
    m_editing = set->DBSetName;
    txtDescription->setText(set->DBSetName);
    txtDatabase->setText(set->RavlonDBPath);
    txtPastelTrust->setText(set->PastelTrustPath);
    txtPastelBusiness->setText(set->PastelBusinessPath);
    setEditing(true);
}

void frmSetupDatabaseSet::saveSet()
{
    // The set is built from the four text fields only; the two combo boxes are not part of a set.
    clsDatabaseSet set{txtDescription->text(), txtDatabase->text(), txtPastelTrust->text(), txtPastelBusiness->text()};
    try {
        if (m_editing.isEmpty())
            m_sets.Add(set);
        else
            m_sets.Edit(m_editing, set);
        m_sets.Save();
    } catch (const Error& e) {
        showError(m_interaction, e);
        // On failure the form stays in editing mode with its text, so the entry can be corrected
        // and saved again.
        return;
    }
    setEditing(false);
    fill();
}

void frmSetupDatabaseSet::deleteSet()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        m_interaction.inform(QStringLiteral("Select a Database Set to Delete."));
        return;
    }
    if (!m_interaction.askYesNo(QStringLiteral("Delete Set: '") + name + QStringLiteral("'?")))
        return;
    try {
        // fill runs even when Remove or Save throws, so the grid always reflects m_sets as it now
        // stands.
        m_sets.Remove(name);
        m_sets.Save();
    } catch (const Error& e) {
        showError(m_interaction, e);
    }
    fill();
}

void frmSetupDatabaseSet::selectSet()
{
    const QString name = selectedName();
    // The Select button stays enabled while editing, so this check is what refuses a choice during
    // an edit.
    if (name.isEmpty() || m_isEditing)
        return;
    if (!m_interaction.askYesNo(QStringLiteral("Select Database Set: '") + name + QStringLiteral("'")))
        return;
    try {
        // If Choose or either Write throws, the dialog stays open and DatabaseSetChosen stays
        // false.
        m_sets.Choose(name, m_settings);
        m_settings.Write(QStringLiteral("Third Party Interface"), cboInterface->currentData().toString());
        // The version is stored as text, such as "17", or "0" for "(not set)".
        m_settings.Write(QStringLiteral("PastelVersion"), cboPackageVersion->currentData().toString());
    } catch (const Error& e) {
        showError(m_interaction, e);
        return;
    }
    // This is the only place the flag is set, just before accept, so the caller can read it after
    // the dialog closes.
    DatabaseSetChosen = true;
    accept();
}

}  // namespace rvh
