#pragma once

#include "Context.h"
#include "customers/CustomerLedger.h"
#include "fleet/SupplierLedger.h"

#include <QString>
#include <memory>

namespace rvh {

// Pastel, Pastel Evolution, Sage One and Xero hold the customer and supplier
// ledgers; with MYOB or none the system keeps them in its own tables.
bool LinksLedgers(AccountingInterface accountingInterface);

// An accounting package as the system reaches it. The ledgers come first;
// the documents handed to the package are added to this same interface.
class PackageConnector : public CustomerLedger, public SupplierLedger {};

// Points the context's ledgers at the package when the interface links them,
// else at the system's own tables. Fixed for the run: call it at start-up.
void SelectLedgers(Context& context, AccountingInterface accountingInterface,
                   const std::shared_ptr<PackageConnector>& package);

}  // namespace rvh
