#pragma once

// A sub-hire: a unit hired in from a supplier and hired on to a customer, one
// row of Subhires with its additional costs. On the chart one of the business's
// own sub-hire items stands for the unit.

#include "Money.h"
#include "RecordMapping.h"
#include "ReservationAddCosts.h"
#include "Transaction.h"
#include "fleet/Item.h"

#include <QDate>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace rvh {

class Context;
class clsReservation;

// Table SubhireAdditionalCosts: the sub-hire's lines, stored under its number.
class collSubhireAddCosts : public AddCostTable {
public:
    explicit collSubhireAddCosts(Context& context);
    void LoadForSubhire(qint64 subhireNum) { Load(subhireNum); }
    qint64 SubhireNumber() const { return OwnerNumber(); }
};

// A reservation a sub-hire covers, with its item.
struct SubhireCoveredReservation {
    QString ItemCode;
    bool AllowTax = false;
    qint64 BookingNumber = 0;
};

class clsSubhire {
public:
    // A new sub-hire: from today for one month (31 January runs to the last day of
    // February), 31 days charged, every amount 0.
    explicit clsSubhire(Context& context);

    static std::span<const ColumnMap<clsSubhire>> columns();

    // False when there is no such row; the object is left as it was.
    bool LoadFromId(qint64 number);
    void LoadFromRs(const Recordset& rs);

    // Writes the row and its additional costs in one transaction. A new sub-hire
    // saved with 0 draws the next number, handed back through the argument; any
    // other number becomes the sub-hire's (an existing one is then written under
    // it). Refuses (Refusal) what Validate refuses and a sub-hire whose invoice is
    // locked in Xero; on any failure the object keeps the values it had.
    void Save(qint64& number);
    // Saves under the sub-hire's own number (a new one without a number draws one).
    void Save();
    // Dates present, handled, and the start not after the end.
    void Validate() const;
    // What a save with the number waits its turn on: the number series when it draws one.
    Turns SaveTurns(qint64 number) const;

    bool IsNew() const { return m_isNew; }

    // The code of the own item standing for the unit; setting a code reads the item.
    const QString& OwnItem() const { return m_OwnItem; }
    void setOwnItem(const QString& code);
    // The own item, read on first use and again when OwnItem changes.
    clsItem& Item();

    // Price without tax, to two decimals, when the company charges tax and the own
    // item carries it; otherwise Price.
    Money PriceExcl();

    // The supplier's invoice: the price and the additional costs.
    Money GetInvoiceInclTotal();
    Money GetInvoiceExclTotal();
    Money GetInvoiceTaxTotal();
    // What has been paid to the supplier for this sub-hire.
    Money GetTotalSupplierPayments();
    // Damages charged to the sub-hire, with tax and without (by each cost's tax
    // code when its damage's rate carries tax).
    Money GetMaintenanceTotal();
    Money GetMaintenanceTotalExcl();
    // The reservations that name this sub-hire, with their items.
    std::vector<SubhireCoveredReservation> CoveredReservations();
    // The first reservation that names this sub-hire, 0 when none does.
    qint64 LinkedReservation();

    // Takes the covered reservation's dates and item, for a reservation moved or
    // stretched on the chart; the caller saves.
    void FollowReservation(const clsReservation& reservation);

    // Read for the number on first use.
    collSubhireAddCosts& AddCosts();

    bool XeroInvoiceLocked() const { return m_XeroInvoiceLocked; }

    qint64 Number = 0;
    QString SupplierCode;
    QString Contact;
    QDate DateStart;
    QDate DateEnd;
    int DurationCharged = 31;
    qint64 GroupNum = 0;
    QString InvNum;
    bool Invoiced = false;
    QString InvoiceNum;
    QString OrderNum;
    Money Price;
    QString PriceListCode;
    QString Remarks;
    QString ReservationNum;  // text, as the column keeps it
    Money SellingPrice;
    QString SerialNum;
    QString CommissionInvNum;
    bool PaidInFull = false;
    QString CommCalcFormula;
    Money TaxPerc;
    bool OldTaxSystem = false;
    qint64 TaxCode = 0;

private:
    void write(qint64 number);
    void refuseLockedInvoice(Connection& connection) const;

    Context* m_context;
    QString m_OwnItem;
    bool m_XeroInvoiceLocked = false;
    bool m_isNew = true;
    std::optional<clsItem> m_item;
    QString m_itemCodeLoaded;
    std::optional<collSubhireAddCosts> m_addCosts;
};

// Saves the sub-hire as the one covering the reservation, in one transaction: it
// takes the reservation's number and the reservation names it. Refuses (Refusal)
// a reservation that does not exist or that another stored sub-hire covers.
void SaveSubhireForReservation(Context& context, clsSubhire& subhire, qint64 bookingNumber);

// The highest sub-hire number so far, 0 when there is none.
qint64 GetLastSubhireNumber(Connection& connection);

}  // namespace rvh
