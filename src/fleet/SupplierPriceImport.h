#pragma once

#include <QString>

namespace rvh {

class Context;

// Supplier costs from a spreadsheet saved as CSV: a heading row that names the
// columns CATEGORY, SUPPLIER and SUPPCOST (in any order and case; other
// columns are passed over), then one row per supplier and category. Fields are
// separated by commas, or by semicolons when the heading has no comma, and may
// be quoted. A known row takes the new cost and keeps its rate per day; a new
// row starts from the category's rental per day. Every row is checked before
// anything is stored, and all rows are stored in one transaction, so a bad
// file stores nothing: a malformed row throws Error naming its line. Tells the
// user "Saved succesfully." and returns the number of rows stored.
int ImportSupplierPrices(Context& context, const QString& path);

// The example layout shown to the user.
QString SupplierPriceImportExample();

}  // namespace rvh
