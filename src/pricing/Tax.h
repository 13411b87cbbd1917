#pragma once

// Tax conversions by numeric tax code. Prices are stored with tax included;
// these give the amount without tax, with tax, or the tax itself.

#include "Money.h"

#include <QString>
#include <vector>

namespace rvh {

class Connection;
class Context;

struct TaxType {
    int code = 0;
    Money percentage;
    QString description;
};

// The tax types a workstation converts with, searched from the first entry.
struct TaxTypeList {
    std::vector<TaxType> types;
};

// The system's own tax types: every row of RavlonTaxTypes.
TaxTypeList LoadRavlonTaxTypes(Connection& connection);

// The context's list, read from the database on first use.
const TaxTypeList& TaxTypesOf(Context& context);

// The percentage of the first tax type with the code; 0 when no type has it.
Money TaxPercentageOf(const TaxTypeList& taxTypes, int taxCode);
// 100 × amount ÷ (100 + p)
Money ExclFromIncl(const TaxTypeList& taxTypes, Money amount, int taxCode);
// amount + amount × p ÷ 100
Money InclFromExcl(const TaxTypeList& taxTypes, Money amount, int taxCode);
// amount × p ÷ (100 + p) when the amount includes tax, amount × p ÷ 100 otherwise
Money TaxOfAmount(const TaxTypeList& taxTypes, Money amount, int taxCode, bool amountIsInclusive);

}  // namespace rvh
