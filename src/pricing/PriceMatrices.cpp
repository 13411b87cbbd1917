/*
 * Keeps rate prices per special, customer and customer category in memory, each entry keyed by its
 * key and case-folded rate code and marked with the change it awaits. Load reads a whole table and
 * drops pending changes; Add, Edit and Remove only change the map and its marks; Save writes the
 * marks back as deletes, updates and inserts in one transaction, then clears them.
 * clsPriceMatricesMaster owns the three matrices and the specials, loads them on creation and
 * picks the lowest price in effect. Separate free functions read and replace a customer's
 * percentage discounts on vehicle categories.
 */
#include "PriceMatrices.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"

#include <QSet>

namespace rvh {

namespace {

// Turn a key into a query parameter for the key column, one overload per key type used below.
QVariant keyValue(const QString& key)
{
    return key;
}
QVariant keyValue(qint64 key)
{
    return key;
}
QVariant keyValue(int key)
{
    return key;
}

template <class Key>
Key keyFrom(const Field& field)
{
    if constexpr (std::is_same_v<Key, QString>)
        return field.toString();
    else if constexpr (std::is_same_v<Key, qint64>)
        return field.toLong();
    else
        return field.toInt();
}

}  // namespace

template <class Key>
typename RatePriceMatrix<Key>::SortKey RatePriceMatrix<Key>::sortKey(const Key& key, const QString& rateCode)
{
    // Text keys are case-folded too, so "ab01" and "AB01" address one entry; the entry itself
    // keeps the spelling it was given, which Save writes.
    if constexpr (std::is_same_v<Key, QString>)
        return {key.toCaseFolded(), rateCode.toCaseFolded()};
    else
        return {key, rateCode.toCaseFolded()};
}

template <class Key>
void RatePriceMatrix<Key>::Load()
{
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT * FROM %1 ORDER BY %2, RateCode").arg(m_table, m_keyColumn));
    // Clearing first drops entries and marks not yet saved.
    m_entries.clear();
    for (; !rs.eof(); rs.moveNext()) {
        Entry entry{
            keyFrom<Key>(rs.field(m_keyColumn)),
            {rs.field(QStringLiteral("RateCode")).toString(), rs.field(QStringLiteral("ExclUnitPrice")).toMoney(),
             rs.field(QStringLiteral("InclUnitPrice")).toMoney()},
            PriceChange::None};
        // Rows that differ only in case land on one entry, the last one read winning.
        m_entries.insert_or_assign(sortKey(entry.key, entry.price.RateCode), std::move(entry));
    }
}

template <class Key>
bool RatePriceMatrix<Key>::Add(const Key& key, const QString& rateCode, Money excl, Money incl)
{
    const auto it = m_entries.find(sortKey(key, rateCode));
    if (it != m_entries.end()) {
        // A removed entry is revived as Changed rather than New, since its row is still stored
        // until Save.
        if (it->second.state != PriceChange::Removed)
            return false;
        // Taken out and put back before a save: the stored row is updated.
        it->second.price = {rateCode, excl, incl};
        it->second.state = PriceChange::Changed;
        return true;
    }
    // A new entry is written by Save as an insert.
    m_entries.emplace(sortKey(key, rateCode), Entry{key, {rateCode, excl, incl}, PriceChange::New});
    return true;
}

template <class Key>
bool RatePriceMatrix<Key>::Edit(const Key& key, const QString& rateCode, Money excl, Money incl)
{
    const auto it = m_entries.find(sortKey(key, rateCode));
    if (it == m_entries.end() || it->second.state == PriceChange::Removed)
        return false;
    it->second.price.ExclUnitPrice = excl;
    it->second.price.InclUnitPrice = incl;
    // A New entry stays New, so its edited price is still inserted rather than updated.
    if (it->second.state == PriceChange::None)
        it->second.state = PriceChange::Changed;
    return true;
}

template <class Key>
bool RatePriceMatrix<Key>::Remove(const Key& key, const QString& rateCode)
{
    const auto it = m_entries.find(sortKey(key, rateCode));
    if (it == m_entries.end() || it->second.state == PriceChange::Removed)
        return false;
    // A New entry was never stored, so it is dropped at once; others wait as Removed for Save to
    // delete.
    if (it->second.state == PriceChange::New)
        m_entries.erase(it);
    else
        it->second.state = PriceChange::Removed;
    return true;
}

template <class Key>
Money RatePriceMatrix<Key>::GetPrice(const Key& key, const QString& rateCode) const
{
    const auto it = m_entries.find(sortKey(key, rateCode));
    // A removed entry reads as no price, though it stays in the map until Save.
    if (it == m_entries.end() || it->second.state == PriceChange::Removed)
        return kNoPrice;
    return it->second.price.InclUnitPrice;
}

template <class Key>
PriceChange RatePriceMatrix<Key>::ChangeOf(const Key& key, const QString& rateCode) const
{
    const auto it = m_entries.find(sortKey(key, rateCode));
    // Removed entries report Removed; only a missing entry gives None.
    return it == m_entries.end() ? PriceChange::None : it->second.state;
}

template <class Key>
bool RatePriceMatrix<Key>::HasChanges() const
{
    for (const auto& [sort, entry] : m_entries)
        if (entry.state != PriceChange::None)
            return true;
    return false;
}

template <class Key>
std::vector<clsRatePrice> RatePriceMatrix<Key>::pricesFor(const Key& key) const
{
    std::vector<clsRatePrice> prices;
    // An empty rate code sorts before every other, so lower_bound lands on the key's first entry;
    // the loop ends at the first different key.
    const SortKey wanted = sortKey(key, QString());
    for (auto it = m_entries.lower_bound(wanted); it != m_entries.end() && it->first.first == wanted.first; ++it)
        if (it->second.state != PriceChange::Removed)
            prices.push_back(it->second.price);
    return prices;
}

template <class Key>
void RatePriceMatrix<Key>::Save()
{
    Connection& connection = m_context->connection();
    const QString where = QStringLiteral(" WHERE %1 = ? AND RateCode LIKE ?").arg(m_keyColumn);
    // Deletes run before updates and inserts, so a price removed and added anew within one save
    // does not meet its old row.
    runInTransaction(connection, [&] {
        for (const auto& [sort, e] : m_entries)
            if (e.state == PriceChange::Removed)
                connection.ExecuteSql(QStringLiteral("DELETE FROM ") + m_table + where,
                                      {keyValue(e.key), e.price.RateCode});
        for (const auto& [sort, e] : m_entries)
            if (e.state == PriceChange::Changed)
                connection.ExecuteSql(
                    QStringLiteral("UPDATE %1 SET ExclUnitPrice = ?, InclUnitPrice = ?").arg(m_table) + where,
                    {QVariant::fromValue(e.price.ExclUnitPrice), QVariant::fromValue(e.price.InclUnitPrice),
                     keyValue(e.key), e.price.RateCode});
        for (const auto& [sort, e] : m_entries)
            if (e.state == PriceChange::New)
                connection.ExecuteSql(
                    QStringLiteral("INSERT INTO %1 (%2, RateCode, ExclUnitPrice, InclUnitPrice) VALUES (?, ?, ?, ?)")
                        .arg(m_table, m_keyColumn),
                    {keyValue(e.key), e.price.RateCode, QVariant::fromValue(e.price.ExclUnitPrice),
                     QVariant::fromValue(e.price.InclUnitPrice)});
    });
    // Reached only when runInTransaction returns; if it throws, every mark stays and a later Save
    // can try again.
    std::erase_if(m_entries, [](const auto& item) { return item.second.state == PriceChange::Removed; });
    for (auto& [sort, e] : m_entries)
        e.state = PriceChange::None;
}

// The template is defined in this file, so these three key types, the ones the derived matrices
// use, are instantiated here.
template class RatePriceMatrix<qint64>;
template class RatePriceMatrix<QString>;
template class RatePriceMatrix<int>;

Money clsSpecialRatePrices::GetBestPrice(const QString& rateCode, const collSpecials& specials,
                                         const QDateTime& now) const
{
    Money best = kNoPrice;
    for (const clsSpecial& special : specials) {
        // Specials not in effect at now are skipped; among the rest the first lowest price found
        // is kept.
        if (!special.InEffectAt(now))
            continue;
        const Money price = GetPrice(special.ID, rateCode);
        if (price != kNoPrice && (best == kNoPrice || price < best))
            best = price;
    }
    return best;
}

clsPriceMatricesMaster::clsPriceMatricesMaster(Context& context)
    : m_context(&context), m_specials(context), m_special(context), m_customer(context), m_customerCategory(context)
{
    // Loading in the constructor means a new master reflects the tables as they are now; later
    // changes need Load.
    Load();
}

Money clsPriceMatricesMaster::GetBestPrice(const QString& rateCode, const QString& customerCode,
                                           int customerCategory) const
{
    // The specials' best price is the starting point; Money comparisons below replace it only with
    // a strictly lower price.
    Money best = m_special.GetBestPrice(rateCode, m_specials, m_context->clock().now());
    const auto consider = [&best](Money price) {
        if (price != kNoPrice && (best == kNoPrice || price < best))
            best = price;
    };
    // An empty customer code and kNoCustomerCategory skip their matrix entirely.
    if (!customerCode.isEmpty())
        consider(m_customer.GetPrice(customerCode, rateCode));
    if (customerCategory != kNoCustomerCategory)
        consider(m_customerCategory.GetPrice(customerCategory, rateCode));
    return best;
}

std::vector<clsRatePrice> clsPriceMatricesMaster::GetPricesForCustomerCategory(int customerCategory) const
{
    return m_customerCategory.GetPricesForCategory(customerCategory);
}

std::vector<clsRatePrice> clsPriceMatricesMaster::GetPricesForCustomer(const QString& customerCode) const
{
    return m_customer.GetPricesForCustomer(customerCode);
}

std::vector<clsRatePrice> clsPriceMatricesMaster::GetPricesForSpecial(qint64 specialId) const
{
    return m_special.GetPricesForSpecial(specialId);
}

void clsPriceMatricesMaster::Load()
{
    // The specials are read before their price matrix; all four reads discard pending matrix
    // changes.
    m_specials.LoadAll();
    m_special.Load();
    m_customer.Load();
    m_customerCategory.Load();
}

void clsPriceMatricesMaster::Save()
{
    // The three matrix saves are wrapped in one outer transaction.
    runInTransaction(m_context->connection(), [this] {
        m_special.Save();
        m_customer.Save();
        m_customerCategory.Save();
    });
}

std::vector<CustomerVehCatPrice> LoadCustomerVehCatPrices(Context& context, const QString& customerCode)
{
    // Customer code is matched exactly; an unknown customer gives an empty list.
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT c.* FROM CustomerVehCatPrices c WHERE c.CustCode = ? ORDER BY c.RateCode"),
        {customerCode});
    std::vector<CustomerVehCatPrice> discounts;
    for (; !rs.eof(); rs.moveNext())
        discounts.push_back(
            {rs.field(QStringLiteral("RateCode")).toString(), rs.field(QStringLiteral("DiscountPerc")).toDouble()});
    return discounts;
}

void SaveCustomerVehCatPrices(Context& context, const QString& customerCode,
                              const std::vector<CustomerVehCatPrice>& discounts)
{
    // The category caption names the category in every refusal message.
    const QString category = context.captions().CategoryCaption().toLower();
    QSet<QString> seen;
    for (const CustomerVehCatPrice& d : discounts) {
        // Every entry is checked before anything is written, so a refusal leaves the stored
        // discounts as they were.
        if (d.RateCode.trimmed().isEmpty())
            throw Refusal(QStringLiteral("Please choose a ") + category + QStringLiteral(" for every discount."));
        // Rate codes are compared case-folded, so "ECON" and "econ" count as one category given
        // twice.
        if (seen.contains(d.RateCode.toCaseFolded()))
            throw Refusal(QStringLiteral("The ") + category + QStringLiteral(" ") + d.RateCode +
                          QStringLiteral(" has been given more than one discount."));
        seen.insert(d.RateCode.toCaseFolded());
        // 0 and 100 are both allowed; 100 leaves a rental of zero.
        if (d.DiscountPerc < 0 || d.DiscountPerc > 100)
            throw Refusal(QStringLiteral("A discount must lie between 0 and 100 percent."));
    }
    Connection& connection = context.connection();
    runInTransaction(connection, [&] {
        // All the customer's rows are deleted before the list is inserted, so an empty list
        // removes every discount.
        connection.ExecuteSql(QStringLiteral("DELETE FROM CustomerVehCatPrices WHERE CustCode = ?"), {customerCode});
        for (const CustomerVehCatPrice& d : discounts)
            connection.ExecuteSql(
                QStringLiteral("INSERT INTO CustomerVehCatPrices (CustCode, RateCode, DiscountPerc) VALUES (?, ?, ?)"),
                {customerCode, d.RateCode, d.DiscountPerc});
    });
}

}  // namespace rvh
