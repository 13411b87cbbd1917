#pragma once

// Tax conversions by numeric tax code. Prices are stored with tax included;
// these give the amount without tax, with tax, or the tax itself.

#include "Money.h"
#include "RecordList.h"
#include "RecordMapping.h"

#include <QString>
#include <span>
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

// The context's list, prepared on first use: the system's tax types when the company
// charges tax (TaxAllow), else none, so that nothing converts with a stale percentage.
const TaxTypeList& TaxTypesOf(Context& context);
// Drops the context's list so that the next use reads the tax types again.
void RefreshTaxTypes(Context& context);

// The percentage of the first tax type with the code; 0 (no tax) when no type has it.
Money TaxPercentageOf(const TaxTypeList& taxTypes, int taxCode);
// 100 × amount ÷ (100 + p)
Money ExclFromIncl(const TaxTypeList& taxTypes, Money amount, int taxCode);
// amount + amount × p ÷ 100
Money InclFromExcl(const TaxTypeList& taxTypes, Money amount, int taxCode);
// amount × p ÷ (100 + p) when the amount includes tax, amount × p ÷ 100 otherwise
Money TaxOfAmount(const TaxTypeList& taxTypes, Money amount, int taxCode, bool amountIsInclusive);

// One row of RavlonTaxTypes. The code is chosen by the business and is the key.
class clsRavlonTaxType {
public:
    void LoadFromRs(const Recordset& rs);
    static std::span<const ColumnMap<clsRavlonTaxType>> columns();

    int RavlonTaxRateID = 0;
    Money TaxPercentage;
    QString TaxDescription;
};

class collRavlonTaxTypes : public RecordList<clsRavlonTaxType> {
public:
    explicit collRavlonTaxTypes(Context& context) : m_context(&context) {}

    // "SELECT * FROM RavlonTaxTypes", in code order.
    void LoadAll();
    clsRavlonTaxType& Add(const clsRavlonTaxType& type);
    // The position of the type with the code, or -1.
    int Find(int code) const;

private:
    Context* m_context;
};

}  // namespace rvh
