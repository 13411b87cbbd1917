/*
 * Records a contract's or booking's deposit steps as transactions. DepositOwner picks the owner: a
 * positive ContractNum selects the contract, otherwise the booking number is used. Every query
 * skips transactions listed in TransactionDeletedPayments. PostDepositSteps posts the raised,
 * applied and refunded steps, at most once per owner and type, as checked by DepositStepPosted.
 * DepositPaid sums the paid deposits, and RefreshDepositPaid copies that sum to the owner's
 * deposit row.
 */
#include "DepositTransactions.h"

#include "Context.h"
#include "DataAccess.h"
#include "DocumentNumbers.h"
#include "Payments.h"
#include "TransactionData.h"
#include "TransactionTypes.h"
#include "Transactions.h"

namespace rvh {

namespace {

// The owner's column of TransactionHeader and its value.
std::pair<QString, qint64> ownerColumn(const DepositOwner& owner)
{
    // A ContractNum of zero or less falls back to BookingNum, even when that is zero too.
    return owner.ContractNum > 0 ? std::pair{QStringLiteral("ContractNum"), owner.ContractNum}
                                 : std::pair{QStringLiteral("BookingNum"), owner.BookingNum};
}

// Appended after each WHERE clause, so voided transactions neither count as posted nor add to the
// paid sum.
const QString kNotVoided = QStringLiteral(" AND NOT Id IN (SELECT TransId FROM TransactionDeletedPayments)");

}  // namespace

bool DepositStepPosted(Connection& connection, const DepositOwner& owner, int transactionType)
{
    const auto [column, value] = ownerColumn(owner);
    Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT TOP 1 Id FROM TransactionHeader WHERE %1 = ? "
                                                           "AND TransactionType = ?")
                                                    .arg(column) +
                                                kNotVoided,
                                            {value, transactionType});
    return !rs.eof();
}

void PostDepositSteps(Context& context, const DepositOwner& owner, const DepositSteps& steps)
{
    // A raise is posted only with a positive amount; a raise flag with a zero amount posts
    // nothing.
    const bool raise = steps.Raised && steps.Amount > Money();
    // Returns before any recordset is opened when there is nothing to post.
    if (!raise && !steps.Applied && !steps.Refunded)
        return;
    Connection& c = context.connection();
    Recordset customer =
        owner.ContractNum > 0
            ? c.OpenRecordset(QStringLiteral("SELECT CustomerCode FROM Contracts WHERE Id = ?"), {owner.ContractNum})
            : c.OpenRecordset(QStringLiteral("SELECT ClientCode FROM Bookings WHERE BookingNumber = ?"),
                              {owner.BookingNum});
    // A missing contract or booking row leaves the customer code empty, and the steps still post.
    const QString customerCode = customer.eof() ? QString() : customer.field(0).toString();
    customer.close();
    const auto post = [&](int transactionType, Money price1, Money price2) {
        // The check makes posting repeatable: calling again with the same steps adds no duplicate
        // of a type already posted and not voided.
        if (DepositStepPosted(c, owner, transactionType))
            return;
        clsTransaction t(context);
        if (owner.ContractNum > 0)
            t.setContractNum(owner.ContractNum);
        else
            t.setBookingNum(owner.BookingNum);
        t.setShiftNumber(RequireShift(context));
        t.setStatus(false);
        t.setPrice1(price1);
        t.setPrice2(price2);
        t.setPaymentType(kPaymentTendered);
        t.setCustCode(customerCode);
        t.setTransactionType(transactionType);
        AssignDocumentNumber(t);
        SaveTransaction(context, t);
    };
    if (raise)
        post(kTransDepositsRaised, steps.Amount, Money());
    if (steps.Applied)
        post(kTransDepositsApplied, steps.Held, Money());
    if (steps.Refunded)
        post(kTransDepositsRefunded, steps.Held - steps.ForfeitAmount, steps.ForfeitAmount);
}

Money DepositPaid(Connection& connection, const DepositOwner& owner)
{
    const auto [column, value] = ownerColumn(owner);
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT SUM(Price1) FROM TransactionHeader WHERE %1 = ? AND TransactionType = ?").arg(column) +
            kNotVoided,
        {value, int(kTransDepositsPaid)});
    return rs.field(0).toMoney();
}

void RefreshDepositPaid(Connection& connection, const DepositOwner& owner)
{
    // The figure is recomputed from the transactions rather than adjusted, so repeated calls store
    // the same amount.
    const QVariant paid = QVariant::fromValue(DepositPaid(connection, owner));
    if (owner.ContractNum > 0)
        connection.ExecuteSql(QStringLiteral("UPDATE ContractDeposits SET AmountPaid = ? WHERE ContractId = ?"),
                              {paid, owner.ContractNum});
    else
        connection.ExecuteSql(QStringLiteral("UPDATE Deposits SET AmountPaid = ? WHERE ResNum = ?"),
                              {paid, owner.BookingNum});
}

}  // namespace rvh
