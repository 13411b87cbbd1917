#pragma once

#include "customers/clsCustomer.h"

#include <QHash>
#include <QList>
#include <QString>

namespace rvh {

// A list of customers of the workstation's store. Listed customers carry the
// ledger record and the details; LoadFromId reads the companion flags too.
class collCustomers {
public:
    explicit collCustomers(Context& context);

    void Add(const clsCustomer& customer);
    void Clear() { m_items.clear(); }
    // Null when the list holds no customer with the code (compared without regard to case).
    clsCustomer* GetCustomer(const QString& code);
    // Every customer of the store, by code.
    void LoadAllCustomers();
    // Adds the store's customers that the list does not hold yet, keeping the others as they are.
    void LoadNewCustomers();
    void Remove(int index);
    void SortByDescription();
    void SortById();
    int Count() const { return int(m_items.size()); }
    clsCustomer& Item(int index) { return m_items[index]; }
    const clsCustomer& Item(int index) const { return m_items[index]; }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    QList<clsCustomer> listedWithDetails();

    std::shared_ptr<clsCustomerStore> m_store;
    QList<clsCustomer> m_items;
};

// Customer names by code, from memory once CacheAllDescriptions has run.
class clsCustomerDescFinder {
public:
    explicit clsCustomerDescFinder(Context& context);

    void CacheAllDescriptions();
    // The name, or NoDescriptionFoundMessage when no customer has the code.
    QString FindDescription(const QString& code);
    QString LoadDescriptionFromDB(const QString& code);

    QString NoDescriptionFoundMessage;

private:
    std::shared_ptr<clsCustomerStore> m_store;
    bool m_cached = false;
    QHash<QString, QString> m_cache;  // upper-cased code -> name
};

}  // namespace rvh
