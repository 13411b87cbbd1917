#pragma once

// A group of reservations of one customer that move through the statuses
// together: one row of Groups, its additional costs, its arrivals list, and the
// reservations whose GroupNumber names it.

#include "Money.h"
#include "RecordList.h"
#include "RecordMapping.h"
#include "ReservationAddCosts.h"
#include "Reservations.h"
#include "Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace rvh {

class Context;
class clsTransactionLine;

// Table GroupAdditionalCosts: the group's own charge lines.
class collGroupAddCosts : public AddCostTable {
public:
    explicit collGroupAddCosts(Context& context);
    void LoadForGroup(qint64 groupNum) { Load(groupNum); }
    qint64 GroupNumber() const { return OwnerNumber(); }
};

// Table GroupArrivalsLog: the members that have arrived.
class collGroupArrivalsList {
public:
    explicit collGroupArrivalsList(Context& context) : m_context(&context) {}

    // A member already on the list is not added twice.
    void Add(qint64 resNum);
    bool IsReservationOnList(qint64 resNum) const;
    void LoadList(qint64 groupNum);
    // Replaces the group's stored list with this one, in one transaction.
    void SaveList();
    int Count() const { return int(m_resNums.size()); }
    qint64 GroupNum() const { return m_groupNum; }
    void setGroupNum(qint64 groupNum) { m_groupNum = groupNum; }
    // Throws Error outside 0..Count()-1.
    qint64 ReservationNumber(int index) const;

private:
    Context* m_context;
    qint64 m_groupNum = 0;
    QList<qint64> m_resNums;
};

// The lines of one group on a group invoice, as printing needs them.
struct GroupTrnLine {
    qint64 Id = 0;
    QString Rate;
    Money Qty;
    Money InclTotal;
};

class clsGroupTrnLines {
public:
    qint64 GroupNum = 0;
    QString Description;
    bool Printed = false;
    std::vector<GroupTrnLine> GroupTransactionLines;

    Money GetInclTotal() const;
};

// The transaction lines of a group invoice gathered by group, in the order the groups first appear.
class collGroupTrnLines : public RecordList<clsGroupTrnLines> {
public:
    clsGroupTrnLines& Add(qint64 groupNum, const QString& description = QString());
    // Files the line under its group, adding the group when it is new.
    void AddTransactionLine(qint64 groupNum, const clsTransactionLine& line);
    // Null when the group is not on the list.
    clsGroupTrnLines* GetGroup(qint64 groupNum);
    // -1 when the group is not on the list.
    int GetGroupIndex(qint64 groupNum) const;
    // 0 for a group not on the list.
    Money GetInclTotal(qint64 groupNum) const;
    bool IsGroupPrinted(qint64 groupNum) const;
};

class clsGroupReservation {
public:
    explicit clsGroupReservation(Context& context);

    static std::span<const ColumnMap<clsGroupReservation>> columns();

    // False when there is no such group; the object is left as it was.
    bool LoadFromId(qint64 number);
    void LoadFromRs(const Recordset& rs);

    // In one transaction: the group's row (a new group draws its number), its
    // additional costs, every removed member cancelled and taken out of the group,
    // and every member given the group's status and number with all the effects of
    // its own save. A refused or failed member save writes nothing and leaves the
    // object as it was.
    void Save();
    // What a save waits its turn on: the group numbers when it draws one, and the members' own turns.
    Turns SaveTurns();

    // The members, read on first use.
    collReservations& Reservations();
    // Moves the member to the removed list; written on the next save. Nothing happens
    // for a reservation that is not a member.
    void RemoveReservation(qint64 bookingNumber);
    const collReservations& RemovedReservations() const { return m_removed; }

    // The checks before a reservation joins the group, in order; the first that fails throws
    // Refusal with its reason: the reservation is in another group or already a member; the
    // group is cancelled, termed or invoiced; the reservation is cancelled, termed, paid or
    // invoiced on its own; it is for another customer; its days fall outside the group's; it
    // cannot be moved to the group's status (the reservation's own status rules, and an
    // unapplied deposit before On Rent).
    void CheckMayJoin(clsReservation& reservation);
    // Adds the reservation to the members after CheckMayJoin; written on the next save.
    void AddReservation(const clsReservation& reservation);

    collGroupAddCosts& AddCosts();

    // Invoiced: by its own invoice number or by the Xero export.
    bool IsGroupLocked() const;
    // Some member's deposit has been raised.
    bool IsDepositRaised();
    // Some deposit raised, and every raised one applied (or refunded).
    bool IsDepositApplied();
    // Some deposit raised, and every raised one refunded.
    bool IsDepositRefunded();
    // Something has been paid on a raised deposit that is not yet refunded.
    bool IsDepositPaymentReceived();
    // Every raised deposit is paid in full.
    bool IsDepositFullyPaid();

    // Bit i set: the status of index i may be chosen for the group now.
    int GetAvailableStatuses();
    // The checks before moving every member to the status: false with the refusal's text in message.
    bool IsGroupValidForStatus(const QString& status, QString& message);

    // Receipts of the types posted to the group, less deleted payments.
    Money GetReceiptTotal(const QList<int>& transactionTypes);
    // The group's invoice: every member's hire and the group's own additional costs.
    Money GetInvoiceInclTotal();
    Money GetInvoiceExclTotal();

    const QString& LoadedStatus() const { return m_loadedStatus; }
    bool IsNew() const { return m_isNew; }

    qint64 Number = 0;
    QString Description;
    QString Status = QStringLiteral("P");
    QDate DateStart;
    QDate DateEnd;
    QString ClientCode;
    QString Notes;
    QString InvoiceNum;
    QDateTime LastModified;
    QString Comments;
    bool XeroInvoiced = false;

private:
    void write();
    bool anyRaised(bool (*test)(const clsDeposits&));
    bool allRaised(bool (*test)(const clsDeposits&));

    Context* m_context;
    QString m_loadedStatus;
    bool m_isNew = true;
    std::optional<collGroupAddCosts> m_addCosts;
    std::optional<collReservations> m_members;
    collReservations m_removed;
};

// Moves the group and every member to the status of the index (the chart's group
// status commands "C", "P", "D", "L", "A", "N", "B"), asking what the change needs
// through the context's interaction: On Rent applies the raised deposits, Cancelled
// refunds the paid ones less the forfeit. False when the group already has the
// status or the user answered No; then nothing changes. A refused check (rights,
// the Termed checks) or a refused save throws Refusal and nothing changes. The
// group takes the saved values only when the change is saved.
bool ChangeGroupStatus(Context& context, clsGroupReservation& group, int statusIndex);

// The chart's "Add To Group": the reservation joins the group, refused as CheckMayJoin
// refuses, and the group is saved, so the reservation takes the group's status with the
// effects of a status change (the invoice of On Rent and Confirmed posted after the save).
void AddReservationToGroup(Context& context, clsGroupReservation& group, const clsReservation& reservation);

// Saves the group (Save), then posts the invoice of every member whose status the save
// changed, new members among them, when the status posts one, as a status change posts
// it; failures are told, the save stands. The group window and the commands above save so.
void SaveGroup(Context& context, clsGroupReservation& group);

// 0 when there are none.
qint64 GetLastGroupNumber(Connection& connection);

}  // namespace rvh
