/*
 * Finds the additional-cost lines of open reservations whose charged price per unit differs from
 * their rate's price now, reports them as HTML and can reprice them. staleLines runs one joined
 * query and is the single test behind both public readers. FindIncorrectRates keeps only the
 * displayed part of each line. UpdateIncorrectRates runs the query again inside its transaction,
 * so lines that changed after the list was shown are judged afresh before being rewritten.
 */
#include "RateCheck.h"

#include "Context.h"
#include "DataAccess.h"
#include "Tax.h"

#include <QLocale>
#include <QSet>

namespace rvh {

namespace {

struct StaleLine {
    // The ReservationAdditionalCosts row Id, the key the update writes by.
    qint64 id = 0;
    IncorrectRate rate;
    double qty = 0;
    // The line's own tax percentage, which repricing uses instead of the rate's tax code.
    Money taxPerc;
    bool rateAllowsTax = false;
};

// The unit price is compared to four decimals, as money is kept: a line of 3 at 33.3333
// stored as 99.9999 is not stale.
std::vector<StaleLine> staleLines(Connection& connection)
{
    // A quantity of zero is excluded, which also keeps the division by qty below from dividing by
    // zero. Bookings whose Status is like the bound "C", or that are invoiced, are left out. Rows
    // come ordered by reservation, then Id.
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT rac.Id, rac.ReservationNum, r.Rate, r.[Code], r.AllowTax, rac.InclCharge, rac.Qty, "
                       "rac.TaxPerc FROM Rates r INNER JOIN (ReservationAdditionalCosts rac INNER JOIN Bookings b "
                       "ON rac.ReservationNum = b.BookingNumber) ON r.[Code] = rac.RateCode "
                       "WHERE rac.Qty <> 0 AND b.Status NOT LIKE ? AND b.Invoiced = False "
                       "ORDER BY rac.ReservationNum, rac.Id"),
        {QStringLiteral("C")});
    std::vector<StaleLine> lines;
    for (; !rs.eof(); rs.moveNext()) {
        StaleLine line;
        line.id = rs.field(QStringLiteral("Id")).toLong();
        line.qty = rs.field(QStringLiteral("Qty")).toDouble();
        line.rate.ReservationNum = rs.field(QStringLiteral("ReservationNum")).toLong();
        line.rate.Code = rs.field(QStringLiteral("Code")).toString();
        line.rate.Rate = rs.field(QStringLiteral("Rate")).toMoney();
        // The charged unit price is the included charge over the quantity. InclCharge 250 at Qty 2
        // gives 125; against a rate of 120 the line differs and is kept.
        line.rate.AddRate = Money::fromDouble(rs.field(QStringLiteral("InclCharge")).toMoney().toDouble() / line.qty);
        line.taxPerc = rs.field(QStringLiteral("TaxPerc")).toMoney();
        line.rateAllowsTax = rs.field(QStringLiteral("AllowTax")).toBool();
        if (line.rate.AddRate != line.rate.Rate)
            lines.push_back(std::move(line));
    }
    return lines;
}

QString cell(const QString& text, bool number = false)
{
    // Every cell's text is HTML-escaped, and number cells are right-aligned.
    return (number ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + text.toHtmlEscaped() +
           QStringLiteral("</td>");
}

}  // namespace

std::vector<IncorrectRate> FindIncorrectRates(Context& context)
{
    std::vector<IncorrectRate> rates;
    for (StaleLine& line : staleLines(context.connection()))
        rates.push_back(std::move(line.rate));
    return rates;
}

int UpdateIncorrectRates(Context& context, const QList<qint64>& reservations)
{
    Connection& connection = context.connection();
    const bool taxAllow = context.parameters().TaxAllow;
    // A set, so each stale line's reservation is looked up directly; a reservation listed twice
    // counts once.
    const QSet<qint64> chosen(reservations.begin(), reservations.end());
    return runInTransaction(connection, [&] {
        int changed = 0;
        for (const StaleLine& line : staleLines(connection)) {
            if (!chosen.contains(line.rate.ReservationNum))
                continue;
            // The new included charge is the rate's price now times the quantity: 120 at Qty 2
            // gives 240.
            const Money incl = line.rate.Rate * line.qty;
            // The line keeps the tax percentage it was charged with.
            const TaxTypeList lineTax{{{0, line.taxPerc, QString()}}};
            // A one-entry tax list under code 0 carries the line's percentage. The excluded charge
            // is derived from it only when the company and the rate both allow tax; otherwise it
            // equals the included charge.
            const Money excl = taxAllow && line.rateAllowsTax ? ExclFromIncl(lineTax, incl, 0) : incl;
            // changed adds up what each UPDATE returns, and that total is the function's result.
            changed += connection.ExecuteSql(
                QStringLiteral("UPDATE ReservationAdditionalCosts SET InclCharge = ?, ExclCharge = ? WHERE Id = ?"),
                {QVariant::fromValue(incl), QVariant::fromValue(excl), line.id});
        }
        return changed;
    });
}

QString IncorrectRatesReport(Context& context, const std::vector<IncorrectRate>& rates)
{
    const clsCaptions& captions = context.captions();
    // Use4Decimals sets the precision of both price columns.
    const bool fourDecimals = context.parameters().Use4Decimals;
    const QString title = QStringLiteral("INCORRECT RATES REPORT");
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + title +
                   QStringLiteral("</title>\n</head>\n<body>\n<h2>") + title + QStringLiteral("</h2>\n<p>") +
                   context.parameters().CompanyName.toHtmlEscaped() + QStringLiteral("<br>") +
                   QLocale().toString(context.clock().today(), QLocale::LongFormat).toHtmlEscaped() +
                   QStringLiteral("</p>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr><th>") +
                   captions.ReservationCaption().toHtmlEscaped() + QStringLiteral("</th><th>") +
                   captions.RateCaption().toHtmlEscaped() + QStringLiteral("</th><th>Current ") +
                   captions.RateCaption().toHtmlEscaped() + QStringLiteral("</th><th>Charged ") +
                   captions.RateCaption().toHtmlEscaped() + QStringLiteral("</th></tr>\n");
    // One row per entry, in the order given: reservation, rate code, price now, price charged.
    for (const IncorrectRate& r : rates)
        html += QStringLiteral("<tr>") + cell(QString::number(r.ReservationNum), true) + cell(r.Code) +
                cell(r.Rate.format(fourDecimals), true) + cell(r.AddRate.format(fourDecimals), true) +
                QStringLiteral("</tr>\n");
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

}  // namespace rvh
