#include "fleet/SupplierList.h"

#include "DataAccess.h"

#include <algorithm>

namespace rvh {

collSuppliers::collSuppliers(Context& context) : m_store(clsSupplierStore::For(context)) {}

void collSuppliers::Add(const clsSupplier& supplier)
{
    m_items.append(supplier);
}

clsSupplier* collSuppliers::GetSupplier(const QString& code)
{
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
        listed[i].Details.Code = listed[i].Number;
        byCode.insert(listed[i].Number.toUpper(), i);
    }
    Recordset rs = m_store->connection().OpenRecordset(QStringLiteral("SELECT * FROM SupplierDetails"));
    for (; !rs.eof(); rs.moveNext()) {
        const auto found = byCode.constFind(rs.field(QStringLiteral("Code")).toString().toUpper());
        if (found != byCode.constEnd())
            loadColumns(listed[*found].Details, rs, clsSupplierDetails::columns());
    }
    return listed;
}

void collSuppliers::LoadAllSuppliers()
{
    m_items = listedWithDetails();
}

void collSuppliers::LoadNewSuppliers()
{
    for (const clsSupplier& s : listedWithDetails())
        if (!GetSupplier(s.Number))
            m_items.append(s);
}

void collSuppliers::Remove(int index)
{
    if (index < 0 || index >= Count())
        throw Error(QStringLiteral("The list holds no supplier at position %1.").arg(index));
    m_items.removeAt(index);
}

void collSuppliers::SortByDescription()
{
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

clsSupplierDescFinder::clsSupplierDescFinder(Context& context) : m_store(clsSupplierStore::For(context)) {}

void clsSupplierDescFinder::CacheAllDescriptions()
{
    m_cache.clear();
    for (const auto& [code, name] : m_store->Descriptions())
        m_cache.insert(code.toUpper(), name);
    m_cached = true;
}

QString clsSupplierDescFinder::FindDescription(const QString& code)
{
    if (!m_cached)
        return LoadDescriptionFromDB(code);
    const auto found = m_cache.constFind(code.toUpper());
    return found == m_cache.constEnd() ? NoDescriptionFoundMessage : *found;
}

QString clsSupplierDescFinder::LoadDescriptionFromDB(const QString& code)
{
    return m_store->Description(code).value_or(NoDescriptionFoundMessage);
}

}  // namespace rvh
