#pragma once

#include "RecordList.h"
#include "customers/Customer.h"

#include <QList>
#include <QString>

namespace rvh {

// A list of customers of the workstation's store. Listed customers carry the
// ledger record and the details; LoadFromId reads the companion flags too.
class collCustomers : public RecordList<clsCustomer> {
public:
    explicit collCustomers(Context& context);

    void Add(const clsCustomer& customer);
    // Null when the list holds no customer with the code (compared without regard to case).
    clsCustomer* GetCustomer(const QString& code);
    // Every customer of the store, by code.
    void LoadAllCustomers();
    // Adds the store's customers that the list does not hold yet, keeping the others as they are.
    void LoadNewCustomers();
    void SortByDescription();
    void SortById();

private:
    QList<clsCustomer> listedWithDetails();

    std::shared_ptr<clsCustomerStore> m_store;
};

// Customer names by code.
class clsCustomerDescFinder : public LedgerDescFinder<clsCustomerStore> {
public:
    explicit clsCustomerDescFinder(Context& context) : LedgerDescFinder(clsCustomerStore::For(context)) {}
};

}  // namespace rvh
