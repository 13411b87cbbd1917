/*
 * Rolls the interest on contract deposits one calendar month at a time. The rows of
 * ContractDepositInterest mark progress: the latest DateEnd fixes the next month, and before the
 * first roll the month of the earliest unvoided deposit payment does. ExecuteInterestRoll runs
 * rollNextMonth inside a locked transaction. It re-checks IsRollPossible, gathers the month's
 * movements by contract, finds the deposits still held at the month's end, saves one interest
 * entry per deposit and files the month's journal lines as one batch. Each manager instance rolls
 * at most one month.
 */
#include "ContractDepIntMgr.h"

#include "Context.h"
#include "DataAccess.h"
#include "DepositInterest.h"
#include "InterestRates.h"
#include "Parameters.h"
#include "Transaction.h"
#include "Users.h"

#include <QLocale>
#include <map>

namespace rvh {

namespace {

constexpr int kDepositPaid = 3;
// A voided payment was handed back and earns nothing.
const QString kNotVoided = QStringLiteral("NOT %1.Id IN (SELECT TransId FROM TransactionDeletedPayments)");

// Start of the day, used as a bound so the month is the half-open span from its first midnight to
// the next month's first midnight.
QDateTime midnight(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

}  // namespace

clsContractDepIntMgr::clsContractDepIntMgr(Context& context) : m_context(&context) {}

QDate clsContractDepIntMgr::NextRollMonth() const
{
    const QDate last = GetLastRollMonth();
    // A last roll whose DateEnd falls anywhere in a month gives the first day of the following
    // month.
    if (!last.isNull())
        return QDate(last.year(), last.month(), 1).addMonths(1);
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT TOP 1 T.PaymentDate FROM TransactionHeader T WHERE T.ContractNum > 0 "
                       "AND T.TransactionType = ? AND ") +
            kNotVoided.arg(QStringLiteral("T")) + QStringLiteral(" ORDER BY T.PaymentDate"),
        {kDepositPaid});
    if (rs.eof())
        return QDate();
    const QDate first = rs.field(0).toDateTime().date();
    return QDate(first.year(), first.month(), 1);
}

QString clsContractDepIntMgr::IsRollPossible() const
{
    if (!m_context->parameters().UseDepInterestRates)
        return QStringLiteral("The use of deposit interest rates has not been enabled.");
    collInterestRates rates;
    rates.Load(*m_context);
    if (rates.Count() == 0)
        return QStringLiteral("No interest rates have been recorded.");
    const QDate month = NextRollMonth();
    if (month.isNull())
        return QStringLiteral("No contract deposit has been paid yet, so there is no interest to roll.");
    const QDate today = m_context->clock().today();
    // Only a month wholly in the past is rolled: when today falls in the next roll month, or the
    // next roll month lies ahead, the roll is refused.
    if (month >= QDate(today.year(), today.month(), 1)) {
        const QLocale english(QLocale::English);
        return QStringLiteral("The roll can only take place for past months.") + QLatin1Char('\n') +
               QStringLiteral("For example : the interest roll for ") + english.monthName(1) +
               QStringLiteral(" can only take place in ") + english.monthName(2) + QStringLiteral(".");
    }
    // The check spans the whole month, from its first day to its last.
    if (!rates.AnyInEffect(month, month.addMonths(1).addDays(-1)))
        return QStringLiteral("No interest rate is in effect at during next roll ") + QStringLiteral("month (") +
               QLocale(QLocale::English).toString(month, QStringLiteral("MMMM yyyy")) + QStringLiteral(").");
    return QString();
}

int clsContractDepIntMgr::ExecuteInterestRoll(const std::function<void(int, int)>& progress)
{
    if (m_executed)
        throw Error(QStringLiteral("The ExecuteInterestRoll() procedure can only be executed once ") +
                    QStringLiteral("on an instance."));
    // Set before the rights check, so a call refused for lack of rights still uses up the
    // instance.
    m_executed = true;
    RequireRight(*m_context, kUpdateInvoices, QStringLiteral("run the deposit interest roll"));
    Connection& c = m_context->connection();
    // A batch filed by an attempt that did not commit is taken back from the package, so
    // that a roll run again after a collision, or failing at its commit, leaves one batch
    // or none.
    QString filed;
    const auto withdrawFiled = [&] {
        if (filed.isEmpty())
            return;
        m_context->service<AccountingJournal>()->WithdrawJournal(filed);
        filed.clear();
    };
    try {
        // One roll at a time: a second workstation waits, then finds the month rolled.
        return runInTransaction(c, Turns{{QStringLiteral("DepositInterestRoll")}, {}}, [&] {
            withdrawFiled();
            return rollNextMonth(progress, filed);
        });
    } catch (...) {
        // Reached when no attempt committed, including a failure at the commit after the batch was
        // filed.
        withdrawFiled();
        throw;
    }
}

int clsContractDepIntMgr::rollNextMonth(const std::function<void(int, int)>& progress, QString& filed)
{
    Connection& c = m_context->connection();
    // Checked again inside the transaction, after the lock, so a roll committed meanwhile by
    // another workstation moves the next month on before this one is computed.
    const QString refusal = IsRollPossible();
    if (!refusal.isEmpty())
        throw Refusal(refusal);
    const QDate first = NextRollMonth();
    const QDate last = first.addMonths(1).addDays(-1);
    const QDateTime monthStart = midnight(first);
    // Example: for a month whose last day is the 30th, monthEnd is midnight of the 1st of the next
    // month, so a movement late on the 30th is still below it.
    const QDateTime monthEnd = midnight(last.addDays(1));  // a movement late on the last day belongs to it
    collInterestRates rates;
    rates.Load(*m_context);

    std::map<qint64, std::vector<DepositMovement>> movements;
    // Movements of the month by contract, in date order, of types 3, 5 and 6, without voided
    // payments. A deposit with none gets an empty list from the map below.
    Recordset moved =
        c.OpenRecordset(QStringLiteral("SELECT T.ContractNum, T.PaymentDate, T.Price1 FROM TransactionHeader T "
                                       "WHERE T.ContractNum > 0 AND T.TransactionType IN (3, 5, 6) "
                                       "AND T.PaymentDate >= ? AND T.PaymentDate < ? AND ") +
                            kNotVoided.arg(QStringLiteral("T")) + QStringLiteral(" ORDER BY T.PaymentDate"),
                        {monthStart, monthEnd});
    for (; !moved.eof(); moved.moveNext())
        movements[moved.field(0).toLong()].push_back({moved.field(1).toDateTime().date(), moved.field(2).toMoney()});

    struct Held {
        qint64 id;
        qint64 contract;
    };
    std::vector<Held> held;
    // A deposit counts as held when its contract has an unvoided type 3 payment before the month's
    // end and no unvoided type 5 or 6 transaction before it.
    Recordset deposits = c.OpenRecordset(
        QStringLiteral("SELECT D.Id, D.ContractId FROM ContractDeposits D WHERE D.ContractId IN "
                       "(SELECT T.ContractNum FROM TransactionHeader T WHERE T.ContractNum > 0 "
                       "AND T.TransactionType = 3 AND T.PaymentDate < ? AND ") +
            kNotVoided.arg(QStringLiteral("T")) +
            QStringLiteral(") AND NOT EXISTS (SELECT X.Id FROM TransactionHeader X WHERE X.TransactionType "
                           "IN (5, 6) AND X.PaymentDate < ? AND X.ContractNum = D.ContractId AND ") +
            kNotVoided.arg(QStringLiteral("X")) + QStringLiteral(") ORDER BY D.Id"),
        {monthEnd, monthEnd});
    for (; !deposits.eof(); deposits.moveNext())
        held.push_back({deposits.field(0).toLong(), deposits.field(1).toLong()});

    const QDateTime now = m_context->clock().now();
    int done = 0;
    std::vector<JournalLine> journal;
    for (const Held& deposit : held) {
        Recordset paid =
            c.OpenRecordset(QStringLiteral("SELECT SUM(T.Price1) FROM TransactionHeader T WHERE T.ContractNum = ? "
                                           "AND T.TransactionType = 3 AND T.PaymentDate < ? AND ") +
                                kNotVoided.arg(QStringLiteral("T")),
                            {deposit.contract, monthStart});
        // The capital is what was paid before the month began plus all interest already accrued,
        // so interest earns interest; payments within the month reach the calculation through the
        // movements instead.
        const Money capital = paid.field(0).toMoney() + GetAccruedInterestOnContractDeposit(deposit.id);
        paid.close();
        clsDepositInterestEntry entry = clsInterestCalculator::CalculateInterestAccrued(
            first, last, deposit.id, movements[deposit.contract], rates, capital);
        entry.CalculatedTimestamp = now;
        entry.UserID = m_context->gUser->UserId;
        entry.Save(*m_context);
        const std::vector<JournalLine> lines = entry.JournalLines(*m_context);
        journal.insert(journal.end(), lines.begin(), lines.end());
        if (progress)
            progress(++done, int(held.size()));
    }
    if (held.empty()) {
        // A month with no deposit held is still rolled, or it would stay the next month for ever.
        clsDepositInterestEntry nothing;
        nothing.DateFrom = first;
        nothing.DateTo = last;
        nothing.CalculatedTimestamp = now;
        nothing.UserID = m_context->gUser->UserId;
        nothing.Save(*m_context);
    }
    // The month's interest goes to the package as one batch, last, so that a refused
    // journal leaves the month unrolled.
    filed = PostInterestJournal(*m_context, journal);
    // Counts every deposit held, whatever interest it earned.
    return int(held.size());
}

QDate clsContractDepIntMgr::GetLastRollMonth() const
{
    // The latest DateEnd of any entry, the entries of months with no deposit included.
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT TOP 1 DateEnd FROM ContractDepositInterest ORDER BY DateEnd DESC"));
    return rs.eof() ? QDate() : rs.field(0).toDate();
}

Money clsContractDepIntMgr::GetAccruedInterestOnContractDeposit(qint64 contractDepositId) const
{
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT SUM(Amount) FROM ContractDepositInterest WHERE ContractDepositId = ?"),
        {contractDepositId});
    return rs.field(0).toMoney();
}

}  // namespace rvh
