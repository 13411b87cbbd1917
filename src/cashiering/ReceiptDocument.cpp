/*
 * Builds the printed receipt of one transaction as HTML through HtmlReport. It adds, in order: a
 * header of company details from the parameters, a titled heading, a facts table (receipt number,
 * customer, reservation or contract), the lines table closed by the tender and VAT rows, and a
 * footer with cashier, date, time and shift. Data comes from the transaction itself plus queries
 * on Bookings, Item, Rates and the shift's user over the context's open connection. addLines walks
 * nested transaction lines depth first, so sub-lines follow their parent with a deeper indent.
 */
#include "ReceiptDocument.h"

#include "AuditLog.h"
#include "Context.h"
#include "DataAccess.h"
#include "Reports.h"
#include "Transactions.h"
#include "customers/Customer.h"

namespace rvh {

namespace {

QString rateDescription(Connection& c, const QString& rate)
{
    // The rate is matched with LIKE and only the first row is read; the rate code itself stands in
    // when no row is found or its description is empty, so every line has some text.
    Recordset rs = c.OpenRecordset(QStringLiteral("SELECT Description FROM Rates WHERE Code LIKE ?"), {rate});
    const QString description = rs.eof() ? QString() : rs.field(0).toString();
    return description.isEmpty() ? rate : description;
}

void addLines(Connection& c, const collTransactionLines& lines, QList<QStringList>& rows, const QString& indent)
{
    // One row per line, then that line's own Lines recursively with two more spaces of indent: a
    // line with two sub-lines gives three rows, the parent unindented and the children at two
    // spaces. Each row costs one Rates query.
    for (const clsTransactionLine& line : lines) {
        rows << QStringList{line.Qty().format(), indent + rateDescription(c, line.Rate()),
                            FormatAmountGrouped(line.InclAmount())};
        addLines(c, line.Lines, rows, indent + QStringLiteral("  "));
    }
}

}  // namespace

// Throws DatabaseError before building anything when there is no connection; parameters and
// captions are optional, each with a fallback such as "Receipt" for the title and "Customer" for
// the caption.
QString ReceiptHtml(Context& context, const clsTransaction& t)
{
    if (!context.gConnection)
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    Connection& c = *context.gConnection;
    const QString company = context.gParameters ? context.gParameters->CompanyName : QString();
    HtmlReport report(company.isEmpty() ? QStringLiteral("Receipt") : company);
    if (context.gParameters) {
        const clsParameters& p = *context.gParameters;
        QList<QStringList> header;
        for (int i = 1; i <= 5; ++i)
            if (!p.Address(i).isEmpty())
                header << QStringList{p.Address(i)};
        if (!p.Tel.isEmpty())
            header << QStringList{QStringLiteral("Tel : ") + p.Tel};
        if (!p.TaxNumber.isEmpty())
            header << QStringList{p.TaxCaption() + QStringLiteral(" No : ") + p.TaxNumber};
        if (!header.isEmpty())
            report.facts(header);
    }
    // A receipt says what it is: the type's own name ("Acc Payments") is for the books.
    QString title = t.TransactionType() == kTransPayouts            ? QStringLiteral("Refund")
                    : t.TransactionType() == kTransPaymentReversals ? QStringLiteral("Payment Reversal")
                                                                    : QStringLiteral("Receipt");
    // Example: a void pay-out with document number 12 is headed "Refund 12 - TRANSACTION VOID".
    if (!t.DocumentNum().isEmpty())
        title += QLatin1Char(' ') + t.DocumentNum();
    if (t.IsVoid())
        title += QStringLiteral(" - TRANSACTION VOID");
    report.heading(title, 2);

    // Who paid, and for what.
    QList<QStringList> about;
    QString customerCode = t.CustCode();
    QString customerName;
    QString paidFor;
    // A reservation number takes precedence: when both it and a contract number are set, only the
    // reservation is shown.
    if (t.BookingNum() > 0) {
        const QString word = context.userCaptions.ReservationCaption;
        paidFor = word + QLatin1Char(' ') + QString::number(t.BookingNum());
        Recordset rs = c.OpenRecordset(QStringLiteral("SELECT B.ClientCode, B.ClientDescription, B.ItemCode, "
                                                      "B.ArrivalDate, B.DepartureDate, I.Description "
                                                      "FROM Bookings B LEFT JOIN Item I ON I.Code = B.ItemCode "
                                                      "WHERE B.BookingNumber = ?"),
                                       {t.BookingNum()});
        if (!rs.eof()) {
            // The reservation's client fills in a missing customer code; its name is used only
            // when the codes agree ignoring case, otherwise the name is looked up from the
            // customer record below.
            if (customerCode.isEmpty())
                customerCode = rs.field(0).toString();
            if (customerCode.compare(rs.field(0).toString(), Qt::CaseInsensitive) == 0)
                customerName = rs.field(1).toString();
            QString item = rs.field(2).toString();
            // The item's description, when the join found one, is added in brackets, followed by
            // arrival and departure dates as dd/MM/yyyy.
            if (!rs.field(5).toString().isEmpty())
                item += QStringLiteral(" (") + rs.field(5).toString() + QLatin1Char(')');
            paidFor += QStringLiteral(": ") + item + QLatin1Char(' ') +
                       rs.field(3).toDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
                       rs.field(4).toDate().toString(QStringLiteral("dd/MM/yyyy"));
        }
        rs.close();
        about << QStringList{word + QStringLiteral(" :"), QString::number(t.BookingNum())};
    } else if (t.ContractNum() > 0) {
        paidFor = QStringLiteral("Contract ") + QString::number(t.ContractNum());
        about << QStringList{QStringLiteral("Contract :"), QString::number(t.ContractNum())};
    }
    // The customer record is loaded only when no name came from the reservation; if loading fails,
    // the code alone is shown.
    if (!customerCode.isEmpty() && customerName.isEmpty()) {
        clsCustomer customer(context);
        if (customer.LoadFromId(customerCode))
            customerName = customer.Description;
    }
    // Prepending the customer and then the receipt number puts the receipt number first, the
    // customer second and the reservation or contract row last.
    if (!customerCode.isEmpty())
        about.prepend(QStringList{
            (context.gCaptions ? context.gCaptions->CustomerCaption() : QStringLiteral("Customer")) +
                QStringLiteral(" :"),
            customerName.isEmpty() ? customerCode
                                   : customerName + QStringLiteral(" (") + customerCode + QLatin1Char(')')});
    about.prepend(QStringList{QStringLiteral("Receipt Number :"), t.DocumentNum()});
    report.facts(about);

    // The lines name what was paid for one by one; what the amount holds beyond them is the
    // hire itself (or the account), so it gets a line of its own and the lines add up.
    QList<QStringList> rows;
    addLines(c, t.Lines, rows, QString());
    // Example: Price1 500.00 with lines totalling 120.00 gives a first row of 380.00, described by
    // paidFor or else the type description, so the rows add up to the total. With no lines at all
    // this row carries the whole amount, even when it is zero.
    const Money rest = t.Price1() - t.Lines.GetInclTotal();
    if (rows.isEmpty() || !rest.isZero()) {
        QString description = paidFor.isEmpty() ? t.TypeDescription() : paidFor;
        rows.prepend(QStringList{QStringLiteral("1.00"), description, FormatAmountGrouped(rest)});
    }
    // The tender and the tax close the lines' table, their amounts in its amount column.
    QList<QStringList> closing;
    // A tender part gets a row only when it is non-zero. Its detail is trimmed and dropped when
    // blank, so a card with no type and number shows just "Credit Card :". The empty first cell
    // keeps the label under Description and the amount under Amount.
    const auto add = [&](const QString& label, Money amount, const QString& detail = QString()) {
        if (!amount.isZero())
            closing << QStringList{
                QString(),
                label +
                    (detail.trimmed().isEmpty() ? QString()
                                                : QStringLiteral(" (") + detail.trimmed() + QLatin1Char(')')) +
                    QStringLiteral(" :"),
                FormatAmountGrouped(amount)};
    };
    add(QStringLiteral("Cash"), t.CashAmount());
    add(QStringLiteral("Credit Card"), t.CreditCardAmount(),
        t.CreditCardType() + QLatin1Char(' ') + t.CreditCardNumber());
    add(QStringLiteral("Cheque"), t.ChequeAmount(), t.ChequeNumber());
    add(QStringLiteral("Bank Transfer"), t.BankTransferAmount(),
        t.BankType() + QLatin1Char(' ') + t.BankAccountNumber());
    add(QStringLiteral("Voucher"), t.VoucherAmount());
    add(QStringLiteral("Change"), t.ChangeAmount());
    LineTax tax(context);
    // VAT comes only from the lines: their inclusive total less their exclusive total under
    // LineTax, so the remainder row above adds none. This row is printed even at 0.00.
    const Money vat = t.Lines.GetInclTotal() - t.Lines.GetExclTotal(tax);
    closing << QStringList{QString(), QStringLiteral("Vat Total :"), FormatAmountGrouped(vat)};
    // Columns 0 and 2 (Qty and Amount) are right-aligned; the total row shows Price1 itself rather
    // than a sum of the rows.
    report.table({QStringLiteral("Qty"), QStringLiteral("Description"), QStringLiteral("Amount")}, rows, {0, 2},
                 {QString(), QStringLiteral("Total :"), FormatAmountGrouped(t.Price1())}, closing);

    // The cashier of the shift, also when someone else reprints it.
    Recordset cashier = c.OpenRecordset(QStringLiteral("SELECT U.UserName FROM TransactionShift TS INNER JOIN Users U "
                                                       "ON TS.UserID = U.UserId WHERE TS.ShiftNumber LIKE ?"),
                                        {t.ShiftNumber()});
    // The cashier is found through the transaction's own shift rather than the logged-in user,
    // falling back to kDefaultUserName when the shift or its user is not found.
    const QString user = cashier.eof() ? kDefaultUserName : cashier.field(0).toString();
    cashier.close();
    // The receipt number heads the receipt; the footer says who took it, when and in which shift.
    report.facts({{QStringLiteral("User :"), user},
                  {QStringLiteral("Date :"), t.PaymentDate().date().toString(QStringLiteral("dd/MM/yyyy"))},
                  {QStringLiteral("Time :"), t.CreationTimeStamp().time().toString(QStringLiteral("HH:mm:ss"))},
                  {QStringLiteral("Shift Number :"), t.ShiftNumber()}});
    // In the footer above, the date comes from PaymentDate and the time from CreationTimeStamp, so
    // the two can belong to different moments.
    return report.html();
}

}  // namespace rvh
