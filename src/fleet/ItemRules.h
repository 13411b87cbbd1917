#pragma once

// The rules every editor of items keeps, and the item screen's own writes
// (maintenance plan, items hidden for users, season categories). Refusals throw
// Refusal with the message and the title of its box.

#include <QDate>
#include <QString>
#include <vector>

namespace rvh {

class Context;
class clsItem;

// The item code must not be in use yet.
void CheckItemCodeFree(Context& context, const QString& code);
// Open reservations (provisional, confirmed, on rent) that stop the item's disposal on the
// date: all of them, or with DisposalCheckFromDate only those that run on or after the date.
int ReservationsBlockingDisposal(Context& context, const QString& code, const QDate& disposalDate);
void CheckItemCanBeDisposed(Context& context, const QString& code, const QDate& disposalDate);
// A stored item that is disposed of can no longer be edited.
void CheckItemEditable(Context& context, const QString& code);
// Ticking sub-hire on a hire-purchased item, or hire purchase on a sub-hired one.
void CheckSubhireAllowed(const clsItem& item);
void CheckHirePurchaseAllowed(const clsItem& item);

struct MaintenancePlan {
    bool MaintPlan = false;
    double KMCovered = 0;
    QDate MaintPlanExpiryDate;
};
MaintenancePlan LoadMaintenancePlan(Context& context, const QString& code);
// On: sets the plan with its distance and expiry; off: only clears the flag.
void SaveMaintenancePlan(Context& context, const QString& code, const MaintenancePlan& plan);

// A new item's "Rental Per Day" (price level 1) from its category's rental price, when the
// item has no price there yet or still holds the one the previous category gave it.
void TakeCategoryPrices(Context& context, clsItem& item, const QString& previousCategory = {});

// Saves an item from an editor: every rule above, then the item with its details and
// its maintenance plan (when given), in one transaction. A new item takes the code.
void SaveEditedItem(Context& context, clsItem& item, const QString& code, bool isNew,
                    const MaintenancePlan* plan = nullptr);

// Items hidden on the booking chart for a user.
bool IsItemHiddenForUser(Context& context, const QString& code, int userId);
void SetItemHiddenForUser(Context& context, const QString& code, int userId, bool hidden);

// The item's category in a season (SeasonalPrices).
struct SeasonCategory {
    int Season = 0;
    QString SeasonDescription;
    QString Category;
};
std::vector<SeasonCategory> SeasonCategoriesOf(Context& context, const QString& code);
// Places the item in the category for the season (0: none chosen, refused).
void SetSeasonCategory(Context& context, const QString& code, int season, const QString& category);
void RemoveSeasonCategory(Context& context, const QString& code, int season);

}  // namespace rvh
