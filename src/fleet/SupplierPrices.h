#pragma once

#include "Money.h"
#include "RecordList.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rvh {

class Connection;
class Context;

// A supplier's price for hiring out a category (SupplierPrices).
struct clsSupplierPrice {
    QString Category;
    QString Supplier;
    Money RatePerDay;  // what the company charges per day
    Money SuppCost;    // what the supplier costs per day
    Money Profit;      // RatePerDay - SuppCost

    // Shown in red: no profit.
    bool NoProfit() const { return Profit <= Money(); }
};

// Stores the price by the update-or-insert rule: the supplier's row for the
// category is updated when there is one, else added.
void SaveSupplierPrice(Connection& connection, const clsSupplierPrice& price);

// The category's rental per day, which a new price row starts from; 0 when
// no category has the name.
Money CategoryRentalPrice(Connection& connection, const QString& category);

// Every category's name, for choosing one.
QStringList CategoryNames(Connection& connection);

// The three most profitable suppliers for a category, best first.
QList<clsSupplierPrice> BestSupplierPrices(Connection& connection, const QString& category);

// The price list of one supplier, one row per category. Changes are kept in
// memory until Save.
class collSupplierPrices {
public:
    explicit collSupplierPrices(Context& context) : m_context(&context) {}

    void Load(const QString& supplier);
    const QString& Supplier() const { return m_supplier; }

    // A new row for the category at its rental per day and no cost. Throws
    // Error when the supplier has a row for the category already.
    clsSupplierPrice& Add(const QString& category);
    // Throws Error when another row has the category.
    void SetCategory(int row, const QString& category);
    // A stored price is changed only when the user confirms; false when not.
    bool SetRatePerDay(int row, Money value);
    bool SetSuppCost(int row, Money value);
    // A stored row is deleted by the next Save.
    void Remove(int row);

    bool IsDirty() const { return m_dirty; }
    // In one transaction: the removed rows are deleted, every row is stored
    // by the update-or-insert rule. Then tells the user.
    void Save();

    int Count() const { return int(m_rows.size()); }
    // Throws Error outside 0..Count()-1.
    const clsSupplierPrice& Item(int row) const
    {
        checkSubscript(row, Count());
        return m_rows[row].price;
    }

private:
    struct Row {
        clsSupplierPrice price;
        bool stored = false;
    };
    Row& rowAt(int row);
    void refuseDuplicate(const QString& category, int except) const;
    bool setPrice(int row, Money clsSupplierPrice::*member, Money value);

    Context* m_context;
    QString m_supplier;
    QList<Row> m_rows;
    QStringList m_removed;  // stored categories to delete
    bool m_dirty = false;
};

}  // namespace rvh
