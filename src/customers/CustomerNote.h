#pragma once

#include "RecordList.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace rvh {

class Connection;
class Context;
class Recordset;

// A dated note on a customer (CustomerNotes); ID is given by the database.
class clsCustomerNote {
public:
    explicit clsCustomerNote(Context& context);

    // Starts a new note on the client by the user, dated now.
    void CreateCustomerNote(const QString& client, qint64 userId);
    // Loads the note; false, leaving the note as it was, when the client has no note with the id.
    bool GetCustomerNote(const QString& client, qint64 id);
    // The note's text; empty when the client has no note with the id.
    QString GetSpecificCustomerNote(const QString& client, qint64 id);
    void LoadFromRs(const Recordset& rs);
    // Inserts a new note, or updates its text and date.
    void Save();
    void Delete();

    // Keeps a copy of the fields that CancelEdit puts back.
    void BeginEdit();
    void CancelEdit();
    bool IsNew() const { return ID == 0; }
    // New, or changed since it was loaded or saved.
    bool IsDirty() const;

    qint64 ID = 0;
    QString ClientCode;
    qint64 UserID = 0;
    QString CustomerNote;
    QDateTime NoteDate;

private:
    struct Fields {
        QString ClientCode;
        qint64 UserID = 0;
        QString CustomerNote;
        QDateTime NoteDate;
        bool operator==(const Fields&) const = default;
    };
    Fields fields() const { return {ClientCode, UserID, CustomerNote, NoteDate}; }
    Connection& connection() const;

    Context* m_context;
    Fields m_stored;
    Fields m_edit;
};

// The notes of one customer, newest first. Changes are kept in memory until Save.
class collCustomerNote : public RecordList<clsCustomerNote> {
public:
    explicit collCustomerNote(Context& context) : m_context(&context) {}

    void GetCustomerNote(const QString& client);
    // A new note by the user at the top of the list.
    clsCustomerNote& AddNew(qint64 userId);
    // Takes the note out of the list; a stored note is deleted by the next Save.
    // Throws Error outside 0..Count()-1.
    void Remove(int index);
    // In one transaction: deletes the removed notes and saves the new and
    // changed ones (a new note without text is dropped).
    void Save();
    bool IsDirty() const;
    const QString& ClientCode() const { return m_client; }

private:
    Context* m_context;
    QString m_client;
    QList<clsCustomerNote> m_removed;
};

}  // namespace rvh
