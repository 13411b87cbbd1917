/*
 * Gives invoice numbers from the system's own series and records customer, group and supplier
 * invoices and sub-hire commission transfers. Each public Update or Transfer method runs its
 * checks, numbering and writes through RunInvoicing in one transaction, waiting on the turn of its
 * series. It works on a copy of the caller's object and copies it back only on success. A number
 * is drawn from its Parameter column (or the first of the series), stepped past any number a
 * source row or history row already holds, then written to History, SupplierHistory or
 * CommissionHistory and marked on the source row. DocumentNumber and ErrorDescription keep the
 * outcome of the last run.
 */
#include "accounting/InvUpdateRavlon.h"

#include "AuditLog.h"
#include "Codes.h"
#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "Tax.h"
#include "Users.h"
#include "reservations/Group.h"
#include "reservations/Reservation.h"
#include "reservations/Subhire.h"

#include <optional>

namespace rvh {

namespace {

// Turn names of the three series; reservations and groups both use the customer turn, so they draw
// from the one NextCustInvNum column one at a time.
const QString kCustomerSeriesTurn = QStringLiteral("Customer invoice numbers");
const QString kSupplierSeriesTurn = QStringLiteral("Supplier invoice numbers");
const QString kCommissionSeriesTurn = QStringLiteral("Commission numbers");

// True when the COUNT query, run with the number as its only parameter, gives a first field above
// zero; an empty result counts as not held.
bool holds(Connection& connection, const QString& sql, const QString& number)
{
    Recordset rs = connection.OpenRecordset(sql, {number});
    return !rs.eof() && rs.field(0).toLong() > 0;
}

// Numbers are compared trimmed and without regard to case (IncrementCode upper-cases).
QString nextFree(Connection& connection, const QString& candidate, const QString& sourceSql, const QString& historySql)
{
    QString number = candidate.trimmed().toUpper();
    // The first number tried, kept so that a full cycle of IncrementCode back to it can be
    // detected and refused instead of looping for ever.
    const QString start = number;
    // A number is taken if either the source table or its history table holds it; both must be
    // free.
    while (holds(connection, sourceSql, number) || holds(connection, historySql, number)) {
        number = IncrementCode(number);
        // A number without letters or digits never moves; digits alone wrap round.
        if (number == start || number.isEmpty())
            throw Refusal(QStringLiteral("No free invoice number follows ") + candidate +
                          QStringLiteral(". Please set the next invoice number in the company settings."));
    }
    // The returned number is trimmed and upper-cased even when the candidate itself was free.
    return number;
}

// Maps the company's date setting to a date: 1 gives the start, 2 today, and 0 or any other value,
// for example 7, the end.
QDate chosenDate(int setting, const QDate& start, const QDate& end, const QDate& today)
{
    switch (setting) {
    case 1:
        return start;
    case 2:
        return today;
    default:
        return end;
    }
}

}  // namespace

Money SubhireCommission(const clsSubhire& subhire)
{
    // simplified() trims and collapses inner whitespace, so " 10  % " becomes "10 %", and an
    // all-blank formula falls into the margin case.
    const QString formula = subhire.CommCalcFormula.simplified();
    if (formula.isEmpty())
        return (subhire.SellingPrice - subhire.Price).rounded(2);
    const bool percentage = formula.endsWith(QLatin1Char('%'));
    // The "%" is chopped and the rest trimmed before parsing, so "10 %" parses as 10 and "150.00"
    // as 150.00.
    const std::optional<Money> value = Money::parse((percentage ? formula.chopped(1) : formula).trimmed());
    if (!value)
        throw Refusal(QStringLiteral("The commission formula \"") + subhire.CommCalcFormula.trimmed() +
                      QStringLiteral("\" cannot be read. Enter a percentage of the selling price (for example 10%) "
                                     "or an amount (for example 150.00), or leave it empty for the selling price "
                                     "less the supplier's price."));
    // For example 10% of a selling price of 1234.56 is 123.456, rounded to 123.46.
    if (percentage)
        return (subhire.SellingPrice * (value->toDouble() / 100.0)).rounded(2);
    return value->rounded(2);
}

void RefuseMembersInvoicedAlone(Connection& connection, qint64 groupNumber, const QString& reservationWord)
{
    // Cancelled members ('C') are left out; a member counts as invoiced by either its flag or a
    // non-blank number.
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT BookingNumber, InvoiceNum FROM Bookings WHERE GroupNumber = ? AND Status <> 'C' "
                       "AND (Invoiced = True OR Trim(InvoiceNum) <> '') ORDER BY BookingNumber"),
        {groupNumber});
    // Only the first row, the lowest booking number, is named in the refusal.
    if (!rs.eof())
        throw Refusal(QStringLiteral("The group cannot be invoiced: ") + reservationWord + QLatin1Char(' ') +
                      QString::number(rs.field(0).toLong()) +
                      QStringLiteral(" has already been invoiced on its own (") + rs.field(1).toString().trimmed() +
                      QStringLiteral(")."));
}

QString CommissionReference(qint64 subhireNumber)
{
    // For example 42 gives "COM00042/" and 123456 gives "COM123456/".
    return QStringLiteral("COM") + QStringLiteral("%1").arg(subhireNumber, 5, 10, QLatin1Char('0')) + QLatin1Char('/');
}

clsInvUpdateRavlon::clsInvUpdateRavlon(Context& context) : m_context(context) {}

Turns clsInvUpdateRavlon::CustomerInvoiceTurns()
{
    return Turns{{kCustomerSeriesTurn}, {}};
}

Turns clsInvUpdateRavlon::SupplierInvoiceTurns()
{
    return Turns{{kSupplierSeriesTurn}, {}};
}

Turns clsInvUpdateRavlon::CommissionTurns()
{
    return Turns{{kCommissionSeriesTurn}, {}};
}

QDate clsInvUpdateRavlon::CommissionDate(const clsSubhire& subhire) const
{
    // The date follows CommissionInvoiceDate through the same mapping as invoice dates: 1 start, 2
    // today, otherwise end.
    return chosenDate(m_context.parameters().CommissionInvoiceDate, subhire.DateStart, subhire.DateEnd,
                      m_context.clock().today());
}

QString clsInvUpdateRavlon::NextFreeCommissionNumber()
{
    // Commissions are never reversed, so the in-house rows counted are the numbers given
    // (rows of a package's batches are not); a number taken otherwise is stepped over.
    Connection& connection = m_context.connection();
    // given is the count of CommissionHistory rows whose number starts with COM, 0 when the query
    // returns no row.
    qint64 given = 0;
    {
        Recordset rs =
            connection.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM CommissionHistory WHERE InvNum LIKE 'COM%'"));
        given = rs.eof() ? 0 : rs.field(0).toLong();
    }
    QString candidate = kFirstCommissionNumber;
    // For example 7 such rows give the candidate "COM00008"; with none the series starts at
    // kFirstCommissionNumber.
    if (given > 0)
        candidate = QStringLiteral("COM") + QStringLiteral("%1").arg(given + 1, 5, 10, QLatin1Char('0'));
    // The candidate is then stepped past any number a sub-hire or a history row already holds.
    return nextFree(connection, candidate,
                    QStringLiteral("SELECT COUNT(*) FROM Subhires WHERE UCase(Trim(CommissionInvNum)) = ?"),
                    QStringLiteral("SELECT COUNT(*) FROM CommissionHistory WHERE UCase(Trim(InvNum)) = ?"));
}

Money clsInvUpdateRavlon::CommissionToTransfer(clsSubhire& subhire)
{
    const QString word = m_context.captions().SubhireCaption().toLower();
    // The stored row is read, not the caller's object, so a transfer made elsewhere since the
    // object was loaded is still refused.
    Recordset rs = m_context.connection().OpenRecordset(
        QStringLiteral("SELECT CommissionInvNum FROM Subhires WHERE [Number] = ?"), {subhire.Number});
    if (rs.eof())
        throw Refusal(QStringLiteral("This ") + word +
                      QStringLiteral(" has not been saved and its commission cannot be transferred."));
    if (const QString number = rs.field(0).toString().trimmed(); !number.isEmpty())
        throw Refusal(QStringLiteral("The commission of this ") + word +
                      QStringLiteral(" has already been transferred (") + number + QStringLiteral(")."));
    // The amount is computed from the caller's object, so its formula and prices as currently held
    // decide it.
    const Money amount = SubhireCommission(subhire);
    if (amount <= Money())
        throw Refusal(QStringLiteral("A commission of 0 or less cannot be transferred."));
    return amount;
}

void clsInvUpdateRavlon::RecordCommission(clsSubhire& subhire, const QString& number, Money amount)
{
    Connection& connection = m_context.connection();
    // The tax part, as the supplier's price carries it.
    Money tax;
    // Tax is split out only when tax is allowed for the company and the sub-hire's own item allows
    // it; otherwise tax stays 0.
    if (m_context.parameters().TaxAllow && !subhire.OwnItem().isEmpty() && subhire.Item().AllowTax)
        tax = amount - ExclFromIncl(TaxTypesOf(m_context), amount, int(subhire.TaxCode)).rounded(2);
    // The customer code comes from the linked reservation; with no link, or no such booking, it is
    // written empty.
    const qint64 booking = subhire.LinkedReservation();
    QString customer;
    if (booking != 0) {
        Recordset rs = connection.OpenRecordset(
            QStringLiteral("SELECT ClientCode FROM Bookings WHERE BookingNumber = ?"), {booking});
        if (!rs.eof())
            customer = rs.field(0).toString().trimmed();
    }
    // DocType is always 0 for a commission row.
    connection.ExecuteSql(
        QStringLiteral("INSERT INTO CommissionHistory (InvNum, InvDate, Region, TrustSuppCode, BussCustCode, "
                       "TaxTotal, InvTotal, DocType) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {number, CommissionDate(subhire), kRegionReservation, subhire.SupplierCode.trimmed(), customer,
         QVariant::fromValue(tax), QVariant::fromValue(amount), 0});
    connection.ExecuteSql(QStringLiteral("UPDATE Subhires SET CommissionInvNum = ? WHERE [Number] = ?"),
                          {number, subhire.Number});
    // The audit row is written with user id 0 when no user is logged in.
    WriteAuditRow(connection, m_context.clock(), booking, m_context.gUser ? m_context.gUser->UserId : 0,
                  kActionCommissionTransferred, number);
    // The in-memory mark is set last, after every write, so it matches what the transaction
    // stores.
    subhire.CommissionInvNum = number;
}

void clsInvUpdateRavlon::TransferCommission(clsSubhire& subhire)
{
    std::optional<clsSubhire> work;
    RunInvoicing(m_context.connection(), CommissionTurns(), DocumentNumber, ErrorDescription, [&] {
        // The copy is made afresh inside the operation so that a repeated attempt does not see
        // marks an earlier attempt set.
        work.emplace(subhire);
        const Money amount = CommissionToTransfer(*work);
        QString number = NextFreeCommissionNumber();
        RecordCommission(*work, number, amount);
        return number;
    });
    // Reached only on success, since RunInvoicing rethrows any Error; on failure the caller's
    // sub-hire keeps its values.
    subhire = std::move(*work);
}

QString clsInvUpdateRavlon::NextFreeReservationInvoice(const QString& candidate)
{
    // Reservation numbers are checked against Bookings and History; group numbers below share the
    // History check, so the customer series never gives a number twice across both.
    return nextFree(m_context.connection(), candidate,
                    QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE UCase(Trim(InvoiceNum)) = ?"),
                    QStringLiteral("SELECT COUNT(*) FROM History WHERE UCase(Trim(Inv_Id)) = ?"));
}

QString clsInvUpdateRavlon::NextFreeGroupInvoice(const QString& candidate)
{
    return nextFree(m_context.connection(), candidate,
                    QStringLiteral("SELECT COUNT(*) FROM Groups WHERE UCase(Trim(InvoiceNum)) = ?"),
                    QStringLiteral("SELECT COUNT(*) FROM History WHERE UCase(Trim(Inv_Id)) = ?"));
}

QString clsInvUpdateRavlon::NextFreeSubhireInvoice(const QString& candidate)
{
    return nextFree(m_context.connection(), candidate,
                    QStringLiteral("SELECT COUNT(*) FROM Subhires WHERE UCase(Trim(InvoiceNum)) = ?"),
                    QStringLiteral("SELECT COUNT(*) FROM SupplierHistory WHERE UCase(Trim(Inv_Id)) = ?"));
}

QDate clsInvUpdateRavlon::InvoiceDate(const clsReservation& reservation) const
{
    return chosenDate(m_context.parameters().CustInvDate, reservation.ArrivalDate, reservation.DepartureDate,
                      m_context.clock().today());
}

QDate clsInvUpdateRavlon::InvoiceDate(const clsSubhire& subhire) const
{
    return chosenDate(m_context.parameters().SuppInvDate, subhire.DateStart, subhire.DateEnd,
                      m_context.clock().today());
}

QDate clsInvUpdateRavlon::InvoiceDate(const clsGroupReservation& group) const
{
    return chosenDate(m_context.parameters().CustInvDate, group.DateStart, group.DateEnd, m_context.clock().today());
}

void clsInvUpdateRavlon::RecordGroup(clsGroupReservation& group, const QString& invoiceNumber)
{
    Connection& connection = m_context.connection();
    // The tax total is worked out as the inclusive total less the exclusive total.
    const Money total = group.GetInvoiceInclTotal();
    connection.ExecuteSql(
        QStringLiteral("INSERT INTO History (Inv_Id, Inv_Date, Region, Client_Code, Tax_Total, Inv_Total) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {invoiceNumber, InvoiceDate(group), kRegionGroup, group.ClientCode,
         QVariant::fromValue(total - group.GetInvoiceExclTotal()), QVariant::fromValue(total)});
    connection.ExecuteSql(QStringLiteral("UPDATE Groups SET InvoiceNum = ? WHERE [Number] = ?"),
                          {invoiceNumber, group.Number});
    // The members are invoiced on the group's invoice, never again on their own.
    connection.ExecuteSql(QStringLiteral("UPDATE Bookings SET Invoiced = True, InvoiceNum = ? "
                                         "WHERE GroupNumber = ? AND Status <> 'C'"),
                          {invoiceNumber, group.Number});
    // Logged with booking 0 and the group number, as a group-level change.
    LogReservationUpdate(connection, 0, group.Number);
    group.InvoiceNum = invoiceNumber;
    // Mirrors in memory the database update above: only members whose status is not "C" take the
    // invoice.
    for (clsReservation& member : group.Reservations())
        if (member.Status() != QLatin1String("C")) {
            member.Invoiced = true;
            member.InvoiceNum = invoiceNumber;
        }
}

void clsInvUpdateRavlon::RecordReservation(clsReservation& reservation, const QString& invoiceNumber)
{
    Connection& connection = m_context.connection();
    // The tax total is taken as the reservation reports it, not derived from the totals as for a
    // group.
    connection.ExecuteSql(
        QStringLiteral("INSERT INTO History (Inv_Id, Inv_Date, Region, Client_Code, Tax_Total, Inv_Total) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {invoiceNumber, InvoiceDate(reservation), kRegionReservation, reservation.ClientCode,
         QVariant::fromValue(reservation.GetInvoiceTaxTotal()),
         QVariant::fromValue(reservation.GetInvoiceInclTotal())});
    connection.ExecuteSql(QStringLiteral("UPDATE Bookings SET Invoiced = True, InvoiceNum = ? WHERE BookingNumber = ?"),
                          {invoiceNumber, reservation.BookingNumber});
    LogReservationUpdate(connection, reservation.BookingNumber, 0);
    reservation.Invoiced = true;
    reservation.InvoiceNum = invoiceNumber;
}

void clsInvUpdateRavlon::RecordSubhire(clsSubhire& subhire, const QString& invoiceNumber)
{
    Connection& connection = m_context.connection();
    // DocType is 1 when the company's SuppDocType setting is on, otherwise 0.
    connection.ExecuteSql(
        QStringLiteral("INSERT INTO SupplierHistory (Inv_Id, Inv_Date, Region, Client_Code, Tax_Total, Inv_Total, "
                       "DocType) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {invoiceNumber, InvoiceDate(subhire), kRegionReservation, subhire.SupplierCode,
         QVariant::fromValue(subhire.GetInvoiceTaxTotal()), QVariant::fromValue(subhire.GetInvoiceInclTotal()),
         m_context.parameters().SuppDocType ? 1 : 0});
    connection.ExecuteSql(QStringLiteral("UPDATE Subhires SET Invoiced = True, InvoiceNum = ? WHERE [Number] = ?"),
                          {invoiceNumber, subhire.Number});
    subhire.Invoiced = true;
    subhire.InvoiceNum = invoiceNumber;
}

template <typename NextFree>
QString clsInvUpdateRavlon::draw(const char* parameterColumn, const QString& first, NextFree&& nextFreeOf)
{
    Connection& connection = m_context.connection();
    // The column name is spliced into the SQL text, so parameterColumn must name a real Parameter
    // column.
    const QString column = QLatin1String(parameterColumn);
    QString candidate;
    {
        Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Parameter"));
        if (!rs.eof())
            candidate = rs.field(0).toString().trimmed();
    }
    // A blank or missing stored value falls back to the series' first number, for example
    // "INV00001".
    QString number = nextFreeOf(candidate.isEmpty() ? first : candidate);
    // The column is set to the number after the one returned, so the next draw starts past it.
    connection.ExecuteSql(QStringLiteral("UPDATE Parameter SET ") + column + QStringLiteral(" = ?"),
                          {IncrementCode(number)});
    return number;
}

void clsInvUpdateRavlon::UpdateReservation(clsReservation& reservation)
{
    const QString word = m_context.captions().ReservationCaption().toLower();
    std::optional<clsReservation> work;
    RunInvoicing(m_context.connection(), CustomerInvoiceTurns(), DocumentNumber, ErrorDescription, [&] {
        // Each attempt starts again from the caller's values and reads the stored marks afresh.
        work.emplace(reservation);
        Recordset rs = m_context.connection().OpenRecordset(
            QStringLiteral("SELECT Invoiced, InvoiceNum FROM Bookings WHERE BookingNumber = ?"),
            {reservation.BookingNumber});
        if (rs.eof())
            throw Refusal(QStringLiteral("This ") + word +
                          QStringLiteral(" has not been saved and cannot be invoiced."));
        // Only the Invoiced flag is checked here, not whether a number is stored.
        if (rs.field(0).toBool())
            throw Refusal(QStringLiteral("This ") + word + QStringLiteral(" has already been invoiced (invoice ") +
                          rs.field(1).toString().trimmed() + QStringLiteral(")."));
        // Drawing and recording happen in the same transaction, so a failed record leaves the
        // Parameter column unmoved.
        QString number = draw("NextCustInvNum", kFirstCustomerInvoice,
                              [this](const QString& c) { return NextFreeReservationInvoice(c); });
        RecordReservation(*work, number);
        return number;
    });
    reservation = std::move(*work);
    // Keeps the in-memory parameters in step with the column that draw moved; DocumentNumber holds
    // the number just given.
    m_context.gParameters->NextCustInvNum = IncrementCode(DocumentNumber);
}

void clsInvUpdateRavlon::UpdateGroup(clsGroupReservation& group)
{
    std::optional<clsGroupReservation> work;
    RunInvoicing(m_context.connection(), CustomerInvoiceTurns(), DocumentNumber, ErrorDescription, [&] {
        work.emplace(group);
        Recordset rs = m_context.connection().OpenRecordset(
            QStringLiteral("SELECT InvoiceNum, XeroInvoiced FROM Groups WHERE [Number] = ?"), {group.Number});
        if (rs.eof())
            throw Refusal(QStringLiteral("This group has not been saved and cannot be invoiced."));
        // A group counts as invoiced by either a stored number or its XeroInvoiced flag.
        if (rs.field(1).toBool() || !rs.field(0).toString().trimmed().isEmpty())
            throw Refusal(QStringLiteral("This group has already been invoiced (invoice ") +
                          rs.field(0).toString().trimmed() + QStringLiteral(")."));
        // Checked in the transaction as well, since a member may have been invoiced alone after
        // any earlier check.
        RefuseMembersInvoicedAlone(m_context.connection(), group.Number,
                                   m_context.captions().ReservationCaption().toLower());
        QString number =
            draw("NextCustInvNum", kFirstCustomerInvoice, [this](const QString& c) { return NextFreeGroupInvoice(c); });
        RecordGroup(*work, number);
        return number;
    });
    group = std::move(*work);
    m_context.gParameters->NextCustInvNum = IncrementCode(DocumentNumber);
}

void clsInvUpdateRavlon::UpdateSubhire(clsSubhire& subhire)
{
    const QString word = m_context.captions().SubhireCaption();
    std::optional<clsSubhire> work;
    RunInvoicing(m_context.connection(), SupplierInvoiceTurns(), DocumentNumber, ErrorDescription, [&] {
        work.emplace(subhire);
        Recordset rs = m_context.connection().OpenRecordset(
            QStringLiteral("SELECT Invoiced, InvoiceNum FROM Subhires WHERE [Number] = ?"), {subhire.Number});
        if (rs.eof())
            throw Refusal(QStringLiteral("This ") + word.toLower() +
                          QStringLiteral(" has not been saved and cannot be invoiced."));
        if (rs.field(0).toBool())
            throw Refusal(QStringLiteral("This ") + word.toLower() +
                          QStringLiteral(" has already been invoiced (invoice ") + rs.field(1).toString().trimmed() +
                          QStringLiteral(")."));
        // The total is read from the caller's values in the copy, not from the database.
        if (work->GetInvoiceInclTotal() <= Money())
            throw Refusal(QStringLiteral("A ") + word +
                          QStringLiteral(" Invoice with a total of 0 or less cannot be updated."));
        QString number = draw("NextSuppInvNum", kFirstSupplierInvoice,
                              [this](const QString& c) { return NextFreeSubhireInvoice(c); });
        RecordSubhire(*work, number);
        return number;
    });
    subhire = std::move(*work);
    // As for customers, the in-memory next supplier number follows the stored column.
    m_context.gParameters->NextSuppInvNum = IncrementCode(DocumentNumber);
}

}  // namespace rvh
