/*
 * Keeps a group reservation: one row of Groups, its members (a collReservations loaded on first
 * use), its additional costs and the members removed since loading. Save runs write inside
 * runInTransaction with the turns from SaveTurns, taking a fresh copy of the caller's values on
 * each attempt and keeping the copy once it succeeds; write numbers a new group, writes the row
 * and costs, cancels the removed members and gives every member the group's status.
 * ChangeGroupStatus and AddReservationToGroup both work on a copy and assign it back only after
 * SaveGroup returns, and SaveGroup posts the invoices of members whose status changed once the
 * save has finished. The deposit tests combine the members' deposits, and GetAvailableStatuses
 * turns them into a bit mask of allowed statuses. The file also keeps a group's arrivals log and
 * collects invoice lines per group number.
 */
#include "Group.h"

#include "AccessItems.h"
#include "Captions.h"
#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "ReservationStatus.h"
#include "Users.h"
#include "cashiering/Transactions.h"

#include <algorithm>

namespace rvh {

namespace {

using Icon = Interaction::Icon;

// A group's additional costs live in GroupAdditionalCosts, keyed by GroupNum, with their rate in
// the Rate column.
constexpr AddCostTableLayout kGroupAddCosts{"GroupAdditionalCosts", "GroupNum", "Rate", false};

// Group numbers are drawn as the highest plus one.
const QString kNumbersTurn = QStringLiteral("Groups numbers");

QDateTime toTheSecond(const QDateTime& at)
{
    // Drops the milliseconds, so LastModified holds whole seconds: 10:15:30.250 becomes
    // 10:15:30.000.
    return at.addMSecs(-at.time().msec());
}

QString marks(qsizetype count)
{
    // One placeholder per value for an IN list, so 3 gives "?,?,?"; a count of 0 gives an empty
    // string, which GetReceiptTotal never builds because it returns first.
    QStringList list;
    for (qsizetype i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QLatin1Char(','));
}

QString dayText(const QDate& date)
{
    return date.toString(QStringLiteral("d MMM yyyy"));
}

// The positions of the members whose status the save is about to change; a save keeps
// the members in their order, new ones included.
QList<int> membersLeaving(clsGroupReservation& group, const QString& status)
{
    // Members already in the target status are left out, since the save changes neither them nor
    // their invoices.
    QList<int> positions;
    collReservations& members = group.Reservations();
    for (int i = 0; i < members.Count(); ++i)
        if (members.Item(i).Status() != status)
            positions << i;
    return positions;
}

// After the group's save: each changed member's invoice is posted as its own status change
// posts it. The change stands; the failures are told in one message.
void postMemberInvoices(Context& context, clsGroupReservation& group, const QList<int>& changed)
{
    // A status that posts no invoice leaves nothing to post for any member.
    if (!StatusPostsInvoice(group.Status))
        return;
    QStringList failures;
    collReservations& members = group.Reservations();
    for (int i : changed) {
        // A stored position that is no longer in the list is skipped rather than read.
        if (i >= members.Count())
            continue;
        clsReservation& r = members.Item(i);
        // Each failure is collected so that one member's failure does not stop the others; the
        // group's save has already finished by now.
        try {
            PostStatusInvoice(context, r, group.Status);
        } catch (const Error& e) {
            failures << QStringLiteral("%1 %2: %3")
                            .arg(context.captions().ReservationCaption())
                            .arg(r.BookingNumber)
                            .arg(e.message());
        }
    }
    if (!failures.isEmpty())
        context.interaction().inform(
            QStringLiteral("The status was changed, but these invoices could not be posted:\n\n") +
                failures.join(QLatin1Char('\n')),
            kAppTitle, Icon::Exclamation);
}

}  // namespace

collGroupAddCosts::collGroupAddCosts(Context& context) : AddCostTable(context, kGroupAddCosts) {}

// ---- Arrivals

void collGroupArrivalsList::Add(qint64 resNum)
{
    // Duplicates are ignored, so each booking number is on the list at most once.
    if (!m_resNums.contains(resNum))
        m_resNums << resNum;
}

bool collGroupArrivalsList::IsReservationOnList(qint64 resNum) const
{
    return m_resNums.contains(resNum);
}

void collGroupArrivalsList::LoadList(qint64 groupNum)
{
    m_groupNum = groupNum;
    m_resNums.clear();
    // The list is rebuilt in ascending ResNum order and remembers the group for SaveList.
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT ResNum FROM GroupArrivalsLog WHERE GroupNum = ? ORDER BY ResNum"), {groupNum});
    for (; !rs.eof(); rs.moveNext())
        m_resNums << rs.field(0).toLong();
}

void collGroupArrivalsList::SaveList()
{
    Connection& connection = m_context->connection();
    // Replaces the group's whole log in one transaction: all its rows are deleted and the current
    // list is inserted, so an empty list leaves no rows.
    runInTransaction(connection, [&] {
        connection.ExecuteSql(QStringLiteral("DELETE FROM GroupArrivalsLog WHERE GroupNum = ?"), {m_groupNum});
        for (qint64 resNum : m_resNums)
            connection.ExecuteSql(QStringLiteral("INSERT INTO GroupArrivalsLog (GroupNum, ResNum) VALUES (?, ?)"),
                                  {m_groupNum, resNum});
    });
}

qint64 collGroupArrivalsList::ReservationNumber(int index) const
{
    // The index is checked against Count before the list is read.
    checkSubscript(index, Count());
    return m_resNums[index];
}

// ---- Invoice lines by group

Money clsGroupTrnLines::GetInclTotal() const
{
    // Adds up the lines' InclTotal; a group with no lines totals zero.
    Money total;
    for (const GroupTrnLine& line : GroupTransactionLines)
        total += line.InclTotal;
    return total;
}

clsGroupTrnLines& collGroupTrnLines::Add(qint64 groupNum, const QString& description)
{
    clsGroupTrnLines group;
    group.GroupNum = groupNum;
    group.Description = description;
    return append(std::move(group));
}

void collGroupTrnLines::AddTransactionLine(qint64 groupNum, const clsTransactionLine& line)
{
    // All lines of one group number gather in one clsGroupTrnLines, which is created on the first
    // line for that number.
    clsGroupTrnLines* group = GetGroup(groupNum);
    if (!group)
        group = &Add(groupNum);
    // Only the line's id, rate, quantity and inclusive total are kept.
    group->GroupTransactionLines.push_back({line.Id(), line.Rate(), line.Qty(), line.GetInclTotal()});
}

clsGroupTrnLines* collGroupTrnLines::GetGroup(qint64 groupNum)
{
    // A linear search by GroupNum, where -1 means no such group, which GetGroup turns into
    // nullptr.
    const int index = GetGroupIndex(groupNum);
    return index < 0 ? nullptr : &Item(index);
}

int collGroupTrnLines::GetGroupIndex(qint64 groupNum) const
{
    for (int i = 0; i < Count(); ++i)
        if (Item(i).GroupNum == groupNum)
            return i;
    return -1;
}

Money collGroupTrnLines::GetInclTotal(qint64 groupNum) const
{
    const int index = GetGroupIndex(groupNum);
    // An unknown group number totals zero.
    return index < 0 ? Money() : Item(index).GetInclTotal();
}

bool collGroupTrnLines::IsGroupPrinted(qint64 groupNum) const
{
    const int index = GetGroupIndex(groupNum);
    // An unknown group number counts as not printed.
    return index >= 0 && Item(index).Printed;
}

// ---- The group

std::span<const ColumnMap<clsGroupReservation>> clsGroupReservation::columns()
{
    using G = clsGroupReservation;
    // Number is flagged Loaded | Inserted only, like ResNum in Deposits.
    constexpr unsigned InsertOnly = Loaded | Inserted;
    static const ColumnMap<G> map[] = {
        {"Number", &G::Number, InsertOnly},
        {"Description", &G::Description},
        {"Status", &G::Status},
        {"DateStart", &G::DateStart},
        {"DateEnd", &G::DateEnd},
        {"ClientCode", &G::ClientCode},
        {"Notes", &G::Notes},
        {"InvoiceNum", &G::InvoiceNum},
        {"LastModified", &G::LastModified},
        {"Comments", &G::Comments},
        {"XeroInvoiced", &G::XeroInvoiced},
    };
    return map;
}

clsGroupReservation::clsGroupReservation(Context& context) : m_context(&context), m_removed(context)
{
    // A new group starts and ends on the context clock's today until its dates are set.
    const QDate today = context.clock().today();
    DateStart = today;
    DateEnd = today;
}

bool clsGroupReservation::LoadFromId(qint64 number)
{
    Recordset rs =
        m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Groups WHERE [Number] = ?"), {number});
    // With no row the object is left unchanged and false is returned.
    if (rs.eof())
        return false;
    LoadFromRs(rs);
    return true;
}

void clsGroupReservation::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
    // m_loadedStatus records the status as it was read.
    m_loadedStatus = Status;
    m_isNew = false;
    // The cached costs, members and removed list are dropped, so they are read again for this row
    // the next time they are asked for.
    m_addCosts.reset();
    m_members.reset();
    m_removed.Clear();
}

collReservations& clsGroupReservation::Reservations()
{
    // Members are read only on first use; a new or unnumbered group starts with an empty list.
    if (!m_members) {
        m_members.emplace(*m_context);
        if (!m_isNew && Number != 0)
            m_members->Find(QStringLiteral("GroupNumber = ?"), QStringLiteral("BookingNumber"), {Number});
    }
    return *m_members;
}

void clsGroupReservation::RemoveReservation(qint64 bookingNumber)
{
    // The member moves to m_removed, so the next save cancels it and clears its group number; a
    // number that is not in the list does nothing.
    collReservations& members = Reservations();
    for (int i = 0; i < members.Count(); ++i) {
        if (members.Item(i).BookingNumber == bookingNumber) {
            m_removed.Add(members.Item(i));
            members.Remove(i);
            return;
        }
    }
}

void clsGroupReservation::CheckMayJoin(clsReservation& reservation)
{
    const clsCaptions& captions = m_context->captions();
    const QString noun = captions.ReservationCaption();
    // An unsaved reservation has number 0 and is called "new" in the messages.
    const QString number =
        reservation.BookingNumber == 0 ? QStringLiteral("new") : QString::number(reservation.BookingNumber);
    const QString subject = noun + QLatin1Char(' ') + number;
    const QString groupName = Number == 0 ? QStringLiteral("the new group") : QStringLiteral("group %1").arg(Number);
    // refuse throws, so checking stops at the first failure, and the order of the checks decides
    // which message the user sees.
    const auto refuse = [](const QString& text) {
        throw Refusal(text, QStringLiteral("Add To Group"), Icon::Exclamation);
    };
    const auto caption = [&](const QString& code) {
        const int index = StatusIndexOf(code);
        const QString text = index < 0 ? QString() : captions.status(StatusIndex(index)).Caption;
        return text.isEmpty() ? code : text;
    };

    // A reservation that already belongs to this same group is not refused here; the duplicate
    // check below handles it.
    if (reservation.GroupNumber != 0 && reservation.GroupNumber != Number)
        refuse(subject + QStringLiteral(" is already part of group %1. Remove it from that group first.")
                             .arg(reservation.GroupNumber));
    // Unsaved reservations (number 0) are not compared here, so they always pass this check.
    for (const clsReservation& r : Reservations())
        if (reservation.BookingNumber != 0 && r.BookingNumber == reservation.BookingNumber)
            refuse(subject + QStringLiteral(" is already part of ") + groupName + QLatin1Char('.'));
    if (Status == kStatusCancelled || Status == kStatusTermed)
        refuse(QStringLiteral("A group that is ") + caption(Status).toLower() +
               QStringLiteral(" takes no new members."));
    if (IsGroupLocked())
        refuse(QStringLiteral("The group has been invoiced and takes no new members."));
    const QString own = reservation.Status();
    if (own == kStatusCancelled || own == kStatusTermed || own == kStatusPaid)
        refuse(subject + QStringLiteral(" is ") + caption(own).toLower() +
               QStringLiteral(" and cannot be added to a group."));
    if (reservation.Invoiced || !reservation.InvoiceNum.trimmed().isEmpty())
        refuse(subject + QStringLiteral(" has been invoiced on its own and cannot be added to a group."));
    // A group without a customer takes any customer; otherwise the codes must match, ignoring case
    // and surrounding spaces.
    if (!ClientCode.trimmed().isEmpty() &&
        reservation.ClientCode.trimmed().compare(ClientCode.trimmed(), Qt::CaseInsensitive) != 0)
        refuse(subject + QStringLiteral(" is for ") + captions.CustomerCaption().toLower() + QStringLiteral(" '") +
               reservation.ClientCode.trimmed() + QStringLiteral("', but the group is for ") +
               captions.CustomerCaption().toLower() + QStringLiteral(" '") + ClientCode.trimmed() +
               QStringLiteral("'."));
    // The reservation must lie within the group's dates, both ends included: for a group from the
    // 1st to the 10th, the 3rd to the 10th passes and the 3rd to the 11th is refused.
    if (reservation.ArrivalDate < DateStart || reservation.DepartureDate > DateEnd)
        refuse(subject + QStringLiteral(" runs from ") + dayText(reservation.ArrivalDate) + QStringLiteral(" to ") +
               dayText(reservation.DepartureDate) + QStringLiteral(", outside the group's dates (") +
               dayText(DateStart) + QStringLiteral(" to ") + dayText(DateEnd) + QStringLiteral(")."));
    // The status checks apply only when joining would change the reservation's status, since the
    // save gives every member the group's status.
    if (own != Status) {
        const int target = StatusIndexOf(Status);
        const clsDeposits& deposit = reservation.Deposit();
        // The target's bit in the reservation's status mask must be set: status index 3 needs bit
        // value 8.
        if (target < 0 || (reservation.GetAvailableStatuses() & (1 << target)) == 0)
            refuse(subject + QStringLiteral(" cannot be moved from '") + caption(own) + QStringLiteral("' to '") +
                   caption(Status) + QStringLiteral("', the status of the group."));
        if (Status == kStatusOnRent && deposit.Raised && !deposit.Applied)
            refuse(QStringLiteral("The deposit of ") + noun.toLower() + QLatin1Char(' ') + number +
                   QStringLiteral(" must first be applied before it joins a group that is ") + caption(Status) +
                   QLatin1Char('.'));
    }
}

void clsGroupReservation::AddReservation(const clsReservation& reservation)
{
    // CheckMayJoin takes a non-const reservation, so a copy is checked and the caller's
    // reservation is not touched; the original is what gets added.
    clsReservation copy = reservation;
    CheckMayJoin(copy);
    Reservations().Add(reservation);
}

collGroupAddCosts& clsGroupReservation::AddCosts()
{
    // Costs are read on first use, just as the members are.
    if (!m_addCosts) {
        m_addCosts.emplace(*m_context);
        if (!m_isNew && Number != 0)
            m_addCosts->LoadForGroup(Number);
    }
    return *m_addCosts;
}

Turns clsGroupReservation::SaveTurns()
{
    Turns turns;
    // Only a group that still needs a number takes the numbers turn, because write draws the
    // number inside the transaction.
    if (m_isNew && Number == 0)
        turns.series << kNumbersTurn;
    // The turns of every member, removed ones included, join the transaction, because write saves
    // all of them.
    for (clsReservation& r : m_removed)
        turns += r.SaveTurns();
    for (clsReservation& r : Reservations())
        turns += r.SaveTurns();
    return turns;
}

void clsGroupReservation::Save()
{
    // Members are read before the work copy is taken so that the copy saves them.
    Reservations();
    // work is filled inside the transaction, so *this changes only after the transaction returns.
    std::optional<clsGroupReservation> work;
    runInTransaction(m_context->connection(), SaveTurns(), [&] {
        // Each attempt starts again from the values the caller holds.
        work.emplace(*this);
        work->write();
    });
    *this = std::move(*work);
}

void clsGroupReservation::write()
{
    Connection& connection = m_context->connection();
    // The number is drawn as the highest plus one inside the transaction; the first group gets 1.
    if (m_isNew && Number == 0)
        Number = GetLastGroupNumber(connection) + 1;
    LastModified = toTheSecond(m_context->clock().now());
    // Invoicing and its reversal mark the row directly: a copy read before either keeps the stored marks.
    if (!m_isNew) {
        Recordset rs = connection.OpenRecordset(
            QStringLiteral("SELECT InvoiceNum, XeroInvoiced FROM Groups WHERE [Number] = ?"), {Number});
        if (!rs.eof()) {
            InvoiceNum = rs.field(0).toString();
            XeroInvoiced = rs.field(1).toBool();
        }
    }
    // A row removed meanwhile is inserted again rather than lost.
    saveRow(connection, QStringLiteral("Groups"), *this, columns(), m_isNew);
    // From here on the row exists, so later saves of this object update it.
    m_isNew = false;
    // Costs that were never read are not rewritten.
    if (m_addCosts)
        m_addCosts->Save(Number);

    // Each member's status change has the effects of a single reservation's.
    const QDate today = m_context->clock().today();
    const QString removedNote = QStringLiteral("Removed from Group %1").arg(Number);
    for (clsReservation& r : m_removed) {
        // True when the member is not cancelled yet; only then is its change-over undone, so one
        // that was already cancelled is not undone again.
        const bool cancelled = r.Status() != kStatusCancelled;
        r.setStatus(kStatusCancelled);
        r.StatusNotes = removedNote;
        r.GroupNumber = 0;
        r.Save(-1);
        if (cancelled)
            UndoChangeOver(*m_context, r.BookingNumber);
    }
    // Clearing the list keeps a later save from cancelling the same members again.
    m_removed.Clear();
    for (clsReservation& r : *m_members) {
        // Members already in the group's status keep their status dates.
        const bool changed = r.Status() != Status;
        if (changed) {
            SetStatusChangeDates(r, Status, today);
            r.setStatus(Status);
        }
        r.GroupNumber = Number;
        r.Save(-1);
        // Members cancelled together with the group have their change-over undone, just as removed
        // ones do.
        if (changed && Status == kStatusCancelled)
            UndoChangeOver(*m_context, r.BookingNumber);
    }
    LogReservationUpdate(connection, 0, Number);
    // The loaded status now matches what was saved.
    m_loadedStatus = Status;
}

bool clsGroupReservation::IsGroupLocked() const
{
    // A group counts as invoiced when its invoice number is not blank or the Xero mark is set.
    return !InvoiceNum.trimmed().isEmpty() || XeroInvoiced;
}

bool clsGroupReservation::anyRaised(bool (*test)(const clsDeposits&))
{
    // Only raised deposits are tested; unraised ones never make this true.
    for (clsReservation& r : Reservations())
        if (r.Deposit().Raised && test(r.Deposit()))
            return true;
    return false;
}

bool clsGroupReservation::allRaised(bool (*test)(const clsDeposits&))
{
    // some stays false when no deposit is raised, so every all-test then gives false: a group
    // without deposits counts neither as refunded nor as applied.
    bool some = false;
    for (clsReservation& r : Reservations()) {
        if (!r.Deposit().Raised)
            continue;
        some = true;
        if (!test(r.Deposit()))
            return false;
    }
    return some;
}

bool clsGroupReservation::IsDepositRaised()
{
    return anyRaised([](const clsDeposits&) { return true; });
}

bool clsGroupReservation::IsDepositApplied()
{
    // Every raised deposit must be applied or refunded, and at least one applied: one applied and
    // one refunded gives true, two refunded gives false.
    return allRaised([](const clsDeposits& d) { return d.Applied || d.Refunded; }) &&
           anyRaised([](const clsDeposits& d) { return d.Applied; });
}

bool clsGroupReservation::IsDepositRefunded()
{
    return allRaised([](const clsDeposits& d) { return d.Refunded; });
}

bool clsGroupReservation::IsDepositPaymentReceived()
{
    // Refunded deposits no longer count as paid; any other raised deposit with AmountPaid above
    // zero does.
    return anyRaised([](const clsDeposits& d) { return !d.Refunded && d.AmountPaid > Money(); });
}

bool clsGroupReservation::IsDepositFullyPaid()
{
    // A raised deposit with AmountPaid at or above Amount counts as fully paid.
    return allRaised([](const clsDeposits& d) { return !(d.AmountPaid < d.Amount); });
}

int clsGroupReservation::GetAvailableStatuses()
{
    // Each status sets the bit at its own index.
    const auto bit = [](StatusIndex index) { return 1 << index; };
    int mask = 0;
    // The current status is always offered; an unknown status code adds no bit.
    if (const int current = StatusIndexOf(Status); current >= 0)
        mask |= 1 << current;
    // A locked (invoiced) group may only be termed, whatever its deposits.
    const bool locked = IsGroupLocked();
    // The cases are tried in order, so a group whose raised deposits are all refunded gets only
    // Cancelled, whatever else holds.
    if (IsDepositRefunded())
        return mask | bit(StatusCancelled);
    if (IsDepositApplied())
        return mask | (locked ? 0 : bit(StatusOnRent)) | bit(StatusTermed);
    // Without deposits every listed status is open to an unlocked group; Termed is always open.
    if (!IsDepositRaised()) {
        if (!locked)
            mask |= bit(StatusCancelled) | bit(StatusProvisional) | bit(StatusConfirmed) | bit(StatusOnRent) |
                    bit(StatusNonRev) | bit(StatusNonRevReturn);
        return mask | bit(StatusTermed);
    }
    // Raised but unpaid deposits allow only Cancelled or Provisional besides the current status.
    if (!IsDepositPaymentReceived())
        return mask | bit(StatusCancelled) | bit(StatusProvisional);
    // Without a signed-in user the shift is looked up for user 0.
    const qint64 userId = m_context->gUser ? m_context->gUser->UserId : 0;
    const bool shiftOpen = !m_context->connection()
                                .OpenRecordset(QStringLiteral("SELECT ShiftNumber FROM TransactionShift "
                                                              "WHERE UserID = ? AND Status = TRUE"),
                                               {userId})
                                .eof();
    // Cancelling with payments received refunds deposits, and deposits are posted only in the
    // user's open shift.
    if (shiftOpen)
        mask |= bit(StatusCancelled);
    mask |= bit(StatusConfirmed);
    // On Rent needs an open shift and every raised deposit fully paid.
    if (shiftOpen && IsDepositFullyPaid())
        mask |= bit(StatusOnRent);
    return mask;
}

bool clsGroupReservation::IsGroupValidForStatus(const QString& status, QString& message)
{
    message.clear();
    // Only Termed has checks here; every other status passes with an empty message.
    if (status != kStatusTermed)
        return true;
    const clsCaptions& captions = m_context->captions();
    const QString unit = captions.OdometerUnit().toUpper();
    for (clsReservation& r : Reservations()) {
        // The first member whose odometer reading out exceeds the reading in stops the check and
        // is named in the message.
        if (r.KMOut > r.KMIn) {
            message = QStringLiteral("The status cannot be changed to ") + captions.status(StatusTermed).Caption +
                      QStringLiteral(" because the \n") + unit + QStringLiteral("Out cannot be greater than the ") +
                      unit + QStringLiteral(" In. (") + captions.ReservationCaption() +
                      QStringLiteral(" No %1)").arg(r.BookingNumber);
            return false;
        }
    }
    Connection& connection = m_context->connection();
    for (clsReservation& r : Reservations()) {
        const std::vector<LinkedDailyHire> linked =
            LinkedDailyHireReservations(connection, r.ItemCode, r.ArrivalDate, r.DepartureDate);
        // Any linked reservation on the same item and dates that is not termed, other than the
        // member itself, blocks the group.
        if (std::any_of(linked.begin(), linked.end(), [&](const LinkedDailyHire& l) {
                return l.Status != kStatusTermed && l.BookingNumber != r.BookingNumber;
            })) {
            message = QStringLiteral(
                "This group cannot be termed because one or more of its reservations' item code is "
                "used by other Additional Daily Hire Item reservations that are not yet termed. "
                "Please ensure that all Additional Daily Hire Item reservations that "
                "are linked to the reservations of this group are termed and try again.");
            return false;
        }
    }
    return true;
}

Money clsGroupReservation::GetReceiptTotal(const QList<int>& transactionTypes)
{
    // No transaction types gives zero without running a query.
    if (transactionTypes.isEmpty())
        return Money();
    // The group number goes first and the types follow in order, matching the order of the
    // placeholders.
    QVariantList params{Number};
    for (int t : transactionTypes)
        params << t;
    // Sums Price1 of the group's headers of the given types, leaving out those listed in
    // TransactionDeletedPayments.
    const QString sql = QStringLiteral(
                            "SELECT SUM(H.Price1) AS TotalItemPrice FROM TransactionHeader H "
                            "WHERE H.GroupNum = ? AND H.TransactionType IN (%1) AND NOT EXISTS "
                            "(SELECT TDP.TransId FROM TransactionDeletedPayments TDP WHERE TDP.TransId = "
                            "H.Id)")
                            .arg(marks(transactionTypes.size()));
    return m_context->connection().OpenRecordset(sql, params).field(0).toMoney();
}

Money clsGroupReservation::GetInvoiceInclTotal()
{
    // The invoice total is the group's own additional costs plus every member's invoice total.
    Money total = AddCosts().TotalIncl();
    for (clsReservation& r : Reservations())
        total += r.GetInvoiceInclTotal();
    return total;
}

Money clsGroupReservation::GetInvoiceExclTotal()
{
    Money total = AddCosts().TotalExcl();
    for (clsReservation& r : Reservations())
        total += r.GetInvoiceExclTotal();
    return total;
}

// ---- Status commands

bool ChangeGroupStatus(Context& context, clsGroupReservation& group, int statusIndex)
{
    const QString target = StatusCodeOf(statusIndex);
    // Asking for the current status changes nothing and returns false before any check.
    if (group.Status == target)
        return false;
    // Changing a status needs the kItemGrid permission of the signed-in user.
    if (!context.gUser->CheckPermission(kItemGrid))
        throw Refusal(QStringLiteral("You do not have the rights to change the status of a ") +
                      context.captions().ReservationCaption().toLower() + QStringLiteral("."));
    Interaction& ui = context.interaction();
    const clsCaptions& captions = context.captions();
    const QDate today = context.clock().today();

    // Questions and deposits work on a copy: a No or a refusal leaves the caller's group as it was.
    group.Reservations();
    // Members are read before copying, so the copy carries them and their deposits.
    clsGroupReservation work = group;
    if (target == kStatusTermed) {
        QString message;
        if (!work.IsGroupValidForStatus(target, message))
            throw Refusal(message, kAppTitle, Icon::Exclamation);
    }
    // A No returns false with nothing saved; a Yes applies every raised deposit that is neither
    // applied nor refunded, dated today.
    if (target == kStatusOnRent && work.IsDepositRaised() && !work.IsDepositApplied()) {
        if (!ui.askYesNo(QStringLiteral("In order to change the status to '") + captions.status(StatusOnRent).Caption +
                             QStringLiteral("', the deposits must first be applied.\nDo you wish to apply the "
                                            "deposits ?"),
                         kAppTitle, Icon::Question))
            return false;
        for (clsReservation& r : work.Reservations()) {
            clsDeposits& d = r.Deposit();
            if (d.Raised && !d.Applied && !d.Refunded)
                d.Apply(today);
        }
    }
    // Each raised, unrefunded deposit with a payment is refunded with the default forfeit: with 10
    // set and 200 paid, 20 is forfeited.
    if (target == kStatusCancelled && work.IsDepositPaymentReceived()) {
        if (!ui.askYesNo(QStringLiteral("Payments have been received for the deposits.\nIn order to change the "
                                        "status to 'Cancelled', the deposits must first be refunded.\nAre you sure "
                                        "you want to refund the deposits ?"),
                         kAppTitle, Icon::Question))
            return false;
        const double forfeit = DepositDefaultPerc(context);
        for (clsReservation& r : work.Reservations()) {
            clsDeposits& d = r.Deposit();
            if (d.Raised && !d.Refunded && d.AmountPaid > Money())
                d.Refund(today, forfeit);
        }
    }
    // The status is set only on the copy, and the caller's group is replaced only after SaveGroup
    // returns, so a throw leaves it as it was.
    work.Status = target;
    SaveGroup(context, work);
    group = std::move(work);
    return true;
}

void AddReservationToGroup(Context& context, clsGroupReservation& group, const clsReservation& reservation)
{
    // Adding also works on a copy, so a refusal or failed save leaves the caller's group
    // unchanged.
    clsGroupReservation work = group;
    work.AddReservation(reservation);
    SaveGroup(context, work);
    group = std::move(work);
}

void SaveGroup(Context& context, clsGroupReservation& group)
{
    // The changed positions are taken before Save, which gives every member the group's status and
    // so would hide the difference.
    const QList<int> changed = membersLeaving(group, group.Status);
    group.Save();
    postMemberInvoices(context, group, changed);
}

qint64 GetLastGroupNumber(Connection& connection)
{
    Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT TOP 1 [Number] FROM Groups ORDER BY [Number] DESC"));
    // An empty table gives 0, so the first group gets number 1.
    return rs.eof() ? 0 : rs.field(0).toLong();
}

}  // namespace rvh
