/*
 * Holds an in-memory list of customers filled from the workstation's store. It also provides a
 * name lookup that asks the store once per code until CacheAllDescriptions loads every name into a
 * hash at once. Both classes get their store from clsCustomerStore::For when they are built.
 */
#include "customers/collCustomers.h"

#include "DataAccess.h"

#include <algorithm>

namespace rvh {

collCustomers::collCustomers(Context& context) : m_store(clsCustomerStore::For(context)) {}

void collCustomers::Add(const clsCustomer& customer)
{
    m_items.append(customer);
}

clsCustomer* collCustomers::GetCustomer(const QString& code)
{
    for (clsCustomer& c : m_items)
        if (c.Number.compare(code, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QList<clsCustomer> collCustomers::listedWithDetails()
{
    QList<clsCustomer> listed = m_store->ListCustomers();
    // One read of the details for the whole list.
    QHash<QString, qsizetype> byCode;
    // Upper-cased codes on both sides let detail rows match listed customers without regard to
    // case. Detail rows for codes that are not listed are skipped.
    for (qsizetype i = 0; i < listed.size(); ++i)
        byCode.insert(listed[i].Number.toUpper(), i);
    Recordset rs = m_store->connection().OpenRecordset(QStringLiteral("SELECT * FROM CustomerDetails"));
    for (; !rs.eof(); rs.moveNext()) {
        const auto found = byCode.constFind(rs.field(QStringLiteral("CustCode")).toString().toUpper());
        if (found != byCode.constEnd())
            loadColumns(listed[*found], rs, clsCustomer::detailsColumns());
    }
    return listed;
}

void collCustomers::LoadAllCustomers()
{
    m_items = listedWithDetails();
}

void collCustomers::LoadNewCustomers()
{
    for (const clsCustomer& c : listedWithDetails())
        if (!GetCustomer(c.Number))
            m_items.append(c);
}

void collCustomers::Remove(int index)
{
    // An out-of-range position is refused with Error before removeAt is reached.
    if (index < 0 || index >= Count())
        throw Error(QStringLiteral("The list holds no customer at position %1.").arg(index));
    m_items.removeAt(index);
}

void collCustomers::SortByDescription()
{
    std::stable_sort(m_items.begin(), m_items.end(), [](const clsCustomer& a, const clsCustomer& b) {
        return a.Description.compare(b.Description, Qt::CaseInsensitive) < 0;
    });
}

void collCustomers::SortById()
{
    std::stable_sort(m_items.begin(), m_items.end(), [](const clsCustomer& a, const clsCustomer& b) {
        return a.Number.compare(b.Number, Qt::CaseInsensitive) < 0;
    });
}

clsCustomerDescFinder::clsCustomerDescFinder(Context& context) : m_store(clsCustomerStore::For(context)) {}

void clsCustomerDescFinder::CacheAllDescriptions()
{
    // Rebuilds the cache from scratch. Codes that differ only in case keep the last name listed.
    m_cache.clear();
    for (const auto& [code, name] : m_store->Descriptions())
        m_cache.insert(code.toUpper(), name);
    m_cached = true;
}

QString clsCustomerDescFinder::FindDescription(const QString& code)
{
    // Before caching, each lookup is a store read. After caching, the hash alone answers, so a
    // customer added since then gives NoDescriptionFoundMessage until the cache is rebuilt.
    if (!m_cached)
        return LoadDescriptionFromDB(code);
    const auto found = m_cache.constFind(code.toUpper());
    return found == m_cache.constEnd() ? NoDescriptionFoundMessage : *found;
}

QString clsCustomerDescFinder::LoadDescriptionFromDB(const QString& code)
{
    // A code with no customer gives NoDescriptionFoundMessage as it stands at the time of the
    // call.
    return m_store->Description(code).value_or(NoDescriptionFoundMessage);
}

}  // namespace rvh
