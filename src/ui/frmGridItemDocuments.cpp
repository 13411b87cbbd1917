/*
 * Builds the printable HTML for one reservation in any of the chart's document kinds.
 * ReservationDocument first picks the title and, from the parameters, the header and closing
 * message for the kind, then adds the letterhead, a table of reservation details, the charges
 * table and, for agreements and delivery notes, a signature line. The file's small helpers format
 * dates, quantities and table rows, and escape every piece of text before it enters the markup.
 */
#include "frmGridItemDocuments.h"

#include "Captions.h"
#include "Context.h"
#include "Letterhead.h"
#include "Parameters.h"
#include "cashiering/Reports.h"
#include "reservations/Reservation.h"
#include "reservations/ReservationCharges.h"

#include <QLocale>

namespace rvh {

namespace {

// Every label and value goes through here, so characters such as < or & in customer data print as
// text instead of being read as tags.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

// The C locale keeps month names the same whatever the system language; the time is appended only
// when it is valid, otherwise the date stands alone.
QString day(const QDate& date, const QTime& time)
{
    return QLocale::c().toString(date, QStringLiteral("d MMM yyyy")) +
           (time.isValid() ? QStringLiteral(" ") + time.toString(QStringLiteral("HH:mm")) : QString());
}

// Both label and value are escaped here, so callers pass plain text, never markup.
QString row(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td style='padding-right:16px'><b>%1</b></td><td>%2</td></tr>")
        .arg(esc(label), esc(value));
}

// Format 'g' with 10 significant digits drops trailing zeros, so 2.0 prints as "2" and 1.5 as
// "1.5"; the C locale always uses a dot.
QString quantity(double qty)
{
    return QLocale::c().toString(qty, 'g', 10);
}

// The hire and its additional costs; a delivery note lists what goes out, without prices.
QString chargesTable(const ReservationCharges& charges, bool withAmounts)
{
    // %1 is the cell's content and %2 an optional attribute string; both are filled in one arg
    // call, so a "%2" inside the content is not substituted again.
    const QString cell = QStringLiteral("<td style='padding:2px 8px'%2>%1</td>");
    const QString right = QStringLiteral(" align='right'");
    const auto head = [&](const QString& text, bool alignRight = false) {
        return QStringLiteral("<th style='padding:2px 8px'%2>%1</th>").arg(esc(text), alignRight ? right : QString());
    };
    QString html = QStringLiteral(
        "<h3>Charges</h3><table cellspacing='0' border='1' style='border-collapse:collapse'>"
        "<tr>");
    html += head(QStringLiteral("Code")) + head(QStringLiteral("Description")) + head(QStringLiteral("Qty"), true);
    if (withAmounts)
        html += head(QStringLiteral("Excl. Tax"), true) + head(QStringLiteral("Tax"), true) +
                head(QStringLiteral("Amount"), true);
    html += QStringLiteral("</tr>");
    for (const ChargeLine& line : charges.Lines) {
        html +=
            QStringLiteral("<tr>") + cell.arg(esc(line.Code), QString()) + cell.arg(esc(line.Description), QString());
        // Remark-only lines still emit their empty quantity and amount cells, so the columns stay
        // aligned.
        html += cell.arg(line.RemarkOnly ? QString() : quantity(line.Qty), right);
        if (withAmounts) {
            for (Money amount : {line.Excl, line.Tax, line.Incl})
                html += cell.arg(line.RemarkOnly ? QString() : FormatAmountGrouped(amount), right);
        }
        html += QStringLiteral("</tr>");
    }
    if (withAmounts) {
        // A total row spans the first five of the six columns, so its figure lands under Amount;
        // the bold tags are added after escaping so that they survive.
        const auto total = [&](const QString& label, Money amount, bool bold = false) {
            const QString text = esc(FormatAmountGrouped(amount));
            return QStringLiteral("<tr><td colspan='5' align='right' style='padding:2px 8px'>%1</td>%2</tr>")
                .arg(esc(label), cell.arg(bold ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text, right));
        };
        html += total(QStringLiteral("Total excl. tax"), charges.TotalExcl);
        html += total(QStringLiteral("Tax"), charges.TotalTax);
        html += total(QStringLiteral("Total"), charges.TotalIncl, true);
    }
    html += QStringLiteral("</table>");
    return html;
}

}  // namespace

ChartDocumentText ReservationDocument(Context& context, clsReservation& r, ChartDocument kind)
{
    // Captions are dereferenced unchecked, while parameters may be absent; without them the
    // document has no letterhead, header or message.
    const clsCaptions& captions = *context.gCaptions;
    const clsParameters* parameters = context.gParameters.get();
    ChartDocumentText doc;
    QString header;
    QString message;
    switch (kind) {
    case ChartDocument::GeneralReservationForm:
        doc.title = QStringLiteral("General ") + captions.ReservationCaption() + QStringLiteral(" Form");
        break;
    case ChartDocument::Confirmation:
        doc.title = QStringLiteral("Confirmation Of ") + captions.ReservationCaption();
        if (parameters) {
            // Only the provisional status takes the provisional texts; every other status gets the
            // confirmed header and message.
            const bool provisional = r.Status() == kStatusProvisional;
            header = provisional ? parameters->ProvisionalHeader : parameters->ConfirmedHeader;
            message = provisional ? parameters->ProvisionalMess : parameters->ConfirmedMess;
        }
        break;
    case ChartDocument::DeliveryNote:
        doc.title = QStringLiteral("Delivery Note");
        break;
    case ChartDocument::RentalAgreement:
        doc.title = QStringLiteral("Rental Agreement");
        if (parameters) {
            header = parameters->ContractHeader;
            message = parameters->ContractMess;
        }
        break;
    case ChartDocument::Invoice:
        doc.title = QStringLiteral("Invoice");
        if (parameters)
            message = parameters->CustomerInvoiceNote;
        break;
    }

    QString html = QStringLiteral("<html><body style='font-family:sans-serif; font-size:10pt'>");
    if (parameters)
        html += LetterheadHtml(*parameters);
    html += QStringLiteral("<h1>%1</h1>").arg(esc(doc.title));
    // The header paragraph appears only when there is header text.
    if (!header.isEmpty())
        html += QStringLiteral("<p><b>%1</b></p>").arg(esc(header));
    html += QStringLiteral("<table>");
    html += row(captions.ReservationCaption() + QStringLiteral(" Number"), QString::number(r.BookingNumber));
    // The agreement number is shown only on a rental agreement, and only when it is not zero.
    if (kind == ChartDocument::RentalAgreement && r.RANumber != 0)
        html += row(QStringLiteral("Agreement Number"), QString::number(r.RANumber));
    if (kind == ChartDocument::Invoice && !r.InvoiceNum.isEmpty())
        html += row(QStringLiteral("Invoice Number"), r.InvoiceNum);
    html += row(captions.CustomerCaption(), r.ClientDescription);
    if (!r.OrderNum.isEmpty())
        html += row(QStringLiteral("Order Number"), r.OrderNum);
    const clsItem& item = r.Item();
    html += row(captions.ItemCaption(), r.ItemCode + QStringLiteral("  ") + item.Description);
    if (!item.Registration.isEmpty())
        html += row(QStringLiteral("Registration"), item.Registration);
    html += row(captions.ActionStart(), day(r.ArrivalDate, r.ArrivalTime));
    html += row(captions.ActionEnd(), day(r.DepartureDate, r.DepartureTime));
    // Drivers 1 to 3 each get a row only when they have a description; a licence, when present,
    // follows after a comma.
    for (int d = 1; d <= 3; ++d)
        if (!r.DriverDesc(d).isEmpty())
            html +=
                row(QStringLiteral("Driver %1").arg(d),
                    r.DriverDesc(d) +
                        (r.DriverLicence(d).isEmpty() ? QString() : QStringLiteral(", licence ") + r.DriverLicence(d)));
    if (kind == ChartDocument::DeliveryNote) {
        QStringList address;
        // Empty address lines among the five are skipped, yet the Deliver To row appears even when
        // all of them are empty.
        for (int i = 1; i <= 5; ++i)
            if (!r.DeliveryAddress(i).isEmpty())
                address << r.DeliveryAddress(i);
        html += row(QStringLiteral("Deliver To"), address.join(QStringLiteral(", ")));
    }
    if (kind == ChartDocument::RentalAgreement || kind == ChartDocument::DeliveryNote) {
        html += row(QStringLiteral("Odometer Out"), QString::number(r.KMOut));
        // An inbound reading of zero or less is printed as a blank line to be written on.
        html += row(QStringLiteral("Odometer In"), r.KMIn > 0 ? QString::number(r.KMIn) : QStringLiteral("________"));
    }
    html += QStringLiteral("</table>");
    // The delivery note lists its charges without quantities' prices; every other kind shows the
    // amounts and totals.
    html += chargesTable(ChargesOf(r), kind != ChartDocument::DeliveryNote);
    if (!message.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(esc(message).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    if (kind == ChartDocument::RentalAgreement || kind == ChartDocument::DeliveryNote)
        html += QStringLiteral("<p><br><br>Signed: ______________________________   Date: ______________</p>");
    html += QStringLiteral("</body></html>");
    doc.html = html;
    return doc;
}

}  // namespace rvh
