#pragma once

// A hire item (a vehicle): one row of Item, with its vehicle details.

#include "ItemDetailsVehicle.h"
#include "RecordList.h"
#include "RecordMapping.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <optional>
#include <span>
#include <vector>

namespace rvh {

class Context;

class clsItem {
public:
    static constexpr int kPriceLevels = 10;
    static constexpr int kUserFields = 5;

    // A new item with the defaults of ClearItem and no code.
    explicit clsItem(Context& context);

    // Loads the item; a code not stored leaves the new-item defaults (the code stays as it was).
    void LoadFromId(const QString& code);
    void LoadFromRs(const Recordset& rs);
    bool ItemExist(const QString& code) const;
    // An item with a code is updated (inserted when its row is gone); one without takes
    // the given code and is inserted. The details, when used, are saved with it, in one
    // transaction. On failure the object keeps the values it had.
    void Save(const QString& code);
    // Refuses (Refusal) a Year that is not four digits, a hire-purchased item that is
    // sub-hired too, or one that has no supplier.
    void Validate() const;
    // Empty texts, zero numbers, AllowTax, SeasonQtyPerson and ShowOnGrid on, other
    // flags off, dates today; the code stays.
    void ClearItem();

    // Price levels 0-9 (stored with tax included) and user fields 0-4; other indexes throw Error.
    Money Price(int index) const;
    void setPrice(int index, Money price);
    QString UserDefined(int index) const;
    void setUserDefined(int index, const QString& text);
    // The price without tax when tax is on (TaxAllow) and the item carries tax (AllowTax),
    // else the price as stored. Setting it stores the price with tax under the same rule.
    Money PriceExcl(int index) const;
    void setPriceExcl(int index, Money price);

    // The vehicle details of this item, read for its code on first use.
    clsItemDetailsVehicle& Details();
    bool HasDetails() const { return m_details.has_value(); }

    static std::span<const ColumnMap<clsItem>> columns();

    QString Code;
    QString Description;
    bool AllowTax = true;
    int BedsDouble = 0;
    int BedsSingle = 0;
    int Branch = 0;  // the branch's Colour key; 0 for no branch
    QString Category;
    Money CostPrice;
    QDate DateOfPurchase;
    bool Disposed = false;
    QDate DateDisposed;
    QString DisposalReason;  // "Repairs", "Accident" or "Sold"
    double EntranceHeight = 0;
    double EntranceWidth = 0;
    QString Manufacturer;
    bool MonthlyBilledItem = false;
    QString Notes;
    QString PastelCode;
    QString PastelCostCode;
    Money PricePerQty;
    int Qty = 0;
    QString RateContract;
    QString RateInsurance;
    QString RateKM;
    QString Registration;
    Money ReplacementValue;
    bool SeasonQtyPerson = true;
    bool ShowOnGrid = true;
    bool SubhireItem = false;
    QString SupplierCode;
    QString SupplierDesc;
    QString ItemType;
    QDate UDFReminder1;
    QDate UDFReminder2;
    Money UnitDepth;
    Money UnitHeight;
    Money UnitWidth;
    QString Year;
    QString PasRentalIncomeTrust;
    QString PasCommCOSTrust;
    QString PasCCTrust;
    QString PasCommIncomeBuss;
    QString PasCCBuss;
    Money CommCalcPerc;
    Money CommCalcAmount;
    int CommissionType = 0;  // 0 none, 1 fixed amount, 2 fixed percentage
    bool DailyHireItem = false;
    bool Pax = false;
    int MaxPax = 0;
    QString GUID;
    QDateTime DateCreated;
    QDateTime DateModified;
    bool HirePurchase = false;
    Money MonthlyPayment;
    QString WebfleetID;
    int TaxCode = 0;
    int SuppTaxCode = 0;
    int XeroTrackingCategoryID = 0;
    int XeroTrackingCategoryOptionID = 0;

private:
    struct Blank {};
    clsItem(Context& context, Blank) : m_context(&context) {}
    Money& price(int index);
    QString& userDefined(int index);

    Context* m_context;
    Money m_Price1, m_Price2, m_Price3, m_Price4, m_Price5, m_Price6, m_Price7, m_Price8, m_Price9, m_Price10;
    QString m_UserDefined1, m_UserDefined2, m_UserDefined3, m_UserDefined4, m_UserDefined5;
    std::optional<clsItemDetailsVehicle> m_details;
};

// The code and description of an item, for lists that need nothing else.
struct clsItemMinimal {
    QString Code;
    QString Description;

    // "SELECT Code, Description FROM Item" with the caller's filter and order.
    static std::vector<clsItemMinimal> Load(Context& context, const QString& filter = {}, const QString& order = {},
                                            const QVariantList& params = {});
};

class collItems : public RecordList<clsItem> {
public:
    explicit collItems(Context& context) : m_context(&context) {}

    clsItem& Add(const clsItem& item);
    // One item per remaining row of the recordset.
    void FillFromRS(Recordset& rs);
    // Replaces the contents with "SELECT * FROM Item", the filter (WHERE) and order
    // (ORDER BY) when given; the filter's ? take the params.
    void Load(const QString& filter = {}, const QString& order = {}, const QVariantList& params = {});
    // The position of the item with the code (compared without regard to case), or -1.
    int Find(const QString& code) const;
    clsItem* FindId(const QString& code);
    // Every item under its own code, in one transaction.
    void Save();

private:
    Context* m_context;
};

}  // namespace rvh
