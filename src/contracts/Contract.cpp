/*
 * Keeps a rental contract in memory: its row, its items with their billing periods, its cost
 * lines, escalations and optional checklist. Each item's periods hold at most one reservation and
 * one sub-hire. Reservations that fit no period wait in m_loose, where saving cancels them unless
 * they are invoiced. LoadFromId builds the periods before it reads the bookings so each can be
 * placed. Save and Cancel validate, then write a copy inside a database transaction and move it
 * back only when that succeeds; write stores the rows, makes a reservation for every period and
 * saves the reservations and sub-hires.
 */
#include "Contract.h"

#include "Captions.h"
#include "Context.h"
#include "ContractDeposit.h"
#include "Escalation.h"
#include "cashiering/DepositTransactions.h"
#include "reservations/Deposits.h"

#include <algorithm>
#include <utility>

namespace rvh {

namespace {

// Added to the number series in SaveTurns only when the contract is new.
const QString kContractNumbersTurn = QStringLiteral("Contracts numbers");

QString shortDate(const QDate& date)
{
    // Day, month and four-digit year, as shown in the end-date refusal.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

bool isLive(const clsReservation& r)
{
    // Only a cancelled status counts as not live; every other status, termed included, is live.
    return r.Status() != kStatusCancelled;
}

// The contract's cost lines on a reservation or sub-hire: each rate once, at the contract's amount.
void copyCosts(const ContractCostList& costs, AddCostTable& lines)
{
    // A line that already has the rate is updated rather than added again, so calling this again
    // on the same reservation refreshes the cost lines without duplicating them.
    for (const clsContractAddCost& cost : costs) {
        clsAddCost* line = lines.FindAddCostWithCode(cost.Rate);
        if (!line)
            line = &lines.Add(cost.Rate, cost.Qty.toDouble(), cost.Remarks);
        line->AddCostType = cost.Type;
        line->setQty(cost.Qty.toDouble());
        // A zero TaxCode keeps the line's own tax code.
        if (cost.TaxCode != 0)
            line->setTaxCode(int(cost.TaxCode));
        line->setAmount(cost.Amount);
    }
}

}  // namespace

clsContract::clsContract(Context& context) : m_context(&context)
{
    m_DateStart = context.clock().today();
}

std::span<const ColumnMap<clsContract>> clsContract::columns()
{
    using C = clsContract;
    static const ColumnMap<C> map[] = {
        {"Id", &C::Id},
        {"CustomerCode", &C::CustomerCode},
        {"DateStart", &C::m_DateStart},
        {"DateEnd", &C::m_DateEnd},
        {"ReservationsMade", &C::ReservationsMade},
        {"Cancelled", &C::Cancelled},
        {"PaymentDay", &C::PaymentDay},
        {"Completed", &C::Completed},
        {"ContractMonths", &C::ContractMonths},
        {"ContractType", &C::ContractType},
        {"LastAppliedCommissionPerc", &C::LastAppliedCommissionPerc},
        {"OrderNum", &C::OrderNum},
        {"TaxPerc", &C::TaxPerc},
        {"OldTaxSystem", &C::OldTaxSystem},
        {"TaxCode", &C::TaxCode},
        {"SuppTaxCode", &C::SuppTaxCode},
        {"SuppTaxPerc", &C::SuppTaxPerc},
    };
    return map;
}

bool clsContract::LoadFromId(qint64 id)
{
    Connection& db = m_context->connection();
    // Reads into a separate object and assigns it to *this only at the end, so a missing row
    // (false) or a throw while reading leaves this contract as it was.
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Contracts WHERE Id = ?"), {id});
    if (rs.eof())
        return false;
    clsContract loaded(*m_context);
    loadColumns(loaded, rs, columns());
    loaded.m_isNew = false;
    // The billing day must be known before BuildPeriods, which passes it to billingPeriods.
    loaded.LoadBillingDay();

    Recordset items =
        db.OpenRecordset(QStringLiteral("SELECT * FROM ContractItems WHERE ContractID = ? ORDER BY ItemCode"), {id});
    for (; !items.eof(); items.moveNext()) {
        clsContractItem item;
        loadColumns(item, items, clsContractItem::columns());
        loaded.m_items.Add(std::move(item));
    }
    loaded.m_addCosts.Load(db, id);
    loaded.m_subhireAddCosts.Load(db, id);
    loaded.m_escalations.SetContract(id);
    // The escalations are tied to the id before they are resynced with the cost lines just loaded.
    loaded.m_escalations.ResyncWithContractAddCosts(db);

    // Periods are built before the bookings are read, so attach can put each reservation into its
    // period.
    loaded.BuildPeriods();
    Recordset bookings = db.OpenRecordset(QStringLiteral("SELECT * FROM Bookings WHERE ContractId = ? "
                                                         "ORDER BY ItemCode, ArrivalDate, DepartureDate"),
                                          {id});
    for (; !bookings.eof(); bookings.moveNext()) {
        clsReservation r(*m_context);
        r.LoadFromRs(bookings);
        loaded.attach(std::move(r));
    }
    // Only sub-hires named by one of this contract's bookings are read.
    Recordset subhires = db.OpenRecordset(
        QStringLiteral("SELECT Subhires.* FROM Subhires INNER JOIN Bookings ON Subhires.[Number] = Bookings.SubhireNum "
                       "WHERE Bookings.ContractId = ? ORDER BY OwnItem, DateStart, DateEnd"),
        {id});
    for (; !subhires.eof(); subhires.moveNext()) {
        clsSubhire s(*m_context);
        s.LoadFromRs(subhires);
        loaded.attach(std::move(s));
    }
    *this = std::move(loaded);
    return true;
}

void clsContract::attach(clsReservation reservation)
{
    clsContractItem* item = m_items.Find(reservation.ItemCode);
    // A reservation goes into a period only when its item is on the contract, it is not cancelled,
    // GetPeriod finds a period for its dates and that period is still empty; anything else, such
    // as a second booking for a taken period, goes to m_loose.
    clsPeriod* period = item && isLive(reservation)
                            ? item->Periods().GetPeriod(reservation.ArrivalDate, reservation.DepartureDate)
                            : nullptr;
    if (period && !period->Reservation)
        period->Reservation = std::move(reservation);
    else
        m_loose.push_back(std::move(reservation));
}

void clsContract::attach(clsSubhire subhire)
{
    // A sub-hire no longer matching a period stays with its reservation, off the periods.
    clsContractItem* item = m_items.Find(subhire.OwnItem());
    // Cancelled sub-hires are not filtered out here, unlike reservations in the other attach.
    clsPeriod* period = item ? item->Periods().GetPeriod(subhire.DateStart, subhire.DateEnd) : nullptr;
    if (period && !period->Subhire)
        period->Subhire = std::move(subhire);
}

void clsContract::LoadBillingDay()
{
    // Zero when the customer has no billing row; a stored value is clamped to 0..31, so 40 becomes
    // 31 and -2 becomes 0.
    m_billingDay = 0;
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT BillingDay FROM CustomerMonthlyBillingDetails WHERE [Number] LIKE ?"), {CustomerCode});
    if (!rs.eof())
        m_billingDay = std::clamp(rs.field(0).toInt(), 0, 31);
}

clsContractCheckList& clsContract::CheckList()
{
    // Loaded on first use only; a new contract reads the ticks for contract id 0. Validate and
    // write touch the checklist only after this has run.
    if (!m_checkList) {
        m_checkList.emplace();
        m_checkList->Load(m_context->connection(), m_isNew ? 0 : Id);
    }
    return *m_checkList;
}

void clsContract::Validate() const
{
    const clsCaptions& captions = *m_context->gCaptions;
    // The checks run in order and the first failure refuses, naming the field to focus.
    if (CustomerCode.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Please select a ") + captions.CustomerCaption() + QStringLiteral("."), kAppTitle,
                      Interaction::Icon::Exclamation, QStringLiteral("CustomerCode"));
    // An end equal to the start passes; an invalid start or end refuses with the end-date message.
    if (!m_DateStart.isValid() || !m_DateEnd.isValid() || m_DateEnd < m_DateStart)
        throw Refusal(QStringLiteral("The contract end date cannot be before its start date."), kAppTitle,
                      Interaction::Icon::Exclamation, QStringLiteral("DateEnd"));
    if (m_items.Count() == 0)
        throw Refusal(
            QStringLiteral("Please add at least one ") + captions.ItemCaption() + QStringLiteral(" to the contract."),
            kAppTitle, Interaction::Icon::Exclamation, QStringLiteral("ItemCode"));
    if (m_checkList)
        m_checkList->Validate();
}

void clsContract::setDateStart(const QDate& date)
{
    // Setting the same date again is allowed even when reservations are invoiced.
    if (HasInvoicedReservations() && date != m_DateStart)
        throw Refusal(QStringLiteral("The contract start date cannot be altered due to \n"
                                     " reservations already being invoiced on this contract."),
                      kAppTitle, Interaction::Icon::Exclamation, QStringLiteral("DateStart"));
    m_DateStart = date;
}

void clsContract::setDateEnd(const QDate& date)
{
    const QDate invoicedUpTo = InvoicedUpTo();
    // With nothing invoiced, InvoicedUpTo is invalid and there is no limit; an end equal to the
    // invoiced-up-to date is allowed.
    if (invoicedUpTo.isValid() && date < invoicedUpTo)
        throw Refusal(QStringLiteral("The contract end date cannot be set to before ") + shortDate(invoicedUpTo) +
                          QStringLiteral("\ndue to reservations already being invoiced up to that date."),
                      kAppTitle, Interaction::Icon::Exclamation, QStringLiteral("DateEnd"));
    m_DateEnd = date;
}

void clsContract::SetContractMonths(int months)
{
    ContractMonths = months;
    // Zero or negative months are stored but leave the end date alone. Otherwise the end goes
    // through setDateEnd, which can still refuse after ContractMonths has already changed.
    if (months > 0)
        setDateEnd(contractEndDate(m_DateStart, months, ContractType));
}

std::vector<const clsReservation*> clsContract::allReservations() const
{
    // The pointers point into the periods and m_loose, so they stay valid only until those
    // collections change.
    std::vector<const clsReservation*> all;
    for (const clsContractItem& item : m_items)
        for (const clsPeriod& p : item.Periods())
            if (p.Reservation)
                all.push_back(&*p.Reservation);
    for (const clsReservation& r : m_loose)
        all.push_back(&r);
    return all;
}

bool clsContract::HasInvoicedReservations() const
{
    const auto all = allReservations();
    return std::any_of(all.begin(), all.end(), [](const clsReservation* r) { return r->Invoiced; });
}

QDate clsContract::InvoicedUpTo() const
{
    // The latest departure of any invoiced reservation, or the latest end of an invoiced sub-hire
    // held in a period.
    QDate upTo;
    for (const clsReservation* r : allReservations())
        if (r->Invoiced && (!upTo.isValid() || r->DepartureDate > upTo))
            upTo = r->DepartureDate;
    for (const clsContractItem& item : m_items)
        for (const clsPeriod& p : item.Periods())
            if (p.Subhire && p.Subhire->Invoiced && (!upTo.isValid() || p.Subhire->DateEnd > upTo))
                upTo = p.Subhire->DateEnd;
    return upTo;
}

void clsContract::BuildPeriods()
{
    // SetPeriods hands back the periods that no longer fit the new dates, along with their
    // reservations and sub-hires, which are placed again below.
    const std::vector<PeriodDates> dates = billingPeriods(m_DateStart, m_DateEnd, ContractType, m_billingDay);
    std::vector<clsReservation> unplaced;
    std::vector<clsSubhire> unplacedSubhires;
    for (clsContractItem& item : m_items)
        for (clsPeriod& dropped : item.SetPeriods(dates)) {
            if (dropped.Reservation)
                unplaced.push_back(std::move(*dropped.Reservation));
            if (dropped.Subhire)
                unplacedSubhires.push_back(std::move(*dropped.Subhire));
        }
    // A reservation whose period moved its end (the contract's end changed) takes the
    // period starting on its day, unless it is invoiced.
    for (clsReservation& r : unplaced) {
        clsContractItem* item = m_items.Find(r.ItemCode);
        clsPeriod* period = nullptr;
        // Invoiced reservations never move to a new period. When several free periods start on the
        // arrival day, the last one visited wins.
        if (item && !r.Invoiced)
            for (clsPeriod& p : item->Periods())
                if (p.StartDate == r.ArrivalDate && !p.Reservation)
                    period = &p;
        if (period) {
            // The departure is stretched or shortened to the period's end.
            r.DepartureDate = period->EndDate;
            period->Reservation = std::move(r);
        } else {
            // Invoiced or unmatched reservations go to m_loose, where saveReservations cancels
            // those that are not invoiced.
            m_loose.push_back(std::move(r));
        }
    }
    // Its sub-hire follows such a reservation.
    for (clsSubhire& s : unplacedSubhires) {
        clsContractItem* item = m_items.Find(s.OwnItem());
        // Invoiced sub-hires, and sub-hires with no matching period, are left out of the contract
        // here.
        if (!item || s.Invoiced)
            continue;
        for (clsPeriod& p : item->Periods())
            if (p.Reservation && !p.Subhire && p.StartDate == s.DateStart &&
                QString::number(p.Reservation->BookingNumber) == s.ReservationNum) {
                s.FollowReservation(*p.Reservation);
                p.Subhire = std::move(s);
                break;
            }
    }
}

clsReservation clsContract::newPeriodReservation(const clsContractItem& item, const clsPeriod& period) const
{
    clsReservation r(*m_context);
    r.ItemCode = item.ItemCode;
    r.ClientCode = CustomerCode;
    r.ArrivalDate = period.StartDate;
    r.DepartureDate = period.EndDate;
    r.ContractID = Id;
    r.OrderNum = OrderNum;
    // New period reservations are confirmed and priced at the item's amount for that period.
    r.setStatus(kStatusConfirmed);
    r.ItemPrice = item.PeriodAmount(m_DateStart, period);
    copyCosts(m_addCosts, r.AddCosts());
    return r;
}

clsSubhire clsContract::newPeriodSubhire(const clsContractItem& item, const clsPeriod& period) const
{
    clsSubhire s(*m_context);
    // The supplier and unit carry on from the item's latest sub-hire.
    for (const clsPeriod& p : item.Periods())
        if (p.Subhire && p.StartDate < period.StartDate) {
            s.SupplierCode = p.Subhire->SupplierCode;
            s.Contact = p.Subhire->Contact;
            s.SerialNum = p.Subhire->SerialNum;
            s.PriceListCode = p.Subhire->PriceListCode;
            s.CommCalcFormula = p.Subhire->CommCalcFormula;
        }
    s.setOwnItem(item.ItemCode);
    s.DateStart = period.StartDate;
    s.DateEnd = period.EndDate;
    // The duration charged is the period's day count.
    s.DurationCharged = period.Days();
    s.OrderNum = OrderNum;
    s.TaxCode = SuppTaxCode;
    s.TaxPerc = SuppTaxPerc;
    s.Price = item.SubhirePeriodAmount(m_DateStart, period);
    copyCosts(m_subhireAddCosts, s.AddCosts());
    return s;
}

void clsContract::MakeReservations()
{
    // Periods are rebuilt first so that periods added by changed dates also get a reservation. A
    // sub-hire is created only when the period's reservation has a sub-hire item.
    BuildPeriods();
    for (clsContractItem& item : m_items)
        for (clsPeriod& p : item.Periods()) {
            if (!p.Reservation)
                p.Reservation = newPeriodReservation(item, p);
            if (!p.Subhire && p.Reservation->Item().SubhireItem)
                p.Subhire = newPeriodSubhire(item, p);
        }
    // Escalation runs after creation so that new reservations get escalated costs too.
    ApplyEscalations();
    ReservationsMade = true;
}

void clsContract::ApplyEscalations()
{
    // Invoiced reservations and sub-hires keep their costs; the others get the contract's cost
    // lines again before the escalation is applied.
    m_escalations.TakeInitialAmounts(m_addCosts);
    for (clsContractItem& item : m_items) {
        item.ApplyEscalation(m_DateStart);
        item.ApplySubhireEscalation(m_DateStart);
        for (clsPeriod& p : item.Periods()) {
            if (p.Reservation && !p.Reservation->Invoiced) {
                copyCosts(m_addCosts, p.Reservation->AddCosts());
                m_escalations.ApplyEscalationToReservation(*p.Reservation, m_DateStart);
            }
            if (p.Subhire && !p.Subhire->Invoiced)
                copyCosts(m_subhireAddCosts, p.Subhire->AddCosts());
        }
    }
}

Money clsContract::ItemAmountForDate(const clsReservation& reservation)
{
    clsContractItem* item = m_items.Find(reservation.ItemCode);
    if (!item)
        return {};
    // When no period covers the arrival, the periods are rebuilt once and searched again; if there
    // is still none, the arrival date itself is used as the period start.
    const clsPeriod* period = item->Periods().PeriodFor(reservation.ArrivalDate);
    if (!period) {
        BuildPeriods();
        period = item->Periods().PeriodFor(reservation.ArrivalDate);
    }
    return item->MonthlyAmount(m_DateStart, period ? period->StartDate : reservation.ArrivalDate);
}

Money clsContract::SubhireAmountForDate(const clsSubhire& subhire)
{
    clsContractItem* item = m_items.Find(subhire.OwnItem());
    if (!item)
        return {};
    // Same fallback as ItemAmountForDate, keyed on the sub-hire's start.
    const clsPeriod* period = item->Periods().PeriodFor(subhire.DateStart);
    if (!period) {
        BuildPeriods();
        period = item->Periods().PeriodFor(subhire.DateStart);
    }
    return item->SubhireMonthlyAmount(m_DateStart, period ? period->StartDate : subhire.DateStart);
}

clsContractItem& clsContract::AddContractItem(const QString& itemCode)
{
    // Refuses an item code that is already on the contract.
    if (ContractItemExist(itemCode))
        throw Refusal(QStringLiteral("This ") + m_context->gCaptions->ItemCaption() +
                      QStringLiteral(" has already been added to this contract."));
    clsContractItem item;
    item.ItemCode = itemCode;
    item.ContractID = Id;
    return m_items.Add(std::move(item));
}

void clsContract::RemoveContractItem(const QString& itemCode)
{
    const int index = m_items.IndexOf(itemCode);
    if (index < 0)
        return;
    clsContractItem& item = m_items.Item(index);
    // Reservations already saved (non-zero booking number) move to m_loose so that saving cancels
    // them; unsaved ones are discarded with the item.
    if (item.HasUpdatedReservationsOrSubhires())
        throw Refusal(QStringLiteral("The selected ") + m_context->gCaptions->ItemCaption() +
                      QStringLiteral(" could not be removed due to an invoice being linked to it."));
    for (clsPeriod& p : item.Periods())
        if (p.Reservation && p.Reservation->BookingNumber != 0)
            m_loose.push_back(std::move(*p.Reservation));
    m_items.Remove(index);
}

void clsContract::RemoveReservation(clsReservation& reservation)
{
    // The number is read first because resetting the period below can destroy the object that
    // reservation refers to.
    const qint64 number = reservation.BookingNumber;
    reservation.ContractID = 0;
    reservation.Remarks += QStringLiteral("Removed from Contract ") + QString::number(Id) + QStringLiteral(".");
    // Only a reservation stored before is saved at once, detached from the contract with a remark.
    if (number != 0)
        reservation.Save();
    for (clsContractItem& item : m_items)
        for (clsPeriod& p : item.Periods())
            if (p.Reservation &&
                (&*p.Reservation == &reservation || (number && p.Reservation->BookingNumber == number)))
                p.Reservation.reset();
    std::erase_if(m_loose,
                  [&](const clsReservation& r) { return &r == &reservation || (number && r.BookingNumber == number); });
}

void clsContract::RemoveContractAddCost(int index)
{
    // The rate is copied because the referenced cost line is gone after Remove.
    const QString rate = m_addCosts.Item(index).Rate;
    m_addCosts.Remove(index);
    // If reservations were not made yet, or the user answers no, only the contract's cost list
    // changes; termed and invoiced reservations are never touched.
    if (!ReservationsMade ||
        !m_context->interaction().askYesNo(QStringLiteral("Would you like remove the Removed Additional Costs from "
                                                          "all unposted reservations part of this contract?")))
        return;
    for (clsContractItem& item : m_items)
        for (clsPeriod& p : item.Periods())
            if (p.Reservation && p.Reservation->Status() != kStatusTermed && !p.Reservation->Invoiced)
                p.Reservation->AddCosts().RemoveByCode(rate);
}

Turns clsContract::SaveTurns() const
{
    // The number series this save may draw from: contract numbers only when new, reservation
    // numbers for each item, and sub-hire numbers.
    Turns turns;
    if (m_isNew)
        turns.series << kContractNumbersTurn;
    for (const clsContractItem& item : m_items)
        turns += clsReservation::NewReservationTurns(item.ItemCode);
    // Items hired in draw sub-hire numbers.
    turns += clsSubhire(*m_context).SaveTurns(0);
    return turns;
}

void clsContract::Save()
{
    // Validation happens before any transaction. The writing is done on a copy, so if an exception
    // leaves runInTransaction, this contract keeps its state; only a finished copy is moved back.
    Validate();
    Connection& connection = m_context->connection();
    std::optional<clsContract> work;
    runInTransaction(connection, SaveTurns(), [&] {
        work.emplace(*this);
        work->write(connection);
    });
    *this = std::move(*work);
}

void clsContract::Save(clsContractDeposit& deposit)
{
    // Decided from the deposit as passed in. A deposit never raised or stored still gets the
    // contract id but is not saved.
    const bool store = deposit.Raised || deposit.Id != 0;
    std::optional<clsContract> work;
    std::optional<clsContractDeposit> stored;
    runInTransaction(m_context->connection(), SaveTurns(), [&] {
        work.emplace(*this);
        work->Save();
        stored.emplace(deposit);
        stored->ContractId = work->Id;
        if (store)
            stored->Save();
    });
    *this = std::move(*work);
    deposit = std::move(*stored);
}

Money clsContract::DefaultDepositAmount() const
{
    Money monthly;
    for (const clsContractItem& item : m_items)
        monthly += item.InitialAmount;
    // The sum of the items' initial amounts times the default deposit percentage, rounded to two
    // places; 1000 at 10 gives 100.00.
    return (monthly * (DepositDefaultPerc(*m_context) / 100.0)).rounded(2);
}

void clsContract::refuseUnavailable()
{
    // Each item code is listed once when any of its live, uninvoiced period reservations reports a
    // non-zero CheckOverlap; all of them are named in one refusal.
    QStringList taken;
    for (clsContractItem& item : m_items)
        for (clsPeriod& p : item.Periods())
            if (p.Reservation && isLive(*p.Reservation) && !p.Reservation->Invoiced &&
                p.Reservation->CheckOverlap() != 0 && !taken.contains(item.ItemCode))
                taken << item.ItemCode;
    if (taken.isEmpty())
        return;
    const clsCaptions& captions = *m_context->gCaptions;
    throw Refusal(QStringLiteral("Contract cannot be saved. Some ") + captions.ItemCaptionPlural() +
                      QStringLiteral(" are no longer available.\n\n") + taken.join(QStringLiteral(", ")),
                  captions.ItemCaptionPlural() + QStringLiteral(" No Longer Available"));
}

void clsContract::write(Connection& connection)
{
    if (m_isNew) {
        Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT MAX(Id) FROM Contracts"));
        // The new id is one past the largest stored id; a stored maximum of 41 gives 42.
        Id = (rs.eof() ? 0 : rs.field(0).toLong()) + 1;
        insertRow(connection, QStringLiteral("Contracts"), *this, columns());
    } else {
        updateRow(connection, QStringLiteral("Contracts"), *this, columns());
    }
    // Items are rewritten in full: every row is deleted, then each item is inserted again with the
    // current id.
    connection.ExecuteSql(QStringLiteral("DELETE FROM ContractItems WHERE ContractID = ?"), {Id});
    for (clsContractItem& item : m_items) {
        item.ContractID = Id;
        insertRow(connection, QStringLiteral("ContractItems"), item, clsContractItem::columns());
    }
    m_addCosts.Save(connection, Id);
    m_subhireAddCosts.Save(connection, Id);
    m_escalations.SetContract(Id);
    m_escalations.Save(connection);
    if (m_checkList)
        m_checkList->Save(connection, Id);

    // A cancelled contract moves its uninvoiced period reservations to m_loose, which
    // saveReservations then cancels; otherwise reservations are made for every period.
    if (Cancelled) {
        for (clsContractItem& item : m_items)
            for (clsPeriod& p : item.Periods())
                if (p.Reservation && !p.Reservation->Invoiced)
                    m_loose.push_back(std::move(*std::exchange(p.Reservation, std::nullopt)));
    } else {
        MakeReservations();
    }
    saveReservations();
    m_isNew = false;
}

void clsContract::saveReservations()
{
    // The client code follows the contract only on uninvoiced reservations.
    for (clsContractItem& item : m_items)
        for (clsPeriod& p : item.Periods())
            if (p.Reservation) {
                p.Reservation->ContractID = Id;
                if (!p.Reservation->Invoiced)
                    p.Reservation->ClientCode = CustomerCode;
            }
    // Availability is checked before any reservation is saved, so a clash refuses before the
    // reservation writes.
    refuseUnavailable();
    for (clsContractItem& item : m_items)
        for (clsPeriod& p : item.Periods())
            if (p.Reservation && !p.Reservation->Invoiced) {
                // SubhireNum is copied before the reservation is saved, and again after the
                // sub-hire is saved, so it takes any number the sub-hire got then.
                if (p.Subhire)
                    p.Reservation->SubhireNum = p.Subhire->Number;
                p.Reservation->Save();
            }
    // Each sub-hire covers its period's reservation and sells at its price.
    for (clsContractItem& item : m_items)
        for (clsPeriod& p : item.Periods())
            if (p.Subhire && p.Reservation && !p.Subhire->Invoiced) {
                p.Subhire->SellingPrice = p.Reservation->ItemPrice;
                SaveSubhireForReservation(*m_context, *p.Subhire, p.Reservation->BookingNumber);
                p.Reservation->SubhireNum = p.Subhire->Number;
            }
    // Reservations no longer in a period stop holding their item, unless already invoiced.
    for (clsReservation& r : m_loose)
        if (!r.Invoiced && isLive(r) && r.BookingNumber != 0) {
            r.setStatus(kStatusCancelled);
            r.Save();
        }
    // Unsaved loose reservations are dropped; saved ones, including those just cancelled, stay in
    // m_loose.
    std::erase_if(m_loose, [](const clsReservation& r) { return r.BookingNumber == 0; });
}

bool clsContract::Cancel()
{
    // A contract already cancelled returns true without asking; declining the question returns
    // false.
    if (Cancelled)
        return true;
    Interaction& ui = m_context->interaction();
    if (!ui.askYesNo(QStringLiteral("Are you sure that you wish to cancel this contract ?"),
                     QStringLiteral("Confirm Cancellation")))
        return false;
    const clsCaptions& captions = *m_context->gCaptions;
    const bool updated = std::any_of(m_items.begin(), m_items.end(), [](const clsContractItem& item) {
        return item.HasUpdatedReservationsOrSubhires();
    });
    // Refuses when any reservation or sub-hire has been updated or any reservation is invoiced.
    if (updated || HasInvoicedReservations())
        throw Refusal(QStringLiteral("This contract cannot be cancelled. One or more of the ") +
                      captions.ReservationCaptionPlural() + QStringLiteral(" or ") + captions.SubhireCaptionPlural() +
                      QStringLiteral(" that form part of the contract has already been updated."));
    std::optional<clsContractDeposit> refund;
    if (!m_isNew) {
        clsContractDeposit deposit(*m_context);
        deposit.LoadFromContractID(Id);
        // What the cash desk took, also before the deposit row exists.
        deposit.AmountPaid = DepositPaid(m_context->connection(), {Id, 0});
        // A deposit applied, refunded or forfeited is no longer held.
        const bool settled = deposit.Applied || deposit.Refunded || deposit.ForfeitAmount > Money();
        // Paid and not settled: a no refuses, while a yes refunds in memory now and saves the
        // refund in the transaction below. Raised but unpaid and not settled: a no returns false.
        if (deposit.AmountPaid > Money() && !settled) {
            if (!ui.askYesNo(QStringLiteral("A Deposit payment has been made on this contract. Do you want to refund "
                                            "the deposit?")))
                throw Refusal(
                    QStringLiteral("This contract cannot be cancelled until the deposit paid on it\n"
                                   "has been refunded or marked as forfeited."));
            deposit.Refund(m_context->clock().today(), 0.0);
            refund = std::move(deposit);
        } else if (deposit.Raised && !settled &&
                   !ui.askYesNo(QStringLiteral("A Deposit has been raised on this contract. Do you want to "
                                               "continue the cancellation of this contract?"))) {
            return false;
        }
    }
    // Works on a copy. A new contract is only marked cancelled in memory and nothing is saved.
    clsContract work(*this);
    work.Cancelled = true;
    if (m_isNew) {
        *this = std::move(work);
        return true;
    }
    // The refund and the cancellation are stored together or not at all.
    std::optional<clsContractDeposit> refunded;
    // The separate attempt copy means a save that throws leaves work, and so this contract, as
    // they were; the refund is saved before the contract.
    runInTransaction(m_context->connection(), SaveTurns(), [&] {
        clsContract attempt(work);
        if (refund) {
            refunded = refund;
            refunded->Save();
        }
        attempt.Save();
        work = std::move(attempt);
    });
    *this = std::move(work);
    return true;
}

}  // namespace rvh
