/*
 * Builds a branch form, fills it from the stored branch when the id loads, and writes it back on
 * Save. The colour lives in m_colour as a Windows colour value, with clsBranch::kNoColour meaning
 * none, and setColour keeps it and the swatch label in step. The country box is editable: Save
 * stores the matching entry's data when the text is listed, or the text itself. Ticking Home
 * Branch asks before taking the role from another branch, and Save edits a copy so a failed save
 * keeps the dialog open with m_branch unchanged.
 */
#include "frmAddBranch.h"

#include "Colours.h"
#include "Context.h"
#include "Errors.h"
#include "FleetForms.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

frmAddBranch::frmAddBranch(Context& context, int branchId, QWidget* parent)
    : QDialog(parent), m_context(context), m_branch(context), m_colour(clsBranch::kNoColour)
{
    txtCity = new QLineEdit(this);
    cboCountry = new QComboBox(this);
    cmdColour = new QPushButton(QStringLiteral("C&olour..."), this);
    lblColour = new QLabel(this);
    lblColour->setMinimumSize(48, 20);
    lblColour->setFrameShape(QFrame::Box);
    // One line edit per address line; the array size is clsBranch::kAddressLines.
    for (QLineEdit*& line : txtAddress)
        line = new QLineEdit(this);
    txtTel = new QLineEdit(this);
    txtFax = new QLineEdit(this);
    txtEmail = new QLineEdit(this);
    txtWebsite = new QLineEdit(this);
    chkOurBranch = new QCheckBox(QStringLiteral("&Home Branch"), this);

    auto* colour = new QHBoxLayout;
    colour->addWidget(lblColour);
    colour->addWidget(cmdColour);
    colour->addStretch();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&City:"), txtCity);
    form->addRow(QStringLiteral("Coun&try:"), cboCountry);
    form->addRow(QStringLiteral("Colour:"), colour);
    // Only the first address line gets a caption; the others sit below it unlabelled.
    for (int i = 0; i < clsBranch::kAddressLines; ++i)
        form->addRow(i == 0 ? QStringLiteral("&Address:") : QString(), txtAddress[i]);
    form->addRow(QStringLiteral("Te&l:"), txtTel);
    form->addRow(QStringLiteral("&Fax:"), txtFax);
    form->addRow(QStringLiteral("&Email:"), txtEmail);
    form->addRow(QStringLiteral("&Website:"), txtWebsite);
    form->addRow(QString(), chkOurBranch);

    auto* buttons = new QDialogButtonBox(this);
    cmdSave = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdSave->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Width fixed at 460, height taken from the laid-out form.
    resize(460, sizeHint().height());

    fillChoices(cboCountry, CountryChoices(context), QStringLiteral(""), false);
    // A country can be typed: the list completes it, and one not listed is kept as typed.
    cboCountry->setEditable(true);
    // NoInsert keeps typed text out of the list; save reads it from currentText instead.
    cboCountry->setInsertPolicy(QComboBox::NoInsert);
    cboCountry->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // MatchContains lets part of a country name, anywhere in an entry, bring that entry up.
    cboCountry->completer()->setFilterMode(Qt::MatchContains);
    cboCountry->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // An id that fails to load falls through to an empty Add form, with m_branch as constructed.
    if (branchId != 0 && m_branch.LoadFromId(branchId)) {
        setWindowTitle(QStringLiteral("Edit Branch"));
        txtCity->setText(m_branch.City);
        selectData(cboCountry, m_branch.Country);
        for (int i = 0; i < clsBranch::kAddressLines; ++i)
            txtAddress[i]->setText(m_branch.Address(i));
        txtTel->setText(m_branch.Tel);
        txtFax->setText(m_branch.Fax);
        txtEmail->setText(m_branch.Email);
        txtWebsite->setText(m_branch.Website);
        chkOurBranch->setChecked(m_branch.OurBranch);
        // Goes through setColour so the swatch shows the stored colour.
        setColour(m_branch.Colour);
    } else {
        setWindowTitle(QStringLiteral("Add New Branch"));
        setColour(clsBranch::kNoColour);
    }

    connect(cmdColour, &QPushButton::clicked, this, &frmAddBranch::chooseColour);
    connect(chkOurBranch, &QCheckBox::toggled, this, &frmAddBranch::homeBranchTicked);
    connect(cmdSave, &QPushButton::clicked, this, &frmAddBranch::save);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Stores the value in m_colour and paints the swatch; kNoColour clears the style sheet and shows
// None instead.
void frmAddBranch::setColour(int windowsColour)
{
    m_colour = windowsColour;
    if (windowsColour == clsBranch::kNoColour) {
        lblColour->setStyleSheet(QString());
        lblColour->setText(QStringLiteral("None"));
        return;
    }
    lblColour->setText(QString());
    // toQColor converts the stored value, and name() gives the #rrggbb form the style sheet takes.
    lblColour->setStyleSheet(QStringLiteral("background-color: %1").arg(toQColor(windowsColour).name()));
}

void frmAddBranch::chooseColour()
{
    // With no colour yet, the picker opens on white.
    const QColor initial = m_colour == clsBranch::kNoColour ? QColor(Qt::white) : toQColor(m_colour);
    const QColor chosen = QColorDialog::getColor(initial, this, QStringLiteral("Branch Colour"));
    // getColor returns an invalid colour on Cancel, which leaves the current colour in place.
    if (chosen.isValid())
        setColour(toWindowsColour(chosen));
}

void frmAddBranch::homeBranchTicked(bool ticked)
{
    // Unticking needs no check.
    if (!ticked)
        return;
    try {
        const QString other = OtherHomeBranch(m_context, m_branch.ID == 0 ? m_colour : m_branch.Colour);
        // Empty means no other branch is home, so the tick stands.
        if (other.isEmpty())
            return;
        if (!m_context.interaction().askYesNo(QStringLiteral("The branch in ") + other +
                                                  QStringLiteral(" is the home branch.\nMake this branch the home "
                                                                 "branch instead?"),
                                              QStringLiteral("Home Branch"))) {
            // The blocker keeps the untick from emitting toggled again.
            const QSignalBlocker block(chkOurBranch);
            chkOurBranch->setChecked(false);
        }
    } catch (const std::exception& e) {
        // An error is shown and the tick is left as it is.
        showError(m_context.interaction(), e);
    }
}

void frmAddBranch::save()
{
    // Works on a copy so a failed Save leaves m_branch as loaded.
    clsBranch edited = m_branch;
    edited.City = txtCity->text().trimmed();
    const QString typed = cboCountry->currentText().trimmed();
    // MatchFixedString is a case-insensitive whole-text match: typing "france" finds a "France"
    // entry and its item data is stored.
    const int listed = cboCountry->findText(typed, Qt::MatchFixedString);
    edited.Country = listed >= 0 ? cboCountry->itemData(listed).toString() : typed;
    edited.Colour = m_colour;
    // Address lines are stored untrimmed, unlike City and Country.
    for (int i = 0; i < clsBranch::kAddressLines; ++i)
        edited.setAddress(i, txtAddress[i]->text());
    edited.Tel = txtTel->text();
    edited.Fax = txtFax->text();
    edited.Email = txtEmail->text();
    edited.Website = txtWebsite->text();
    edited.OurBranch = chkOurBranch->isChecked();
    try {
        // A throwing Save keeps the dialog open for another try.
        edited.Save();
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        return;
    }
    // Only a successful save updates what branch() returns.
    m_branch = edited;
    accept();
}

}  // namespace rvh
