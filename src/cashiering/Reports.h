#pragma once

// HTML pieces shared by the cashiering reports. Every value is escaped.

#include "Money.h"

#include <QString>
#include <QStringList>

namespace rvh {

// "#0.00": 1234.5 -> "1234.50".
QString FormatAmount(Money amount);
// "##,##0.00": 1234.5 -> "1,234.50".
QString FormatAmountGrouped(Money amount);

// Builds one HTML document; texts passed in are plain and escaped here.
class HtmlReport {
public:
    explicit HtmlReport(const QString& title);

    void heading(const QString& text, int level = 2);
    void paragraph(const QString& text);
    // Label and value pairs, one per row.
    void facts(const QList<QStringList>& rows);
    // A table; columns named in rightAligned hold amounts.
    void table(const QStringList& headings, const QList<QStringList>& rows, const QList<int>& rightAligned = {},
               const QStringList& footer = {});
    // The same with closing rows under the footer (a tender, a tax total): plain cells, each
    // right-aligned so that a label stands beside its amount.
    void table(const QStringList& headings, const QList<QStringList>& rows, const QList<int>& rightAligned,
               const QStringList& footer, const QList<QStringList>& closing);
    void signatureLine(const QString& label);
    QString html() const;

private:
    QString m_body;
    QString m_title;
};

}  // namespace rvh
