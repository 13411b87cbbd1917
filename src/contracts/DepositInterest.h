#pragma once

// The interest a contract deposit earned over one rolled month, and a deposit's list of them.

#include "Money.h"
#include "RecordList.h"
#include "RecordMapping.h"
#include "contracts/JournalPosting.h"

#include <QDate>
#include <QDateTime>
#include <span>
#include <vector>

namespace rvh {

class Context;
class collInterestRates;

// Posts the lines as one batch to the package the context links; nothing without one.
// Failures throw Error with the interest journal's message.
QString PostInterestJournal(Context& context, const std::vector<JournalLine>& lines);

class clsDepositInterestEntry {
public:
    // Inserts the entry. Entries are never changed: one that is stored already is
    // refused (Refusal).
    void Save(Context& context);

    static std::span<const ColumnMap<clsDepositInterestEntry>> columns();

    // The journal of the entry's interest: the interest account debited and the deposit
    // control account credited (the other way round for negative interest), with the
    // interest entry type, reference "INT " + the month as MMYY + the contract number in
    // four digits, and the customer and first item of the contract ("PROP : " + item).
    // Empty for an entry without interest or without a deposit.
    std::vector<JournalLine> JournalLines(Context& context) const;
    // Hands the journal to the accounting package the context links
    // (context.service<AccountingJournal>()) and returns its batch number; without a
    // linked package there is nothing to post. A failure throws Error with the text
    // "The following error occurred while creating the journal entries to record
    // interest on contract deposits : " and the package's error on the next line.
    QString PostJournal(Context& context) const;

    qint64 Id = 0;
    qint64 ContractDepositId = 0;
    QDateTime CalculatedTimestamp;
    Money InterestAccrued;
    QDate DateFrom;
    QDate DateTo;
    qint64 UserID = 0;
};

class collDepositInterest : public RecordList<clsDepositInterestEntry> {
public:
    // The entries of one deposit in order of their month.
    void Load(Context& context, qint64 contractDepositId);
    Money Total() const;
    // The interest of the months that ended on or before the day.
    Money TotalAtSpecificDate(const QDate& day) const;
};

// A payment into or out of a deposit, on the day it was made.
struct DepositMovement {
    QDate Date;
    Money Amount;
};

class clsInterestCalculator {
public:
    // The interest of every day from dateStart to dateEnd (both included),
    // compounded daily on the capital and the movements: each day earns
    // balance × yearly rate ÷ days of its year ÷ 100, rounded to four decimals, and
    // a movement on a day counts from the next day.
    static clsDepositInterestEntry CalculateInterestAccrued(const QDate& dateStart, const QDate& dateEnd,
                                                            qint64 contractDepositId,
                                                            const std::vector<DepositMovement>& movements,
                                                            const collInterestRates& rates, Money capital);
};

}  // namespace rvh
