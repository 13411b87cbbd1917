/*
 * Loads the store's suppliers into the list, each with its SupplierDetails record attached.
 * listedWithDetails reads the supplier list once and the details table once, and matches the two
 * through a hash keyed by the upper-cased code. LoadAllSuppliers replaces the list with that
 * result. LoadNewSuppliers appends only codes the list lacks. Both sorts are stable and ignore
 * case.
 */
#include "fleet/SupplierList.h"

#include "DataAccess.h"

#include <QHash>
#include <algorithm>

namespace rvh {

collSuppliers::collSuppliers(Context& context) : m_store(clsSupplierStore::For(context)) {}

void collSuppliers::Add(const clsSupplier& supplier)
{
    append(supplier);
}

clsSupplier* collSuppliers::GetSupplier(const QString& code)
{
    // A linear scan, so LoadNewSuppliers makes one full pass per listed supplier.
    for (clsSupplier& s : m_items)
        if (s.Number.compare(code, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QList<clsSupplier> collSuppliers::listedWithDetails()
{
    QList<clsSupplier> listed = m_store->ListSuppliers();
    // One read of the details for the whole list.
    QHash<QString, qsizetype> byCode;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        // Setting the code first means a supplier with no details record still has a Details
        // carrying its code.
        listed[i].Details.Code = listed[i].Number;
        // Upper-casing lets a details row match without regard to case. If two listed codes differ
        // only in case, the later index replaces the earlier.
        byCode.insert(listed[i].Number.toUpper(), i);
    }
    Recordset rs = m_store->connection().OpenRecordset(QStringLiteral("SELECT * FROM SupplierDetails"));
    for (; !rs.eof(); rs.moveNext()) {
        // Details rows whose code matches no listed supplier are passed over.
        const auto found = byCode.constFind(rs.field(QStringLiteral("Code")).toString().toUpper());
        if (found != byCode.constEnd())
            loadColumns(listed[*found].Details, rs, clsSupplierDetails::columns());
    }
    return listed;
}

void collSuppliers::LoadAllSuppliers()
{
    const QList<clsSupplier> listed = listedWithDetails();
    m_items.assign(listed.begin(), listed.end());
}

void collSuppliers::LoadNewSuppliers()
{
    for (const clsSupplier& s : listedWithDetails())
        if (!GetSupplier(s.Number))
            append(s);
}

void collSuppliers::SortByDescription()
{
    // Because the sort is stable, suppliers with equal descriptions keep their current order, for
    // example the code order left by an earlier SortById.
    std::stable_sort(m_items.begin(), m_items.end(), [](const clsSupplier& a, const clsSupplier& b) {
        return a.Description.compare(b.Description, Qt::CaseInsensitive) < 0;
    });
}

void collSuppliers::SortById()
{
    std::stable_sort(m_items.begin(), m_items.end(), [](const clsSupplier& a, const clsSupplier& b) {
        return a.Number.compare(b.Number, Qt::CaseInsensitive) < 0;
    });
}

}  // namespace rvh
