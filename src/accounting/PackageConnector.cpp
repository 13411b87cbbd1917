#include "accounting/PackageConnector.h"

#include "Context.h"
#include "Errors.h"

namespace rvh {

namespace {

// A registry text read as a Boolean: True/False in any case, or a number (non-zero is true).
bool settingAsBool(const QString& value)
{
    const QString text = value.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number != 0;
}

}  // namespace

AccountingInterface AccountingInterfaceFromSettings(const QString& pastelInterface, const QString& thirdPartyInterface)
{
    if (pastelInterface.trimmed() != QLatin1String("0") && !pastelInterface.trimmed().isEmpty())
        return settingAsBool(pastelInterface) ? AccountingInterface::Pastel : AccountingInterface::None;
    static const std::pair<const char*, AccountingInterface> names[] = {
        {"Pastel", AccountingInterface::Pastel},   {"PastelEVO", AccountingInterface::PastelEVO},
        {"SageOne", AccountingInterface::SageOne}, {"MYOB", AccountingInterface::MYOB},
        {"Xero", AccountingInterface::Xero},
    };
    for (const auto& [name, value] : names)
        if (thirdPartyInterface.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    return AccountingInterface::None;
}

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
        context.gCustomerLedger.reset();
        context.gSupplierLedger.reset();
        return;
    }
    if (!package)
        throw Error(
            QStringLiteral("The accounting package holds the customer and supplier ledgers, "
                           "but no connection to it has been set up."));
    context.gCustomerLedger = package;
    context.gSupplierLedger = package;
}

}  // namespace rvh
