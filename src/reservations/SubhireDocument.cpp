/*
 * Builds the HTML of a sub-hire order, confirmation or invoice addressed to its supplier.
 * SubhireDocument sets the title by kind and then appends, in order: the letterhead when the
 * context holds parameters, the addressee block, a table of numbers, dates and invoice references,
 * and the charges table from chargesTable. The invoice kind adds the payments and the balance.
 * Amounts come from the sub-hire's own total methods, and texts taken from the records are escaped
 * before they enter the markup.
 */
#include "SubhireDocument.h"

#include "Captions.h"
#include "Context.h"
#include "Letterhead.h"
#include "Parameters.h"
#include "Subhire.h"
#include "cashiering/Reports.h"
#include "fleet/Supplier.h"

#include <QLocale>

namespace rvh {

namespace {

QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

QString day(const QDate& date)
{
    // The C locale keeps the abbreviated month names in English whatever the system's language; d
    // prints the day without a leading zero.
    return QLocale::c().toString(date, QStringLiteral("d MMM yyyy"));
}

QString row(const QString& label, const QString& value)
{
    // Both the label and the value are escaped here, so callers pass raw text.
    return QStringLiteral("<tr><td style='padding-right:16px'><b>%1</b></td><td>%2</td></tr>")
        .arg(esc(label), esc(value));
}

// The supplier's name and address, as the document is addressed.
QString addressee(Context& context, const clsSubhire& s)
{
    // With no supplier code, no addressee block is written at all.
    if (s.SupplierCode.isEmpty())
        return {};
    clsSupplier supplier(context);
    QStringList lines;
    // An unknown supplier code is printed as it stands. A known supplier with no description falls
    // back to its code.
    if (supplier.LoadFromId(s.SupplierCode)) {
        lines << esc(supplier.Description.isEmpty() ? s.SupplierCode : supplier.Description);
        // Empty address lines are skipped, so no blank lines appear in the block.
        for (int i = 0; i < 5; ++i)
            if (!supplier.Address(i).isEmpty())
                lines << esc(supplier.Address(i));
        if (!supplier.Telephone.isEmpty())
            lines << QStringLiteral("Tel: ") + esc(supplier.Telephone);
        if (!supplier.Fax.isEmpty())
            lines << QStringLiteral("Fax: ") + esc(supplier.Fax);
        if (!supplier.Email.isEmpty())
            lines << QStringLiteral("Email: ") + esc(supplier.Email);
    } else {
        lines << esc(s.SupplierCode);
    }
    // The contact is added whether or not the supplier was found.
    if (!s.Contact.isEmpty())
        lines << QStringLiteral("Attention: ") + esc(s.Contact);
    return QStringLiteral("<p><b>To:</b><br>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

QString chargesTable(clsSubhire& s, const clsCaptions& captions)
{
    // %2 takes the alignment attribute, so one cell template serves left and right cells. arg with
    // two strings fills %1 and %2 in one pass, so a "%2" inside the cell text is not replaced
    // again.
    const QString cell = QStringLiteral("<td style='padding:2px 8px'%2>%1</td>");
    const QString right = QStringLiteral(" align='right'");
    const auto head = [&](const QString& text, bool alignRight = false) {
        return QStringLiteral("<th style='padding:2px 8px'%2>%1</th>").arg(esc(text), alignRight ? right : QString());
    };
    // Tax is shown as incl minus excl, so each row's three amounts always add up.
    const auto amounts = [&](Money excl, Money incl) {
        return cell.arg(esc(FormatAmountGrouped(excl)), right) +
               cell.arg(esc(FormatAmountGrouped(incl - excl)), right) + cell.arg(esc(FormatAmountGrouped(incl)), right);
    };
    QString html =
        QStringLiteral("<h3>Charges</h3><table cellspacing='0' border='1' style='border-collapse:collapse'><tr>");
    html += head(QStringLiteral("Code")) + head(QStringLiteral("Description")) + head(QStringLiteral("Qty"), true) +
            head(QStringLiteral("Excl. Tax"), true) + head(QStringLiteral("Tax"), true) +
            head(QStringLiteral("Amount"), true) + QStringLiteral("</tr>");
    // The hire of the unit for the days charged, at the supplier's price.
    html += QStringLiteral("<tr>") + cell.arg(esc(s.PriceListCode), QString()) +
            cell.arg(esc(captions.SubhireCaption() + QStringLiteral(" of ") + captions.ItemCaption().toLower()),
                     QString()) +
            cell.arg(QString::number(s.DurationCharged), right) + amounts(s.PriceExcl(), s.Price) +
            QStringLiteral("</tr>");
    collSubhireAddCosts& costs = s.AddCosts();
    for (int i = 0; i < costs.Count(); ++i) {
        const clsAddCost& line = costs.Item(i);
        // Remarks, when given, take the place of the rate's description.
        const QString description = line.Remarks.isEmpty() ? line.Description() : line.Remarks;
        html +=
            QStringLiteral("<tr>") + cell.arg(esc(line.RateCode()), QString()) + cell.arg(esc(description), QString());
        // A remark line fills Qty and the three amount columns with empty right-aligned cells, so
        // every row keeps six columns.
        if (line.IsRemarkLine())
            html += cell.arg(QString(), right).repeated(4);
        else
            html += cell.arg(QLocale::c().toString(line.Qty(), 'g', 10), right) + amounts(line.Excl(), line.Amount());
        html += QStringLiteral("</tr>");
    }
    // Each total spans the first five columns and puts its amount under Amount.
    const auto total = [&](const QString& label, Money amount, bool bold = false) {
        const QString text = esc(FormatAmountGrouped(amount));
        return QStringLiteral("<tr><td colspan='5' align='right' style='padding:2px 8px'>%1</td>%2</tr>")
            .arg(esc(label), cell.arg(bold ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text, right));
    };
    // The totals come from the sub-hire's own methods, so they cover Price and every
    // additional-cost line. Tax is incl minus excl, as in GetInvoiceTaxTotal.
    const Money incl = s.GetInvoiceInclTotal();
    const Money excl = s.GetInvoiceExclTotal();
    html += total(QStringLiteral("Total excl. tax"), excl);
    html += total(QStringLiteral("Tax"), incl - excl);
    html += total(QStringLiteral("Total"), incl, true);
    return html + QStringLiteral("</table>");
}

}  // namespace

SubhireDocumentText SubhireDocument(Context& context, clsSubhire& s, SubhireDocumentKind kind)
{
    const clsCaptions& captions = context.captions();
    SubhireDocumentText doc;
    switch (kind) {
    case SubhireDocumentKind::Order:
        doc.title = captions.SubhireCaption() + QStringLiteral(" Order");
        break;
    case SubhireDocumentKind::Confirmation:
        doc.title = QStringLiteral("Confirmation Of ") + captions.SubhireCaption();
        break;
    case SubhireDocumentKind::Invoice:
        doc.title = captions.SubhireCaption() + QStringLiteral(" Invoice");
        break;
    }
    QString html = QStringLiteral("<html><body style='font-family:sans-serif; font-size:10pt'>");
    // The letterhead is left out when the context holds no parameters.
    if (context.gParameters)
        html += LetterheadHtml(*context.gParameters);
    html += QStringLiteral("<h1>%1</h1>").arg(esc(doc.title));
    html += addressee(context, s);
    html += QStringLiteral("<table>");
    html += row(captions.SubhireCaption() + QStringLiteral(" Number"), QString::number(s.Number));
    if (!s.OrderNum.isEmpty())
        html += row(QStringLiteral("Order Number"), s.OrderNum);
    // An empty ReservationNum falls back to the first booking that names the sub-hire. A result of
    // "0", whether stored or found, means none and is not printed.
    const QString reservation = s.ReservationNum.isEmpty() ? QString::number(s.LinkedReservation()) : s.ReservationNum;
    if (!reservation.isEmpty() && reservation != QStringLiteral("0"))
        html += row(captions.ReservationCaption() + QStringLiteral(" Number"), reservation);
    // Item reads the own item if it is not cached yet, so the description matches the current
    // OwnItem.
    if (!s.OwnItem().isEmpty())
        html += row(captions.ItemCaption(), s.OwnItem() + QStringLiteral("  ") + s.Item().Description);
    if (!s.SerialNum.isEmpty())
        html += row(QStringLiteral("Unit Supplied"), s.SerialNum);
    html += row(QStringLiteral("From"), day(s.DateStart));
    html += row(QStringLiteral("To"), day(s.DateEnd));
    html += row(QStringLiteral("Days Charged"), QString::number(s.DurationCharged));
    // The invoice kind alone shows both invoice numbers: the supplier's InvNum and the business's
    // InvoiceNum.
    if (kind == SubhireDocumentKind::Invoice) {
        if (!s.InvNum.isEmpty())
            html += row(captions.SupplierCaption() + QStringLiteral(" Invoice Number"), s.InvNum);
        if (!s.InvoiceNum.isEmpty())
            html += row(QStringLiteral("Our Invoice Number"), s.InvoiceNum);
    }
    html += QStringLiteral("</table>");
    html += chargesTable(s, captions);
    if (kind == SubhireDocumentKind::Invoice) {
        const Money paid = s.GetTotalSupplierPayments();
        html += QStringLiteral("<table>");
        html += row(QStringLiteral("Paid to ") + captions.SupplierCaption().toLower(), FormatAmountGrouped(paid));
        // The balance is the total including tax less payments, so 230.00 with 100.00 paid shows
        // 130.00.
        html += row(QStringLiteral("Balance"), FormatAmountGrouped(s.GetInvoiceInclTotal() - paid));
        html += QStringLiteral("</table>");
    }
    if (!s.Remarks.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(esc(s.Remarks).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    html += QStringLiteral("</body></html>");
    doc.html = html;
    return doc;
}

}  // namespace rvh
