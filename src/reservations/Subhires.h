#pragma once

// A list of sub-hires loaded by a filter over Subhires, and the removal of one.

#include "RecordList.h"
#include "Subhire.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace rvh {

class collSubhires : public RecordList<clsSubhire> {
public:
    explicit collSubhires(Context& context) : m_context(&context) {}

    clsSubhire& Add(const clsSubhire& subhire);
    // One sub-hire per remaining row of the recordset.
    void FillFromRS(Recordset& rs);
    // Adds copies of the other list's sub-hires.
    void FillFromCollection(const collSubhires& other);
    // Replaces the contents with "SELECT * FROM Subhires", the filter (WHERE) and
    // order (ORDER BY) when given. The filter's ? take the values: the texts are
    // SQL, never a value typed by a user.
    void Find(const QString& filter = {}, const QString& orderBy = {}, const QVariantList& values = {});
    // Null when the list holds no sub-hire with the number.
    clsSubhire* FindId(qint64 number);
    // Drops the sub-hire from the list; a stored one is deleted by the next Save
    // unless the list is CollectionOnly.
    void Remove(int index);
    // In one transaction: deletes the stored sub-hires removed, then saves every
    // member (new ones draw their numbers). A list that is CollectionOnly writes
    // nothing. When one is refused nothing is written and the list is unchanged.
    void Save();

    // The list is a working set in memory: Remove and Save leave the database alone.
    bool CollectionOnly = false;

private:
    Context* m_context;
    std::vector<qint64> m_removed;
};

// Deletes the sub-hire with its additional costs and unlinks the reservations
// that name it, in one transaction. Refuses (Refusal) one that has been invoiced.
void DeleteSubhire(Context& context, qint64 number);

}  // namespace rvh
