#pragma once

// A long-term hire of items by one customer, billed in periods: each period of each item
// is one reservation priced with the contract's (escalated) amount for that period.

#include "CheckList.h"
#include "ContractAddCosts.h"
#include "ContractItem.h"
#include "RecordMapping.h"
#include "Transaction.h"

#include <QDate>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace rvh {

class Context;
class clsContractDeposit;

class clsContract {
public:
    explicit clsContract(Context& context);

    static std::span<const ColumnMap<clsContract>> columns();

    // The contract, its items, costs and reservations, with the periods built and each
    // stored reservation attached to the period of its item and dates. False when there is
    // no such contract; the object is then left as it was.
    bool LoadFromId(qint64 id);

    // What a contract must have before it is saved: a customer, dates in order, an item.
    void Validate() const;
    // Writes the contract, its items (rewritten), its period reservations (made when
    // missing, priced, with the contract's costs), and its costs, in one transaction.
    // A new contract takes the next number. Refuses (Refusal) when an item's days are no
    // longer free; on any failure the object keeps the values it had before.
    void Save();
    Turns SaveTurns() const;
    // Save() and then the deposit's steps, in one transaction: the deposit is stored only
    // once something was raised on it or when it has a row already.
    void Save(clsContractDeposit& deposit);
    // The deposit proposed for the contract: the default percentage of the deposit settings
    // of one month of its items' initial amounts, in cents.
    Money DefaultDepositAmount() const;

    const QDate& DateStart() const { return m_DateStart; }
    const QDate& DateEnd() const { return m_DateEnd; }
    // Refused once a period reservation is invoiced, unless the date stays the same.
    void setDateStart(const QDate& date);
    // Refused before the last invoiced day.
    void setDateEnd(const QDate& date);
    // The months as entered; the end date follows from them and the type.
    void SetContractMonths(int months);
    void SetOrderNum(const QString& orderNum) { OrderNum = orderNum; }

    // The customer's billing day (0: periods end with the month), read with the contract.
    int BillingDay() const { return m_billingDay; }
    void setBillingDay(int day) { m_billingDay = day; }
    // Reads the billing day of the customer from the monthly billing details.
    void LoadBillingDay();

    // Builds each item's periods from the dates and type; reservations stay with periods of
    // the same dates.
    void BuildPeriods();
    // Makes a reservation for every period that has none, priced and with the contract's
    // costs, and for an item hired in (a sub-hire item) a sub-hire of the period.
    void MakeReservations();
    // Prices every uninvoiced period reservation and its escalated costs.
    void ApplyEscalations();

    // The monthly amount of the reservation's item at its start date: the escalated
    // amount of the period that holds the date.
    Money ItemAmountForDate(const clsReservation& reservation);
    // The same for the supplier's amount of the sub-hire's own item at its start date.
    Money SubhireAmountForDate(const clsSubhire& subhire);

    bool HasInvoicedReservations() const;
    // The last departure date of the invoiced reservations (null when none).
    QDate InvoicedUpTo() const;

    // Refused when the item is already on the contract.
    clsContractItem& AddContractItem(const QString& itemCode);
    // Refused when one of its period reservations is invoiced; its reservations are cancelled on save.
    void RemoveContractItem(const QString& itemCode);
    bool ContractItemExist(const QString& itemCode) const { return m_items.IndexOf(itemCode) >= 0; }
    // Takes the reservation off the contract at once, noting it in its remarks.
    void RemoveReservation(clsReservation& reservation);
    // Removes the contract's cost line (deleted on save) and, when the user agrees, the
    // cost from every unposted reservation of the contract.
    void RemoveContractAddCost(int index);

    // Cancels the contract and its uninvoiced reservations after the user confirms.
    // Refused when a reservation is invoiced. A paid deposit still held is refunded in
    // full with the cancellation when the user agrees, else refused; false when the user
    // declines.
    bool Cancel();

    collContractItems& ContractItems() { return m_items; }
    collContractAddCosts& ContractFixedAddCosts() { return m_addCosts; }
    collContractSHAddCosts& ContractFixedSubhireAddCosts() { return m_subhireAddCosts; }
    clsContractAddCostEsc& ContractAdditionalCostEscalations() { return m_escalations; }
    // Read with the contract (a new one reads the setup on first use), written with it.
    clsContractCheckList& CheckList();
    bool IsCancelled() const { return Cancelled; }
    bool IsReservationsMade() const { return ReservationsMade; }
    bool IsCompleted() const { return Completed; }
    bool IsNew() const { return m_isNew; }

    qint64 Id = 0;
    QString CustomerCode;
    bool ReservationsMade = false;
    bool Cancelled = false;
    int PaymentDay = 0;
    bool Completed = false;
    int ContractMonths = 0;
    int ContractType = kFixedMonthly;
    Money LastAppliedCommissionPerc;
    QString OrderNum;
    Money TaxPerc;
    bool OldTaxSystem = false;
    qint64 TaxCode = 0;
    qint64 SuppTaxCode = 0;
    Money SuppTaxPerc;

private:
    void write(Connection& connection);
    void saveReservations();
    void refuseUnavailable();
    clsReservation newPeriodReservation(const clsContractItem& item, const clsPeriod& period) const;
    clsSubhire newPeriodSubhire(const clsContractItem& item, const clsPeriod& period) const;
    void attach(clsReservation reservation);
    void attach(clsSubhire subhire);
    std::vector<const clsReservation*> allReservations() const;

    Context* m_context;
    bool m_isNew = true;
    QDate m_DateStart;
    QDate m_DateEnd;
    int m_billingDay = 0;
    collContractItems m_items;
    collContractAddCosts m_addCosts;
    collContractSHAddCosts m_subhireAddCosts;
    clsContractAddCostEsc m_escalations;
    std::optional<clsContractCheckList> m_checkList;
    // Contract reservations in no period: of a removed item or of dates no longer billed.
    std::vector<clsReservation> m_loose;
};

}  // namespace rvh
