/*
 * Maps transaction type codes to display names and tells which types count as money changing
 * hands.
 */
#include "TransactionTypes.h"

#include <QStringList>

namespace rvh {

QString TransactionTypeName(int code)
{
    static const QStringList names = {
        QStringLiteral("Sales"),
        QStringLiteral("Acc Payments"),
        QStringLiteral("Accounts"),
        QStringLiteral("Deposits Paid"),
        QStringLiteral("Deposits Raised"),
        QStringLiteral("Deposits Applied"),
        QStringLiteral("Deposits Refunded"),
        QStringLiteral("Payouts"),
        QStringLiteral("Unallocated Funds"),
        QStringLiteral("Payment Reversals"),
    };
    // QStringList::value gives an empty string for any index outside 0 to 9, so codes 10, 11 and
    // negatives have no name.
    return names.value(code);
}

bool IsFinancialType(int code)
{
    switch (code) {
    case kTransSales:
    case kTransAccPayments:
    case kTransAccounts:
    case kTransDepositsPaid:
    case kTransPayouts:
    case kTransUnallocatedFunds:
        return true;
    default:
        return false;
    }
}

}  // namespace rvh
