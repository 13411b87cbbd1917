#pragma once

// Invoices numbered by the system itself, when no accounting package is linked.

#include "Errors.h"
#include "Money.h"
#include "Transaction.h"

#include <QDate>
#include <QString>

namespace rvh {

class Connection;
class Context;
class clsGroupReservation;
class clsReservation;
class clsSubhire;

// Where History rows of customer invoices say they came from.
inline const QString kRegionReservation = QStringLiteral("ItemGrid");
inline const QString kRegionGroup = QStringLiteral("pobjGroup");

// Runs an invoicing operation in one transaction of the turns; the number it returns
// becomes number. On failure number is empty, error holds the message and the
// exception passes on.
template <typename F>
void RunInvoicing(Connection& connection, const Turns& turns, QString& number, QString& error, F&& operation)
{
    number.clear();
    error.clear();
    try {
        number = runInTransaction(connection, turns, operation);
    } catch (const Error& e) {
        error = e.message();
        throw;
    }
}

// The first number of a series whose next number was never set.
inline const QString kFirstCustomerInvoice = QStringLiteral("INV00001");
inline const QString kFirstSupplierInvoice = QStringLiteral("SIN00001");

// Inside the invoicing transaction: refuses (Refusal) a group one of whose members not
// cancelled already carries an invoice of its own, which the group invoice would charge again.
void RefuseMembersInvoicedAlone(Connection& connection, qint64 groupNumber, const QString& reservationWord);

// The first in-house commission number.
inline const QString kFirstCommissionNumber = QStringLiteral("COM00001");

// The commission a sub-hire earns, read from its CommCalcFormula, to the cent:
//   empty     the selling price less the supplier's price (the margin)
//   "n%"      n per cent of the selling price
//   "n"       the fixed amount n
// Amounts are as the prices hold them, tax included. A formula that is none of
// these is refused (Refusal) rather than guessed at.
Money SubhireCommission(const clsSubhire& subhire);

// The reference a commission journal carries: "COM", the sub-hire's number padded to
// five digits (longer numbers kept whole) and "/".
QString CommissionReference(qint64 subhireNumber);

class clsInvUpdateRavlon {
public:
    explicit clsInvUpdateRavlon(Context& context);

    // Numbers the reservation's invoice, writes its History row and marks the
    // reservation invoiced, all in one transaction; the number is kept in
    // DocumentNumber. Refuses (Refusal) a reservation already invoiced or gone;
    // on failure nothing is written and ErrorDescription holds the reason.
    void UpdateReservation(clsReservation& reservation);
    // The same for a group's invoice: its History row ('pobjGroup'), its number, and
    // every member not cancelled marked invoiced under it.
    void UpdateGroup(clsGroupReservation& group);
    // The same for a sub-hire's supplier invoice (SupplierHistory); a total of 0
    // or less is refused.
    void UpdateSubhire(clsSubhire& subhire);

    // Transfers the sub-hire's commission (SubhireCommission): numbers it, writes its
    // CommissionHistory row, stores the number in Subhires.CommissionInvNum and logs
    // "Commission Transferred" against the covered reservation, in one transaction.
    // Refuses (Refusal) a commission already transferred, an unreadable formula and
    // a commission of 0 or less.
    void TransferCommission(clsSubhire& subhire);

    // Inside the caller's transaction: the stored sub-hire's commission, refused as
    // TransferCommission says.
    Money CommissionToTransfer(clsSubhire& subhire);
    // Inside the caller's transaction: the CommissionHistory row, the mark and the audit row.
    void RecordCommission(clsSubhire& subhire, const QString& number, Money amount);
    // The next in-house commission number: no sub-hire and no history row holds it.
    QString NextFreeCommissionNumber();
    // By the company's CommissionInvDate, as InvoiceDate.
    QDate CommissionDate(const clsSubhire& subhire) const;

    // The candidate, or the first number after it that no reservation (group,
    // sub-hire) and no History (SupplierHistory) row holds.
    QString NextFreeReservationInvoice(const QString& candidate);
    QString NextFreeGroupInvoice(const QString& candidate);
    QString NextFreeSubhireInvoice(const QString& candidate);

    // By the company's CustInvDate (SuppInvDate): 0 the end date, 1 the start
    // date, 2 the day of invoicing.
    QDate InvoiceDate(const clsReservation& reservation) const;
    QDate InvoiceDate(const clsSubhire& subhire) const;
    QDate InvoiceDate(const clsGroupReservation& group) const;

    // Inside the caller's transaction: the History row and the marks on the source.
    void RecordReservation(clsReservation& reservation, const QString& invoiceNumber);
    void RecordSubhire(clsSubhire& subhire, const QString& invoiceNumber);
    void RecordGroup(clsGroupReservation& group, const QString& invoiceNumber);

    // What an invoicing waits its turn on: the customer or the supplier series.
    static Turns CustomerInvoiceTurns();
    static Turns SupplierInvoiceTurns();
    static Turns CommissionTurns();

    QString DocumentNumber;
    QString ErrorDescription;

private:
    // Draws the next free number of the series kept in the Parameter column and
    // moves the column past it; inside the caller's transaction.
    template <typename IsFree>
    QString draw(const char* parameterColumn, const QString& first, IsFree&& nextFree);

    Context& m_context;
};

}  // namespace rvh
