/*
 * Builds the three reports of a cashier shift and closes a shift from its cash-up. The takings
 * summary and the detailed shift summary are loaded from the connection into the plain structs of
 * the header, then rendered by the matching Html functions through HtmlReport. LoadShiftHeading
 * and addHeading give every report the same heading block. CashUpOf works only on a TakingsSummary
 * from BuildTakingsSummary, whose "CASH" section it reads. CloseShiftWithCashUp checks the counts,
 * the shift and the user inside one runInTransaction call before handing the closing total to
 * clsUser::CloseShift.
 */
#include "ShiftReports.h"

#include "AuditLog.h"
#include "Context.h"
#include "DataAccess.h"
#include "Reports.h"
#include "Shifts.h"
#include "TransactionData.h"
#include "TransactionTypes.h"
#include "Transactions.h"

#include <functional>

namespace rvh {

namespace {

// Each part is trimmed and blank parts are dropped, so a missing card type leaves no stray space:
// {"VISA ", "  "} gives "VISA", {" VISA", "1234"} gives "VISA 1234", and all blank gives "".
QString joined(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(QLatin1Char(' '));
}

// An invalid time gives an empty cell rather than any text.
QString dateTimeText(const QDateTime& at)
{
    return at.isValid() ? at.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

// The company heading is left out when the name is empty. An invalid ShiftEnd, which
// LoadShiftHeading sets for an open shift, is shown as "Open".
void addHeading(HtmlReport& report, const ShiftHeading& shift, const QString& companyName)
{
    if (!companyName.isEmpty())
        report.heading(companyName, 2);
    report.facts({{QStringLiteral("Shift Number :"), shift.ShiftNumber},
                  {QStringLiteral("User :"), shift.UserName},
                  {QStringLiteral("Shift Start :"), dateTimeText(shift.ShiftStart)},
                  {QStringLiteral("Shift End :"),
                   shift.ShiftEnd.isValid() ? dateTimeText(shift.ShiftEnd) : QStringLiteral("Open")}});
}

// One section of the detailed summary from its query; the amount is the last column read.
ShiftSummarySection section(Connection& c, const QString& title, const QStringList& headings, const QString& sql,
                            const QVariantList& params, const std::function<QStringList(const Recordset&)>& cells)
{
    // The total starts from a zero Money. Each query must name its amount column "Amount" and
    // cells must return one cell fewer than headings, since the formatted amount is appended as
    // the last cell.
    ShiftSummarySection s{title, headings, {}, Money()};
    Recordset rs = c.OpenRecordset(sql, params);
    for (; !rs.eof(); rs.moveNext()) {
        const Money amount = rs.field(QStringLiteral("Amount")).toMoney();
        QStringList row = cells(rs);
        row << FormatAmount(amount);
        s.Rows.push_back(row);
        s.Total += amount;
    }
    return s;
}

// Transactions of the shift that are not void, with the reservation's item and customer.
const QString kShiftTransactions = QStringLiteral(
    "SELECT TH.Id, TH.DocumentNum, TH.TransactionType, TH.BookingNum, TH.CustCode, TH.Price1 AS Amount, "
    "B.ItemCode, B.ClientDescription "
    "FROM (TransactionHeader TH LEFT JOIN TransactionDeletedPayments TDP ON TDP.TransId = TH.Id) "
    "LEFT JOIN Bookings B ON B.BookingNumber = TH.BookingNum "
    "WHERE TH.ShiftNumber LIKE ? AND TDP.TransId IS NULL AND ");

// A booking number of zero or below gives an empty cell, so transactions with no reservation show
// a blank Reservation column.
QString reservationText(const Recordset& rs)
{
    const qint64 number = rs.field(QStringLiteral("BookingNum")).toLong();
    return number > 0 ? QString::number(number) : QString();
}

}  // namespace

// When no shift matches, the heading keeps only the number passed in, with an empty user name and
// invalid times, so the end is shown as "Open". A true Status marks an open shift, whose end is
// cleared. A missing user row gives kDefaultUserName.
ShiftHeading LoadShiftHeading(Context& context, const QString& shiftNumber)
{
    ShiftHeading heading;
    heading.ShiftNumber = shiftNumber;
    clsTransactionShift shift(context);
    if (!shift.LoadFromNumber(shiftNumber))
        return heading;
    heading.ShiftNumber = shift.ShiftNumber;
    heading.ShiftStart = shift.ShiftStart;
    heading.ShiftEnd = shift.Status ? QDateTime() : shift.ShiftEnd;
    Recordset rs = context.connection().OpenRecordset(QStringLiteral("SELECT UserName FROM Users WHERE UserId = ?"),
                                                      {shift.UserID});
    heading.UserName = rs.eof() ? kDefaultUserName : rs.field(0).toString();
    return heading;
}

// Linear search on the exact title. An unknown title throws Error instead of returning an empty
// section.
const TakingsSection& TakingsSummary::Section(const QString& title) const
{
    for (const TakingsSection& s : Sections)
        if (s.Title == title)
            return s;
    throw Error(QStringLiteral("There is no section %1.").arg(title));
}

TakingsSummary BuildTakingsSummary(Context& context, const QString& shiftNumber)
{
    TakingsSummary summary;
    summary.Shift = LoadShiftHeading(context, shiftNumber);
    // The five sections are always created, in this order, which must match the order of the
    // methods and details arrays below, because index m picks the section.
    for (const char* title : {"CASH", "CREDIT CARD", "CHEQUE", "BANK TRANSFER", "VOUCHER"})
        summary.Sections.push_back({QString::fromLatin1(title), {}, Money()});

    // Only PaymentType 0 transactions are read, ordered by type and then Id, so each section's
    // lines keep that order.
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT * FROM TransactionHeader WHERE PaymentType = 0 AND ShiftNumber LIKE ? "
                       "ORDER BY TransactionType, Id"),
        {shiftNumber});
    // The rows are taken into the collection first, so the recordset can be closed before any
    // amount is read.
    collTransactions transactions = dlTransactions(context).FindTransactionsFromRecordset(rs);
    rs.close();
    for (const clsTransaction& t : transactions) {
        if (t.IsVoid())
            continue;
        // A split tender is counted under each of its methods at that method's part;
        // the change handed back leaves the drawer with the cash.
        const Money methods[] = {t.CashAmount() - t.ChangeAmount(), t.CreditCardAmount(), t.ChequeAmount(),
                                 t.BankTransferAmount(), t.VoucherAmount()};
        const QString details[] = {QString(), joined({t.CreditCardType(), t.CreditCardNumber()}), t.ChequeNumber(),
                                   joined({t.BankType(), t.BankAccountNumber()}), QString()};
        // Worked example: cash 100.00 with change 20.00 and card 30.00 gives a CASH line of 80.00
        // and a CREDIT CARD line of 30.00, and adds 110.00 to the summary total. Zero parts add no
        // line. A negative part, such as change above the cash, is not zero, so it is listed and
        // subtracted.
        for (size_t m = 0; m < std::size(methods); ++m) {
            if (methods[m].isZero())
                continue;
            TakingsSection& s = summary.Sections[m];
            s.Lines.push_back(
                {t.Id(), t.DocumentNum(), TransactionTypeName(t.TransactionType()), details[m], methods[m]});
            s.Total += methods[m];
            summary.Total += methods[m];
        }
    }
    return summary;
}

// Every section is printed, an empty one with only its 0.00 total row. Column 4, the amount, is
// right-aligned.
QString TakingsSummaryHtml(const TakingsSummary& summary, const QString& companyName)
{
    HtmlReport report(kTakingsSummaryTitle);
    addHeading(report, summary.Shift, companyName);
    for (const TakingsSection& s : summary.Sections) {
        report.heading(s.Title, 3);
        QList<QStringList> rows;
        for (const TakingsLine& line : s.Lines)
            rows << QStringList{QString::number(line.TransactionId), line.DocumentNum, line.TypeName, line.Detail,
                                FormatAmount(line.Amount)};
        report.table({QStringLiteral("Trans #"), QStringLiteral("Document"), QStringLiteral("Type"),
                      QStringLiteral("Details"), QStringLiteral("Amount")},
                     rows, {4}, {QStringLiteral("Total"), QString(), QString(), QString(), FormatAmount(s.Total)});
    }
    report.facts({{QStringLiteral("Total Takings :"), FormatAmount(summary.Total)}});
    return report.html();
}

// Each section's query runs in a fixed order, and only sections with rows are kept. Void
// transactions are left out of every section except "Voids" through the deleted-payments join.
// kShiftTransactions ends in "AND ", so each caller appends its own condition and ORDER BY. Its
// column indexes are 1 DocumentNum, 4 CustCode, 6 ItemCode and 7 ClientDescription.
ShiftSummary BuildShiftSummary(Context& context, const QString& shiftNumber)
{
    Connection& c = context.connection();
    ShiftSummary summary;
    summary.Shift = LoadShiftHeading(context, shiftNumber);
    const QVariantList shift{shiftNumber};
    const auto typeName = [](const Recordset& rs) {
        return TransactionTypeName(rs.field(QStringLiteral("TransactionType")).toInt());
    };
    const QStringList docCustomer{QStringLiteral("Document"), QStringLiteral("Customer"), QStringLiteral("Amount")};
    const QStringList docTypeReservation{QStringLiteral("Document"), QStringLiteral("Type"),
                                         QStringLiteral("Reservation"), QStringLiteral("Customer"),
                                         QStringLiteral("Amount")};

    std::vector<ShiftSummarySection> all;
    // Sales are counted sale lines grouped by rate, with account (PaymentType 1) and in-house
    // (PaymentType 2) sales left to their own sections below.
    all.push_back(section(
        c, QStringLiteral("Sales"),
        {QStringLiteral("Rate"), QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Amount")},
        QStringLiteral("SELECT TL.Rate, R.Description, SUM(TL.Qty) AS Qty, SUM(TL.InclAmount) AS Amount "
                       "FROM ((TransactionLines TL INNER JOIN TransactionHeader TH ON TL.TransId = TH.Id) "
                       "LEFT JOIN TransactionDeletedPayments TDP ON TDP.TransId = TH.Id) "
                       "LEFT JOIN Rates R ON R.Code = TL.Rate "
                       "WHERE TH.ShiftNumber LIKE ? AND TH.TransactionType = 0 AND TH.PaymentType <> 1 "
                       "AND TH.PaymentType <> 2 AND TDP.TransId IS NULL "
                       "GROUP BY TL.Rate, R.Description ORDER BY TL.Rate"),
        shift, [](const Recordset& rs) {
            // The summed quantity is read as Money so that its format() prints a fractional
            // quantity.
            return QStringList{rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toMoney().format()};
        }));
    all.push_back(
        section(c, QStringLiteral("Account Sales"), docCustomer,
                kShiftTransactions + QStringLiteral("TH.TransactionType = 0 AND TH.PaymentType = 1 ORDER BY TH.Id"),
                shift, [](const Recordset& rs) {
                    return QStringList{rs.field(1).toString(), rs.field(4).toString()};
                }));
    all.push_back(
        section(c, QStringLiteral("In-House Sales"),
                {QStringLiteral("Document"), QStringLiteral("Reservation"), QStringLiteral("Item"),
                 QStringLiteral("Customer"), QStringLiteral("Amount")},
                kShiftTransactions + QStringLiteral("TH.TransactionType = 0 AND TH.PaymentType = 2 ORDER BY TH.Id"),
                shift, [](const Recordset& rs) {
                    return QStringList{rs.field(1).toString(), reservationText(rs), rs.field(6).toString(),
                                       rs.field(7).toString()};
                }));
    // Shared by the payment, deposit and negative-receipt sections. It reads the type by column
    // name, which kShiftTransactions selects.
    const auto byReservation = [&](const Recordset& rs) {
        return QStringList{rs.field(1).toString(), typeName(rs), reservationText(rs), rs.field(4).toString()};
    };
    all.push_back(section(c, QStringLiteral("Account Payments"), docTypeReservation,
                          kShiftTransactions + QStringLiteral("TH.TransactionType IN (1, 2, 11) ORDER BY TH.Id"), shift,
                          byReservation));
    all.push_back(section(c, QStringLiteral("Deposits"), docTypeReservation,
                          kShiftTransactions + QStringLiteral("TH.TransactionType IN (3, 4, 5, 6) "
                                                              "ORDER BY TH.TransactionType, TH.BookingNum, TH.Id"),
                          shift, byReservation));
    all.push_back(section(c, QStringLiteral("Unallocated Funds"), docCustomer,
                          kShiftTransactions + QStringLiteral("TH.TransactionType = 8 ORDER BY TH.Id"), shift,
                          [](const Recordset& rs) {
                              return QStringList{rs.field(1).toString(), rs.field(4).toString()};
                          }));
    all.push_back(section(c, QStringLiteral("Negative Receipts"), docTypeReservation,
                          kShiftTransactions + QStringLiteral("TH.TransactionType = 10 ORDER BY TH.Id"), shift,
                          byReservation));
    // Pay-outs, reversals and the kinds known only to the accounting export are still money of the shift.
    all.push_back(section(
        c, QStringLiteral("Other Transactions"), docTypeReservation,
        kShiftTransactions + QStringLiteral("(TH.TransactionType IN (7, 9) OR TH.TransactionType >= 12) "
                                            "ORDER BY TH.TransactionType, TH.Id"),
        shift, [](const Recordset& rs) {
            // A type with no name, such as 12, is shown as "Type 12", so rows still appear for
            // types the name table does not cover.
            const int type = rs.field(QStringLiteral("TransactionType")).toInt();
            const QString name = TransactionTypeName(type);
            return QStringList{rs.field(1).toString(), name.isEmpty() ? QStringLiteral("Type %1").arg(type) : name,
                               reservationText(rs), rs.field(4).toString()};
        }));
    // Voids are matched on the deleted payment's ShiftNum, not on the transaction's shift. The
    // amount is the voided amount, and the first heading is blank above the "TRANSACTION VOID"
    // marker cell.
    all.push_back(section(c, QStringLiteral("Voids"),
                          {QString(), QStringLiteral("Document"), QStringLiteral("Type"), QStringLiteral("Reason"),
                           QStringLiteral("Amount")},
                          QStringLiteral("SELECT TH.DocumentNum, TH.TransactionType, TDP.Reason, TDP.Amount "
                                         "FROM TransactionDeletedPayments TDP INNER JOIN TransactionHeader TH "
                                         "ON TDP.TransId = TH.Id WHERE TDP.ShiftNum LIKE ? ORDER BY TDP.Id"),
                          shift, [&](const Recordset& rs) {
                              return QStringList{QStringLiteral("TRANSACTION VOID"), rs.field(0).toString(),
                                                 typeName(rs), rs.field(2).toString()};
                          }));
    // Removed lines come from the delete log in time order. The log's InclAmount is aliased to
    // Amount for section().
    all.push_back(section(c, QStringLiteral("Removed Items"),
                          {QStringLiteral("Time"), QStringLiteral("Trans #"), QStringLiteral("Item"),
                           QStringLiteral("Reason"), QStringLiteral("Amount")},
                          QStringLiteral("SELECT [TimeStamp], TransId, ItemDeleted, Reason, InclAmount AS Amount "
                                         "FROM TransactionDeleteLog WHERE ShiftNum LIKE ? ORDER BY [TimeStamp]"),
                          shift, [](const Recordset& rs) {
                              return QStringList{dateTimeText(rs.field(0).toDateTime()), rs.field(1).toString(),
                                                 rs.field(2).toString(), rs.field(3).toString()};
                          }));
    // Sections without rows are dropped. The moved-from entries left in all are discarded with it.
    for (ShiftSummarySection& s : all)
        if (!s.Rows.empty())
            summary.Sections.push_back(std::move(s));
    return summary;
}

// The "no transactions" paragraph appears only when every section was dropped as empty.
QString ShiftSummaryHtml(const ShiftSummary& summary, const QString& companyName)
{
    HtmlReport report(kShiftSummaryTitle);
    addHeading(report, summary.Shift, companyName);
    if (summary.NoTransactions())
        report.paragraph(kNoTransactionsInShift);
    for (const ShiftSummarySection& s : summary.Sections) {
        report.heading(s.Title, 3);
        QList<QStringList> rows(s.Rows.begin(), s.Rows.end());
        // The footer has one empty cell per heading, then "Total" goes first and the total last.
        // Every heading list here has at least three entries, so the two never overwrite each
        // other. The last column is the one right-aligned.
        QStringList footer(s.Headings.size());
        footer.first() = QStringLiteral("Total");
        footer.last() = FormatAmount(s.Total);
        report.table(s.Headings, rows, {int(s.Headings.size()) - 1}, footer);
    }
    return report.html();
}

CashUp CashUpOf(const TakingsSummary& summary, Money cash, Money cashFloat)
{
    CashUp cashUp;
    cashUp.Cash = cash;
    cashUp.Float = cashFloat;
    cashUp.Balancing = summary.Total;
    cashUp.OtherTakings = summary.Total - summary.Section(QStringLiteral("CASH")).Total;
    return cashUp;
}

void CloseShiftWithCashUp(Context& context, const QString& shiftNumber, const CashUp& cashUp)
{
    // Negative counts are refused before any database work is done.
    if (cashUp.Cash < Money() || cashUp.Float < Money())
        throw Refusal(QStringLiteral("The cash and the float cannot be less than 0.00."));
    // gUser is dereferenced without a check, so a current user must be set.
    clsUser& user = *context.gUser;
    runInTransaction(context.connection(), [&] {
        clsTransactionShift shift(context);
        // The shift is reloaded inside the transaction, so the open-state and owner checks see its
        // current row. A shift that is missing, closed, or owned by another user without
        // supervisor rights is refused before CloseShift is reached.
        if (!shift.LoadFromNumber(shiftNumber))
            throw Refusal(QStringLiteral("There is no shift %1.").arg(shiftNumber));
        if (!shift.Status)
            throw Refusal(QStringLiteral("The shift %1 has already been closed.").arg(shift.ShiftNumber));
        if (shift.UserID != user.UserId && !IsShiftSupervisor(user))
            throw Refusal(QStringLiteral("Only a supervisor can cash up the shift of another user."));
        user.CloseShift(shift.ShiftNumber, cashUp.ClosingTotal());
    });
}

// The method table shows only each section's total. The facts repeat the counted figures and the
// derived closing, balancing and short/over amounts, followed by two blank signature lines.
QString CashUpHtml(const TakingsSummary& summary, const CashUp& cashUp, const QString& companyName)
{
    HtmlReport report(QStringLiteral("Cash Up"));
    addHeading(report, summary.Shift, companyName);
    QList<QStringList> methods;
    for (const TakingsSection& s : summary.Sections)
        methods << QStringList{s.Title, FormatAmount(s.Total)};
    report.table({QStringLiteral("Method"), QStringLiteral("Takings")}, methods, {1},
                 {QStringLiteral("Total"), FormatAmount(summary.Total)});
    report.facts({{QStringLiteral("Cash :"), FormatAmount(cashUp.Cash)},
                  {QStringLiteral("Float :"), FormatAmount(cashUp.Float)},
                  {QStringLiteral("Closing Total :"), FormatAmount(cashUp.ClosingTotal())},
                  {QStringLiteral("Balancing Total :"), FormatAmount(cashUp.Balancing)},
                  {QStringLiteral("Short / Over :"), FormatAmount(cashUp.ShortOver())}});
    report.signatureLine(QStringLiteral("Cashier Signature :"));
    report.signatureLine(QStringLiteral("Supervisor Signature :"));
    return report.html();
}

}  // namespace rvh
