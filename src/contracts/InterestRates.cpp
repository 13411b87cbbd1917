/*
 * Loads, validates and saves the table of deposit interest rates, and answers which rate applies
 * on a given day or whether any rate applies over a range. Rates are loaded in order of StartDate.
 * Save checks the user's right and Validate before replacing the whole table in one transaction,
 * so a refused list writes nothing. A day that no rate covers earns 0.00.
 */
#include "InterestRates.h"

#include "Context.h"
#include "DataAccess.h"
#include "Transaction.h"
#include "Users.h"

#include <algorithm>

namespace rvh {

std::span<const ColumnMap<clsInterestRate>> clsInterestRate::columns()
{
    using R = clsInterestRate;
    static const ColumnMap<R> map[] = {
        {"Id", &R::Id, Loaded},
        {"Percentage", &R::Percentage},
        {"StartDate", &R::StartDate},
        {"EndDate", &R::EndDate},
    };
    return map;
}

void collInterestRates::Load(Context& context)
{
    Clear();
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT Id, Percentage, StartDate, EndDate FROM DepositInterestRates ORDER BY StartDate"));
    for (; !rs.eof(); rs.moveNext()) {
        clsInterestRate rate;
        loadColumns(rate, rs, clsInterestRate::columns());
        // A null database end becomes a null QDate, which AnyInEffect treats as a rate running on
        // indefinitely.
        if (rs.field(QStringLiteral("EndDate")).isNull())
            rate.EndDate = QDate();  // an open end, not today
        append(rate);
    }
}

void collInterestRates::Validate() const
{
    // Each rate is checked on its own and the first fault refuses; overlapping rates are not
    // compared with one another.
    for (const clsInterestRate& rate : *this) {
        if (rate.StartDate.isNull())
            throw Refusal(QStringLiteral("Every interest rate needs the date it starts on."));
        if (!rate.EndDate.isNull() && rate.EndDate < rate.StartDate)
            throw Refusal(QStringLiteral("The interest rate starting on %1 ends before it starts.")
                              .arg(rate.StartDate.toString(QStringLiteral("dd/MM/yyyy"))));
        if (rate.Percentage < Money())
            throw Refusal(QStringLiteral("An interest rate cannot be less than 0.00 %."));
    }
}

void collInterestRates::Save(Context& context) const
{
    // The right and the values are checked before the DELETE, so a refusal leaves the stored rates
    // untouched.
    RequireRight(context, kUpdateInvoices, QStringLiteral("change the deposit interest rates"));
    Validate();
    Connection& c = context.connection();
    runInTransaction(c, [&] {
        c.ExecuteSql(QStringLiteral("DELETE FROM DepositInterestRates"));
        for (const clsInterestRate& rate : *this)
            insertRow(c, QStringLiteral("DepositInterestRates"), rate, clsInterestRate::columns());
    });
}

// Add does not validate; bad dates or percentages are refused only when Save runs Validate.
clsInterestRate& collInterestRates::Add(Money percentage, const QDate& start, const QDate& end)
{
    clsInterestRate rate;
    rate.Percentage = percentage;
    rate.StartDate = start;
    rate.EndDate = end;
    return append(rate);
}

Money collInterestRates::GetInterestRateForDate(const QDate& day) const
{
    // The rate in force that day is the latest to start: an earlier rate left open
    // must not hide the ones that followed it.
    const clsInterestRate* latest = nullptr;
    for (const clsInterestRate& rate : *this)
        if (rate.Covers(day) && (!latest || rate.StartDate >= latest->StartDate))
            latest = &rate;
    return latest ? latest->Percentage : Money();
}

QDate collInterestRates::FirstInterestRatePeriodStart() const
{
    QDate first;
    // An empty list returns a null date.
    for (const clsInterestRate& rate : *this)
        if (first.isNull() || rate.StartDate < first)
            first = rate.StartDate;
    return first;
}

bool collInterestRates::AnyInEffect(const QDate& from, const QDate& to) const
{
    return std::any_of(begin(), end(), [&](const clsInterestRate& rate) {
        // Both ends are inclusive: a rate that ends on from, or starts on to, counts as in effect.
        return rate.StartDate <= to && (rate.EndDate.isNull() || rate.EndDate >= from);
    });
}

}  // namespace rvh
