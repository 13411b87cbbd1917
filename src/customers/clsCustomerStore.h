#pragma once

#include "customers/CustomerLedger.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace rvh {

class Connection;
class Context;
class clsCustomer;

// The code after a code: upper-cased, then counted up from the last character
// (0-9, then A-Z, carrying to the left); a tail of digits that are all 0 ends
// in 1. SMI000 gives SMI001, AB0999 gives AB1000, AZ gives BA, ABC999 gives ABD001.
QString NextCustomerCode(const QString& code);

// Where the customers' ledger records live. Both stores keep the companion
// tables (corporate flag, monthly billing, tax reference) in the database.
class clsCustomerStore : public std::enable_shared_from_this<clsCustomerStore> {
public:
    explicit clsCustomerStore(Context& context) : m_context(context) {}
    virtual ~clsCustomerStore() = default;
    clsCustomerStore(const clsCustomerStore&) = delete;
    clsCustomerStore& operator=(const clsCustomerStore&) = delete;

    // The workstation's store: the package's ledger when the context links one.
    static std::shared_ptr<clsCustomerStore> For(Context& context);

    virtual bool LinksPackage() const = 0;
    virtual bool CustomerExist(const QString& code) = 0;

    // Nearest unused code: the base padded with 0s to six characters, then
    // up to 100 next codes until one is free. Refuses a base longer than six
    // characters, and gives up (a refusal too) when none of the 100 is free.
    QString AutoCustomerNumber(const QString& base);

    // The ledger record and the companion flags; false, leaving the customer
    // as it was, when no customer has the code.
    bool LoadFromId(const QString& code, clsCustomer& customer);
    // The companion tables, then the ledger record last, so that a package
    // write is the final step of the caller's transaction. Throws Error.
    void Save(const clsCustomer& customer, bool isNew);

    // Every customer's ledger record, by code (companion flags not loaded).
    virtual QList<clsCustomer> ListCustomers() = 0;
    virtual std::optional<QString> Description(const QString& code) = 0;
    // Code and name of every customer, by code.
    virtual QList<std::pair<QString, QString>> Descriptions() = 0;
    // The package's customer categories; none for the system's own table.
    virtual QList<clsCustomerCategoryInfo> CustomerCategories() = 0;

    Context& context() const { return m_context; }
    Connection& connection() const;

protected:
    virtual bool ReadRecord(const QString& code, clsCustomer& customer) = 0;
    virtual void WriteRecord(const clsCustomer& customer, bool isNew) = 0;
    // Marks a listed customer as loaded under its code.
    static void setStoredCode(clsCustomer& customer, const QString& code);

private:
    void LoadCompanions(const QString& code, clsCustomer& customer);
    void SaveCompanions(const clsCustomer& customer);

    Context& m_context;
};

// The system's own table CustomerMaster.
class clsCustomerRavlon final : public clsCustomerStore {
public:
    using clsCustomerStore::clsCustomerStore;

    bool LinksPackage() const override { return false; }
    bool CustomerExist(const QString& code) override;
    QList<clsCustomer> ListCustomers() override;
    std::optional<QString> Description(const QString& code) override;
    QList<std::pair<QString, QString>> Descriptions() override;
    QList<clsCustomerCategoryInfo> CustomerCategories() override { return {}; }

protected:
    bool ReadRecord(const QString& code, clsCustomer& customer) override;
    void WriteRecord(const clsCustomer& customer, bool isNew) override;
};

// The customer ledger of the linked accounting package.
class clsCustomerPastel final : public clsCustomerStore {
public:
    clsCustomerPastel(Context& context, std::shared_ptr<CustomerLedger> ledger);

    bool LinksPackage() const override { return true; }
    bool CustomerExist(const QString& code) override;
    QList<clsCustomer> ListCustomers() override;
    std::optional<QString> Description(const QString& code) override;
    QList<std::pair<QString, QString>> Descriptions() override;
    QList<clsCustomerCategoryInfo> CustomerCategories() override;

protected:
    bool ReadRecord(const QString& code, clsCustomer& customer) override;
    void WriteRecord(const clsCustomer& customer, bool isNew) override;

private:
    std::shared_ptr<CustomerLedger> m_ledger;
};

}  // namespace rvh
