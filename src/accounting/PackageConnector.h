#pragma once

#include "customers/CustomerLedger.h"
#include "fleet/SupplierLedger.h"

#include <QString>
#include <memory>

namespace rvh {

class Context;

// The accounting package a workstation is linked to.
enum class AccountingInterface { None, Pastel, PastelEVO, SageOne, MYOB, Xero };

// From the workstation's values PastelInterface and Third Party Interface
// ("0" when missing): a PastelInterface other than "0" decides alone, as a
// Boolean, whether Pastel is linked; otherwise Third Party Interface names the
// package, anything unknown meaning none.
AccountingInterface AccountingInterfaceFromSettings(const QString& pastelInterface, const QString& thirdPartyInterface);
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
