#pragma once

// Journals the contract side hands to the accounting package (the interest on
// deposits). The package connector, in a layer above, implements the posting and
// hangs it on the context (context.service<AccountingJournal>()).

#include "Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace rvh {

// One entry of a batch: an amount to the debit or to the credit of an account.
struct JournalLine {
    QDate Date;
    QString EntryType;
    QString Reference;
    QString Description;
    QString Account;
    Money Debit;
    Money Credit;
};

class AccountingJournal {
public:
    virtual ~AccountingJournal() = default;
    // Files the entries as one batch and returns the package's batch number;
    // a batch the package refuses throws Error with the package's own text.
    virtual QString ImportJournal(const std::vector<JournalLine>& lines) = 0;
    // Takes back a batch ImportJournal filed, because the transaction that recorded it
    // here did not commit (or runs again after a collision).
    virtual void WithdrawJournal(const QString& batch) = 0;
};

}  // namespace rvh
