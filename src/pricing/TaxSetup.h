#pragma once

// The one-off tax work of start-up: setting up the tax types with the company's default,
// and adjusting a tax percentage that the law changed.

#include "Tax.h"

#include <vector>

namespace rvh {

class Context;

// Replaces the tax types with the list, makes defaultTaxType the company's default and
// marks the default tax types as set (DefaultTaxTypesSet), in one transaction. With
// applyToItemsAndRates, every taxable item and rate takes the default as its sales and
// purchase tax code. Refusals (Refusal): a code given twice, an empty description,
// a percentage outside 0-100, a default not in the list, a type dropped while an item or
// rate uses it.
void SaveTaxTypes(Context& context, const std::vector<clsRavlonTaxType>& types, int defaultTaxType,
                  bool applyToItemsAndRates);

// What a tax adjustment changed.
struct TaxAdjustmentResult {
    int rates = 0;
    int items = 0;
    int categories = 0;
    int matrixPrices = 0;
};

// Gives the tax type its new percentage and marks the adjustment done (ZATaxAdjusted), in
// one transaction. With keepPricesExclTax, the prices stored with tax are raised or lowered
// so that their price without tax stays: taxable rates and items of that tax code, the
// rental, insurance, contract and seasonal prices of the categories that carry tax when the
// code is the company's default, and the matrix prices of those rates (from their price
// without tax). The company's TaxPercentage follows when the code is the default.
// Refusals (Refusal): an unknown tax code, a percentage outside 0-100.
TaxAdjustmentResult AdjustTaxRate(Context& context, int taxCode, Money newPercentage, bool keepPricesExclTax);

// No adjustment is needed: marks it done so that start-up stops asking.
void SkipTaxAdjustment(Context& context);

}  // namespace rvh
