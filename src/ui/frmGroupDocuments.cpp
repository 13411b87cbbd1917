/*
 * Builds the title and HTML of a group's printed documents: a statement, quote, pro-forma invoice
 * or arrivals list. GroupDocumentOf first writes the letterhead (when parameters exist) and a
 * details table. Next it writes either the members with their arrival state or the charges. A
 * statement then adds its payments and balance, and the quote or pro-forma gets its note from the
 * parameters. Small helpers escape each value they insert, and Table gathers rows into one HTML
 * table with chosen right-aligned columns.
 */
#include "frmGroupDocuments.h"

#include "Captions.h"
#include "Context.h"
#include "Letterhead.h"
#include "Parameters.h"
#include "cashiering/Reports.h"
#include "cashiering/TransactionTypes.h"
#include "customers/Customer.h"
#include "reservations/Group.h"

#include <QLocale>

namespace rvh {

namespace {

QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

QString day(const QDate& date)
{
    // Invalid dates print as empty text. The C locale keeps English month names whatever the
    // system language is.
    return date.isValid() ? QLocale::c().toString(date, QStringLiteral("d MMM yyyy")) : QString();
}

QString row(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td style='padding-right:16px'><b>%1</b></td><td>%2</td></tr>")
        .arg(esc(label), esc(value));
}

// A table with a header row; cells are escaped here, the right-aligned columns given by index.
class Table {
public:
    // The number of headings sets m_columns, which total() uses to pad its rows to the full width.
    Table(const QStringList& heads, QList<int> rightAligned) : m_right(std::move(rightAligned))
    {
        m_html = QStringLiteral("<table cellspacing='0' border='1' style='border-collapse:collapse'><tr>");
        for (int i = 0; i < heads.size(); ++i)
            m_html += QStringLiteral("<th style='padding:2px 8px'%2>%1</th>").arg(esc(heads[i]), align(i));
        m_html += QStringLiteral("</tr>");
        m_columns = int(heads.size());
    }
    void add(const QStringList& cells, bool bold = false)
    {
        m_html += QStringLiteral("<tr>");
        for (int i = 0; i < cells.size(); ++i) {
            // Bold markup is wrapped around the already-escaped text, so the tags themselves are
            // not escaped.
            const QString text = bold ? QStringLiteral("<b>%1</b>").arg(esc(cells[i])) : esc(cells[i]);
            m_html += QStringLiteral("<td style='padding:2px 8px'%2>%1</td>").arg(text, align(i));
        }
        m_html += QStringLiteral("</tr>");
    }
    // A label over every column but the last, and the amount in the last.
    void total(const QString& label, Money amount, bool bold = false)
    {
        // With six headings this gives four blank cells, the label in the fifth and the amount in
        // the sixth.
        QStringList cells;
        for (int i = 0; i < m_columns - 2; ++i)
            cells << QString();
        cells << label << FormatAmountGrouped(amount);
        add(cells, bold);
    }
    QString html() const { return m_html + QStringLiteral("</table>"); }

private:
    QString align(int column) const { return m_right.contains(column) ? QStringLiteral(" align='right'") : QString(); }

    QString m_html;
    QList<int> m_right;
    int m_columns = 0;
};

// Every member's hire and the group's own costs, with the totals.
QString chargesTable(Context& context, clsGroupReservation& group)
{
    const clsCaptions& captions = context.captions();
    // Qty and Amount (columns 4 and 5) are right-aligned. Member rows leave Qty blank and show
    // only their inclusive invoice total.
    Table table({captions.ReservationCaption(), captions.ItemCaption(), captions.ActionStart(), captions.ActionEnd(),
                 QStringLiteral("Qty"), QStringLiteral("Amount")},
                {4, 5});
    for (clsReservation& r : group.Reservations())
        table.add({QString::number(r.BookingNumber), r.ItemCode, day(r.ArrivalDate), day(r.DepartureDate), QString(),
                   FormatAmountGrouped(r.GetInvoiceInclTotal())});
    const collGroupAddCosts& costs = group.AddCosts();
    for (int i = 0; i < costs.Count(); ++i) {
        const clsAddCost& cost = costs.Item(i);
        const QString what = cost.RateCode() + QStringLiteral("  ") + cost.Description() +
                             (cost.Remarks.isEmpty() ? QString() : QStringLiteral(" - ") + cost.Remarks);
        // Remark lines show their text with no quantity or amount. Quantities use up to ten
        // significant digits, so 2.5 prints as 2.5 and 3 as 3.
        table.add({QString(), what, QString(), QString(),
                   cost.IsRemarkLine() ? QString() : QLocale::c().toString(cost.Qty(), 'g', 10),
                   cost.IsRemarkLine() ? QString() : FormatAmountGrouped(cost.Amount())});
    }
    // Tax is the difference between the group's inclusive and exclusive totals, not a sum per
    // line; for example, 115.00 and 100.00 give 15.00.
    const Money incl = group.GetInvoiceInclTotal();
    const Money excl = group.GetInvoiceExclTotal();
    table.total(QStringLiteral("Total excl. tax"), excl);
    table.total(QStringLiteral("Tax"), incl - excl);
    table.total(QStringLiteral("Total"), incl, true);
    return QStringLiteral("<h3>Charges</h3>") + table.html();
}

}  // namespace

GroupDocumentText GroupDocumentOf(Context& context, clsGroupReservation& group, GroupDocument kind)
{
    const clsCaptions& captions = context.captions();
    const clsParameters* parameters = context.gParameters.get();
    GroupDocumentText doc;
    switch (kind) {
    case GroupDocument::Statement:
        doc.title = QStringLiteral("Group Statement");
        break;
    case GroupDocument::Quote:
        doc.title = QStringLiteral("Group Quote");
        break;
    case GroupDocument::ProForma:
        doc.title = QStringLiteral("Group Pro-Forma Invoice");
        break;
    case GroupDocument::ArrivalsList:
        doc.title = QStringLiteral("Group Arrivals List");
        break;
    }

    QString html = QStringLiteral("<html><body style='font-family:sans-serif; font-size:10pt'>");
    // Without parameters, the letterhead and the quote and pro-forma notes are all left out.
    if (parameters)
        html += LetterheadHtml(*parameters);
    html += QStringLiteral("<h1>%1</h1><table>").arg(esc(doc.title));
    html += row(QStringLiteral("Group Number"), QString::number(group.Number));
    if (!group.Description.isEmpty())
        html += row(QStringLiteral("Description"), group.Description);
    QString customerName;
    if (!group.ClientCode.isEmpty()) {
        clsCustomer customer(context);
        if (customer.LoadFromId(group.ClientCode))
            customerName = customer.Description;
    }
    // A customer that cannot be loaded still shows its code. Trimming removes the spacing when the
    // code or the name is empty.
    html += row(captions.CustomerCaption(), (group.ClientCode + QStringLiteral("  ") + customerName).trimmed());
    html += row(QStringLiteral("Dates"), day(group.DateStart) + QStringLiteral(" to ") + day(group.DateEnd));
    // The invoice number appears only on the statement and pro-forma, and only when one is set.
    if (kind == GroupDocument::Statement || kind == GroupDocument::ProForma) {
        if (!group.InvoiceNum.isEmpty())
            html += row(QStringLiteral("Invoice Number"), group.InvoiceNum);
    }
    if (kind == GroupDocument::Statement)
        html += row(QStringLiteral("Date"), day(context.clock().today()));
    html += QStringLiteral("</table>");

    if (kind == GroupDocument::ArrivalsList) {
        // Arrivals are read from storage by the group's number, not from ticks left unsaved in an
        // edit window.
        collGroupArrivalsList arrived(context);
        arrived.LoadList(group.Number);
        Table table({captions.ReservationCaption(), captions.ItemCaption(), captions.ActionStart(),
                     captions.ActionEnd(), QStringLiteral("Arrived")},
                    {});
        for (clsReservation& r : group.Reservations())
            table.add({QString::number(r.BookingNumber), r.ItemCode + QStringLiteral("  ") + r.Item().Description,
                       day(r.ArrivalDate), day(r.DepartureDate),
                       arrived.IsReservationOnList(r.BookingNumber) ? QStringLiteral("Yes") : QStringLiteral("No")});
        html += QStringLiteral("<h3>Members</h3>") + table.html();
        // The first count is the size of the stored arrivals list, for example "3 of 5 arrived.".
        html += QStringLiteral("<p>%1 of %2 arrived.</p>").arg(arrived.Count()).arg(group.Reservations().Count());
    } else {
        html += chargesTable(context, group);
    }

    if (kind == GroupDocument::Statement) {
        // Payments on the group, and each member's own payments outside it.
        const QList<int> payments{kTransAccPayments, kTransAccPaymentsOther};
        Table table({QStringLiteral("Paid On"), QStringLiteral("Amount")}, {1});
        // The group's own receipts start the running total, and each member's receipts are added
        // only when they are not zero. The balance is the group's inclusive total less all of
        // them. Example: 1,000.00 invoiced, with 300.00 paid on the group and 200.00 on one
        // member, leaves 500.00 due.
        Money paid = group.GetReceiptTotal(payments);
        table.add({QStringLiteral("Group %1").arg(group.Number), FormatAmountGrouped(paid)});
        for (clsReservation& r : group.Reservations()) {
            const Money own = r.GetReceiptTotal(payments, true);
            if (own.isZero())
                continue;
            table.add(
                {captions.ReservationCaption() + QStringLiteral(" %1").arg(r.BookingNumber), FormatAmountGrouped(own)});
            paid += own;
        }
        table.total(QStringLiteral("Total paid"), paid);
        table.total(QStringLiteral("Balance due"), group.GetInvoiceInclTotal() - paid, true);
        html += QStringLiteral("<h3>Payments</h3>") + table.html();
    }
    // The note is escaped first and its line breaks are then turned into br tags, so those tags
    // are not escaped away.
    if (kind == GroupDocument::Quote && parameters && !parameters->ProvisionalMess.isEmpty())
        html += QStringLiteral("<p>%1</p>")
                    .arg(esc(parameters->ProvisionalMess).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    if (kind == GroupDocument::ProForma && parameters && !parameters->CustomerInvoiceNote.isEmpty())
        html += QStringLiteral("<p>%1</p>")
                    .arg(esc(parameters->CustomerInvoiceNote).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    html += QStringLiteral("</body></html>");
    doc.html = html;
    return doc;
}

}  // namespace rvh
