#pragma once

// The documents of a sub-hire, sent to the supplier the unit is hired from: the
// order, its confirmation, and the statement of the supplier's invoice.

#include <QString>

namespace rvh {

class Context;
class clsSubhire;

enum class SubhireDocumentKind { Order, Confirmation, Invoice };

struct SubhireDocumentText {
    QString title;
    QString html;  // every value escaped
};

// On the company's letterhead, addressed to the sub-hire's supplier: the unit, its
// days and the supplier's price with the additional costs and totals; the invoice
// adds the supplier's invoice number, what has been paid to the supplier and the balance.
SubhireDocumentText SubhireDocument(Context& context, clsSubhire& subhire, SubhireDocumentKind kind);

}  // namespace rvh
