#pragma once

#include <QString>

namespace rvh {

class Context;
class clsTransaction;

// The printed receipt of a transaction: company header, "Receipt Number :" with the customer
// and what was paid for, the lines (quantity, description, amount) closed by the total, the
// tender and "Vat Total :" in the amount column, then the user, date, time and shift. Every
// value is escaped.
QString ReceiptHtml(Context& context, const clsTransaction& transaction);

}  // namespace rvh
