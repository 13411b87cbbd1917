#pragma once

#include "fleet/Supplier.h"

#include <QHash>
#include <QList>
#include <QString>

namespace rvh {

// A list of suppliers of the workstation's store, with their details.
class collSuppliers {
public:
    explicit collSuppliers(Context& context);

    void Add(const clsSupplier& supplier);
    void Clear() { m_items.clear(); }
    // Null when the list holds no supplier with the code (compared without regard to case).
    clsSupplier* GetSupplier(const QString& code);
    // Every supplier of the store, by code.
    void LoadAllSuppliers();
    // Adds the store's suppliers that the list does not hold yet, keeping the others as they are.
    void LoadNewSuppliers();
    void Remove(int index);
    void SortByDescription();
    void SortById();
    int Count() const { return int(m_items.size()); }
    clsSupplier& Item(int index) { return m_items[index]; }
    const clsSupplier& Item(int index) const { return m_items[index]; }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    QList<clsSupplier> listedWithDetails();

    std::shared_ptr<clsSupplierStore> m_store;
    QList<clsSupplier> m_items;
};

// Supplier names by code, from memory once CacheAllDescriptions has run.
class clsSupplierDescFinder {
public:
    explicit clsSupplierDescFinder(Context& context);

    void CacheAllDescriptions();
    // The name, or NoDescriptionFoundMessage when no supplier has the code.
    QString FindDescription(const QString& code);
    QString LoadDescriptionFromDB(const QString& code);

    QString NoDescriptionFoundMessage;

private:
    std::shared_ptr<clsSupplierStore> m_store;
    bool m_cached = false;
    QHash<QString, QString> m_cache;  // upper-cased code -> name
};

}  // namespace rvh
