#pragma once

#include "LedgerStore.h"
#include "RecordMapping.h"
#include "customers/CustomerLedger.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <span>

namespace rvh {

class clsCustomer;
class clsCustomerStore;

// The code after a code: upper-cased, then counted up from the last character
// (0-9, then A-Z, carrying to the left); a tail of digits that are all 0 ends
// in 1. SMI000 gives SMI001, AB0999 gives AB1000, AZ gives BA, ABC999 gives ABD001.
QString NextCustomerCode(const QString& code);

// How the customers' ledger is kept by LedgerStore.
struct CustomerLedgerTraits {
    using Record = clsCustomer;
    using Store = clsCustomerStore;
    using Ledger = CustomerLedger;
    static QString masterTable() { return QStringLiteral("CustomerMaster"); }
    static std::span<const ColumnMap<clsCustomer>> masterColumns();
    static std::span<const ColumnMap<clsCustomer>> packageFields();
    static std::optional<QVariantMap> read(Ledger& ledger, const QString& code) { return ledger.ReadCustomer(code); }
    static void write(Ledger& ledger, const QVariantMap& account) { ledger.WriteCustomer(account); }
    static bool exists(Ledger& ledger, const QString& code) { return ledger.CustomerExists(code); }
    static QList<QVariantMap> list(Ledger& ledger) { return ledger.ListCustomers(); }
};

// Where the customers' ledger records live: CustomerMaster, or the linked
// package's ledger. Either way the companion tables (corporate flag, monthly
// billing, tax reference) are the system's own.
class clsCustomerStore final : public LedgerStore<CustomerLedgerTraits> {
public:
    // The package's ledger when one is given, else CustomerMaster.
    clsCustomerStore(Context& context, std::shared_ptr<CustomerLedger> ledger);

    // The workstation's store: the package's ledger when the context links one.
    static std::shared_ptr<clsCustomerStore> For(Context& context);

    bool CustomerExist(const QString& code) { return Exists(code); }

    // Nearest unused code: the base padded with 0s to six characters, then
    // up to 100 next codes until one is free. Refuses a base longer than six
    // characters, and gives up (a refusal too) when none of the 100 is free.
    QString AutoCustomerNumber(const QString& base);

    // The ledger record and the companion flags; false, leaving the customer
    // as it was, when no customer has the code.
    bool LoadFromId(const QString& code, clsCustomer& customer);
    // Writes the companion tables of the customer (part of the caller's transaction).
    void SaveCompanions(const clsCustomer& customer);

    // Every customer's ledger record, by code (companion flags not loaded).
    QList<clsCustomer> ListCustomers();
    // The package's customer categories; none for the system's own table.
    QList<clsCustomerCategoryInfo> CustomerCategories();

private:
    void LoadCompanions(clsCustomer& customer);
};

}  // namespace rvh
