#pragma once

// Rates: anything the business charges for by code, each with one price stored
// with tax included.

#include "RecordList.h"
#include "RecordMapping.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <span>
#include <vector>

namespace rvh {

class Context;

// What a charge line needs of the rate that prices it.
struct IRate {
    QString Code;
    QString Description;
    bool AllowTax = true;
};

class clsRate : public IRate {
public:
    static constexpr int kUserFields = 5;

    // A new rate: empty texts, zero numbers, AllowTax on, other flags off.
    explicit clsRate(Context& context);

    // A code not stored leaves the new-rate defaults, keeping the code.
    void LoadFromId(const QString& code);
    void LoadFromRs(const Recordset& rs);

    bool RateExist(const QString& code) const;
    // Another rate than the code has this description / barcode.
    bool RateDescExist(const QString& description, const QString& code) const;
    bool RateBarcodeExist(const QString& barcode, const QString& code) const;
    // A transaction line of the rate belongs to a supervisor shift whose Status is set.
    bool RateInCashup(const QString& code) const;

    // Updates the stored rate of the code, or inserts it (with a new GUID) when there is none.
    void Save();
    // Saves after the rules of the rate window; a refusal throws Refusal. A new
    // rate's code must not be stored yet. Needs the user's "Edit Rates" right.
    void SaveChecked(bool isNew);
    // The first rule of the rate window the rate breaks, as a refusal; nothing when none.
    void CheckRules(bool isNew) const;

    // The price without tax when tax is on (TaxAllow) and the rate carries tax (AllowTax),
    // else the stored price. Setting it stores the price with tax under the same rule.
    Money RateExcl() const;
    void setRateExcl(Money price);
    // The same with the purchase tax code; the sales tax code serves while the company
    // keeps no separate purchase tax codes.
    Money RateExclSupp() const;
    void setRateExclSupp(Money price);

    // User fields 0-4; other indexes throw Error.
    QString UserDefined(int index) const;
    void setUserDefined(int index, const QString& text);

    static std::span<const ColumnMap<clsRate>> columns();

    bool BarItem = false;
    bool ComponentItem = false;
    QString LinkedMenuItem;
    bool MenuItem = false;
    QString PastelCode;
    bool POSItem = false;
    Money RateIncl;
    QString Barcode;
    bool ShopItem = false;
    bool MultipleItem = false;
    int PhysicalQty = 0;
    QString POSCategory;
    bool PayoutItem = false;
    bool MunicipalItem = false;
    bool DisplayOnInvoice = false;
    bool ScaleItem = false;
    bool DeductBeforeComm = false;
    bool RefundableChargeItem = false;
    bool Blocked = false;
    bool AddBeforeComm = false;
    bool WSItem = false;
    QString GUID;
    QDateTime DateCreated;
    QDateTime DateModified;
    bool BBItem = false;
    Money Density;
    QString Measurement;
    QString Product;
    int TaxCode = 0;
    int SuppTaxCode = 0;
    int XeroTrackingCategoryID = 0;
    int XeroTrackingCategoryOptionID = 0;

private:
    QString& userDefined(int index);
    bool taxApplies() const;
    // The code the purchase price converts with.
    int purchaseTaxCode() const { return TaxCode; }

    Context* m_context;
    QString m_UserDefined1, m_UserDefined2, m_UserDefined3, m_UserDefined4, m_UserDefined5;
};

// One price of one rate in a price matrix.
struct clsRatePrice {
    QString RateCode;
    Money ExclUnitPrice;
    Money InclUnitPrice;

    Money TaxUnitPrice() const { return InclUnitPrice - ExclUnitPrice; }
};

class collRates : public RecordList<clsRate> {
public:
    explicit collRates(Context& context) : m_context(&context) {}

    clsRate& Add(const clsRate& rate);
    // One rate per remaining row of the recordset.
    void FillFromRS(Recordset& rs);
    // Replaces the contents with "SELECT * FROM Rates", the filter (WHERE) and order
    // (ORDER BY) when given; the filter's ? take the params.
    void Load(const QString& filter = {}, const QString& order = {}, const QVariantList& params = {});
    // The position of the rate with the code (compared without regard to case), or -1.
    int Find(const QString& code) const;
    clsRate* GetRate(const QString& code);
    // Every rate, in one transaction.
    void Save();

    // The rate is used by a charge line, transaction, damage or user.
    bool RateInUse(const QString& code) const;
    // Refuses (Refusal) a user without the "Edit Rates" right and a rate in use or
    // part of a supervisor shift; else asks the user and deletes it, taking it out of the
    // list. True when deleted.
    bool DeleteRate(const QString& code);

private:
    void checkCanDelete(const QString& code) const;

    Context* m_context;
};

}  // namespace rvh
