/*
 * Checks the rights to edit items, branches and categories through RequireRight; the action named
 * in a refusal uses the context's plural item or category caption, lowercased.
 */
#include "FleetRights.h"

#include "Context.h"
#include "Users.h"

namespace rvh::fleet {

void requireEditItems(const Context& context)
{
    RequireRight(context, kEditItems, QStringLiteral("edit ") + context.captions().ItemCaptionPlural().toLower());
}

void requireEditBranches(const Context& context)
{
    RequireRight(context, kEditBranches, QStringLiteral("edit branches"));
}

void requireEditCategories(const Context& context)
{
    RequireRight(context, kEditCategories,
                 QStringLiteral("edit ") + context.captions().CategoryCaptionPlural().toLower());
}

}  // namespace rvh::fleet
