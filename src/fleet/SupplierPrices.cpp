/*
 * Reads and writes the SupplierPrices table and reads category rental prices from Categories.
 * SaveSupplierPrice looks up the supplier and category pair and then updates or inserts; the
 * importer and collSupplierPrices::Save both use it. collSupplierPrices keeps one supplier's rows
 * in memory, each flagged as stored or not. Categories whose stored rows must go are listed
 * separately. Load must run first, since it sets the supplier that Add and Save use.
 */
#include "fleet/SupplierPrices.h"

#include "Context.h"
#include "DataAccess.h"

namespace rvh {

namespace {

clsSupplierPrice priceFrom(const Recordset& rs)
{
    clsSupplierPrice p;
    p.Category = rs.field(QStringLiteral("Category")).toString();
    p.Supplier = rs.field(QStringLiteral("Supplier")).toString();
    p.RatePerDay = rs.field(QStringLiteral("RatePerDay")).toMoney();
    p.SuppCost = rs.field(QStringLiteral("SuppCost")).toMoney();
    p.Profit = rs.field(QStringLiteral("Profit")).toMoney();
    return p;
}

}  // namespace

void SaveSupplierPrice(Connection& connection, const clsSupplierPrice& price)
{
    // An existence test on the supplier and category pair. Only whether a row comes back matters.
    const bool found = !connection
                            .OpenRecordset(QStringLiteral("SELECT Category FROM SupplierPrices "
                                                          "WHERE Supplier = ? AND Category = ?"),
                                           {price.Supplier, price.Category})
                            .eof();
    if (found)
        connection.ExecuteSql(QStringLiteral("UPDATE SupplierPrices SET RatePerDay = ?, SuppCost = ?, Profit = ? "
                                             "WHERE Supplier = ? AND Category = ?"),
                              {QVariant::fromValue(price.RatePerDay), QVariant::fromValue(price.SuppCost),
                               QVariant::fromValue(price.Profit), price.Supplier, price.Category});
    else
        connection.ExecuteSql(QStringLiteral("INSERT INTO SupplierPrices (Category, Supplier, RatePerDay, SuppCost, "
                                             "Profit) VALUES (?, ?, ?, ?, ?)"),
                              {price.Category, price.Supplier, QVariant::fromValue(price.RatePerDay),
                               QVariant::fromValue(price.SuppCost), QVariant::fromValue(price.Profit)});
}

Money CategoryRentalPrice(Connection& connection, const QString& category)
{
    // The category is matched with LIKE, the same way the importer looks it up.
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT RentalPrice FROM Categories WHERE CategoryName LIKE ?"), {category});
    return rs.eof() ? Money() : rs.field(0).toMoney();
}

QStringList CategoryNames(Connection& connection)
{
    QStringList names;
    Recordset rs =
        connection.OpenRecordset(QStringLiteral("SELECT CategoryName FROM Categories ORDER BY CategoryName"));
    for (; !rs.eof(); rs.moveNext())
        names << rs.field(0).toString();
    return names;
}

QList<clsSupplierPrice> BestSupplierPrices(Connection& connection, const QString& category)
{
    QList<clsSupplierPrice> best;
    // Returns fewer than three rows when fewer suppliers price the category. Equal profits are
    // ordered by supplier.
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT TOP 3 * FROM SupplierPrices WHERE Category = ? ORDER BY Profit DESC, Supplier"),
        {category});
    for (; !rs.eof(); rs.moveNext())
        best.append(priceFrom(rs));
    return best;
}

void collSupplierPrices::Load(const QString& supplier)
{
    // Loading drops every unsaved change, including pending deletions.
    m_supplier = supplier;
    m_rows.clear();
    m_removed.clear();
    m_dirty = false;
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT * FROM SupplierPrices WHERE Supplier = ? ORDER BY Category"), {supplier});
    for (; !rs.eof(); rs.moveNext())
        m_rows.append({priceFrom(rs), true});
}

collSupplierPrices::Row& collSupplierPrices::rowAt(int row)
{
    // Throws for a row outside 0..Count()-1 before any change is made.
    checkSubscript(row, Count());
    return m_rows[row];
}

void collSupplierPrices::refuseDuplicate(const QString& category, int except) const
{
    // except skips that row's own index so a row can be checked against the others; -1 checks
    // every row. Only the new name is trimmed before the case-insensitive compare.
    for (int i = 0; i < Count(); ++i)
        if (i != except && m_rows[i].price.Category.compare(category.trimmed(), Qt::CaseInsensitive) == 0)
            throw Refusal(
                QStringLiteral("The Category for this supplier already set up. Choose a different category."));
}

clsSupplierPrice& collSupplierPrices::Add(const QString& category)
{
    refuseDuplicate(category, -1);
    clsSupplierPrice price;
    price.Category = category.trimmed();
    price.Supplier = m_supplier;
    // The cost stays at its default, so the new row's profit equals its rate per day.
    price.RatePerDay = CategoryRentalPrice(m_context->connection(), price.Category);
    price.Profit = price.RatePerDay - price.SuppCost;
    m_rows.append({price, false});
    m_dirty = true;
    // The reference points into m_rows and may not stay valid after later rows are added or
    // removed.
    return m_rows.last().price;
}

void collSupplierPrices::SetCategory(int row, const QString& category)
{
    Row& r = rowAt(row);
    // A name differing only in case or surrounding spaces counts as unchanged, so even the
    // spelling is not updated.
    if (r.price.Category.compare(category.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    refuseDuplicate(category, row);
    // The stored row of the old category goes; the row is stored anew under the new one.
    if (r.stored)
        m_removed.append(r.price.Category);
    // The row is no longer stored, so later price edits on it are not confirmed and a later Remove
    // queues no second delete.
    r.stored = false;
    r.price.Category = category.trimmed();
    m_dirty = true;
}

bool collSupplierPrices::setPrice(int row, Money clsSupplierPrice::*member, Money value)
{
    Row& r = rowAt(row);
    // Setting the same value returns true without asking.
    if (r.price.*member == value)
        return true;
    // Only stored rows need the user's confirmation. A new row changes silently.
    if (r.stored &&
        !m_context->interaction().askYesNo(QStringLiteral("Are you sure you want to change the current price?")))
        return false;
    r.price.*member = value;
    // Profit is recomputed whichever price changed.
    r.price.Profit = r.price.RatePerDay - r.price.SuppCost;
    m_dirty = true;
    return true;
}

bool collSupplierPrices::SetRatePerDay(int row, Money value)
{
    return setPrice(row, &clsSupplierPrice::RatePerDay, value);
}

bool collSupplierPrices::SetSuppCost(int row, Money value)
{
    return setPrice(row, &clsSupplierPrice::SuppCost, value);
}

void collSupplierPrices::Remove(int row)
{
    const Row& r = rowAt(row);
    // An unsaved row is simply dropped, with nothing to delete.
    if (r.stored)
        m_removed.append(r.price.Category);
    m_rows.removeAt(row);
    m_dirty = true;
}

void collSupplierPrices::Save()
{
    Connection& db = m_context->connection();
    // Deletes run before the saves, so a category renamed away on one row and added on another is
    // first deleted and then inserted afresh.
    runInTransaction(db, [&] {
        for (const QString& category : m_removed)
            db.ExecuteSql(QStringLiteral("DELETE FROM SupplierPrices WHERE Supplier = ? AND Category = ?"),
                          {m_supplier, category});
        for (const Row& r : m_rows)
            SaveSupplierPrice(db, r.price);
    });
    // Reached only when the transaction did not throw. After a failure the pending deletions and
    // flags stay as they were.
    m_removed.clear();
    for (Row& r : m_rows)
        r.stored = true;
    m_dirty = false;
    m_context->interaction().inform(QStringLiteral("Prices saved successfully."));
}

}  // namespace rvh
