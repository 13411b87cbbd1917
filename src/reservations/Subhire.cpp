/*
 * Maps a sub-hire to its Subhires row, and reads its own item and its additional-cost lines only
 * when they are first used. Save validates and then runs write inside runInTransaction on a fresh
 * copy of the object; the copy is moved back into the object only after the transaction returns.
 * write picks the number, refuses an invoice locked in Xero, rereads the invoice marks, and saves
 * the row and then the lines. The money getters query SupplierPayments, MaintenanceCosts and
 * Bookings under the sub-hire's number. SaveSubhireForReservation saves a sub-hire and links it to
 * a booking in one transaction.
 */
#include "Subhire.h"

#include "Captions.h"
#include "Context.h"
#include "DataAccess.h"
#include "Dates.h"
#include "Errors.h"
#include "Reservation.h"
#include "Tax.h"

namespace rvh {

namespace {

// The layout handed to AddCostTable: the table SubhireAdditionalCosts, whose SubhireNum column
// holds the owning sub-hire's number, and its RateCode column.
constexpr AddCostTableLayout kSubhireAddCosts{"SubhireAdditionalCosts", "SubhireNum", "RateCode", true};

// Sub-hire numbers are drawn as the highest plus one.
const QString kNumbersTurn = QStringLiteral("Subhires numbers");

}  // namespace

collSubhireAddCosts::collSubhireAddCosts(Context& context) : AddCostTable(context, kSubhireAddCosts) {}

std::span<const ColumnMap<clsSubhire>> clsSubhire::columns()
{
    using S = clsSubhire;
    // Number carries only the Loaded and Inserted flags, so it is read back from rows and written
    // when a row is inserted.
    constexpr unsigned InsertOnly = Loaded | Inserted;
    static const ColumnMap<S> map[] = {
        {"Number", &S::Number, InsertOnly},
        {"SupplierCode", &S::SupplierCode},
        {"Contact", &S::Contact},
        {"DateStart", &S::DateStart},
        {"DateEnd", &S::DateEnd},
        {"DurationCharged", &S::DurationCharged},
        {"GroupNum", &S::GroupNum},
        {"InvNum", &S::InvNum},
        {"Invoiced", &S::Invoiced},
        {"InvoiceNum", &S::InvoiceNum},
        {"OrderNum", &S::OrderNum},
        {"OwnItem", &S::m_OwnItem},
        {"Price", &S::Price},
        {"PriceListCode", &S::PriceListCode},
        {"Remarks", &S::Remarks},
        {"ReservationNum", &S::ReservationNum},
        {"SellingPrice", &S::SellingPrice},
        {"SerialNum", &S::SerialNum},
        {"CommissionInvNum", &S::CommissionInvNum},
        {"PaidInFull", &S::PaidInFull},
        {"CommCalcFormula", &S::CommCalcFormula},
        {"TaxPerc", &S::TaxPerc},
        // A new row is always of the current tax system.
        {"OldTaxSystem", &S::OldTaxSystem},
        {"TaxCode", &S::TaxCode},
        // Set by the Xero export.
        {"XeroInvoiceLocked", &S::m_XeroInvoiceLocked, Loaded},
    };
    return map;
}

clsSubhire::clsSubhire(Context& context) : m_context(&context)
{
    // Both dates follow the context's clock rather than the system's.
    const QDate today = context.clock().today();
    DateStart = today;
    DateEnd = today.addMonths(1);
}

bool clsSubhire::LoadFromId(qint64 number)
{
    Recordset rs =
        m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Subhires WHERE Number = ?"), {number});
    if (rs.eof())
        return false;
    LoadFromRs(rs);
    return true;
}

// Loading marks the object as stored and drops the cached item and additional costs, so Item and
// AddCosts read them again for the new row on next use.
void clsSubhire::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
    m_isNew = false;
    m_item.reset();
    m_addCosts.reset();
}

// A non-empty code reads its item at once through Item. An empty code leaves the old item cached
// until Item replaces it with an empty, unloaded one.
void clsSubhire::setOwnItem(const QString& code)
{
    m_OwnItem = code;
    if (!code.isEmpty())
        Item();
}

clsItem& clsSubhire::Item()
{
    // The cache is rebuilt when there is none or when the loaded code differs from OwnItem
    // ignoring case, so changing "ab1" to "AB1" keeps the item already read.
    if (!m_item || m_itemCodeLoaded.compare(m_OwnItem, Qt::CaseInsensitive) != 0) {
        m_item.emplace(*m_context);
        m_itemCodeLoaded = m_OwnItem;
        if (!m_OwnItem.isEmpty())
            m_item->LoadFromId(m_OwnItem);
    }
    return *m_item;
}

collSubhireAddCosts& clsSubhire::AddCosts()
{
    if (!m_addCosts) {
        m_addCosts.emplace(*m_context);
        // Lines are read only for a stored sub-hire with a number. A new sub-hire starts with an
        // empty list, which write saves under whatever number it ends up with.
        if (!m_isNew && Number != 0)
            m_addCosts->LoadForSubhire(Number);
    }
    return *m_addCosts;
}

// The start date is checked first, then the end date; each must be set and be a handled date, and
// the first problem found throws a Refusal carrying that field's name. Their order is checked only
// when both pass, and equal dates are accepted.
void clsSubhire::Validate() const
{
    const QString saving = QStringLiteral("This ") + m_context->captions().SubhireCaption().toLower() +
                           QStringLiteral(" could not be saved because its ");
    const struct {
        const char* name;
        const char* field;
        const QDate& date;
    } dates[] = {{"start", "DateStart", DateStart}, {"end", "DateEnd", DateEnd}};
    for (const auto& d : dates) {
        QString problem;
        if (d.date.isNull())
            problem = QStringLiteral(" date is empty.");
        else if (!isHandledDate(d.date))
            problem = QStringLiteral(" date is not a date between the years %1 and %2.")
                          .arg(kFirstHandledYear)
                          .arg(kLastHandledYear);
        if (!problem.isEmpty())
            throw Refusal(saving + QLatin1String(d.name) + problem, kAppTitle, Interaction::Icon::Exclamation,
                          QLatin1String(d.field));
    }
    if (DateStart > DateEnd)
        throw Refusal(saving + QStringLiteral("start date is after its end date."), kAppTitle,
                      Interaction::Icon::Exclamation, QStringLiteral("DateEnd"));
}

// Only a new sub-hire saved with 0 takes the numbers turn, because only that save reads the
// highest number and adds one. A save under a given number waits on nothing here.
Turns clsSubhire::SaveTurns(qint64 number) const
{
    Turns turns;
    if (m_isNew && number == 0)
        turns.series << kNumbersTurn;
    return turns;
}

void clsSubhire::Save()
{
    // Passes a copy of Number as the out-parameter; after the save, Number itself holds the number
    // used.
    qint64 number = Number;
    Save(number);
}

void clsSubhire::Save(qint64& number)
{
    // Validation runs before the transaction, so a sub-hire that fails it never opens one.
    Validate();
    // Lines that follow the sub-hire to another number must be read before it moves.
    if (!m_isNew && number != 0 && number != Number)
        AddCosts();
    // The copy is moved into *this only after runInTransaction returns, so a throw leaves both the
    // object and the caller's number unchanged.
    std::optional<clsSubhire> work;
    runInTransaction(m_context->connection(), SaveTurns(number), [&] {
        // Each attempt starts again from the values the caller holds.
        work.emplace(*this);
        work->write(number);
    });
    *this = std::move(*work);
    number = Number;
}

void clsSubhire::write(qint64 number)
{
    Connection& connection = m_context->connection();
    // The number is settled first. A new sub-hire given 0 takes the highest stored number plus
    // one, so a highest of 41 gives 42. A non-zero argument replaces Number, and an existing
    // sub-hire given 0 keeps its own number.
    if (m_isNew && number == 0)
        Number = GetLastSubhireNumber(connection) + 1;
    else if (number != 0)
        Number = number;
    // The lock check comes after the number is chosen, so it tests the row the sub-hire is about
    // to be written under.
    refuseLockedInvoice(connection);
    // Invoicing and its reversal mark the row directly: a copy read before either must
    // neither unmark the invoice nor bring a reversed one back.
    if (!m_isNew) {
        Recordset rs = connection.OpenRecordset(
            QStringLiteral("SELECT Invoiced, InvoiceNum FROM Subhires WHERE [Number] = ?"), {Number});
        if (!rs.eof()) {
            Invoiced = rs.field(0).toBool();
            InvoiceNum = rs.field(1).toString();
        }
    }
    // A row removed meanwhile (or a number given for a new sub-hire) is inserted, not lost.
    saveRow(connection, QStringLiteral("Subhires"), *this, columns(), m_isNew,
            [](clsSubhire& s) { s.OldTaxSystem = false; });
    // Lines are written only if AddCosts created or read them. Save reads them beforehand when the
    // number changes, so they move to the new number.
    if (m_addCosts)
        m_addCosts->Save(Number);
    // This is set on the working copy only; the object itself becomes stored when the copy is
    // moved back.
    m_isNew = false;
}

void clsSubhire::refuseLockedInvoice(Connection& connection) const
{
    // The check applies only to the Xero accounting link and to a sub-hire that has a number. The
    // flag is read from the stored row, not from m_XeroInvoiceLocked as loaded, so a lock set
    // after loading still refuses the save. A missing row passes.
    if (m_context->gAccountingInterface != AccountingInterface::Xero || Number == 0)
        return;
    Recordset rs =
        connection.OpenRecordset(QStringLiteral("SELECT XeroInvoiceLocked FROM Subhires WHERE [Number] = ?"), {Number});
    if (!rs.eof() && rs.field(0).toBool())
        throw Refusal(QStringLiteral("This ") + m_context->captions().SubhireCaption().toLower() +
                      QStringLiteral(" could not be saved because its invoice is locked in Xero."));
}

Money clsSubhire::PriceExcl()
{
    // The item test calls Item, so an own item not yet read is read here. Price is treated as
    // including tax, and the tax of TaxCode is taken out of it.
    if (!m_context->parameters().TaxAllow || m_OwnItem.isEmpty() || !Item().AllowTax)
        return Price;
    return ExclFromIncl(TaxTypesOf(*m_context), Price, int(TaxCode)).rounded(2);
}

Money clsSubhire::GetInvoiceInclTotal()
{
    return Price + AddCosts().TotalIncl();
}

Money clsSubhire::GetInvoiceExclTotal()
{
    return PriceExcl() + AddCosts().TotalExcl();
}

Money clsSubhire::GetInvoiceTaxTotal()
{
    // Tax is derived rather than summed: an inclusive total of 230.00 and an exclusive total of
    // 200.00 give 30.00.
    return GetInvoiceInclTotal() - GetInvoiceExclTotal();
}

Money clsSubhire::GetTotalSupplierPayments()
{
    return m_context->connection()
        .OpenRecordset(QStringLiteral("SELECT SUM(Amount) FROM SupplierPayments WHERE SubhireNum = ?"), {Number})
        .field(0)
        .toMoney();
}

Money clsSubhire::GetMaintenanceTotal()
{
    // The inner join with Damages means only costs whose damage row exists are counted.
    return m_context->connection()
        .OpenRecordset(QStringLiteral("SELECT SUM(MC.Amount) FROM MaintenanceCosts MC INNER JOIN Damages D "
                                      "ON MC.DamageID = D.Number WHERE MC.SubHireNum = ?"),
                       {Number})
        .field(0)
        .toMoney();
}

// These are the same rows as GetMaintenanceTotal, but each amount is taken without tax and rounded
// on its own before it is added, so the two totals can differ by rounding as well as by tax.
Money clsSubhire::GetMaintenanceTotalExcl()
{
    const bool taxOn = m_context->parameters().TaxAllow;
    const TaxTypeList& taxTypes = TaxTypesOf(*m_context);
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT MC.Amount, MC.TaxCode, R.AllowTax FROM (MaintenanceCosts MC INNER JOIN Damages D "
                       "ON MC.DamageID = D.Number) LEFT JOIN Rates R ON R.Code = D.Rate WHERE MC.SubHireNum = ? "
                       "ORDER BY MC.ID"),
        {Number});
    Money total;
    for (; !rs.eof(); rs.moveNext()) {
        const Money amount = rs.field(0).toMoney();
        // A cost whose rate is gone or carries no tax is taken as it stands.
        total +=
            taxOn && rs.field(2).toBool() ? ExclFromIncl(taxTypes, amount, rs.field(1).toInt()).rounded(2) : amount;
    }
    return total;
}

std::vector<SubhireCoveredReservation> clsSubhire::CoveredReservations()
{
    // Lists the bookings whose SubhireNum is this number, in booking order. A booking whose item
    // code has no Item row is dropped by the inner join.
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT I.Code, I.AllowTax, B.BookingNumber FROM Item I INNER JOIN Bookings B "
                       "ON I.Code = B.ItemCode WHERE B.SubhireNum = ? ORDER BY B.BookingNumber"),
        {Number});
    std::vector<SubhireCoveredReservation> covered;
    for (; !rs.eof(); rs.moveNext())
        covered.push_back({rs.field(0).toString(), rs.field(1).toBool(), rs.field(2).toLong()});
    return covered;
}

qint64 clsSubhire::LinkedReservation()
{
    // A sub-hire with Number 0 returns 0 without a query, so it is never matched against bookings
    // whose SubhireNum is 0.
    if (Number == 0)
        return 0;
    return m_context->connection()
        .OpenRecordset(QStringLiteral("SELECT MIN(BookingNumber) FROM Bookings WHERE SubhireNum = ?"), {Number})
        .field(0)
        .toLong();
}

void clsSubhire::FollowReservation(const clsReservation& reservation)
{
    DateStart = reservation.ArrivalDate;
    DateEnd = reservation.DepartureDate;
    // setOwnItem reads the reservation's item at once when its code is not empty.
    setOwnItem(reservation.ItemCode);
}

// Validation runs outside the transaction. Inside it, the booking is read together with the
// sub-hire it names, the sub-hire is saved, the booking is pointed at its number, and a
// reservation update is logged.
void SaveSubhireForReservation(Context& context, clsSubhire& subhire, qint64 bookingNumber)
{
    Connection& connection = context.connection();
    const clsCaptions& captions = context.captions();
    subhire.Validate();
    std::optional<clsSubhire> work;
    runInTransaction(connection, subhire.SaveTurns(subhire.Number), [&] {
        work.emplace(subhire);
        Recordset rs = connection.OpenRecordset(
            QStringLiteral("SELECT B.SubhireNum, S.Number FROM Bookings B LEFT JOIN Subhires S "
                           "ON S.Number = B.SubhireNum WHERE B.BookingNumber = ?"),
            {bookingNumber});
        if (rs.eof())
            throw Refusal(captions.ReservationCaption() + QStringLiteral(" not found. Invalid number entered or ") +
                          captions.ReservationCaption() + QStringLiteral(" out of date."));
        // The joined S.Number decides, not B.SubhireNum, so a booking that names a sub-hire row
        // which no longer exists counts as uncovered and is relinked.
        const qint64 current = rs.field(1).isNull() ? 0 : rs.field(1).toLong();
        // A booking may already name this same stored sub-hire. A new sub-hire, or a different
        // number, is refused: a booking naming 7 refuses a save of 8 and refuses any new sub-hire.
        if (current != 0 && (work->IsNew() || current != work->Number))
            throw Refusal(QStringLiteral("This ") + captions.ReservationCaption().toLower() +
                          QStringLiteral(" already has ") + captions.SubhireCaption().toLower() +
                          QStringLiteral(" %1.").arg(current));
        work->ReservationNum = QString::number(bookingNumber);
        // Save runs its own runInTransaction call within this one and leaves the number it used in
        // work->Number, which the booking update then takes.
        work->Save();
        connection.ExecuteSql(QStringLiteral("UPDATE Bookings SET SubhireNum = ? WHERE BookingNumber = ?"),
                              {work->Number, bookingNumber});
        LogReservationUpdate(connection, bookingNumber, 0);
    });
    // The copy is moved back only after runInTransaction returns, so a refusal leaves the caller's
    // sub-hire as it was.
    subhire = std::move(*work);
}

qint64 GetLastSubhireNumber(Connection& connection)
{
    Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT TOP 1 Number FROM Subhires ORDER BY Number DESC"));
    // An empty table gives 0, so the first number drawn is 1.
    return rs.eof() ? 0 : rs.field(0).toLong();
}

}  // namespace rvh
