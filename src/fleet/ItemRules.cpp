/*
 * Checks and writes that the item editor runs against the database through the context's
 * connection. The Check functions return nothing when their rule holds and throw Refusal when it
 * does not. SaveEditedItem runs these checks in order inside one transaction, together with the
 * item's own Validate and Save, and with SaveMaintenancePlan when a plan is given. The writers
 * check the edit right first. SetItemHiddenForUser and SetSeasonCategory pair a delete or an
 * update with an insert in a transaction, so repeating a call adds no second row.
 */
#include "ItemRules.h"

#include "Category.h"
#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "FleetRights.h"
#include "Item.h"

namespace rvh {

void CheckItemCodeFree(Context& context, const QString& code)
{
    const clsCaptions& captions = context.captions();
    // A blank or all-space code is refused before any lookup; the two-argument Refusal below also
    // sets the box title.
    if (code.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Please enter a code for the ") + captions.ItemCaption().toLower() +
                      QStringLiteral("."));
    if (clsItem(context).ItemExist(code))
        throw Refusal(QStringLiteral("The specified code is already in use.\nCode must be unique."),
                      captions.ItemCaption() + QStringLiteral(" Code Must Be Unique"));
}

int ReservationsBlockingDisposal(Context& context, const QString& code, const QDate& disposalDate)
{
    // ItemCode is matched with LIKE, and only the three status letters listed count as blocking.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ItemCode LIKE ? AND Status IN ('P', 'D', 'L')");
    QVariantList params{code};
    // A hire still running on the disposal date counts, whenever it began.
    if (context.parameters().DisposalCheckFromDate) {
        sql += QStringLiteral(" AND DepartureDate >= ?");
        params << disposalDate;
    }
    // COUNT(*) always yields one row, so field 0 is read without an eof check.
    return context.connection().OpenRecordset(sql, params).field(0).toInt();
}

void CheckItemCanBeDisposed(Context& context, const QString& code, const QDate& disposalDate)
{
    if (ReservationsBlockingDisposal(context, code, disposalDate) > 0)
        throw Refusal(QStringLiteral("A ") + context.captions().ItemCaption() + QStringLiteral(" cannot be disposed ") +
                      QStringLiteral("while there are active reservations on it"));
}

void CheckItemEditable(Context& context, const QString& code)
{
    Recordset rs =
        context.connection().OpenRecordset(QStringLiteral("SELECT Disposed FROM Item WHERE Code LIKE ?"), {code});
    // An unknown code passes: only a stored row whose Disposed is true is refused, so an item not
    // yet saved can be edited.
    if (!rs.eof() && rs.field(0).toBool())
        throw Refusal(QStringLiteral("A disposed vehicle can not be edited."));
}

void CheckSubhireAllowed(const clsItem& item)
{
    if (item.HirePurchase)
        throw Refusal(QStringLiteral("Hire Purchased Items can not be sub-hired."));
}

void CheckHirePurchaseAllowed(const clsItem& item)
{
    if (item.SubhireItem)
        throw Refusal(QStringLiteral("Sub-hired Items can not be Hire Purchase aswell."));
}

MaintenancePlan LoadMaintenancePlan(Context& context, const QString& code)
{
    MaintenancePlan plan;
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT MaintPlan, KMCovered, MaintPlanExpiryDate FROM Item WHERE Code = ?"), {code});
    // With no row for the code, the plan is off, covers 0 km and expires today.
    plan.MaintPlanExpiryDate = context.clock().today();
    if (rs.eof())
        return plan;
    plan.MaintPlan = rs.field(0).toBool();
    plan.KMCovered = rs.field(1).toDouble();
    plan.MaintPlanExpiryDate = rs.field(2).toDate();
    return plan;
}

void SaveMaintenancePlan(Context& context, const QString& code, const MaintenancePlan& plan)
{
    fleet::requireEditItems(context);
    Connection& connection = context.connection();
    if (plan.MaintPlan)
        connection.ExecuteSql(
            QStringLiteral("UPDATE Item SET MaintPlan = TRUE, KMCovered = ?, MaintPlanExpiryDate = ? WHERE Code = ?"),
            {plan.KMCovered, plan.MaintPlanExpiryDate, code});
    else
        connection.ExecuteSql(QStringLiteral("UPDATE Item SET MaintPlan = FALSE WHERE Code = ?"), {code});
}

void TakeCategoryPrices(Context& context, clsItem& item, const QString& previousCategory)
{
    // An empty category name gives a zero price without any lookup.
    const auto rentalPrice = [&](const QString& name) {
        if (name.isEmpty())
            return Money();
        clsCategory category(context);
        category.LoadFromId(name);
        return category.RentalPrice;
    };
    const Money price = item.Price(0);
    // Say the previous category rented at 350 and the item's price is 350: the price follows the
    // new category, for example to 400. A price of 500 is kept, since no category gave it. A zero
    // price always takes the new category's price.
    if (price != Money() && price != rentalPrice(previousCategory))
        return;
    item.setPrice(0, rentalPrice(item.Category));
}

void SaveEditedItem(Context& context, clsItem& item, const QString& code, bool isNew, const MaintenancePlan* plan)
{
    fleet::requireEditItems(context);
    // The changes go to a copy, so the caller's item is replaced only after the whole transaction
    // succeeds; any Refusal or error leaves it as it was.
    clsItem edited = item;
    // A new item has its code cleared, so Save inserts it under the given code, even when the
    // editor started from an existing item.
    if (isNew)
        edited.Code.clear();
    runInTransaction(context.connection(), [&] {
        if (isNew)
            CheckItemCodeFree(context, code);
        else
            CheckItemEditable(context, item.Code);
        // Validate and the disposal check read the caller's item, which still holds the same
        // values as the copy at this point.
        item.Validate();
        if (item.Disposed)
            CheckItemCanBeDisposed(context, isNew ? code : item.Code, item.DateDisposed);
        edited.Save(isNew ? code : item.Code);
        // The plan is written under edited.Code, which Save has just set to the code the item was
        // saved under.
        if (plan)
            SaveMaintenancePlan(context, edited.Code, *plan);
    });
    item = std::move(edited);
}

bool IsItemHiddenForUser(Context& context, const QString& code, int userId)
{
    return !context.connection()
                .OpenRecordset(
                    QStringLiteral("SELECT VehicleCode FROM ItemsHiddenForUser WHERE VehicleCode = ? AND UserID = ?"),
                    {code, userId})
                .eof();
}

void SetItemHiddenForUser(Context& context, const QString& code, int userId, bool hidden)
{
    fleet::requireEditItems(context);
    Connection& connection = context.connection();
    runInTransaction(connection, [&] {
        // Deleting first keeps each state to one outcome: hiding twice leaves a single row, and
        // unhiding removes any there are.
        connection.ExecuteSql(QStringLiteral("DELETE * FROM ItemsHiddenForUser WHERE VehicleCode = ? AND UserID = ?"),
                              {code, userId});
        if (hidden)
            connection.ExecuteSql(QStringLiteral("INSERT INTO ItemsHiddenForUser (VehicleCode, UserID) VALUES (?, ?)"),
                                  {code, userId});
    });
}

std::vector<SeasonCategory> SeasonCategoriesOf(Context& context, const QString& code)
{
    std::vector<SeasonCategory> rows;
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral(
            "SELECT sp.Season, s.Description, sp.Category FROM SeasonalPrices sp "
            "LEFT JOIN Seasons s ON s.Code = sp.Season WHERE sp.Item LIKE ? ORDER BY s.DateStart, sp.Season"),
        {code});
    // The LEFT JOIN keeps a SeasonalPrices row whose season is missing from Seasons; it is listed
    // with no description.
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs.field(0).toInt(), rs.field(1).toString(), rs.field(2).toString()});
    return rows;
}

void SetSeasonCategory(Context& context, const QString& code, int season, const QString& category)
{
    fleet::requireEditItems(context);
    if (season <= 0)
        throw Refusal(QStringLiteral("Select a season to add the category to."), QStringLiteral("Season Category"));
    Connection& connection = context.connection();
    runInTransaction(connection, [&] {
        // The update's affected-row count decides the step: zero means the item has no row for the
        // season yet, so one is inserted.
        if (connection.ExecuteSql(
                QStringLiteral("UPDATE SeasonalPrices SET Category = ? WHERE Item LIKE ? AND Season = ?"),
                {category, code, season}) == 0)
            connection.ExecuteSql(
                QStringLiteral("INSERT INTO SeasonalPrices (Item, Season, Category) VALUES (?, ?, ?)"),
                {code, season, category});
    });
}

void RemoveSeasonCategory(Context& context, const QString& code, int season)
{
    fleet::requireEditItems(context);
    // This is a single statement, so no transaction is opened; removing a season the item lacks
    // changes nothing.
    context.connection().ExecuteSql(QStringLiteral("DELETE FROM SeasonalPrices WHERE Item LIKE ? AND Season = ?"),
                                    {code, season});
}

}  // namespace rvh
