/*
 * Edits one customer's notes as a list with a text box below it. The list and the box both work on
 * the collection in m_notes, which is loaded once from the client code and written back as a whole
 * by SaveNotes. Selecting a row shows its note, and typing writes straight into the selected note
 * and refreshes that row's one-line summary. m_filling marks changes the code makes itself, so
 * that refilling the list or the box does not feed back into the notes. Closing asks for
 * confirmation while the collection reports unsaved changes.
 */
#include "frmCustomerNotes.h"

#include "Context.h"
#include "Errors.h"
#include "customers/Customer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

frmCustomerNotes::frmCustomerNotes(Context& context, const QString& clientCode, qint64 userId, QWidget* parent)
    : QDialog(parent), m_context(context), m_notes(context), m_userId(userId)
{
    setWindowTitle(customerCaption(context) + QStringLiteral(" Notes - ") + clientCode);
    lstNotes = new QListWidget(this);
    txtNote = new QPlainTextEdit(this);
    auto* noteLabel = new QLabel(QStringLiteral("&Note:"), this);
    noteLabel->setBuddy(txtNote);
    btnAdd = new QPushButton(QStringLiteral("&Add"), this);
    btnRemove = new QPushButton(QStringLiteral("&Remove"), this);
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnRemove);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstNotes);
    layout->addWidget(noteLabel);
    layout->addWidget(txtNote);
    layout->addLayout(buttons);

    connect(lstNotes, &QListWidget::currentRowChanged, this, &frmCustomerNotes::showNote);
    // textChanged also fires when showNote sets the text; m_filling keeps that from being written
    // back, and row -1 (nothing selected) has no note to write into.
    connect(txtNote, &QPlainTextEdit::textChanged, this, [this] {
        const int row = lstNotes->currentRow();
        if (m_filling || row < 0)
            return;
        m_notes.Item(row).CustomerNote = txtNote->toPlainText();
        lstNotes->item(row)->setText(itemText(m_notes.Item(row)));
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        // The list is rebuilt from the collection and its first row selected; focus then moves to
        // the text box so that typing can start at once.
        m_notes.AddNew(m_userId);
        fillList();
        lstNotes->setCurrentRow(0);
        txtNote->setFocus();
    });
    connect(btnRemove, &QPushButton::clicked, this, [this] {
        const int row = lstNotes->currentRow();
        if (row < 0)
            return;
        // After a removal the same row index is selected again, clamped to the new last row.
        // Removing row 4 of 5 leaves 4 rows and selects row 3; removing the only note gives min(0,
        // -1) = -1, so nothing is selected.
        m_notes.Remove(row);
        fillList();
        lstNotes->setCurrentRow(std::min(row, lstNotes->count() - 1));
    });
    connect(btnSave, &QPushButton::clicked, this, &frmCustomerNotes::SaveNotes);
    connect(btnClose, &QPushButton::clicked, this, &frmCustomerNotes::reject);

    // A load failure is shown, and the dialog still opens with whatever the collection holds.
    try {
        m_notes.GetCustomerNote(clientCode);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    fillList();
    // With no notes the row stays -1; fillList has already emptied and disabled the box and Remove
    // for that case.
    lstNotes->setCurrentRow(m_notes.Count() > 0 ? 0 : -1);
}

// The note's date followed by the trimmed first line of its text. A note reading "Called\nno
// answer" is listed as its date, two spaces, then "Called".
QString frmCustomerNotes::itemText(const clsCustomerNote& note) const
{
    return note.NoteDate.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral("  ") +
           note.CustomerNote.section(u'\n', 0, 0).trimmed();
}

void frmCustomerNotes::fillList()
{
    // clear() and addItem() emit currentRowChanged, which showNote ignores while m_filling is set.
    // The single showNote call at the end then settles the box on whatever row is current after
    // the rebuild.
    m_filling = true;
    lstNotes->clear();
    for (const clsCustomerNote& note : m_notes)
        lstNotes->addItem(itemText(note));
    m_filling = false;
    showNote(lstNotes->currentRow());
}

void frmCustomerNotes::showNote(int row)
{
    // setPlainText below emits textChanged; this flag makes the edit handler ignore it, and it
    // also stops this method from re-entering itself.
    if (m_filling)
        return;
    m_filling = true;
    // The row is checked against the collection as well as against -1, so a row without a note
    // shows an empty box instead of reaching past the end.
    txtNote->setPlainText(row >= 0 && row < m_notes.Count() ? m_notes.Item(row).CustomerNote : QString());
    txtNote->setEnabled(row >= 0);
    btnRemove->setEnabled(row >= 0);
    m_filling = false;
}

bool frmCustomerNotes::SaveNotes()
{
    try {
        m_notes.Save();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return false;
    }
    // The selected row is kept across the rebuild and clamped to the last row, as after a removal.
    const int row = lstNotes->currentRow();
    fillList();
    lstNotes->setCurrentRow(std::min(row, lstNotes->count() - 1));
    return true;
}

void frmCustomerNotes::reject()
{
    // The question is asked only when the collection reports unsaved changes, and No keeps the
    // dialog open. The Close button and the Escape key both come through here.
    if (m_notes.IsDirty() && !m_context.interaction().askYesNo(
                                 QStringLiteral("Are you sure you want to exit? All unsaved changes will be lost.")))
        return;
    QDialog::reject();
}

}  // namespace rvh
