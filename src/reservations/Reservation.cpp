/*
 * Implements clsReservation: its Bookings column map, defaults and loading, the lazily read item,
 * additional costs and deposit, and the save that checks and writes one reservation with its side
 * effects. It also covers which statuses may be chosen, receipt and invoice totals, and a few free
 * queries on Bookings. Save copies the object, runs write on the copy in a transaction under the
 * turns SaveTurns names, and takes the copy back only when it succeeds. write works in a fixed
 * order: the stored-invoice checks, derived values, distance taken from daily hires, number
 * drawing, the overlap check, then the row with its lines and deposit, and finally the odometer,
 * branch and daily-hire follow-ups. LoadFromRs and write drop the cached sub-objects so they are
 * read again on next use.
 */
#include "Reservation.h"

#include "Context.h"
#include "DataAccess.h"
#include "Dates.h"
#include "Errors.h"
#include "Overlap.h"
#include "Tax.h"
#include "TextSizes.h"
#include "Users.h"
#include "fleet/Branch.h"
#include "fleet/Category.h"

#include <algorithm>
#include <array>

namespace rvh {

namespace {

// Shared by the indexed properties and StatusCodeOf, so every bad index raises the same Error
// text.
[[noreturn]] void outOfRange()
{
    throw Error(QStringLiteral("Subscript out of range"));
}

// Drops the milliseconds, so stored and compared timestamps are whole seconds; for example,
// 10:15:30.750 becomes 10:15:30.
QDateTime toTheSecond(const QDateTime& at)
{
    const QTime t = at.time();
    return QDateTime(at.date(), QTime(t.hour(), t.minute(), t.second()));
}

// Maps a 1-based index to the member pointer at index-1. With the five-entry delivery table, index
// 1 reads m_DeliveryAddress1, while 0 or 6 throws the range Error.
template <class V, size_t N>
V& indexed(clsReservation& r, const std::array<V clsReservation::*, N>& members, int index)
{
    if (index < 1 || index > int(N))
        outOfRange();
    return r.*members[size_t(index - 1)];
}

// Const twin of the template above, used by the getters, with the same 1..N rule.
template <class V, size_t N>
const V& indexed(const clsReservation& r, const std::array<V clsReservation::*, N>& members, int index)
{
    if (index < 1 || index > int(N))
        outOfRange();
    return r.*members[size_t(index - 1)];
}

// A hire has ended in these statuses: the item's odometer follows the reading in.
bool hireEnded(const QString& status)
{
    // afterStore uses this to decide when bringOdometerInLine runs.
    return status == kStatusTermed || status == kStatusNonRev || status == kStatusPaid ||
           status == kStatusNonRevReturn || status == kStatusSupplierPaid;
}

// Builds count comma-separated placeholders for an IN list; for example, 3 gives "?, ?, ?". The
// caller must bind exactly count values in that position.
QString marks(qsizetype count)
{
    QStringList m;
    for (qsizetype i = 0; i < count; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

}  // namespace

// The indexed properties' members, so that their columns are declared once with the others.
struct ReservationIndexed {
    using R = clsReservation;
    // Entry i-1 answers index i of the matching accessor, so the order of each array must match
    // the numbering of its columns.
    static constexpr std::array<QString R::*, 5> deliveryAddress{&R::m_DeliveryAddress1, &R::m_DeliveryAddress2,
                                                                 &R::m_DeliveryAddress3, &R::m_DeliveryAddress4,
                                                                 &R::m_DeliveryAddress5};
    static constexpr std::array<QString R::*, 3> driverDesc{&R::m_Driver1Desc, &R::m_Driver2Desc, &R::m_Driver3Desc};
    static constexpr std::array<QString R::*, 2> userDefined{&R::m_UserDefined1, &R::m_UserDefined2};
    static constexpr std::array<QString R::*, 3> driverLicence{&R::m_Driver1Licence, &R::m_Driver2Licence,
                                                               &R::m_Driver3Licence};
    static constexpr std::array<QDate R::*, 3> driverLicenceExpDate{
        &R::m_Driver1LicenseExpDate, &R::m_Driver2LicenseExpDate, &R::m_Driver3LicenseExpDate};
    static constexpr std::array<QString R::*, 3> driverAddress1{&R::m_Driver1Address1, &R::m_Driver2Address1,
                                                                &R::m_Driver3Address1};
    static constexpr std::array<QString R::*, 3> driverAddress2{&R::m_Driver1Address2, &R::m_Driver2Address2,
                                                                &R::m_Driver3Address2};
};

// Valid indices run from 0 to StatusCount-1. For one-character codes it is the inverse of
// StatusIndexOf.
QString StatusCodeOf(int statusIndex)
{
    if (statusIndex < 0 || statusIndex >= StatusCount)
        outOfRange();
    return statusCodeAt(StatusIndex(statusIndex));
}

// A status code is a single character whose position in kStatusCodes is its index. Empty or longer
// codes, and characters not in the list, give -1.
int StatusIndexOf(const QString& code)
{
    if (code.size() != 1)
        return -1;
    return int(QLatin1String(kStatusCodes).indexOf(code));
}

// The same table is passed to loadColumns, saveRow and refuseOverlongText, so one entry decides
// how a column is read, written and length-checked.
std::span<const ColumnMap<clsReservation>> clsReservation::columns()
{
    using R = clsReservation;
    // Loaded and Inserted without the default update behaviour. BookingNumber and the agent
    // columns carry it, so a save of an existing row leaves their stored values alone.
    constexpr unsigned InsertOnly = Loaded | Inserted;
    static const ColumnMap<R> map[] = {
        // Members bound by name to the columns the schema declares for Bookings (types, sizes, key).
        {"BookingNumber", &R::BookingNumber, InsertOnly},
        {"ItemCode", &R::ItemCode},
        {"ItemPrice", &R::ItemPrice},
        {"RequestedCategory", &R::RequestedCategory},
        {"Status", &R::m_Status},
        {"OrderNum", &R::OrderNum},
        {"ExpiryDate", &R::ExpiryDate},
        {"StaffCode", &R::StaffCode},
        {"ClientCode", &R::ClientCode},
        {"ClientDescription", &R::ClientDescription},
        {"ArrivalDate", &R::ArrivalDate},
        {"ArrivalTime", &R::ArrivalTime},
        {"DepartureDate", &R::DepartureDate},
        {"DepartureTime", &R::DepartureTime},
        {"ArrivalMode", &R::ArrivalMode},
        {"ArrivalNotes", &R::ArrivalNotes},
        {"GeneralNotes", &R::GeneralNotes},
        {"CreationTimestamp", &R::CreationTimestamp},
        {"GroupNumber", &R::GroupNumber},
        {"RateCode", &R::RateCode},
        {"QtyMain", &R::QtyMain},
        {"ActualMain", &R::ActualMain},
        {"DPercentage", &R::DPercentage},
        {"DAmount", &R::DAmount},
        {"DDateRaised", &R::DDateRaised},
        {"DDateApplied", &R::DDateApplied},
        {"DDatePaid", &R::DDatePaid},
        {"DCCCNumber", &R::DCCCNumber},
        {"DPaymentType", &R::DPaymentType},
        {"DCCType", &R::DCCType},
        {"DCCExpDate", &R::DCCExpDate},
        {"CVVNum", &R::CVVNum},
        {"Invoiced", &R::Invoiced},
        {"InvoiceNum", &R::InvoiceNum},
        {"DurationCharged", &R::DurationCharged},
        {"KMOut", &R::KMOut},
        {"KMIn", &R::KMIn},
        {"KMFree", &R::KMFree},
        {"Remarks", &R::Remarks},
        {"DeliveryAddress1", &R::m_DeliveryAddress1},
        {"DeliveryAddress2", &R::m_DeliveryAddress2},
        {"DeliveryAddress3", &R::m_DeliveryAddress3},
        {"DeliveryAddress4", &R::m_DeliveryAddress4},
        {"DeliveryAddress5", &R::m_DeliveryAddress5},
        {"AgentCode", &R::AgentCode},
        {"Excess", &R::Excess},
        {"ARStandardPremium", &R::ARStandardPremium},
        {"ARStandardAmount", &R::ARStandardAmount},
        {"ARSuperPremium", &R::ARSuperPremium},
        {"ARSuperAmount", &R::ARSuperAmount},
        {"Driver1Desc", &R::m_Driver1Desc},
        {"Driver2Desc", &R::m_Driver2Desc},
        {"Driver3Desc", &R::m_Driver3Desc},
        {"Driver1IDNum", &R::Driver1IDNum},
        {"Driver2IDNum", &R::Driver2IDNum},
        {"Driver3IDNum", &R::Driver3IDNum},
        {"Driver1Passport", &R::Driver1Passport},
        {"Driver2Passport", &R::Driver2Passport},
        {"Driver3Passport", &R::Driver3Passport},
        {"UseQtyPrice", &R::UseQtyPrice},
        {"SubhireNum", &R::SubhireNum},
        {"UserDefined1", &R::m_UserDefined1},
        {"UserDefined2", &R::m_UserDefined2},
        {"Category", &R::Category},
        {"ARRental", &R::ARRental},
        {"ARInsurance", &R::ARInsurance},
        {"ARContract", &R::ARContract},
        {"Driver1Licence", &R::m_Driver1Licence},
        {"Driver2Licence", &R::m_Driver2Licence},
        {"Driver3Licence", &R::m_Driver3Licence},
        {"Driver1LicenseExpDate", &R::m_Driver1LicenseExpDate},
        {"Driver2LicenseExpDate", &R::m_Driver2LicenseExpDate},
        {"Driver3LicenseExpDate", &R::m_Driver3LicenseExpDate},
        {"ReplacedBy", &R::ReplacedBy},
        {"ContractID", &R::ContractID},
        {"ETA", &R::ETA},
        {"FuelUsed", &R::FuelUsed},
        {"Discount", &R::Discount},
        {"DiscountPerc", &R::DiscountPerc},
        {"LastModified", &R::LastModified},
        {"SHItemDescription", &R::SHItemDescription},
        {"MunicipalCostsTotal", &R::MunicipalCostsTotal},
        {"MunicipalInvNum", &R::MunicipalInvNum},
        {"StartBranchID", &R::StartBranchID},
        {"EndBranchID", &R::EndBranchID},
        // The agent's notes and commission are kept up to date elsewhere once the row exists.
        {"AgentNotes", &R::AgentNotes, InsertOnly},
        {"AgentFinancialNotes", &R::AgentFinancialNotes, InsertOnly},
        {"AgentCommission", &R::AgentCommission, InsertOnly},
        {"ReserveAmount", &R::ReserveAmount},
        {"NoticePeriodPaid", &R::NoticePeriodPaid},
        {"FixedCommAmount", &R::FixedCommAmount},
        {"FixedCommPerc", &R::FixedCommPerc},
        {"CommissionType", &R::CommissionType},
        {"NumberOfAdults", &R::NumberOfAdults},
        {"NumberOfChildren", &R::NumberOfChildren},
        {"RefundableChargesUpdated", &R::RefundableChargesUpdated},
        {"RefundableChargesInvNum", &R::RefundableChargesInvNum},
        {"PriceCalculation", &R::PriceCalculation},
        {"JobId", &R::JobId},
        {"DateChargeFrom", &R::DateChargeFrom},
        {"DateChargeTo", &R::DateChargeTo},
        {"DownDays", &R::DownDays},
        {"DailyHireItemLinkCode", &R::DailyHireItemLinkCode},
        {"OverrideCostCode", &R::OverrideCostCode},
        {"ResCostCode", &R::ResCostCode},
        {"TaxPerc", &R::TaxPerc},
        {"OldTaxSystem", &R::OldTaxSystem},
        {"TaxCode", &R::TaxCode},
        // Also written on insert, so that a new reservation's agreement number and
        // driver addresses are stored with it.
        {"Driver1Address1", &R::m_Driver1Address1},
        {"Driver2Address1", &R::m_Driver2Address1},
        {"Driver3Address1", &R::m_Driver3Address1},
        {"Driver1Address2", &R::m_Driver1Address2},
        {"Driver2Address2", &R::m_Driver2Address2},
        {"Driver3Address2", &R::m_Driver3Address2},
        {"RANumber", &R::RANumber},
        // Set by the Xero export.
        {"XeroInvoiceLocked", &R::m_XeroInvoiceLocked, Loaded},
    };
    return map;
}

// A new reservation starts Provisional, runs from today 08:00 to tomorrow 08:00, is charged over
// those same days and expires in six months. LoadedStatus equals the status, so a first save
// counts as an insert rather than a status change. StaffCode is the user's id as text, or "0" when
// there is no user.
clsReservation::clsReservation(Context& context) : m_context(&context)
{
    const QDateTime now = toTheSecond(context.clock().now());
    const QDate today = now.date();
    m_Status = kStatusProvisional;
    LoadedStatus = m_Status;
    StaffCode = QString::number(context.gUser ? context.gUser->UserId : 0);
    ArrivalDate = today;
    ArrivalTime = QTime(8, 0);
    DepartureDate = today.addDays(1);
    DepartureTime = QTime(8, 0);
    DateChargeFrom = ArrivalDate;
    DateChargeTo = DepartureDate;
    CreationTimestamp = now;
    ExpiryDate = today.addMonths(6);
}

// When no row has the number, returns false and leaves the object untouched.
bool clsReservation::LoadFromId(qint64 bookingNumber)
{
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT * FROM Bookings WHERE BookingNumber = ?"), {bookingNumber});
    if (rs.eof())
        return false;
    LoadFromRs(rs);
    return true;
}

// Besides the columns, this resets what belonged to the previous row: the loaded status used to
// detect a change, the distance flag, the status notes, and the cached item, additional costs and
// deposit, which are read again for the new number on next use.
void clsReservation::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
    LoadedStatus = m_Status;
    KMCalculated = false;
    StatusNotes.clear();
    m_item.reset();
    m_addCosts.reset();
    m_deposit.reset();
}

// Going On Rent records the item's current odometer reading as KMOut, except for daily-hire items.
// No other status rule is checked here.
void clsReservation::setStatus(const QString& code)
{
    if (code == kStatusOnRent && !Item().DailyHireItem)
        KMOut = Item().Details().CurrentKM;
    m_Status = code;
}

// Like setStatus, but takes the reading on On Rent for daily-hire items too.
void clsReservation::ChangeStatusRecurringBilling(const QString& newStatus)
{
    if (newStatus == kStatusOnRent)
        KMOut = Item().Details().CurrentKM;
    m_Status = newStatus;
}

// Cached by item code. A different ItemCode, compared without case, reloads the item, so "abc"
// after "ABC" reuses the cache. An empty code gives an item that is never loaded.
clsItem& clsReservation::Item()
{
    if (!m_item || m_itemCodeLoaded.compare(ItemCode, Qt::CaseInsensitive) != 0) {
        m_item.emplace(*m_context);
        m_itemCodeLoaded = ItemCode;
        if (!ItemCode.isEmpty())
            m_item->LoadFromId(ItemCode);
    }
    return *m_item;
}

// Read on first use. A reservation not yet saved (number 0) starts with an empty list, which store
// saves under the number drawn later.
collReservationAddCosts& clsReservation::AddCosts()
{
    if (!m_addCosts) {
        m_addCosts.emplace(*m_context);
        if (BookingNumber != 0)
            m_addCosts->LoadForReservation(BookingNumber);
    }
    return *m_addCosts;
}

// Read on first use, as with AddCosts. For a new reservation, store gives the deposit the drawn
// number before saving it.
clsDeposits& clsReservation::Deposit()
{
    if (!m_deposit) {
        m_deposit.emplace(*m_context);
        if (BookingNumber != 0)
            m_deposit->LoadFromResNum(BookingNumber);
    }
    return *m_deposit;
}

void clsReservation::Save(qint64 NewBookingNumber)
{
    Connection& connection = m_context->connection();
    // NewBookingNumber -1 keeps the current number. 0 on a saved reservation stores a copy as a
    // new reservation, and any other value saves under that number.
    const bool copying = NewBookingNumber == 0 && BookingNumber != 0;
    // The lines are read now, while the object still names its stored number, so the copy carries
    // them.
    if (copying)
        AddCosts();
    // Checked before the transaction, so a bad date takes no turn and writes nothing.
    refuseBadDates();
    std::optional<clsReservation> work;
    runInTransaction(connection, SaveTurns(NewBookingNumber), [&] {
        // Each attempt starts again from the values the caller holds.
        work.emplace(*this);
        if (copying) {
            // The copied lines are detached from the stored ones, and the copy gets a fresh
            // deposit, so the original reservation keeps its own lines and deposit.
            work->m_addCosts->DetachFromStored();
            work->m_deposit.emplace(*m_context);
        }
        work->write(NewBookingNumber);
    });
    *this = std::move(*work);
}

namespace {

// The booking and agreement numbers are both drawn as the highest plus one.
const QString kNumbersTurn = QStringLiteral("Bookings numbers");

// One turn per item code, on which all savers of the same item queue.
QString itemTurn(const QString& itemCode)
{
    return QStringLiteral("Bookings.ItemCode ") + itemCode;
}

}  // namespace

// For a caller about to insert a reservation of the item: both the number series and the item's
// turn.
Turns clsReservation::NewReservationTurns(const QString& itemCode)
{
    return Turns{{kNumbersTurn}, {itemTurn(itemCode)}};
}

Turns clsReservation::SaveTurns(qint64 NewBookingNumber) const
{
    Turns turns;
    // Follows the same number rule as write, where -1 means the current number. A new row, or an
    // agreement number still to draw, needs the numbers turn, and any live reservation with an
    // item needs that item's turn; a cancelled one takes no item turn.
    const qint64 number = NewBookingNumber != -1 ? NewBookingNumber : BookingNumber;
    if (number == 0 || drawsAgreementNumber())
        turns.series << kNumbersTurn;
    if (m_Status != kStatusCancelled && !ItemCode.isEmpty())
        turns.records << itemTurn(ItemCode);
    return turns;
}

bool clsReservation::drawsAgreementNumber() const
{
    // The agreement number is drawn once, while it is still 0. That happens when the reservation
    // is On Rent, or when it becomes Termed in this very save. A row loaded as Termed with no
    // number draws none.
    return RANumber == 0 && (m_Status == kStatusOnRent || (m_Status == kStatusTermed && m_Status != LoadedStatus));
}

// Dates are checked in table order and the first failure throws, so an empty start date is
// reported before any other problem. Only start and end are required; the other dates are checked
// only when set.
void clsReservation::refuseBadDates() const
{
    const clsCaptions& captions = m_context->captions();
    const QString start = captions.ActionStart();
    const QString end = captions.ActionEnd();
    struct Dated {
        QString name;
        const QDate& date;
        bool required;
    };
    const Dated dates[] = {
        {start, ArrivalDate, true},
        {end, DepartureDate, true},
        {QStringLiteral("Expiry"), ExpiryDate, false},
        {QStringLiteral("Card Expiry"), DCCExpDate, false},
        {QStringLiteral("Driver 1 Licence Expiry"), m_Driver1LicenseExpDate, false},
        {QStringLiteral("Driver 2 Licence Expiry"), m_Driver2LicenseExpDate, false},
        {QStringLiteral("Driver 3 Licence Expiry"), m_Driver3LicenseExpDate, false},
    };
    const QString saving = QStringLiteral("This ") + captions.ReservationCaption().toLower() +
                           QStringLiteral(" could not be saved because its ");
    for (const Dated& d : dates) {
        if (d.date.isNull()) {
            if (d.required)
                throw Refusal(saving + d.name + QStringLiteral(" date is empty."));
            continue;
        }
        if (!isHandledDate(d.date))
            throw Refusal(saving + d.name +
                          QStringLiteral(" date is not a date between the years %1 and %2.")
                              .arg(kFirstHandledYear)
                              .arg(kLastHandledYear));
    }
    // Equal dates pass, so a same-day hire is allowed.
    if (ArrivalDate > DepartureDate)
        throw Refusal(QStringLiteral("This ") + captions.ReservationCaption().toLower() +
                      QStringLiteral(" could not be saved due to the ") + start +
                      QStringLiteral(" date being set to a date after the ") + end + QStringLiteral(" date."));
}

// Status notes are kept only for a cancellation, and writeAudit records them after store. The
// cost-code override survives only for subhire items that are not daily hire. The card number goes
// through MaskCardNumber and the CVV is cleared before every write.
void clsReservation::deriveForSave(const QDateTime& now, const clsItem& item)
{
    LastModified = toTheSecond(now);
    if (m_Status != kStatusCancelled)
        StatusNotes.clear();
    if (!item.SubhireItem || item.DailyHireItem) {
        OverrideCostCode = false;
        ResCostCode.clear();
    }
    DCCCNumber = MaskCardNumber(DCCCNumber);
    CVVNum.clear();
}

namespace {

// Invoicing and its reversal mark the row directly: a copy read before either must
// neither unmark the invoice nor bring a reversed one back.
void keepStoredInvoice(Connection& connection, clsReservation& reservation, bool inserting)
{
    // A row being inserted has no stored invoice to keep.
    if (inserting)
        return;
    Recordset rs =
        connection.OpenRecordset(QStringLiteral("SELECT Invoiced, InvoiceNum FROM Bookings WHERE BookingNumber = ?"),
                                 {reservation.BookingNumber});
    // When the row is missing, the held values stand.
    if (!rs.eof()) {
        reservation.Invoiced = rs.field(0).toBool();
        reservation.InvoiceNum = rs.field(1).toString();
    }
}

}  // namespace

void clsReservation::write(qint64 newBookingNumber)
{
    Connection& connection = m_context->connection();
    // Setting the number to 0 makes the row insert under a freshly drawn number.
    if (newBookingNumber != -1)
        BookingNumber = newBookingNumber;
    // For example, Save(0) on booking 120 inserts a copy under the last number plus one, and
    // Save(500) on a new object writes row 500; per the note in store, a missing row is inserted.
    const bool inserting = BookingNumber == 0 || newBookingNumber == 0;
    // Captured before anything else runs; LoadedStatus only moves at the end.
    const bool statusChanged = m_Status != LoadedStatus;

    refuseLockedInvoice(connection);
    // Must come before the Invoiced test below, so a reservation invoiced meanwhile is not given
    // new distance readings.
    keepStoredInvoice(connection, *this, inserting);
    deriveForSave(m_context->clock().now(), Item());
    refuseOverlongText(QStringLiteral("Bookings"), *this, columns());
    // Distance is pulled from linked daily-hire readings only for a live, uninvoiced main hire
    // whose readings passDistanceToMainReservations has not already set.
    if (!Item().DailyHireItem && !KMCalculated && m_Status != kStatusCancelled && !Invoiced)
        takeDistanceFromDailyHire(connection);
    // Numbers are drawn under the numbers turn, which SaveTurns requests in exactly the cases that
    // draw here.
    drawNumbers(connection, inserting);
    refuseOverlap(connection, inserting);

    store(connection, inserting, statusChanged);
    afterStore(connection, statusChanged);

    // After this point, a further save sees no status change unless the status moves again.
    LoadedStatus = m_Status;
    // The item may have been saved with a new reading or branch: read it again when next needed.
    m_item.reset();
}

// Reads the stored flag rather than the held one, so a lock set by the export after this object
// was read still refuses the save. It applies only under the Xero interface and only to a saved
// row.
void clsReservation::refuseLockedInvoice(Connection& connection) const
{
    if (m_context->gAccountingInterface != AccountingInterface::Xero || BookingNumber == 0)
        return;
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT XeroInvoiceLocked FROM Bookings WHERE BookingNumber = ?"), {BookingNumber});
    if (!rs.eof() && rs.field(0).toBool())
        throw Refusal(QStringLiteral("This ") + m_context->captions().ReservationCaption().toLower() +
                      QStringLiteral(" could not be saved because its invoice is locked in Xero."));
}

// Both numbers are the highest stored value plus one.
void clsReservation::drawNumbers(Connection& connection, bool inserting)
{
    if (drawsAgreementNumber())
        RANumber = GetLastRANumber(connection) + 1;
    if (inserting)
        BookingNumber = GetLastBookingNumber(connection) + 1;
}

void clsReservation::store(Connection& connection, bool inserting, bool statusChanged)
{
    // A row removed meanwhile (or a number given for a new reservation) is inserted, not lost.
    const bool inserted =
        saveRow(connection, QStringLiteral("Bookings"), *this, columns(), inserting, [this](clsReservation& r) {
            // Runs for an inserted row: it stamps the creation time and sets the charge period to
            // the hire's own dates.
            r.CreationTimestamp = toTheSecond(m_context->clock().now());
            r.DateChargeFrom = r.ArrivalDate;
            r.DateChargeTo = r.DepartureDate;
        });
    // A new row or a status change is written to the audit once per save.
    if (inserted || statusChanged)
        writeAudit();
    // BookingNumber is set by now, so the booking branch of LogReservationUpdate is always the one
    // taken.
    LogReservationUpdate(connection, BookingNumber, 0);
    // Lines and the deposit are saved only when they were read or created, so untouched ones are
    // not rewritten.
    if (m_addCosts)
        m_addCosts->Save(BookingNumber);
    if (m_deposit) {
        // The deposit takes the number here, because a new reservation draws its number only
        // during this save.
        m_deposit->ResNum = BookingNumber;
        m_deposit->Save();
    }
}

void clsReservation::afterStore(Connection& connection, bool statusChanged)
{
    if (hireEnded(m_Status))
        bringOdometerInLine();
    // The item moves to the end branch only when multi-branch checkout is on and this save moved
    // the status to On Rent or Termed.
    if (m_context->parameters().MultiBranchCheckout && statusChanged &&
        (m_Status == kStatusOnRent || m_Status == kStatusTermed))
        moveItemToEndBranch();
    // A live daily-hire reservation passes its reading in to the main hires that hold it.
    if (Item().DailyHireItem && m_Status != kStatusCancelled)
        passDistanceToMainReservations(connection);
}

// True when the save could occupy a day the stored row did not: no row or dates, a stored
// cancellation, another item, an earlier start or a later end. For example, with a stored row of
// the 5th to the 10th, saving the 6th to the 9th gives false, while the 4th to the 10th gives
// true.
bool clsReservation::claimsDaysNotStored(Connection& connection)
{
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT ItemCode, ArrivalDate, DepartureDate, Status FROM Bookings WHERE BookingNumber = ?"),
        {BookingNumber});
    if (rs.eof() || rs.field(1).isNull() || rs.field(2).isNull())
        return true;
    return rs.field(3).toString() == kStatusCancelled ||
           rs.field(0).toString().compare(ItemCode, Qt::CaseInsensitive) != 0 || ArrivalDate < rs.field(1).toDate() ||
           DepartureDate > rs.field(2).toDate();
}

void clsReservation::refuseOverlap(Connection& connection, bool inserting)
{
    // A reservation without an item holds nothing. A save that claims no day the
    // stored row did not already hold cannot make a collision, so rows that
    // collided before this check existed can still be confirmed, termed or cancelled.
    if (m_Status == kStatusCancelled || ItemCode.isEmpty() || (!inserting && !claimsDaysNotStored(connection)))
        return;
    // Savers of one item take turns, so the later one's check sees the earlier
    // one's row. Save has usually taken the turn before its transaction began;
    // a save inside someone else's transaction takes it here, and on PostgreSQL
    // one whose view is then too old fails serialization and runs again.
    takeTurnOn(connection, itemTurn(ItemCode));
    // Uses the held values and excludes the reservation's own number.
    const qint64 other = CheckOverlap();
    if (other == 0)
        return;
    // The clerk is told which one, to find it and move one or the other.
    const QString reservation = m_context->captions().ReservationCaption().toLower();
    QString text = QStringLiteral("This ") + reservation + QStringLiteral(" overlaps ") + reservation +
                   QLatin1Char(' ') + QString::number(other);
    // The other booking's client and dates make up the message, for example "This reservation
    // overlaps reservation 57 of <name> (<code>) from <arrival> to <departure>."
    Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT ClientCode, ClientDescription, ArrivalDate, "
                                                           "DepartureDate FROM Bookings WHERE BookingNumber = ?"),
                                            {other});
    if (!rs.eof()) {
        const QString code = rs.field(0).toString();
        const QString name = rs.field(1).toString();
        if (!name.isEmpty())
            text += QStringLiteral(" of ") + name + (code.isEmpty() ? QString() : QStringLiteral(" (") + code + u')');
        else if (!code.isEmpty())
            text += QStringLiteral(" of ") + code;
        text += QStringLiteral(" from ") + rs.field(2).toDate().toString(QStringLiteral("dd/MM/yyyy")) +
                QStringLiteral(" to ") + rs.field(3).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    throw Refusal(text + QLatin1Char('.'), kAppTitle, Interaction::Icon::Exclamation, QStringLiteral("ItemCode"));
}

void clsReservation::writeAudit()
{
    // An unknown status gives an empty caption for the action text.
    const ReservationStatus* status = m_context->captions().findStatus(m_Status);
    clsUser& user = *m_context->gUser;
    user.LogAction(BookingNumber, user.GetActionPerformed(status ? status->Caption : QString()), StatusNotes);
}

// Widens the main hire's readings to cover its daily hires: the lowest reading out that has been
// taken and the highest reading in. For example, KMOut 1000 and KMIn 1500 with linked readings
// 980/1200 and 1300/1600 become 980 and 1600, and then the excess-distance line is recalculated.
void clsReservation::takeDistanceFromDailyHire(Connection& connection)
{
    const std::vector<LinkedDailyHire> linked =
        LinkedDailyHireReservations(connection, ItemCode, ArrivalDate, DepartureDate);
    if (linked.empty())
        return;
    bool changed = false;
    for (const LinkedDailyHire& l : linked) {
        // A reading of 0 has not been taken yet.
        if (l.KMOut > 0 && l.KMOut < KMOut) {
            KMOut = l.KMOut;
            changed = true;
        }
        if (l.KMIn > KMIn) {
            KMIn = l.KMIn;
            changed = true;
        }
    }
    if (changed)
        UpdateKMCharge();
}

// For a daily-hire reservation: each live, uninvoiced main reservation of the linked item whose
// period holds this one's gets this KMIn when it is higher, has its excess line recalculated, and
// is saved.
void clsReservation::passDistanceToMainReservations(Connection& connection)
{
    if (DailyHireItemLinkCode.isEmpty())
        return;
    // The main reservations whose period holds this daily-hire reservation's.
    std::vector<qint64> mains;
    {
        // The numbers are gathered, and the recordset is closed when the block ends, before any
        // main reservation is loaded or saved.
        Recordset rs = connection.OpenRecordset(
            QStringLiteral("SELECT B.BookingNumber FROM Bookings B INNER JOIN Item I ON I.Code = B.ItemCode "
                           "WHERE B.ItemCode = ? AND B.Status <> 'C' AND B.Invoiced = FALSE "
                           "AND I.ShowOnGrid = TRUE AND I.DailyHireItem = FALSE "
                           "AND B.ArrivalDate <= ? AND B.DepartureDate >= ? ORDER BY B.BookingNumber"),
            {DailyHireItemLinkCode, ArrivalDate, DepartureDate});
        for (; !rs.eof(); rs.moveNext())
            mains.push_back(rs.field(0).toLong());
    }
    for (qint64 number : mains) {
        clsReservation main(*m_context);
        if (!main.LoadFromId(number) || KMIn <= main.KMIn)
            continue;
        main.KMIn = KMIn;
        main.UpdateKMCharge();
        // Marks the readings as already set, so the main reservation's own save does not pull them
        // back from its daily hires.
        main.KMCalculated = true;
        main.Save(-1);
    }
}

void clsReservation::bringOdometerInLine()
{
    // Reads the item fresh from the database. An empty Code after loading means there is no such
    // item, and nothing is written.
    clsItem item(*m_context);
    item.LoadFromId(ItemCode);
    if (item.Code.isEmpty())
        return;
    // Odometers only go forward: an older hire termed late does not wind the reading back.
    clsItemDetailsVehicle& details = item.Details();
    // For example, with CurrentKM 50000, a KMIn of 49800 leaves the reading unchanged, while 50200
    // moves it forward.
    if (KMIn <= details.CurrentKM)
        return;
    details.CurrentKM = int(KMIn);
    details.Save(item.Code);
}

// The item's Branch takes the end branch's Colour. If either the branch or the item is missing,
// nothing changes.
void clsReservation::moveItemToEndBranch()
{
    clsBranch branch(*m_context);
    if (!branch.LoadFromId(EndBranchID))
        return;
    clsItem item(*m_context);
    item.LoadFromId(ItemCode);
    if (item.Code.isEmpty())
        return;
    item.Branch = branch.Colour;
    item.Save(item.Code);
}

// The workstation's tolerance, applied to the values held now; the stored row of the same number
// is excluded.
qint64 clsReservation::CheckOverlap()
{
    return FirstOverlapping(m_context->connection(), m_context->gOverlapMode, BookingNumber, ArrivalDate, DepartureDate,
                            ItemCode);
}

// Returns a bit mask over the status indices. The current status is always included, then the
// deposit state decides the rest. Invoiced or locked allows only Termed. Refunded allows
// Cancelled. Applied allows On Rent and Termed. Not raised allows the seven ordinary statuses.
// Raised but unpaid allows Cancelled and Provisional. Paid and Supplier Paid appear only as the
// current status.
int clsReservation::GetAvailableStatuses()
{
    const auto bit = [](StatusIndex index) { return 1 << index; };
    int mask = 0;
    if (const int current = StatusIndexOf(m_Status); current >= 0)
        mask |= 1 << current;
    const bool xeroLocked = m_context->gAccountingInterface == AccountingInterface::Xero && m_XeroInvoiceLocked;
    if (Invoiced || xeroLocked)
        return mask | bit(StatusTermed);
    const clsDeposits& deposit = Deposit();
    if (deposit.Refunded)
        return mask | bit(StatusCancelled);
    if (deposit.Applied)
        return mask | bit(StatusOnRent) | bit(StatusTermed);
    if (!deposit.Raised)
        return mask | bit(StatusCancelled) | bit(StatusProvisional) | bit(StatusConfirmed) | bit(StatusOnRent) |
               bit(StatusTermed) | bit(StatusNonRev) | bit(StatusNonRevReturn);
    // Nothing paid on a raised deposit: it can only be cancelled or left provisional.
    if (!(deposit.AmountPaid > Money()))
        return mask | bit(StatusCancelled) | bit(StatusProvisional);
    const qint64 userId = m_context->gUser ? m_context->gUser->UserId : 0;
    // An open shift for this user is needed to refund on Cancelled or to apply on On Rent.
    const bool shiftOpen = !m_context->connection()
                                .OpenRecordset(QStringLiteral("SELECT ShiftNumber FROM TransactionShift "
                                                              "WHERE UserID = ? AND Status = TRUE"),
                                               {userId})
                                .eof();
    if (shiftOpen)
        mask |= bit(StatusCancelled);
    // For example, with 200 paid of 500 and no open shift, the result is the current status plus
    // Confirmed; with 500 of 500 and an open shift, Cancelled and On Rent are added as well.
    mask |= bit(StatusConfirmed);
    if (deposit.AmountPaid == deposit.Amount && shiftOpen)
        mask |= bit(StatusOnRent);
    return mask;
}

Money clsReservation::GetReceiptTotal(const QList<int>& transactionTypes, bool excludeGroupTransactions)
{
    // A receipt counts once however it is linked: by its match rows when it has any
    // (they say how it is spread over reservations, whatever its type), else by the
    // header's reservation when its type is asked for. A void one counts nothing.
    QVariantList params{BookingNumber};
    QString sql = QStringLiteral(
        "SELECT SUM(P.Paid) AS TotalItemPrice FROM "
        "(SELECT BRM.TransactionId AS TransId, BRM.Amount AS Paid FROM BookingReceiptMatch BRM WHERE BRM.ResNum = ?");
    // With no types asked for, only match rows count. For example, types {3, 5} bind BookingNumber
    // twice followed by 3 and 5, with "IN (?, ?)".
    if (!transactionTypes.isEmpty()) {
        params << BookingNumber;
        for (int t : transactionTypes)
            params << t;
        sql += QStringLiteral(
                   " UNION ALL SELECT H.Id AS TransId, H.Price1 AS Paid FROM TransactionHeader H "
                   "WHERE H.BookingNum = ? AND H.TransactionType IN (%1) "
                   "AND NOT EXISTS (SELECT M.TransactionId FROM BookingReceiptMatch M WHERE M.TransactionId = H.Id)")
                   .arg(marks(transactionTypes.size()));
        // This narrows only the header branch; match rows for the booking count whatever their
        // group.
        if (excludeGroupTransactions)
            sql += QStringLiteral(" AND (H.GroupNum = 0 OR H.GroupNum IS NULL)");
    }
    // Deleted payments are removed from both branches by transaction id.
    sql += QStringLiteral(
        ") P WHERE NOT EXISTS (SELECT TDP.TransId FROM TransactionDeletedPayments TDP WHERE TDP.TransId = P.TransId)");
    return m_context->connection().OpenRecordset(sql, params).field(0).toMoney();
}

// ItemPrice is held with tax included. Each total adds the matching total of the additional costs,
// which are read on first use.
Money clsReservation::GetInvoiceInclTotal()
{
    return ItemPrice + AddCosts().TotalIncl();
}

Money clsReservation::GetInvoiceExclTotal()
{
    return ExclItemPrice() + AddCosts().TotalExcl();
}

Money clsReservation::GetInvoiceTaxTotal()
{
    return ItemPriceTax() + AddCosts().TotalTax();
}

Money clsReservation::ExclItemPrice()
{
    // The tax is taken out of ItemPrice only when the system allows tax, the item allows it and
    // the category is subject to VAT; otherwise the stored price is returned as it is.
    if (!m_context->parameters().TaxAllow || !ItemAllowTax())
        return ItemPrice;
    // A category outside sales tax is priced without it, whatever the tax code.
    clsCategory category(*m_context);
    category.LoadFromId(Category);
    if (category.NonVATAble)
        return ItemPrice;
    // The percentage the price was fixed with; the tax code's when none was kept.
    const Money percentage = TaxPerc.isZero() ? TaxPercentageOf(TaxTypesOf(*m_context), int(TaxCode)) : TaxPerc;
    return ExclOfIncl(ItemPrice, percentage);
}

// Keeps at most one additional-cost line for excess distance, under the item's RateKM code. The
// excess is KMIn - KMOut - KMFree; for example, 1600 - 1000 - 500 = 100 sets the line's quantity
// to 100, creating the line if needed, while 0 or less removes it. An item with no KM rate leaves
// the lines unchanged.
void clsReservation::UpdateKMCharge()
{
    const QString rateCode = Item().RateKM;
    if (rateCode.isEmpty())
        return;
    const qint64 excess = KMIn - KMOut - KMFree;
    clsAddCost* line = AddCosts().FindAddCostWithCode(rateCode);
    if (excess > 0) {
        if (!line) {
            clsAddCost fresh(*m_context);
            fresh.setRateCode(rateCode);
            line = &AddCosts().AddAddCost(fresh);
        }
        line->setQty(double(excess));
    } else if (line) {
        AddCosts().RemoveAddCost(*line);
    }
}

// Reads one of the two selected item columns by name, so callers must pass PastelCode or
// PastelCostCode. An unknown item gives an empty string.
QString clsReservation::itemLink(const char* column)
{
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT PastelCode, PastelCostCode FROM Item WHERE Code = ?"), {ItemCode});
    return rs.eof() ? QString() : rs.field(QString::fromLatin1(column)).toString();
}

QString clsReservation::LinkedPastelItemCode()
{
    return itemLink("PastelCode");
}

QString clsReservation::LinkedPastelCostCode()
{
    return itemLink("PastelCostCode");
}

// Returns SubhireNum only while that subhire row still exists, and 0 otherwise.
qint64 clsReservation::LinkedSubhire()
{
    if (SubhireNum == 0)
        return 0;
    Recordset rs = m_context->connection().OpenRecordset(QStringLiteral("SELECT Number FROM Subhires WHERE Number = ?"),
                                                         {SubhireNum});
    return rs.eof() ? 0 : SubhireNum;
}

// Index 1..5; any other value throws the range Error.
QString clsReservation::DeliveryAddress(int index) const
{
    return indexed(*this, ReservationIndexed::deliveryAddress, index);
}

void clsReservation::setDeliveryAddress(int index, const QString& text)
{
    indexed(*this, ReservationIndexed::deliveryAddress, index) = text;
}

// Drivers are numbered 1..3, as in the other driver accessors below.
QString clsReservation::DriverDesc(int driver) const
{
    return indexed(*this, ReservationIndexed::driverDesc, driver);
}

void clsReservation::setDriverDesc(int driver, const QString& text)
{
    indexed(*this, ReservationIndexed::driverDesc, driver) = text;
}

// Index 1..2.
QString clsReservation::UserDefined(int index) const
{
    return indexed(*this, ReservationIndexed::userDefined, index);
}

void clsReservation::setUserDefined(int index, const QString& text)
{
    indexed(*this, ReservationIndexed::userDefined, index) = text;
}

QString clsReservation::DriverLicence(int driver) const
{
    return indexed(*this, ReservationIndexed::driverLicence, driver);
}

void clsReservation::setDriverLicence(int driver, const QString& text)
{
    indexed(*this, ReservationIndexed::driverLicence, driver) = text;
}

QDate clsReservation::DriverLicenceExpDate(int driver) const
{
    return indexed(*this, ReservationIndexed::driverLicenceExpDate, driver);
}

void clsReservation::setDriverLicenceExpDate(int driver, const QDate& date)
{
    indexed(*this, ReservationIndexed::driverLicenceExpDate, driver) = date;
}

QString clsReservation::DriverAddress1(int driver) const
{
    return indexed(*this, ReservationIndexed::driverAddress1, driver);
}

void clsReservation::setDriverAddress1(int driver, const QString& text)
{
    indexed(*this, ReservationIndexed::driverAddress1, driver) = text;
}

QString clsReservation::DriverAddress2(int driver) const
{
    return indexed(*this, ReservationIndexed::driverAddress2, driver);
}

void clsReservation::setDriverAddress2(int driver, const QString& text)
{
    indexed(*this, ReservationIndexed::driverAddress2, driver) = text;
}

// Returns the live daily-hire reservations linked to the item whose whole period lies within
// start..end, both ends included, on shown daily-hire items, ordered by number. The containment
// runs the other way from passDistanceToMainReservations, where the main period holds the daily
// one.
std::vector<LinkedDailyHire> LinkedDailyHireReservations(Connection& connection, const QString& itemCode,
                                                         const QDate& start, const QDate& end)
{
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT B.BookingNumber, B.ItemCode, B.KMIn, B.KMOut, B.Status FROM Bookings B "
                       "INNER JOIN Item I ON I.Code = B.ItemCode "
                       "WHERE B.ArrivalDate >= ? AND B.DepartureDate <= ? AND B.DailyHireItemLinkCode = ? "
                       "AND B.Status <> 'C' AND I.ShowOnGrid = TRUE AND I.DailyHireItem = TRUE "
                       "ORDER BY B.BookingNumber"),
        {start, end, itemCode});
    std::vector<LinkedDailyHire> linked;
    for (; !rs.eof(); rs.moveNext()) {
        LinkedDailyHire l;
        l.BookingNumber = rs.field(QStringLiteral("BookingNumber")).toLong();
        l.ItemCode = rs.field(QStringLiteral("ItemCode")).toString();
        l.KMIn = rs.field(QStringLiteral("KMIn")).toLong();
        l.KMOut = rs.field(QStringLiteral("KMOut")).toLong();
        l.Status = rs.field(QStringLiteral("Status")).toString();
        linked.push_back(l);
    }
    return linked;
}

// Returns 0 on an empty table, so the first booking draws number 1.
qint64 GetLastBookingNumber(Connection& connection)
{
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT TOP 1 BookingNumber FROM Bookings ORDER BY BookingNumber DESC"));
    return rs.eof() ? 0 : rs.field(0).toLong();
}

qint64 GetLastRANumber(Connection& connection)
{
    // MAX skips rows without a number, which a descending sort would put first on some engines.
    return connection.OpenRecordset(QStringLiteral("SELECT MAX(RANumber) FROM Bookings")).field(0).toLong();
}

// A booking number logs that one row. A booking number of 0 logs every booking in the group, one
// UpdateLog row each.
void LogReservationUpdate(Connection& connection, qint64 bookingNumber, qint64 groupNumber)
{
    if (bookingNumber != 0)
        connection.ExecuteSql(QStringLiteral("INSERT INTO UpdateLog (ResNum) VALUES (?)"), {bookingNumber});
    else
        connection.ExecuteSql(
            QStringLiteral("INSERT INTO UpdateLog (ResNum) SELECT BookingNumber FROM Bookings WHERE GroupNumber = ?"),
            {groupNumber});
}

}  // namespace rvh
