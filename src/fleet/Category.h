#pragma once

// Hire categories: the fleet's price lists. Selling prices include tax.

#include "RecordList.h"
#include "RecordMapping.h"

#include <QString>
#include <QVariantList>
#include <span>
#include <vector>

namespace rvh {

class Context;

class clsCategory {
public:
    static constexpr int kBuyingPrices = 4;

    explicit clsCategory(Context& context);

    bool CategoryExist(const QString& name) const;
    // A name not stored leaves the new-category defaults, keeping the name.
    void LoadFromId(const QString& name);
    void LoadFromRs(const Recordset& rs);
    // Refuses (Refusal) a category without a name.
    void Validate() const;
    // Updates the stored category of the name, or inserts it when there is none; validates first.
    void Save();
    // Saves a category added in an editor: refuses (Refusal) a name already in use.
    void SaveNew();

    // The name read and set as the code; setting a name loads that category.
    const QString& Code() const { return CategoryName; }
    void setCode(const QString& name);

    // Buying prices 0-3 (rental, insurance, contract fee, free kilometres); others throw Error.
    Money BuyingPrice(int index) const;
    void setBuyingPrice(int index, Money price);

    static std::span<const ColumnMap<clsCategory>> columns();

    QString CategoryName;
    QString Description;
    Money ActivePrice;
    Money ContractPrice;
    QString DetailedNotes;
    int FreeKM = 0;
    Money InsStandardAmount;
    Money InsStandardPremium;
    Money InsSuperAmount;
    Money InsSuperPremium;
    Money InsurancePrice;
    int RateSelected = 0;
    QString RateUDFDesc = QStringLiteral("User Defined");
    Money RentalPrice;
    bool SubhireCategory = false;
    Money SupplierRentalPrice;
    Money MarketPricePerFloorspace;
    Money ActualPricePerFloorspace;
    bool NonVATAble = false;

private:
    Money& buyingPrice(int index);
    void clear();

    Context* m_context;
    Money m_BuyingPrice1, m_BuyingPrice2, m_BuyingPrice3, m_BuyingPrice4;
    QString m_Code;  // the Code column, written as the name
};

class collCategories : public RecordList<clsCategory> {
public:
    explicit collCategories(Context& context) : m_context(&context) {}

    clsCategory& Add(const clsCategory& category);
    // "SELECT * FROM Categories" with the filter (WHERE) and order (ORDER BY) when given.
    void Load(const QString& filter = {}, const QString& order = {}, const QVariantList& params = {});
    void LoadAll() { Load(); }
    bool IsCategoryLinkedToItem(const QString& name) const;
    bool IsCategoryUsedInReservations(const QString& name) const;
    // Refuses (Refusal) a category linked to an item or used in a reservation; else
    // asks the user to confirm and deletes it with its season placements. True when deleted.
    bool DeleteCategory(const QString& name);

private:
    // Throws the refusal that stops the deletion, if any.
    void checkCanDelete(const QString& name) const;

    Context* m_context;
};

}  // namespace rvh
