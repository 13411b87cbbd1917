#pragma once

#include "RecordList.h"
#include "fleet/Supplier.h"

#include <QList>
#include <QString>

namespace rvh {

// A list of suppliers of the workstation's store, with their details.
class collSuppliers : public RecordList<clsSupplier> {
public:
    explicit collSuppliers(Context& context);

    void Add(const clsSupplier& supplier);
    // Null when the list holds no supplier with the code (compared without regard to case).
    clsSupplier* GetSupplier(const QString& code);
    // Every supplier of the store, by code.
    void LoadAllSuppliers();
    // Adds the store's suppliers that the list does not hold yet, keeping the others as they are.
    void LoadNewSuppliers();
    void SortByDescription();
    void SortById();

private:
    QList<clsSupplier> listedWithDetails();

    std::shared_ptr<clsSupplierStore> m_store;
};

// Supplier names by code.
class clsSupplierDescFinder : public LedgerDescFinder<clsSupplierStore> {
public:
    explicit clsSupplierDescFinder(Context& context) : LedgerDescFinder(clsSupplierStore::For(context)) {}
};

}  // namespace rvh
