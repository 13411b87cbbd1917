/*
 * Holds one contract's deposit row and its steps. The deposit is loaded by contract, and when none
 * is stored a fresh one tied to the contract is kept so that the first save inserts it. Raise,
 * Apply and Refund change only the object. Save validates, then in one transaction rereads what
 * the cash desk took, writes the row and posts the deposit's steps. Payments, interest and
 * interest entries are read on demand from the transaction and interest tables by ContractId or
 * Id.
 */
#include "ContractDeposit.h"

#include "Context.h"
#include "DataAccess.h"
#include "Transaction.h"
#include "cashiering/DepositTransactions.h"
#include "cashiering/DocumentNumbers.h"
#include "cashiering/TransactionTypes.h"

namespace rvh {

clsContractDeposit::clsContractDeposit(Context& context) : m_context(&context) {}

std::span<const ColumnMap<clsContractDeposit>> clsContractDeposit::columns()
{
    using D = clsContractDeposit;
    // ContractId is flagged Inserted as well as Loaded, unlike Id, which is flagged Loaded alone.
    static const ColumnMap<D> map[] = {
        {"Id", &D::Id, Loaded},
        {"ContractId", &D::ContractId, Loaded | Inserted},
        {"Amount", &D::Amount},
        {"Raised", &D::Raised},
        {"Applied", &D::Applied},
        {"Refunded", &D::Refunded},
        {"ForfeitAmount", &D::ForfeitAmount},
        {"ForfeitPerc", &D::ForfeitPerc},
        {"DateRaised", &D::DateRaised},
        {"DateCompleted", &D::DateCompleted},
        {"InvNum", &D::InvNum},
        {"AmountPaid", &D::AmountPaid},
        {"DateDue", &D::DateDue},
        {"TakeOnAmount", &D::TakeOnAmount},
    };
    return map;
}

bool clsContractDeposit::LoadFromContractID(qint64 contractId)
{
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT * FROM ContractDeposits WHERE ContractId = ?"), {contractId});
    if (rs.eof()) {
        *this = clsContractDeposit(*m_context);
        ContractId = contractId;
        return false;
    }
    LoadFromRs(rs);
    return true;
}

void clsContractDeposit::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
    // A deposit's dates stay empty until they happen, so an empty date is not read as today.
    for (const auto& [name, date] : {std::pair{"DateRaised", &DateRaised}, std::pair{"DateCompleted", &DateCompleted},
                                     std::pair{"DateDue", &DateDue}})
        if (rs.field(QString::fromLatin1(name)).isNull())
            *date = QDate();
}

std::vector<ReceivedPayment> clsContractDeposit::GetReceivedPayments() const
{
    std::vector<ReceivedPayment> payments;
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT Id, DocumentNum, PaymentDate, Price1 FROM TransactionHeader WHERE ContractNum = ? "
                       "AND TransactionType = ? AND NOT Id IN (SELECT TransId FROM TransactionDeletedPayments) "
                       "ORDER BY PaymentDate"),
        {ContractId, int(kTransDepositsPaid)});
    for (; !rs.eof(); rs.moveNext())
        payments.push_back(
            {rs.field(0).toLong(), rs.field(1).toString(), rs.field(2).toDateTime(), rs.field(3).toMoney()});
    return payments;
}

Money clsContractDeposit::GetTotalInterestAccrued() const
{
    // A deposit not yet stored has no interest, and Id 0 is also the ContractDepositId of the
    // entries that mark months with no deposit held, so the query would sum those.
    if (Id == 0)
        return Money();
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT SUM(Amount) FROM ContractDepositInterest WHERE ContractDepositId = ?"), {Id});
    return rs.field(0).toMoney();
}

collDepositInterest clsContractDeposit::InterestEntries() const
{
    collDepositInterest entries;
    entries.Load(*m_context, Id);
    return entries;
}

bool clsContractDeposit::Raise(Money amount, const QDate& date, const QDate& due)
{
    if (amount < Money())
        throw Refusal(QStringLiteral("Amount raised cannot be less than 0.00."), QStringLiteral("Invalid Amount"));
    // A deposit cannot be lowered below what the cash desk already took; raising more than was
    // paid is allowed.
    if (amount < AmountPaid)
        throw Refusal(QStringLiteral("Deposit amount cannot be less than paid amount."),
                      QStringLiteral("Invalid Amount"));
    // A zero raise needs the user's confirmation; when declined, the method returns false and
    // nothing changes.
    if (amount == Money() &&
        !m_context->interaction().askYesNo(
            QStringLiteral("You are trying to raise an amount of 0.00. Are you sure you want to do this?"), kAppTitle,
            Interaction::Icon::Question))
        return false;
    Amount = amount;
    Raised = true;
    DateRaised = date;
    DateDue = due;
    return true;
}

void clsContractDeposit::Apply(const QDate& date)
{
    Applied = true;
    DateCompleted = date;
}

void clsContractDeposit::Refund(const QDate& date, double forfeitPerc)
{
    if (forfeitPerc < 0.0 || forfeitPerc > 100.0)
        throw Refusal(QStringLiteral("The forfeited part must be between 0 and 100 percent."),
                      QStringLiteral("Invalid Amount"));
    Refunded = true;
    DateCompleted = date;
    ForfeitPerc = Money::fromDouble(forfeitPerc);
    // The forfeit is a share of what was paid, not of the amount raised: 10 percent of a paid
    // 1,000.00 forfeits 100.00. Save recomputes it from the paid amount it reads.
    ForfeitAmount = AmountPaid * (forfeitPerc / 100.0);
}

void clsContractDeposit::Save()
{
    if (Applied && Refunded)
        throw Refusal(QStringLiteral("A deposit cannot be both applied and refunded."));
    if (Raised && Amount < Money())
        throw Refusal(QStringLiteral("A deposit of 0.00 or less cannot be raised."), QStringLiteral("Invalid Amount"));
    Connection& c = m_context->connection();
    clsContractDeposit work = *this;
    runInTransaction(c, [&] {
        // Each attempt starts again from this object's values, so a retried attempt carries
        // nothing from a failed one; this object takes the results only after the commit, and
        // keeps its values when every attempt fails.
        work = *this;
        // The document numbers are locked before the paid amount is read.
        LockDocumentNumbers(c);
        // What was paid is what the cash desk took, not what the window last showed.
        work.AmountPaid = DepositPaid(c, {ContractId, 0});
        // Once the refund step is posted, the stored forfeit stays as it is.
        if (work.Refunded && !DepositStepPosted(c, {ContractId, 0}, kTransDepositsRefunded))
            work.ForfeitAmount = work.AmountPaid * (work.ForfeitPerc.toDouble() / 100.0);
        const bool isNew = work.Id == 0;
        if (isNew)
            work.Id = insertRow(c, QStringLiteral("ContractDeposits"), work, columns());
        else
            updateRow(c, QStringLiteral("ContractDeposits"), work, columns());
        // The amount held passed to the steps is the paid amount plus the interest accrued, read
        // by the new Id when the row was just inserted.
        PostDepositSteps(*m_context, {ContractId, 0},
                         {work.Raised, work.Amount, work.Applied, work.Refunded,
                          work.AmountPaid + work.GetTotalInterestAccrued(), work.ForfeitAmount});
    });
    *this = std::move(work);
}

}  // namespace rvh
