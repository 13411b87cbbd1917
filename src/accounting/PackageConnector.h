#pragma once

#include "Context.h"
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
};

// Points the context's ledgers at the package when the interface links them,
// else at the system's own tables. Fixed for the run: call it at start-up.
void SelectLedgers(Context& context, AccountingInterface accountingInterface,
                   const std::shared_ptr<PackageConnector>& package);

}  // namespace rvh
