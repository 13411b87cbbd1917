#pragma once

// Pastel keeps its customer and supplier accounts in its own record files. When the
// company folder holds them, the ledgers are read there, through the data dictionary
// of the package's version, before the connector's own files.

#include "Context.h"
#include "accounting/PackageConnector.h"
#include "accounting/PastelRecordset.h"

#include <QString>
#include <memory>

namespace rvh {

// The dictionary's tables of the accounts; their fields are named as the ledgers'
// (Number, Description, Address1 ...), Number the key.
inline const QString kPackageCustomerTable = QStringLiteral("Customers");
inline const QString kPackageSupplierTable = QStringLiteral("Suppliers");

// Whether the company folder holds record files of the package (*.DAT).
bool HoldsPackageRecordFiles(const QString& dataPath);

// The ledgers read from the record files first: an account found there is the
// package's; one not found there is looked for in the connector's files, where
// accounts written here wait for the package to take them in. Writing, documents and
// journals go to the connector. A dictionary without one of the tables leaves that
// ledger to the connector.
class PackageRecordFilesConnector final : public PackageConnector {
public:
    PackageRecordFilesConnector(std::shared_ptr<PackageConnector> files, PastelDictionary dictionary);

    QString DataPath() const override { return m_files->DataPath(); }
    QString ImportDocument(const PastelDocumentHeader& document,
                           const std::function<void(const QString&)>& accept) override
    {
        return m_files->ImportDocument(document, accept);
    }
    QString ImportJournal(const std::vector<JournalLine>& lines) override { return m_files->ImportJournal(lines); }
    void Withdraw(const QString& kind, const QString& number) override { m_files->Withdraw(kind, number); }

    std::optional<QVariantMap> ReadCustomer(const QString& code) override;
    void WriteCustomer(const QVariantMap& account) override { m_files->WriteCustomer(account); }
    bool CustomerExists(const QString& code) override { return ReadCustomer(code).has_value(); }
    QList<QVariantMap> ListCustomers() override;
    QList<clsCustomerCategoryInfo> ListCustomerCategories() override { return m_files->ListCustomerCategories(); }

    std::optional<QVariantMap> ReadSupplier(const QString& code) override;
    void WriteSupplier(const QVariantMap& account) override { m_files->WriteSupplier(account); }
    bool SupplierExists(const QString& code) override { return ReadSupplier(code).has_value(); }
    QList<QVariantMap> ListSuppliers() override;

private:
    // The accounts of the table whose Number is the code (every account for an empty code).
    QList<QVariantMap> records(const QString& table, const QString& code);

    std::shared_ptr<PackageConnector> m_files;
    PastelDictionary m_dictionary;
};

// For the Pastel interface over a company folder with record files: the dictionary
// below the program's folder for the package version is loaded and the connector
// wrapped to read them. A missing dictionary is refused with kDictionaryMissingText
// (the caller ends the program); any other interface or folder keeps the package as
// it is.
std::shared_ptr<PackageConnector> WithPackageRecordFiles(std::shared_ptr<PackageConnector> package,
                                                         AccountingInterface accountingInterface,
                                                         const QString& programFolder, int packageVersion);

}  // namespace rvh
