/*
 * Fills a customer list from the workstation's store and joins in the CustomerDetails columns.
 * Entries are then looked up, added and reordered in place.
 */
#include "customers/Customers.h"

#include "DataAccess.h"

#include <QHash>
#include <algorithm>

namespace rvh {

collCustomers::collCustomers(Context& context) : m_store(clsCustomerStore::For(context)) {}

void collCustomers::Add(const clsCustomer& customer)
{
    append(customer);
}

clsCustomer* collCustomers::GetCustomer(const QString& code)
{
    // Linear scan. The returned pointer points into the list, so it should not be kept across an
    // append, a reload or a sort.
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
    // Upper-cased codes on both sides let detail rows match without regard to case. Detail rows
    // whose code is not listed are skipped.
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
    const QList<clsCustomer> listed = listedWithDetails();
    m_items.assign(listed.begin(), listed.end());
}

void collCustomers::LoadNewCustomers()
{
    // A code the list already holds, in any case, is left as it is, so local changes to that entry
    // survive.
    for (const clsCustomer& c : listedWithDetails())
        if (!GetCustomer(c.Number))
            append(c);
}

void collCustomers::SortByDescription()
{
    // The sort is stable, so customers with equal names keep their current relative order.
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

}  // namespace rvh
