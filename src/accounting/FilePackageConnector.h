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
//
// Documents and journals go to the package as files it imports, in the same folder:
//   DocumentNumbers.json     {"CustomerInvoice": "IN00001", ...}  the next number of
//                            each kind; a kind not named starts at its first number
//                            (CustomerInvoice IN00001, CustomerCreditNote CN00001,
//                            SupplierInvoice SI00001, SupplierDebitNote DN00001,
//                            Journal JN00001)
//   Documents/<Kind>-<Number>.csv   one per document or journal batch
// A document file is comma-separated (quoted where a value holds a comma, a quote or
// a line break; dates yyyy-MM-dd; money with two decimals, unit prices with four):
//   H,Kind,DocumentNumber,Deleted,PrintStatus,CustCode,InvoiceDate,OrderNumber,InclExcl,
//     Discount,Message1..Message3,Address1..Address5,AgentCode,TermsCode,JobCode,ClosingDate,
//     Telephone,Contact,Fax,ExchangeRate,XeroRavlonSourceOperationType,
//     XeroRavlonSourceOperationID,XeroRavlonSourceLogID,XeroRavlonSourceContractID,
//     XeroRavlonSourceContactCode,XeroCashupInvoice,XeroInvoiceHeaderID,XeroCallbackGUID,
//     XeroExternalDocRef
//   L,CostPrice,Qty,ExclPrice,InclPrice,Unit,PasTaxCode,DiscountType,DiscountPerc,Code,
//     Description,LineType (I item, N note),MultiStore,CostCode,XeroTrackingCategoryID,
//     XeroTrackingCategoryOptionID                                   one per line
// and a journal file one row per entry:
//   J,BatchNumber,Date,EntryType,Reference,Description,Account,Debit,Credit
// Numbering, the file and the next number are written under the folder's lock, so
// two workstations never receive one number; a document whose acceptance fails
// leaves neither a file nor a used number behind; one withdrawn (its transaction here
// did not commit) loses its file, and its number when no later one was given. The package refuses, with its own
// text, a document for an account its ledger does not hold (when it keeps the
// ledgers), more message or address lines than its fields, and a journal that does
// not balance.
class FilePackageConnector final : public PackageConnector {
public:
    // checksAccounts: the package keeps the customer and supplier ledgers, so a
    // document must name one of its accounts.
    explicit FilePackageConnector(QString folder, bool checksAccounts = false);

    const QString& folder() const { return m_folder; }
    // The ledgers a document's account is checked against, when not this connector's
    // own files (the package's record files read before them). Must outlive this.
    void checkAccountsAgainst(PackageConnector& ledgers) { m_ledgers = &ledgers; }

    QString DataPath() const override { return m_folder; }
    QString ImportDocument(const PastelDocumentHeader& document,
                           const std::function<void(const QString&)>& accept) override;
    QString ImportJournal(const std::vector<JournalLine>& lines) override;
    void Withdraw(const QString& kind, const QString& number) override;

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
    QString documentPathOf(const QString& kind, const QString& number) const;
    QList<QVariantMap> readList(const Ledger& ledger) const;
    std::optional<QVariantMap> find(const Ledger& ledger, const QString& code) const;
    void write(const Ledger& ledger, const QVariantMap& account);
    // Under the folder's lock: draws the kind's next number, writes the file its rows
    // make and, once accept has passed, keeps the file and moves the number on.
    QString file(const QString& kind, const std::function<QByteArray(const QString&)>& rows,
                 const std::function<void(const QString&)>& accept);

    QString m_folder;
    bool m_checksAccounts = false;
    PackageConnector* m_ledgers = this;
};

}  // namespace rvh
