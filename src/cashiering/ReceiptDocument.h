#pragma once

#include <QString>

namespace rvh {

class Context;
class clsTransaction;

// The printed receipt of a transaction: company header, the lines (quantity,
// description, amount), the tender, "Vat Total :", the user, date, time and
// shift, and "Receipt Number :". Every value is escaped.
QString ReceiptHtml(Context& context, const clsTransaction& transaction);

}  // namespace rvh
