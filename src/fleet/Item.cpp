/*
 * Reads and saves rows of the Item table, keyed by Code, together with optional vehicle details.
 * clsItem maps columns through one static table used by load, length check and save. Save works on
 * a copy: it stamps the modification time, writes item and details in one transaction, and only
 * then replaces the object. Prices are stored tax-inclusive when tax applies, and PriceExcl and
 * setPriceExcl convert through the item's tax code. clsItemMinimal and collItems read lists with
 * an optional filter and order.
 */
#include "Item.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "FleetRights.h"
#include "ItemRules.h"
#include "Tax.h"
#include "TextSizes.h"

#include <QRegularExpression>
#include <QUuid>
#include <array>

namespace rvh {

namespace {

// Drops the milliseconds on the same date, e.g. 10:15:30.742 becomes 10:15:30.
QDateTime toTheSecond(const QDateTime& at)
{
    const QTime t = at.time();
    return QDateTime(at.date(), QTime(t.hour(), t.minute(), t.second()));
}

// E.g. "SELECT * FROM Item", filter "Category = ?" and order "Code" give "SELECT * FROM Item WHERE
// Category = ? ORDER BY Code"; empty parts add nothing.
QString selectWith(QString sql, const QString& filter, const QString& order)
{
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

}  // namespace

clsItem::clsItem(Context& context) : m_context(&context)
{
    // Sets the dates from the context's clock, so a new item starts dated today.
    ClearItem();
}

std::span<const ColumnMap<clsItem>> clsItem::columns()
{
    using I = clsItem;
    // Several columns differ from their fields, e.g. Type holds ItemType, TomTomID holds
    // WebfleetID and MaxPassengers holds MaxPax.
    static const ColumnMap<I> map[] = {
        {"Code", &I::Code, Loaded | Inserted},
        {"Description", &I::Description},
        {"AllowTax", &I::AllowTax},
        {"BedsDouble", &I::BedsDouble},
        {"BedsSingle", &I::BedsSingle},
        {"Branch", &I::Branch},
        {"Category", &I::Category},
        {"CostPrice", &I::CostPrice},
        {"DateOfPurchase", &I::DateOfPurchase},
        {"Disposed", &I::Disposed},
        {"DateDisposed", &I::DateDisposed},
        {"DisopsalReason", &I::DisposalReason},
        {"EntranceHeight", &I::EntranceHeight},
        {"EntranceWidth", &I::EntranceWidth},
        {"Manufacturer", &I::Manufacturer},
        {"MonthlyBilledItem", &I::MonthlyBilledItem},
        {"Notes", &I::Notes},
        {"PastelCode", &I::PastelCode},
        {"PastelCostCode", &I::PastelCostCode},
        {"Price1", &I::m_Price1},
        {"Price2", &I::m_Price2},
        {"Price3", &I::m_Price3},
        {"Price4", &I::m_Price4},
        {"Price5", &I::m_Price5},
        {"Price6", &I::m_Price6},
        {"Price7", &I::m_Price7},
        {"Price8", &I::m_Price8},
        {"Price9", &I::m_Price9},
        {"Price10", &I::m_Price10},
        {"PricePerQty", &I::PricePerQty},
        {"Qty", &I::Qty},
        {"RateContract", &I::RateContract},
        {"RateInsurance", &I::RateInsurance},
        {"RateKM", &I::RateKM},
        {"Registration", &I::Registration},
        {"ReplacementValue", &I::ReplacementValue},
        {"SeasonQtyPerson", &I::SeasonQtyPerson},
        {"ShowOnGrid", &I::ShowOnGrid},
        {"SubHireItem", &I::SubhireItem},
        {"SupplierCode", &I::SupplierCode},
        {"SupplierDesc", &I::SupplierDesc},
        {"Type", &I::ItemType},
        {"UDFReminder1", &I::UDFReminder1},
        {"UDFReminder2", &I::UDFReminder2},
        {"UnitDepth", &I::UnitDepth},
        {"UnitHeight", &I::UnitHeight},
        {"UnitWidth", &I::UnitWidth},
        {"UserDefined1", &I::m_UserDefined1},
        {"UserDefined2", &I::m_UserDefined2},
        {"UserDefined3", &I::m_UserDefined3},
        {"UserDefined4", &I::m_UserDefined4},
        {"UserDefined5", &I::m_UserDefined5},
        {"Year", &I::Year},
        {"PasRentalIncomeTrust", &I::PasRentalIncomeTrust},
        {"PasCommCOSTrust", &I::PasCommCOSTrust},
        {"PasCCTrust", &I::PasCCTrust},
        {"PasCommIncomeBuss", &I::PasCommIncomeBuss},
        {"PasCCBuss", &I::PasCCBuss},
        {"CommCalcPerc", &I::CommCalcPerc},
        {"CommCalcAmount", &I::CommCalcAmount},
        {"CommissionType", &I::CommissionType},
        {"DailyHireItem", &I::DailyHireItem},
        {"Pax", &I::Pax},
        {"MaxPassengers", &I::MaxPax},
        {"GUID", &I::GUID, Loaded | Inserted},
        {"DateCreated", &I::DateCreated, Loaded | Inserted},
        {"DateModified", &I::DateModified},
        {"HirePurchase", &I::HirePurchase},
        {"MonthlyPayment", &I::MonthlyPayment},
        {"TomTomID", &I::WebfleetID},
        {"TaxCode", &I::TaxCode},
        {"SuppTaxCode", &I::SuppTaxCode},
        {"XeroTrackingCategoryID", &I::XeroTrackingCategoryID},
        {"XeroTrackingCategoryOptionID", &I::XeroTrackingCategoryOptionID},
    };
    return map;
}

void clsItem::ClearItem()
{
    // Built with the Blank tag rather than clsItem(Context&), which itself calls ClearItem; only
    // Code is carried over.
    clsItem fresh(*m_context, Blank{});
    fresh.Code = Code;
    const QDate today = m_context->clock().today();
    fresh.DateOfPurchase = today;
    fresh.DateDisposed = today;
    // Creation and modification start equal, taken from the clock to the second.
    fresh.DateCreated = toTheSecond(m_context->clock().now());
    fresh.DateModified = fresh.DateCreated;
    *this = std::move(fresh);
}

void clsItem::LoadFromId(const QString& code)
{
    Recordset rs = m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Item WHERE Code = ?"), {code});
    // Matches Code with =, unlike ItemExist's LIKE; a miss resets to defaults through ClearItem,
    // keeping the Code already held.
    if (rs.eof())
        ClearItem();
    else
        LoadFromRs(rs);
}

// Drops any details first, copies the columns, then clears a reminder only where its column is
// present and null; an absent column keeps what was loaded.
void clsItem::LoadFromRs(const Recordset& rs)
{
    // Details read for another item must not be saved under this one.
    m_details.reset();
    loadColumns(*this, rs, columns());
    // A reminder not set stays empty: read as today, every vehicle would be due at once.
    for (auto [name, date] : {std::pair{"UDFReminder1", &UDFReminder1}, std::pair{"UDFReminder2", &UDFReminder2}})
        if (rs.hasField(QString::fromLatin1(name)) && rs.field(QString::fromLatin1(name)).isNull())
            *date = QDate();
}

bool clsItem::ItemExist(const QString& code) const
{
    return !m_context->connection()
                .OpenRecordset(QStringLiteral("SELECT Code FROM Item WHERE Code LIKE ?"), {code})
                .eof();
}

void clsItem::Save(const QString& code)
{
    fleet::requireEditItems(*m_context);
    Connection& connection = m_context->connection();
    clsItem saved = *this;
    // With no Code held, the code argument names the row and saveRow is told so; a blank argument
    // throws before anything is written.
    const bool hasCode = !Code.isEmpty();
    if (!hasCode) {
        if (code.trimmed().isEmpty())
            throw Error(QStringLiteral("An item needs a code before it can be saved."));
        saved.Code = code;
    }
    // The timestamp goes on the copy; this object receives it only when the transaction succeeds.
    saved.DateModified = toTheSecond(m_context->clock().now());
    refuseOverlongText(QStringLiteral("Item"), saved, columns());
    // Both texts are checked before the transaction opens, so an overlong value fails without any
    // database work.
    if (saved.m_details)
        refuseOverlongText(QStringLiteral("ItemDetailsVehicle"), *saved.m_details, clsItemDetailsVehicle::columns());
    runInTransaction(connection, [&] {
        // An item whose row is gone (or that was given its code directly) is inserted, not lost.
        saveRow(connection, QStringLiteral("Item"), saved, columns(), !hasCode, [](clsItem& item) {
            // The callback gives a new GUID in braces and upper case, and sets DateCreated to the
            // new DateModified.
            item.GUID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
            item.DateCreated = item.DateModified;
        });
        // Details are saved under the copy's Code inside the same transaction, so a failure there
        // also fails the item's save and *this is not replaced.
        if (saved.m_details)
            saved.m_details->Save(saved.Code);
    });
    *this = std::move(saved);
}

void clsItem::Validate() const
{
    // The model year: four digits or nothing.
    static const QRegularExpression year(QStringLiteral("^(\\d{4})?$"));
    // Trimmed first: "2024", " 2024 " and "" pass, while "24" and "2024a" are refused.
    if (!year.match(Year.trimmed()).hasMatch())
        throw Refusal(QStringLiteral("The Year must be a year of four digits, such as 2024."),
                      QStringLiteral("Invalid Year"), Interaction::Icon::Exclamation, QStringLiteral("Year"));
    // The sub-hire and hire-purchase rules are checked only when their flags are set.
    if (SubhireItem)
        CheckSubhireAllowed(*this);
    if (HirePurchase && SupplierCode.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Please select a supplier for a Hire Purchased Vehicle before saving the Item."),
                      QStringLiteral("Select Supplier"));
}

Money& clsItem::price(int index)
{
    // Indexes 0 to 9 pick m_Price1 to m_Price10; checkSubscript throws for any other before the
    // array is read.
    static constexpr std::array<Money clsItem::*, kPriceLevels> prices{
        &clsItem::m_Price1, &clsItem::m_Price2, &clsItem::m_Price3, &clsItem::m_Price4, &clsItem::m_Price5,
        &clsItem::m_Price6, &clsItem::m_Price7, &clsItem::m_Price8, &clsItem::m_Price9, &clsItem::m_Price10};
    checkSubscript(index, kPriceLevels);
    return this->*prices[size_t(index)];
}

QString& clsItem::userDefined(int index)
{
    static constexpr std::array<QString clsItem::*, kUserFields> fields{
        &clsItem::m_UserDefined1, &clsItem::m_UserDefined2, &clsItem::m_UserDefined3, &clsItem::m_UserDefined4,
        &clsItem::m_UserDefined5};
    checkSubscript(index, kUserFields);
    return this->*fields[size_t(index)];
}

Money clsItem::Price(int index) const
{
    return const_cast<clsItem*>(this)->price(index);
}

void clsItem::setPrice(int index, Money price)
{
    this->price(index) = price;
}

QString clsItem::UserDefined(int index) const
{
    return const_cast<clsItem*>(this)->userDefined(index);
}

void clsItem::setUserDefined(int index, const QString& text)
{
    userDefined(index) = text;
}

Money clsItem::PriceExcl(int index) const
{
    const Money stored = Price(index);
    // With tax off for the company or for this item, the stored price is already exclusive and is
    // returned as is; otherwise it is converted by the item's TaxCode.
    if (!m_context->parameters().TaxAllow || !AllowTax)
        return stored;
    return ExclFromIncl(TaxTypesOf(*m_context), stored, TaxCode);
}

void clsItem::setPriceExcl(int index, Money price)
{
    Money& stored = this->price(index);
    // The inverse of PriceExcl: the stored value is the inclusive price when tax applies.
    if (!m_context->parameters().TaxAllow || !AllowTax)
        stored = price;
    else
        stored = InclFromExcl(TaxTypesOf(*m_context), price, TaxCode);
}

clsItemDetailsVehicle& clsItem::Details()
{
    // Created on first use and kept, and given the item's Code only when it has one. LoadFromRs
    // drops it, and Save writes it only if it was created.
    if (!m_details) {
        m_details.emplace(*m_context);
        if (!Code.isEmpty())
            m_details->setCode(Code);
    }
    return *m_details;
}

std::vector<clsItemMinimal> clsItemMinimal::Load(Context& context, const QString& filter, const QString& order,
                                                 const QVariantList& params)
{
    std::vector<clsItemMinimal> items;
    // Reads only Code and Description, so no full item is built for a pick list.
    Recordset rs = context.connection().OpenRecordset(
        selectWith(QStringLiteral("SELECT Code, Description FROM Item"), filter, order), params);
    for (; !rs.eof(); rs.moveNext())
        items.push_back({rs.field(0).toString(), rs.field(1).toString()});
    return items;
}

clsItem& collItems::Add(const clsItem& item)
{
    return append(item);
}

void collItems::FillFromRS(Recordset& rs)
{
    // Appends without clearing and reads the recordset to its end.
    for (; !rs.eof(); rs.moveNext()) {
        clsItem item(*m_context);
        item.LoadFromRs(rs);
        m_items.push_back(std::move(item));
    }
}

void collItems::Load(const QString& filter, const QString& order, const QVariantList& params)
{
    Recordset rs =
        m_context->connection().OpenRecordset(selectWith(QStringLiteral("SELECT * FROM Item"), filter, order), params);
    m_items.clear();
    FillFromRS(rs);
}

int collItems::Find(const QString& code) const
{
    // Linear scan ignoring case; the first match wins and -1 means none.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Code.compare(code, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

clsItem* collItems::FindId(const QString& code)
{
    const int i = Find(code);
    // The pointer points into m_items and is valid only until the list changes.
    return i < 0 ? nullptr : &m_items[size_t(i)];
}

void collItems::Save()
{
    // All items are saved inside one outer transaction, each under its own Code; an item without a
    // Code throws and stops the loop.
    runInTransaction(m_context->connection(), [this] {
        for (clsItem& item : m_items)
            item.Save(item.Code);
    });
}

}  // namespace rvh
