#pragma once

#include "Context.h"
#include "accounting/InvUpdateRavlon.h"
#include "contracts/JournalPosting.h"
#include "customers/CustomerLedger.h"
#include "fleet/SupplierLedger.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace rvh {

// Pastel, Pastel Evolution, Sage One and Xero hold the customer and supplier
// ledgers; with MYOB or none the system keeps them in its own tables.
bool LinksLedgers(AccountingInterface accountingInterface);

class PastelDocumentHeader;

// An accounting package as the system reaches it: its ledgers, and the documents
// and journals handed to it.
class PackageConnector : public CustomerLedger, public SupplierLedger, public AccountingJournal {
public:
    // The package's company folder, as documents name it.
    virtual QString DataPath() const = 0;
    // Files the document and returns the number the package gave it. accept is
    // called with that number before the package keeps the document; when it
    // throws, the package keeps nothing and the exception passes on. A document
    // the package refuses throws Error with the package's own text.
    virtual QString ImportDocument(const PastelDocumentHeader& document,
                                   const std::function<void(const QString&)>& accept) = 0;
    // Takes back a document (kind as DocumentTypeName gives it) or a journal batch
    // (kJournalFilingKind) that this connector filed, because the transaction that
    // recorded it here did not commit. The number is free again when no later one was
    // given; otherwise it stays a gap. Nothing filed under it is not an error.
    virtual void Withdraw(const QString& kind, const QString& number) = 0;
    void WithdrawJournal(const QString& batch) final;
};

// The kind a journal batch is filed under, beside the document kinds.
inline const QString kJournalFilingKind = QStringLiteral("Journal");

inline void PackageConnector::WithdrawJournal(const QString& batch)
{
    Withdraw(kJournalFilingKind, batch);
}

// What an operation filed with the package while its transaction ran. A transaction
// that does not commit (or runs again after a collision) must not leave its documents
// in the package: they are withdrawn.
class PackageFilings {
public:
    explicit PackageFilings(PackageConnector& package) : m_package(package) {}
    void filed(const QString& kind, const QString& number) { m_pending.push_back({kind, number}); }
    // Withdraws every filing still pending; throws Error naming those the package kept.
    void withdraw();

private:
    struct Filing {
        QString kind;
        QString number;
    };
    PackageConnector& m_package;
    std::vector<Filing> m_pending;
};

// RunInvoicing for operations that file with the package: each attempt starts by
// withdrawing what an earlier, rolled-back attempt filed, and a failure withdraws what
// the failed attempt filed. A filing that cannot be withdrawn is named in the error.
template <typename F>
void RunFiledInvoicing(PackageConnector& package, Connection& connection, const Turns& turns, QString& number,
                       QString& error, F&& operation)
{
    PackageFilings filings(package);
    try {
        RunInvoicing(connection, turns, number, error, [&] {
            filings.withdraw();
            return operation(filings);
        });
    } catch (const Error& e) {
        try {
            filings.withdraw();
        } catch (const Error& stuck) {
            error = e.message() + QLatin1Char('\n') + stuck.message();
            throw Error(error);
        }
        throw;
    }
}

// Points the context's ledgers at the package when the interface links them,
// else at the system's own tables. Fixed for the run: call it at start-up.
void SelectLedgers(Context& context, AccountingInterface accountingInterface,
                   const std::shared_ptr<PackageConnector>& package);

}  // namespace rvh
