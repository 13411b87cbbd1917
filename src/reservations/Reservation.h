#pragma once

// A reservation: the hire of one item by one customer over a range of dates,
// one row of Bookings.

#include "Captions.h"
#include "Codes.h"
#include "Deposits.h"
#include "Errors.h"
#include "Interaction.h"
#include "RecordMapping.h"
#include "ReservationAddCosts.h"
#include "Transaction.h"
#include "fleet/Item.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>
#include <span>
#include <vector>

namespace rvh {

class Connection;
class Context;

// Status codes by their index in the status table (kStatusCodes).
QString StatusCodeOf(int statusIndex);
// The index of a code (exact, as stored), or -1.
int StatusIndexOf(const QString& code);

class clsReservation {
public:
    // A new reservation with the defaults of a fresh booking (status "P", today to
    // tomorrow at 08:00, held for six months, taken by the current user).
    explicit clsReservation(Context& context);

    static std::span<const ColumnMap<clsReservation>> columns();

    // False when there is no such row; the object is left as it was.
    bool LoadFromId(qint64 bookingNumber);
    void LoadFromRs(const Recordset& rs);
    bool Reload() { return LoadFromId(BookingNumber); }

    // Writes the reservation, its lines and its deposit in one transaction: -1 under
    // its own number, 0 as a new row under a newly drawn number (a loaded reservation
    // is copied, its lines with it; the copy starts without a deposit), a positive
    // number under that number. Refusals throw Refusal, among them a live
    // reservation that would take days of its item that another live one holds
    // (CheckOverlap); on any failure the object keeps the values it had before the call.
    void Save(qint64 NewBookingNumber = -1);
    // What a reservation entered in the hire window must have before it is saved: an
    // item, then a customer. Refuses (Refusal) the first one missing.
    void Validate() const;
    // What a save sets in memory before it writes, given the time and the hired item:
    // the modification stamp, the masked card (and no CVV), the status notes (kept
    // only for a cancellation) and the cost code (kept only for a sub-hire item).
    void deriveForSave(const QDateTime& now, const clsItem& item);
    // What a save with that number waits its turn on before it begins: the reservation
    // numbers when it draws one, and its item when it may claim the item's days.
    Turns SaveTurns(qint64 NewBookingNumber = -1) const;
    // The turns of a save that inserts a new reservation of the item.
    static Turns NewReservationTurns(const QString& itemCode);

    // The number of another live reservation of the item whose dates collide, or 0
    // (the rule of OverlapFilter with the workstation's tolerance).
    qint64 CheckOverlap();
    // Bit i set: the status of index i may be chosen now.
    int GetAvailableStatuses();

    // What the reservation's receipts paid on it, each counted once: a receipt with
    // BookingReceiptMatch rows counts its matched amount whatever its type; one without
    // counts its amount when its header names the reservation and its type is listed
    // (and, with excludeGroupTransactions, it belongs to no group). A void one counts nothing.
    Money GetReceiptTotal(const QList<int>& transactionTypes, bool excludeGroupTransactions = false);
    // The hire's invoice: the item price and the additional costs.
    Money GetInvoiceInclTotal();
    Money GetInvoiceExclTotal();
    Money GetInvoiceTaxTotal();

    // The excess distance (KMIn - KMOut - KMFree) as a line of the item's distance
    // rate, removed when there is no excess. Written by the next save.
    void UpdateKMCharge();
    // Contract billing's status change: "L" first takes KMOut from the odometer.
    void ChangeStatusRecurringBilling(const QString& newStatus);

    const QString& Status() const { return m_Status; }
    // "L" takes KMOut from the item's odometer, unless the item is a daily-hire item.
    void setStatus(const QString& code);

    // The hired item, read on first use and again when ItemCode changes.
    clsItem& Item();
    // Read for the booking number on first use.
    collReservationAddCosts& AddCosts();
    clsDeposits& Deposit();

    Money TotalDue() { return GetInvoiceInclTotal(); }
    Money ExclItemPrice();
    Money ItemPriceTax() { return ItemPrice - ExclItemPrice(); }
    bool ItemAllowTax() { return Item().AllowTax; }
    QString LinkedPastelItemCode();
    QString LinkedPastelCostCode();
    // The number of the sub-hire covering this reservation when that sub-hire exists, else 0.
    qint64 LinkedSubhire();
    bool XeroInvoiceLocked() const { return m_XeroInvoiceLocked; }

    // Indexed properties: an index out of range throws Error.
    QString DeliveryAddress(int index) const;  // 1-5
    void setDeliveryAddress(int index, const QString& text);
    QString DriverDesc(int driver) const;  // 1-3
    void setDriverDesc(int driver, const QString& text);
    QString UserDefined(int index) const;  // 1-2
    void setUserDefined(int index, const QString& text);
    QString DriverLicence(int driver) const;
    void setDriverLicence(int driver, const QString& text);
    QDate DriverLicenceExpDate(int driver) const;
    void setDriverLicenceExpDate(int driver, const QDate& date);
    QString DriverAddress1(int driver) const;
    void setDriverAddress1(int driver, const QString& text);
    QString DriverAddress2(int driver) const;
    void setDriverAddress2(int driver, const QString& text);

    qint64 BookingNumber = 0;
    QString ItemCode;
    Money ItemPrice;
    QString RequestedCategory;
    QString OrderNum;
    QDate ExpiryDate;
    QString StaffCode;
    QString ClientCode;
    QString ClientDescription;
    QDate ArrivalDate;
    QTime ArrivalTime;
    QDate DepartureDate;
    QTime DepartureTime;
    QString ArrivalMode;
    QString ArrivalNotes;
    QString GeneralNotes;
    QDateTime CreationTimestamp;
    qint64 GroupNumber = 0;
    QString RateCode;
    double QtyMain = 0;
    QString ActualMain;
    int DPercentage = 0;
    Money DAmount;
    QString DDateRaised;  // "yyyy/MM/dd"
    QString DDateApplied;
    QString DDatePaid;
    QString DCCCNumber;  // stored masked to its last four digits
    QString DPaymentType;
    QString DCCType;
    QDate DCCExpDate;
    QString CVVNum;  // never stored
    bool Invoiced = false;
    QString InvoiceNum;
    int DurationCharged = 0;
    qint64 KMOut = 0;
    qint64 KMIn = 0;
    qint64 KMFree = 0;
    QString Remarks;
    QString AgentCode;
    Money Excess;
    Money ARStandardPremium;
    Money ARStandardAmount;
    Money ARSuperPremium;
    Money ARSuperAmount;
    QString Driver1IDNum;
    QString Driver2IDNum;
    QString Driver3IDNum;
    QString Driver1Passport;
    QString Driver2Passport;
    QString Driver3Passport;
    bool UseQtyPrice = false;
    qint64 SubhireNum = 0;
    QString Category;
    Money ARRental;
    Money ARInsurance;
    Money ARContract;
    qint64 ReplacedBy = 0;
    qint64 ContractID = 0;
    QTime ETA;
    double FuelUsed = 0;
    Money Discount;
    Money DiscountPerc;
    QDateTime LastModified;
    QString SHItemDescription;
    Money MunicipalCostsTotal;
    QString MunicipalInvNum;
    int StartBranchID = 0;
    int EndBranchID = 0;
    QString AgentNotes;  // the agent columns are written on insert only
    QString AgentFinancialNotes;
    Money AgentCommission;
    Money ReserveAmount;
    bool NoticePeriodPaid = false;
    Money FixedCommAmount;
    Money FixedCommPerc;
    int CommissionType = 0;
    int NumberOfAdults = 0;
    int NumberOfChildren = 0;
    bool RefundableChargesUpdated = false;
    QString RefundableChargesInvNum;
    qint64 PriceCalculation = 3;
    qint64 JobId = 0;
    QDate DateChargeFrom;
    QDate DateChargeTo;
    int DownDays = 0;
    QString DailyHireItemLinkCode;
    bool OverrideCostCode = false;
    QString ResCostCode;
    Money TaxPerc;
    bool OldTaxSystem = false;
    qint64 TaxCode = 0;
    qint64 RANumber = 0;

    // The status as loaded (or as last saved): a save compares it to find a status change.
    QString LoadedStatus;
    // Goes with a status change into the audit log; cleared on save unless the status is "C".
    QString StatusNotes;
    // The distance was taken from linked daily-hire reservations.
    bool KMCalculated = false;

private:
    friend struct ReservationIndexed;
    // The save inside its transaction, in steps: refuse what the stored rows forbid,
    // derive in memory, draw the numbers, store the row, its lines, its deposit and
    // the update log, then carry the hire over to the item and its daily-hire links.
    void write(qint64 newBookingNumber);
    bool drawsAgreementNumber() const;
    void refuseBadDates() const;
    void refuseLockedInvoice(Connection& connection) const;
    void drawNumbers(Connection& connection, bool inserting);
    void store(Connection& connection, bool inserting, bool statusChanged);
    void afterStore(Connection& connection, bool statusChanged);
    bool claimsDaysNotStored(Connection& connection);
    void refuseOverlap(Connection& connection, bool inserting);
    void takeDistanceFromDailyHire(Connection& connection);
    void passDistanceToMainReservations(Connection& connection);
    void bringOdometerInLine();
    void moveItemToEndBranch();
    void writeAudit();
    QString itemLink(const char* column);

    Context* m_context;
    QString m_Status;
    bool m_XeroInvoiceLocked = false;
    QString m_DeliveryAddress1, m_DeliveryAddress2, m_DeliveryAddress3, m_DeliveryAddress4, m_DeliveryAddress5;
    QString m_Driver1Desc, m_Driver2Desc, m_Driver3Desc;
    QString m_UserDefined1, m_UserDefined2;
    QString m_Driver1Licence, m_Driver2Licence, m_Driver3Licence;
    QDate m_Driver1LicenseExpDate, m_Driver2LicenseExpDate, m_Driver3LicenseExpDate;
    QString m_Driver1Address1, m_Driver2Address1, m_Driver3Address1;
    QString m_Driver1Address2, m_Driver2Address2, m_Driver3Address2;

    std::optional<clsItem> m_item;
    QString m_itemCodeLoaded;  // the code m_item was read for
    std::optional<collReservationAddCosts> m_addCosts;
    std::optional<clsDeposits> m_deposit;
};

// A daily-hire reservation linked to a main reservation's item.
struct LinkedDailyHire {
    qint64 BookingNumber = 0;
    QString ItemCode;
    qint64 KMIn = 0;
    qint64 KMOut = 0;
    QString Status;
};
// The live daily-hire reservations linked to the item that lie within the dates.
std::vector<LinkedDailyHire> LinkedDailyHireReservations(Connection& connection, const QString& itemCode,
                                                         const QDate& start, const QDate& end);

// 0 when there are none.
qint64 GetLastBookingNumber(Connection& connection);
qint64 GetLastRANumber(Connection& connection);
// Tells the booking charts of every workstation that the reservation changed;
// booking number 0 names every reservation of the group.
void LogReservationUpdate(Connection& connection, qint64 bookingNumber, qint64 groupNumber);

}  // namespace rvh
