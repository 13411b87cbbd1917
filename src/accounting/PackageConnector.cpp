#include "accounting/PackageConnector.h"

#include "Context.h"
#include "Errors.h"

namespace rvh {

bool LinksLedgers(AccountingInterface accountingInterface)
{
    switch (accountingInterface) {
    case AccountingInterface::Pastel:
    case AccountingInterface::PastelEVO:
    case AccountingInterface::SageOne:
    case AccountingInterface::Xero:
        return true;
    case AccountingInterface::None:
    case AccountingInterface::MYOB:
        break;
    }
    return false;
}

void SelectLedgers(Context& context, AccountingInterface accountingInterface,
                   const std::shared_ptr<PackageConnector>& package)
{
    if (!LinksLedgers(accountingInterface)) {
        context.setService<CustomerLedger>(nullptr);
        context.setService<SupplierLedger>(nullptr);
        return;
    }
    if (!package)
        throw Error(
            QStringLiteral("The accounting package holds the customer and supplier ledgers, "
                           "but no connection to it has been set up."));
    context.setService<CustomerLedger>(package);
    context.setService<SupplierLedger>(package);
}

}  // namespace rvh
