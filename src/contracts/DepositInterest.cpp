/*
 * Stores and loads the monthly interest entries of contract deposits, computes a period's interest
 * by compounding it daily, and turns an entry into a two-line journal for the accounting package.
 * CalculateInterestAccrued builds an unsaved entry (Id 0), and Save inserts it once. JournalLines
 * reads the contract, customer and first item together with the DepositParameter accounts, and
 * PostInterestJournal passes the lines to the AccountingJournal service if the context provides
 * one.
 */
#include "DepositInterest.h"

#include "Context.h"
#include "DataAccess.h"
#include "DepositParameter.h"
#include "Errors.h"
#include "InterestRates.h"

namespace rvh {

std::span<const ColumnMap<clsDepositInterestEntry>> clsDepositInterestEntry::columns()
{
    using E = clsDepositInterestEntry;
    // The "Amount", "DateStart" and "DateEnd" columns map to InterestAccrued, DateFrom and DateTo.
    // Id is filled from insertRow's result in Save.
    static const ColumnMap<E> map[] = {
        {"Id", &E::Id, Loaded},
        {"ContractDepositId", &E::ContractDepositId},
        {"CalculatedTimestamp", &E::CalculatedTimestamp},
        {"Amount", &E::InterestAccrued},
        {"DateStart", &E::DateFrom},
        {"DateEnd", &E::DateTo},
        {"UserId", &E::UserID},
    };
    return map;
}

void clsDepositInterestEntry::Save(Context& context)
{
    // A nonzero Id means the row is already stored, so entries can only be inserted.
    if (Id != 0)
        throw Refusal(QStringLiteral("Invalid Operation. Cannot save an existing interest entry."));
    Id = insertRow(context.connection(), QStringLiteral("ContractDepositInterest"), *this, columns());
}

void collDepositInterest::Load(Context& context, qint64 contractDepositId)
{
    // The list is cleared first, so loading again replaces the entries instead of adding to them.
    Clear();
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT * FROM ContractDepositInterest WHERE ContractDepositId = ? ORDER BY DateStart"),
        {contractDepositId});
    for (; !rs.eof(); rs.moveNext()) {
        clsDepositInterestEntry entry;
        loadColumns(entry, rs, clsDepositInterestEntry::columns());
        append(entry);
    }
}

Money collDepositInterest::Total() const
{
    Money total;
    for (const clsDepositInterestEntry& entry : *this)
        total += entry.InterestAccrued;
    return total;
}

// Only DateTo is compared: an entry whose month ends after the day adds nothing, not even a part.
Money collDepositInterest::TotalAtSpecificDate(const QDate& day) const
{
    Money total;
    for (const clsDepositInterestEntry& entry : *this)
        if (entry.DateTo <= day)
            total += entry.InterestAccrued;
    return total;
}

clsDepositInterestEntry clsInterestCalculator::CalculateInterestAccrued(const QDate& dateStart, const QDate& dateEnd,
                                                                        qint64 contractDepositId,
                                                                        const std::vector<DepositMovement>& movements,
                                                                        const collInterestRates& rates, Money capital)
{
    clsDepositInterestEntry entry;
    entry.DateFrom = dateStart;
    entry.DateTo = dateEnd;
    entry.ContractDepositId = contractDepositId;
    Money balance = capital;
    // Both ends are included. If dateStart is after dateEnd the loop never runs and the entry's
    // interest is zero.
    for (QDate day = dateStart; day <= dateEnd; day = day.addDays(1)) {
        // Dividing by daysInYear gives each day of a leap year 1/366 of the yearly rate.
        const double dailyRate = rates.GetInterestRateForDate(day).toDouble() / day.daysInYear();
        const Money interest = balance * (dailyRate / 100.0);  // to four decimals
        Money moved;
        for (const DepositMovement& m : movements)
            if (m.Date == day)
                moved += m.Amount;
        // Interest is added to the balance, so it compounds. For example, 10000.00 at 7.3% in a
        // 365-day year earns 2.00 that day; a 500.00 movement on the same day makes the next day's
        // balance 10502.00.
        balance += interest + moved;
        entry.InterestAccrued += interest;
    }
    return entry;
}

std::vector<JournalLine> clsDepositInterestEntry::JournalLines(Context& context) const
{
    // Returning early here skips the database reads for entries that would post nothing.
    if (InterestAccrued.isZero() || ContractDepositId == 0)
        return {};
    qint64 contract = 0;
    QString customer, item;
    {
        // TOP 1 with ORDER BY CI.ItemCode picks the alphabetically first item. Because of the
        // inner joins, a contract without items yields no row, leaving contract 0 and an empty
        // customer and item.
        Recordset rs = context.connection().OpenRecordset(
            QStringLiteral("SELECT TOP 1 C.Id, C.CustomerCode, CI.ItemCode FROM (Contracts C INNER JOIN "
                           "ContractDeposits CD ON C.Id = CD.ContractId) INNER JOIN ContractItems CI ON "
                           "C.Id = CI.ContractId WHERE CD.Id = ? ORDER BY CI.ItemCode"),
            {ContractDepositId});
        if (!rs.eof()) {
            contract = rs.field(0).toLong();
            customer = rs.field(1).toString().trimmed();
            item = rs.field(2).toString().trimmed();
        }
    }
    clsDepositParameter accounts(context);
    accounts.Load();
    // The contract number is padded to four digits but never cut: 57 becomes "0057", while 12345
    // stays "12345".
    const QString reference = QStringLiteral("INT ") + DateTo.toString(QStringLiteral("MMyy")) +
                              QString::number(contract).rightJustified(4, QLatin1Char('0'));
    const QString description = QStringLiteral("Deposit interest ") + customer + QStringLiteral(" PROP : ") + item;
    const bool earned = InterestAccrued > Money();
    // Amounts are always posted as positive. For negative interest the accounts are swapped
    // instead, so the control account is debited and the interest account credited.
    const Money amount = earned ? InterestAccrued : -InterestAccrued;
    JournalLine expense{DateTo, accounts.ETInterest, reference, description, accounts.InterestAcc, amount, Money()};
    JournalLine control{DateTo, accounts.ETInterest, reference, description, accounts.ControlAcc, Money(), amount};
    if (!earned)
        std::swap(expense.Account, control.Account);
    return {expense, control};
}

QString clsDepositInterestEntry::PostJournal(Context& context) const
{
    return PostInterestJournal(context, JournalLines(context));
}

QString PostInterestJournal(Context& context, const std::vector<JournalLine>& lines)
{
    const std::shared_ptr<AccountingJournal> journal = context.service<AccountingJournal>();
    // Without a linked package, or with no lines, the function returns an empty batch number and
    // posts nothing; this is not an error.
    if (!journal || lines.empty())
        return QString();
    try {
        return journal->ImportJournal(lines);
    } catch (const Error& e) {
        throw Error(QStringLiteral("The following error occurred while creating the journal ") +
                    QStringLiteral("entries to record interest on contract deposits : ") + QLatin1Char('\n') +
                    e.message());
    }
}

}  // namespace rvh
