/*
 * Builds the company letterhead as HTML: the company name as a heading, then one paragraph with
 * the address lines joined by commas and the telephone, e-mail and tax number, each only when set,
 * closed by a rule.
 */
#include "Letterhead.h"

#include "Parameters.h"

#include <QStringList>

namespace rvh {

QString LetterheadHtml(const clsParameters& parameters)
{
    // Every piece of settings text is HTML-escaped, so a name such as "A & B" prints as text
    // rather than markup.
    const auto esc = [](const QString& text) { return text.toHtmlEscaped(); };
    QString html = QStringLiteral("<h2 style='margin-bottom:2px'>%1</h2>").arg(esc(parameters.CompanyName));
    QStringList address;
    // Address numbers its lines from 1, so 1 to 5 reach all five; blank lines are skipped so no
    // stray commas appear.
    for (int i = 1; i <= 5; ++i)
        if (!parameters.Address(i).isEmpty())
            address << esc(parameters.Address(i));
    html += QStringLiteral("<p>%1").arg(address.join(QStringLiteral(", ")));
    if (!parameters.Tel.isEmpty())
        html += QStringLiteral("<br>Tel: ") + esc(parameters.Tel);
    if (!parameters.Email.isEmpty())
        html += QStringLiteral("  Email: ") + esc(parameters.Email);
    if (!parameters.TaxNumber.isEmpty())
        html += QStringLiteral("<br>Tax number: ") + esc(parameters.TaxNumber);
    return html + QStringLiteral("</p><hr>");
}

}  // namespace rvh
