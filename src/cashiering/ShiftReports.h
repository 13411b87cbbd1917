#pragma once

// The reports of a cashier shift: the takings summary by payment method and
// the detailed shift summary by kind of transaction.

#include "Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace rvh {

class Context;

inline const QString kTakingsSummaryTitle = QStringLiteral("Daily Takings Payment Summary");
inline const QString kShiftSummaryTitle = QStringLiteral("Shift Summary");
inline const QString kNoTransactionsInShift = QStringLiteral("No transactions were made during this shift.");

// The shift's owner and times, shown on both reports.
struct ShiftHeading {
    QString ShiftNumber;
    QString UserName;
    QDateTime ShiftStart;
    QDateTime ShiftEnd;  // invalid while the shift is open
};
ShiftHeading LoadShiftHeading(Context& context, const QString& shiftNumber);

struct TakingsLine {
    qint64 TransactionId = 0;
    QString DocumentNum;
    QString TypeName;
    QString Detail;  // card type and number, cheque number, bank and account
    Money Amount;
};

struct TakingsSection {
    QString Title;  // "CASH", "CREDIT CARD", "CHEQUE", "BANK TRANSFER", "VOUCHER"
    std::vector<TakingsLine> Lines;
    Money Total;
};

struct TakingsSummary {
    ShiftHeading Shift;
    std::vector<TakingsSection> Sections;  // in the order above
    Money Total;
    const TakingsSection& Section(const QString& title) const;
};

// The shift's tendered transactions, void ones left out, under each of cash,
// card, cheque, bank transfer and voucher they have an amount in, at that
// amount (cash less the change given).
TakingsSummary BuildTakingsSummary(Context& context, const QString& shiftNumber);
QString TakingsSummaryHtml(const TakingsSummary& summary, const QString& companyName);

struct ShiftSummarySection {
    QString Title;
    QStringList Headings;
    std::vector<QStringList> Rows;  // the amount is the last cell
    Money Total;
};

struct ShiftSummary {
    ShiftHeading Shift;
    std::vector<ShiftSummarySection> Sections;  // only those with rows
    bool NoTransactions() const { return Sections.empty(); }
};

ShiftSummary BuildShiftSummary(Context& context, const QString& shiftNumber);
QString ShiftSummaryHtml(const ShiftSummary& summary, const QString& companyName);

// The cash-up of a shift: what the cashier counted against what was taken.
struct CashUp {
    Money Cash;          // counted in the drawer, float included
    Money Float;         // the drawer's float at the start
    Money OtherTakings;  // card, cheque, bank transfer and voucher, as recorded
    Money Balancing;     // the takings of the shift, every method
    Money ClosingTotal() const { return Cash - Float + OtherTakings; }
    // Negative when short, positive when over.
    Money ShortOver() const { return ClosingTotal() - Balancing; }
};
CashUp CashUpOf(const TakingsSummary& summary, Money cash, Money cashFloat);
// Closes the shift with the closing total (clsUser.CloseShift). Refused for
// another user's shift and for a shift already closed.
void CloseShiftWithCashUp(Context& context, const QString& shiftNumber, const CashUp& cashUp);
QString CashUpHtml(const TakingsSummary& summary, const CashUp& cashUp, const QString& companyName);

}  // namespace rvh
