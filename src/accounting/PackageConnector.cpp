/*
 * Decides whether the chosen accounting interface keeps the ledgers in the package, and points the
 * context's customer and supplier ledgers at that package or sets them to null. It also takes back
 * the documents filed during a transaction that did not commit, and gathers any the package kept
 * into one error.
 */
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
    // None and MYOB fall through to the false at the end, as does any interface the switch does
    // not list.
    case AccountingInterface::None:
    case AccountingInterface::MYOB:
        break;
    }
    return false;
}

void PackageFilings::withdraw()
{
    QStringList kept;
    for (const Filing& filing : m_pending) {
        try {
            m_package.Withdraw(filing.kind, filing.number);
        } catch (const Error& e) {
            kept << QStringLiteral("%1 %2 (%3)").arg(filing.kind, filing.number, e.message());
        }
    }
    // The list is cleared even when some withdrawals failed, so a later call does not try them
    // again; the thrown text is then the only record of those documents.
    m_pending.clear();
    if (!kept.isEmpty())
        throw Error(QStringLiteral("The accounting package still holds documents that were not recorded here "
                                   "and must be removed there: ") +
                    kept.join(QStringLiteral("; ")));
}

void SelectLedgers(Context& context, AccountingInterface accountingInterface,
                   const std::shared_ptr<PackageConnector>& package)
{
    if (!LinksLedgers(accountingInterface)) {
        context.setService<CustomerLedger>(nullptr);
        context.setService<SupplierLedger>(nullptr);
        return;
    }
    // A linking interface with no connection is refused rather than left with null ledgers.
    if (!package)
        throw Error(
            QStringLiteral("The accounting package holds the customer and supplier ledgers, "
                           "but no connection to it has been set up."));
    context.setService<CustomerLedger>(package);
    context.setService<SupplierLedger>(package);
}

}  // namespace rvh
