/*
 * Keeps customer notes in CustomerNotes, one at a time and as a client's list. A note holds two
 * snapshots of its fields: the stored one, set after loading or saving, tells IsDirty whether it
 * changed, and the edit one, taken by BeginEdit, is what CancelEdit returns to. The collection
 * loads a client's notes newest first, adds new ones at the front, holds removed saved notes until
 * Save, and writes deletions and changes in one transaction.
 */
#include "customers/CustomerNote.h"

#include "Context.h"
#include "DataAccess.h"

namespace rvh {

clsCustomerNote::clsCustomerNote(Context& context) : m_context(&context) {}

Connection& clsCustomerNote::connection() const
{
    // Every single-note query goes through here, so each throws Error when no database is open.
    if (!m_context->gConnection)
        throw Error(QStringLiteral("No database is open."));
    return *m_context->gConnection;
}

void clsCustomerNote::CreateCustomerNote(const QString& client, qint64 userId)
{
    *this = clsCustomerNote(*m_context);
    ClientCode = client;
    UserID = userId;
    NoteDate = m_context->clock().now();
}

void clsCustomerNote::LoadFromRs(const Recordset& rs)
{
    ID = rs.field(QStringLiteral("ID")).toLong();
    ClientCode = rs.field(QStringLiteral("ClientCode")).toString();
    UserID = rs.field(QStringLiteral("UserID")).toLong();
    // Notes are free text: kept as typed, surrounding blanks too.
    CustomerNote = rs.field(QStringLiteral("CustomerNote")).value().toString();
    NoteDate = rs.field(QStringLiteral("NoteDate")).toDateTime();
    // Both snapshots match the loaded row, so the note starts clean and CancelEdit returns to it.
    m_stored = fields();
    m_edit = m_stored;
}

bool clsCustomerNote::GetCustomerNote(const QString& client, qint64 id)
{
    Recordset rs = connection().OpenRecordset(
        QStringLiteral("SELECT * FROM CustomerNotes WHERE ClientCode LIKE ? AND ID = ?"), {client, id});
    // No row leaves the note as it was.
    if (rs.eof())
        return false;
    LoadFromRs(rs);
    return true;
}

QString clsCustomerNote::GetSpecificCustomerNote(const QString& client, qint64 id)
{
    Recordset rs = connection().OpenRecordset(
        QStringLiteral("SELECT CustomerNote FROM CustomerNotes WHERE ClientCode LIKE ? AND ID = ?"), {client, id});
    // A missing note gives a null string; the object itself is not changed.
    return rs.eof() ? QString() : rs.field(0).value().toString();
}

void clsCustomerNote::Save()
{
    Connection& db = connection();
    if (IsNew()) {
        // The new ID is read back inside the transaction that inserted it.
        ID = runInTransaction(db, [&] {
            db.ExecuteSql(QStringLiteral("INSERT INTO CustomerNotes (ClientCode, UserID, CustomerNote, NoteDate) "
                                         "VALUES (?, ?, ?, ?)"),
                          {ClientCode, UserID, CustomerNote, NoteDate});
            // The new ID is taken as the highest ID among the client's notes.
            return db
                .OpenRecordset(QStringLiteral("SELECT MAX(ID) FROM CustomerNotes WHERE ClientCode LIKE ?"),
                               {ClientCode})
                .field(0)
                .toLong();
        });
    } else {
        // Only the text and date change; ClientCode and ID pick out the row, and UserID stays as
        // first saved.
        db.ExecuteSql(QStringLiteral("UPDATE CustomerNotes SET CustomerNote = ?, NoteDate = ? "
                                     "WHERE ClientCode LIKE ? AND ID = ?"),
                      {CustomerNote, NoteDate, ClientCode, ID});
    }
    m_stored = fields();
    m_edit = m_stored;
}

void clsCustomerNote::Delete()
{
    if (IsNew())
        return;
    connection().ExecuteSql(QStringLiteral("DELETE FROM CustomerNotes WHERE ClientCode LIKE ? AND ID = ?"),
                            {ClientCode, ID});
    // The ID is cleared so the object no longer names the deleted row.
    ID = 0;
}

void clsCustomerNote::BeginEdit()
{
    m_edit = fields();
}

void clsCustomerNote::CancelEdit()
{
    // ID is not restored, only these four fields.
    ClientCode = m_edit.ClientCode;
    UserID = m_edit.UserID;
    CustomerNote = m_edit.CustomerNote;
    NoteDate = m_edit.NoteDate;
}

bool clsCustomerNote::IsDirty() const
{
    // A note not yet saved is always dirty.
    return IsNew() || fields() != m_stored;
}

void collCustomerNote::GetCustomerNote(const QString& client)
{
    m_client = client;
    m_items.clear();
    m_removed.clear();
    Recordset rs = m_context->gConnection->OpenRecordset(
        QStringLiteral("SELECT * FROM CustomerNotes WHERE ClientCode LIKE ? ORDER BY NoteDate DESC, ID DESC"),
        {client});
    // Rows arrive newest first, by NoteDate and then by ID.
    for (; !rs.eof(); rs.moveNext()) {
        clsCustomerNote note(*m_context);
        note.LoadFromRs(rs);
        append(note);
    }
}

clsCustomerNote& collCustomerNote::AddNew(qint64 userId)
{
    clsCustomerNote note(*m_context);
    note.CreateCustomerNote(m_client, userId);
    // Put at the front to keep that order, for the client of the last load.
    return *m_items.insert(m_items.begin(), note);
}

void collCustomerNote::Remove(int index)
{
    // Unsaved notes are dropped outright; only saved ones are queued for deletion at Save.
    if (!Item(index).IsNew())
        m_removed.append(Item(index));
    RecordList::Remove(index);
}

void collCustomerNote::Save()
{
    if (!m_context->gConnection)
        throw Error(QStringLiteral("No database is open."));
    std::vector<clsCustomerNote> items;
    runInTransaction(*m_context->gConnection, [&] {
        // Each run of the body starts from a fresh copy, and m_items and m_removed are replaced
        // only after the transaction returns, so on a throw the collection keeps its unsaved state
        // and a retry inserts its new notes again.
        items = m_items;
        for (clsCustomerNote& removed : QList<clsCustomerNote>(m_removed))
            removed.Delete();
        // New notes with blank text are dropped rather than saved.
        std::erase_if(items, [](const clsCustomerNote& n) { return n.IsNew() && n.CustomerNote.trimmed().isEmpty(); });
        for (clsCustomerNote& note : items)
            if (note.IsDirty())
                note.Save();
    });
    m_items = items;
    m_removed.clear();
}

bool collCustomerNote::IsDirty() const
{
    if (!m_removed.isEmpty())
        return true;
    for (const clsCustomerNote& note : m_items)
        if (note.IsDirty() && !(note.IsNew() && note.CustomerNote.trimmed().isEmpty()))
            return true;
    return false;
}

}  // namespace rvh
