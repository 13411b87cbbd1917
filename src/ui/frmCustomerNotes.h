#pragma once

#include "customers/CustomerNote.h"

#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace rvh {

class Context;

// A customer's dated notes, newest first; changes are saved together.
class frmCustomerNotes : public QDialog {
    Q_OBJECT
public:
    frmCustomerNotes(Context& context, const QString& clientCode, qint64 userId, QWidget* parent = nullptr);

    const collCustomerNote& Notes() const { return m_notes; }

    QListWidget* lstNotes;
    QPlainTextEdit* txtNote;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QPushButton* btnSave;
    QPushButton* btnClose;

    // True when saved; otherwise the user has been told why.
    bool SaveNotes();

protected:
    void reject() override;

private:
    void fillList();
    void showNote(int row);
    QString itemText(const clsCustomerNote& note) const;

    Context& m_context;
    collCustomerNote m_notes;
    qint64 m_userId;
    bool m_filling = false;
};

}  // namespace rvh
