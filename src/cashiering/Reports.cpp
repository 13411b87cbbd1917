/*
 * Formats money amounts and builds simple HTML documents. HtmlReport appends headings, paragraphs,
 * fact tables, data tables and signature lines to one body, in the order they are called, and
 * html() wraps that body in a page carrying the title. Every text placed in a cell, heading or
 * paragraph is escaped as it is added, and the title is escaped in the page head. The constructor
 * already writes the title as the first heading, so everything added later follows it.
 */
#include "Reports.h"

namespace rvh {

namespace {

QString cell(const QString& tag, const QString& text, bool right)
{
    // Right alignment is an attribute on the cell; the text is escaped here, so callers pass plain
    // text.
    return QStringLiteral("<%1%2>%3</%1>")
        .arg(tag, right ? QStringLiteral(" align=\"right\"") : QString(), text.toHtmlEscaped());
}

}  // namespace

QString FormatAmount(Money amount)
{
    // Rounds to two decimal places before formatting; FormatAmountGrouped splits this text at its
    // point.
    return amount.rounded(2).format();
}

QString FormatAmountGrouped(Money amount)
{
    // Commas go every three digits counting from the right of the whole part, leaving the sign and
    // decimals alone. Tracing "1234567": commas are inserted at 4, then at 1, giving "1,234,567",
    // so -1234567.50 becomes -1,234,567.50. 999.00 stays as it is.
    const QString plain = FormatAmount(amount);
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = plain.mid(negative ? 1 : 0);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = digits.left(point);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + digits.mid(point);
}

HtmlReport::HtmlReport(const QString& title) : m_title(title)
{
    heading(title, 1);
}

void HtmlReport::heading(const QString& text, int level)
{
    m_body += QStringLiteral("<h%1>%2</h%1>\n").arg(level).arg(text.toHtmlEscaped());
}

void HtmlReport::paragraph(const QString& text)
{
    m_body += QStringLiteral("<p>%1</p>\n").arg(text.toHtmlEscaped());
}

void HtmlReport::facts(const QList<QStringList>& rows)
{
    m_body += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">\n");
    for (const QStringList& row : rows) {
        m_body += QStringLiteral("<tr>");
        for (const QString& text : row)
            m_body += cell(QStringLiteral("td"), text, false);
        m_body += QStringLiteral("</tr>\n");
    }
    m_body += QStringLiteral("</table>\n");
}

void HtmlReport::table(const QStringList& headings, const QList<QStringList>& rows, const QList<int>& rightAligned,
                       const QStringList& footer)
{
    // The same table with no closing rows, so the footer keeps only the listed columns
    // right-aligned.
    table(headings, rows, rightAligned, footer, {});
}

void HtmlReport::table(const QStringList& headings, const QList<QStringList>& rows, const QList<int>& rightAligned,
                       const QStringList& footer, const QList<QStringList>& closing)
{
    m_body += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>");
    for (int i = 0; i < headings.size(); ++i)
        m_body += cell(QStringLiteral("th"), headings[i], rightAligned.contains(i));
    m_body += QStringLiteral("</tr>\n");
    // allRight forces every cell of the row to the right; otherwise only columns listed in
    // rightAligned are right-aligned.
    const auto addRow = [&](const QStringList& row, const QString& tag, bool allRight) {
        m_body += QStringLiteral("<tr>");
        for (int i = 0; i < row.size(); ++i)
            m_body += cell(tag, row[i], allRight || rightAligned.contains(i));
        m_body += QStringLiteral("</tr>\n");
    };
    for (const QStringList& row : rows)
        addRow(row, QStringLiteral("td"), false);
    // Above closing rows the footer's label stands beside its amount as theirs do.
    if (!footer.isEmpty())
        addRow(footer, QStringLiteral("th"), !closing.isEmpty());
    // Closing rows follow the footer with every cell right-aligned, so their labels in the middle
    // column stand against their amounts.
    for (const QStringList& row : closing)
        addRow(row, QStringLiteral("td"), true);
    m_body += QStringLiteral("</table>\n");
}

void HtmlReport::signatureLine(const QString& label)
{
    // The two line breaks leave writing space above the label and its blank line.
    m_body += QStringLiteral("<p><br><br>%1 ________________________________</p>\n").arg(label.toHtmlEscaped());
}

QString HtmlReport::html() const
{
    // The body goes in unescaped, since each part was escaped as it was added.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n<body>\n%2"
               "</body></html>\n")
        .arg(m_title.toHtmlEscaped(), m_body);
}

}  // namespace rvh
