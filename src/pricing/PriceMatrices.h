#pragma once

// Price matrices: fixed prices of rates per special, per customer and per customer
// category, read once and searched in memory; and the customers' discounts on the
// rental of vehicle categories.

#include "Rate.h"
#include "Special.h"

#include <QString>
#include <QVariant>
#include <map>
#include <vector>

namespace rvh {

class Context;

// The price a matrix gives when it holds none.
inline constexpr Money kNoPrice = Money::fromUnits(-10000);

enum class PriceChange { None, New, Changed, Removed };

// One matrix: prices of rates by a key (a special, a customer, a customer category).
template <class Key>
class RatePriceMatrix {
public:
    // Every price of the table, ordered by key and rate code; unsaved changes are dropped.
    void Load();
    // False when the key already has a price for the rate.
    bool Add(const Key& key, const QString& rateCode, Money excl, Money incl);
    // False when the key has no price for the rate.
    bool Edit(const Key& key, const QString& rateCode, Money excl, Money incl);
    bool Remove(const Key& key, const QString& rateCode);
    // The price with tax, or kNoPrice.
    Money GetPrice(const Key& key, const QString& rateCode) const;
    // The state the entry waits to be saved in; None also when there is no entry.
    PriceChange ChangeOf(const Key& key, const QString& rateCode) const;
    bool HasChanges() const;
    // Deletes the removed prices, updates the changed and inserts the new ones, in one transaction.
    void Save();

protected:
    RatePriceMatrix(Context& context, const char* table, const char* keyColumn)
        : m_context(&context), m_table(QLatin1String(table)), m_keyColumn(QLatin1String(keyColumn))
    {
    }
    std::vector<clsRatePrice> pricesFor(const Key& key) const;

    struct Entry {
        Key key;
        clsRatePrice price;
        PriceChange state = PriceChange::None;
    };
    // Codes and customer codes are compared without regard to case.
    using SortKey = std::pair<Key, QString>;
    static SortKey sortKey(const Key& key, const QString& rateCode);

    Context* m_context;
    QString m_table;
    QString m_keyColumn;
    std::map<SortKey, Entry> m_entries;
};

class clsSpecialRatePrices : public RatePriceMatrix<qint64> {
public:
    explicit clsSpecialRatePrices(Context& context) : RatePriceMatrix(context, "SpecialRatePrices", "SpecialId") {}
    std::vector<clsRatePrice> GetPricesForSpecial(qint64 specialId) const { return pricesFor(specialId); }
    // The lowest price of the rate among the specials in effect at the moment, or kNoPrice.
    Money GetBestPrice(const QString& rateCode, const collSpecials& specials, const QDateTime& now) const;
};

class clsCustomerRatePrices : public RatePriceMatrix<QString> {
public:
    explicit clsCustomerRatePrices(Context& context) : RatePriceMatrix(context, "CustomerRatePrices", "CustomerCode") {}
    std::vector<clsRatePrice> GetPricesForCustomer(const QString& customerCode) const
    {
        return pricesFor(customerCode);
    }
};

class clsCustCatRatePrices : public RatePriceMatrix<int> {
public:
    explicit clsCustCatRatePrices(Context& context)
        : RatePriceMatrix(context, "CustomerCategoryRatePrices", "CustomerCategory")
    {
    }
    std::vector<clsRatePrice> GetPricesForCategory(int customerCategory) const { return pricesFor(customerCategory); }
};

// The three matrices and the specials, read once on creation.
class clsPriceMatricesMaster {
public:
    static constexpr int kNoCustomerCategory = -1;

    explicit clsPriceMatricesMaster(Context& context);

    // The lowest matrix price of the rate for the customer (empty: none) and customer
    // category (kNoCustomerCategory: none) at this moment, or kNoPrice. On equal prices a
    // special wins over the customer, the customer over the customer category.
    Money GetBestPrice(const QString& rateCode, const QString& customerCode,
                       int customerCategory = kNoCustomerCategory) const;

    std::vector<clsRatePrice> GetPricesForCustomerCategory(int customerCategory) const;
    std::vector<clsRatePrice> GetPricesForCustomer(const QString& customerCode) const;
    std::vector<clsRatePrice> GetPricesForSpecial(qint64 specialId) const;

    // Reads the matrices and specials again.
    void Load();
    // Saves the three matrices in one transaction.
    void Save();

    clsCustCatRatePrices& CustomerCategoryRatePrices() { return m_customerCategory; }
    clsCustomerRatePrices& CustomerRatePrices() { return m_customer; }
    clsSpecialRatePrices& SpecialRatePrices() { return m_special; }
    collSpecials& Specials() { return m_specials; }

private:
    Context* m_context;
    collSpecials m_specials;
    clsSpecialRatePrices m_special;
    clsCustomerRatePrices m_customer;
    clsCustCatRatePrices m_customerCategory;
};

// A customer's discount in percent on the rental of a vehicle category (RateCode names the category).
struct CustomerVehCatPrice {
    QString RateCode;
    double DiscountPerc = 0;
};

// The customer's discounts, in category order.
std::vector<CustomerVehCatPrice> LoadCustomerVehCatPrices(Context& context, const QString& customerCode);
// Replaces the customer's discounts in one transaction. Refuses (Refusal) a
// category given twice or a discount outside 0-100.
void SaveCustomerVehCatPrices(Context& context, const QString& customerCode,
                              const std::vector<CustomerVehCatPrice>& discounts);

}  // namespace rvh
