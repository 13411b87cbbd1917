#pragma once

#include "accounting/PackageConnector.h"

#include <QString>

namespace rvh {

// An accounting package kept as files in one folder (the workstation's
// package path). Layout, one JSON file per ledger:
//   Customers.json           {"Customers": [account, ...]}   ordered by Number
//   Suppliers.json           {"Suppliers": [account, ...]}   ordered by Number
//   CustomerCategories.json  {"CustomerCategories": [{"Code": 1, "Description": "Retail"}, ...]}
// An account is a JSON object of the ledger's fields (see CustomerLedger and
// SupplierLedger); money is exact text such as "1500.0000". The categories are
// the package's own and only read here. A missing ledger file is an empty
// ledger; a missing folder is an error. A write rewrites the whole ledger file
// atomically (a temporary file renamed over it) while holding the folder's
// lock file, so that workstations sharing the folder never lose each other's
// accounts and a reader never sees half a file.
class FilePackageConnector final : public PackageConnector {
public:
    explicit FilePackageConnector(QString folder);

    const QString& folder() const { return m_folder; }

    std::optional<QVariantMap> ReadCustomer(const QString& code) override;
    void WriteCustomer(const QVariantMap& account) override;
    bool CustomerExists(const QString& code) override;
    QList<QVariantMap> ListCustomers() override;
    QList<clsCustomerCategoryInfo> ListCustomerCategories() override;

    std::optional<QVariantMap> ReadSupplier(const QString& code) override;
    void WriteSupplier(const QVariantMap& account) override;
    bool SupplierExists(const QString& code) override;
    QList<QVariantMap> ListSuppliers() override;

private:
    struct Ledger {
        const char* file;
        const char* key;
    };
    static constexpr Ledger kCustomers{"Customers.json", "Customers"};
    static constexpr Ledger kSuppliers{"Suppliers.json", "Suppliers"};
    static constexpr Ledger kCategories{"CustomerCategories.json", "CustomerCategories"};

    QString pathOf(const char* file) const;
    QList<QVariantMap> readList(const Ledger& ledger) const;
    std::optional<QVariantMap> find(const Ledger& ledger, const QString& code) const;
    void write(const Ledger& ledger, const QVariantMap& account);

    QString m_folder;
};

}  // namespace rvh
