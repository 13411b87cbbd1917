/*
 * Reads, saves and deletes rows of the Categories table, which are found by CategoryName, mostly
 * through LIKE. clsCategory loads a row through the static column table, validates the name and
 * saves a copy whose Code column is given the name. SaveNew puts a duplicate check in front of
 * Save. collCategories fills its list from a query. DeleteCategory checks items and bookings, asks
 * the user, then deletes the category and its seasonal prices in one transaction.
 */
#include "Category.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "FleetRights.h"
#include "TextSizes.h"

#include <array>

namespace rvh {

clsCategory::clsCategory(Context& context) : m_context(&context) {}

std::span<const ColumnMap<clsCategory>> clsCategory::columns()
{
    using C = clsCategory;
    // Save sets m_Code to the name just before writing, so the Code column receives the name.
    static const ColumnMap<C> map[] = {
        {"CategoryName", &C::CategoryName, Loaded | Inserted},
        {"Description", &C::Description},
        {"ActivePrice", &C::ActivePrice},
        {"BuyingPrice1", &C::m_BuyingPrice1},
        {"BuyingPrice2", &C::m_BuyingPrice2},
        {"BuyingPrice3", &C::m_BuyingPrice3},
        {"BuyingPrice4", &C::m_BuyingPrice4},
        {"ContractPrice", &C::ContractPrice},
        {"DetailedNotes", &C::DetailedNotes},
        {"FreeKM", &C::FreeKM},
        {"InsStandardAmount", &C::InsStandardAmount},
        {"InsStandardPremium", &C::InsStandardPremium},
        {"InsSuperAmount", &C::InsSuperAmount},
        {"InsSuperPremium", &C::InsSuperPremium},
        {"InsurancePrice", &C::InsurancePrice},
        {"RateSelected", &C::RateSelected},
        {"RateUDFDesc", &C::RateUDFDesc},
        {"RentalPrice", &C::RentalPrice},
        {"SubhireCategory", &C::SubhireCategory},
        {"Code", &C::m_Code, Inserted | Updated},
        {"SupplierRentalPrice", &C::SupplierRentalPrice},
        {"MarketPricePerFloorspace", &C::MarketPricePerFloorspace},
        {"ActualPricePerFloorspace", &C::ActualPricePerFloorspace},
        {"NonVATAble", &C::NonVATAble},
    };
    return map;
}

// Resets every field to its default on the same context but keeps the name, which LoadFromId needs
// for a category not yet stored.
void clsCategory::clear()
{
    clsCategory fresh(*m_context);
    fresh.CategoryName = CategoryName;
    *this = std::move(fresh);
}

// LIKE matching, so % or _ in the name act as wildcards.
bool clsCategory::CategoryExist(const QString& name) const
{
    return !m_context->connection()
                .OpenRecordset(QStringLiteral("SELECT CategoryName FROM Categories WHERE CategoryName LIKE ?"), {name})
                .eof();
}

void clsCategory::LoadFromId(const QString& name)
{
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT * FROM Categories WHERE CategoryName LIKE ?"), {name});
    // The name is set before the lookup so a miss keeps it; a hit overwrites it with the value
    // read from the row.
    CategoryName = name;
    if (rs.eof())
        clear();
    else
        LoadFromRs(rs);
}

void clsCategory::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
}

void clsCategory::setCode(const QString& name)
{
    // An empty name clears only CategoryName; the other fields keep what they held.
    if (name.isEmpty())
        CategoryName.clear();
    else
        LoadFromId(name);
}

void clsCategory::Validate() const
{
    // A name of spaces only is refused; the message uses the context's category caption,
    // lowercased.
    if (CategoryName.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Please enter a code for the ") +
                      m_context->captions().CategoryCaption().toLower() + QStringLiteral("."));
}

void clsCategory::Save()
{
    fleet::requireEditCategories(*m_context);
    Validate();
    Connection& connection = m_context->connection();
    // The copy is what gets checked and written, so a refused length or failed write leaves this
    // object unchanged; only m_Code is copied back.
    clsCategory saved = *this;
    saved.m_Code = CategoryName;
    refuseOverlongText(QStringLiteral("Categories"), saved, columns());
    runInTransaction(connection, [&] {
        // A category is new when its name is not stored yet, whatever the object was loaded from.
        saveRow(connection, QStringLiteral("Categories"), saved, columns());
    });
    m_Code = saved.m_Code;
}

void clsCategory::SaveNew()
{
    // The existence check runs inside the transaction with Save, so the test and the write are
    // done together.
    runInTransaction(m_context->connection(), [this] {
        if (CategoryExist(CategoryName))
            throw Refusal(QStringLiteral("A category with the specified code already exists."));
        Save();
    });
}

Money& clsCategory::buyingPrice(int index)
{
    // Indexes 0 to 3 pick m_BuyingPrice1 to m_BuyingPrice4; checkSubscript throws for any other
    // before the array is read.
    static constexpr std::array<Money clsCategory::*, kBuyingPrices> prices{
        &clsCategory::m_BuyingPrice1, &clsCategory::m_BuyingPrice2, &clsCategory::m_BuyingPrice3,
        &clsCategory::m_BuyingPrice4};
    checkSubscript(index, kBuyingPrices);
    return this->*prices[size_t(index)];
}

Money clsCategory::BuyingPrice(int index) const
{
    return const_cast<clsCategory*>(this)->buyingPrice(index);
}

void clsCategory::setBuyingPrice(int index, Money price)
{
    buyingPrice(index) = price;
}

clsCategory& collCategories::Add(const clsCategory& category)
{
    return append(category);
}

// Filter and order are pasted into the SQL text; values belong in params for the ? marks, e.g.
// filter "Description LIKE ?" with params {"%van%"}.
void collCategories::Load(const QString& filter, const QString& order, const QVariantList& params)
{
    QString sql = QStringLiteral("SELECT * FROM Categories");
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    Recordset rs = m_context->connection().OpenRecordset(sql, params);
    // Cleared only after the query opened, so a failing query leaves the old list in place.
    m_items.clear();
    for (; !rs.eof(); rs.moveNext()) {
        clsCategory category(*m_context);
        category.LoadFromRs(rs);
        m_items.push_back(std::move(category));
    }
}

bool collCategories::IsCategoryLinkedToItem(const QString& name) const
{
    return m_context->connection()
               .OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Item WHERE Category LIKE ?"), {name})
               .field(0)
               .toLong() > 0;
}

bool collCategories::IsCategoryUsedInReservations(const QString& name) const
{
    return m_context->connection()
               .OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE Category LIKE ?"), {name})
               .field(0)
               .toLong() > 0;
}

// The item link is tested before reservations, so a category with both gets the item message.
void collCategories::checkCanDelete(const QString& name) const
{
    const clsCaptions& captions = m_context->captions();
    const QString title = QStringLiteral("Delete Cannnot Continue");
    if (IsCategoryLinkedToItem(name))
        throw Refusal(QStringLiteral("The selected ") + captions.CategoryCaption() + QStringLiteral(" ") +
                          QStringLiteral("cannot be deleted due to it already being linked ") +
                          QStringLiteral("\nto a ") + captions.ItemCaption() + QStringLiteral("."),
                      title);
    if (IsCategoryUsedInReservations(name))
        throw Refusal(QStringLiteral("The selected ") + captions.CategoryCaption() + QStringLiteral(" ") +
                          QStringLiteral("cannot be deleted due to it already being used") + QStringLiteral("\nin a ") +
                          captions.ReservationCaption() + QStringLiteral("."),
                      title);
}

bool collCategories::DeleteCategory(const QString& name)
{
    fleet::requireEditCategories(*m_context);
    checkCanDelete(name);
    // Checked once before asking so the user is not asked about a category that cannot go;
    // declining returns false with nothing changed.
    if (!m_context->interaction().askYesNo(QStringLiteral("Are you sure you want to delete this entry ?"),
                                           QStringLiteral("Confirm Deletion")))
        return false;
    Connection& connection = m_context->connection();
    runInTransaction(connection, [&] {
        // Checked again: another workstation may have used it while the question was open.
        checkCanDelete(name);
        connection.ExecuteSql(QStringLiteral("DELETE FROM Categories WHERE CategoryName = ?"), {name});
        connection.ExecuteSql(QStringLiteral("DELETE FROM SeasonalPrices WHERE Category LIKE ?"), {name});
    });
    // The in-memory list drops every entry whose name equals the deleted one, ignoring case.
    std::erase_if(m_items,
                  [&](const clsCategory& c) { return c.CategoryName.compare(name, Qt::CaseInsensitive) == 0; });
    return true;
}

}  // namespace rvh
