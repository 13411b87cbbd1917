/*
 * Checks editing rights and fetches the context's settings and captions, throwing Error when
 * either is not loaded. The right checks fetch captions this way too, so a missing caption set
 * stops them with that Error.
 */
#include "FleetRefusal.h"

#include "Users.h"

namespace rvh::fleet {

const clsParameters& parametersOf(const Context& context)
{
    // A null pointer throws instead of being dereferenced; the returned reference refers to what
    // the context holds.
    if (!context.gParameters)
        throw Error(QStringLiteral("The company settings are not loaded."));
    return *context.gParameters;
}

const clsCaptions& captionsOf(const Context& context)
{
    if (!context.gCaptions)
        throw Error(QStringLiteral("The captions are not loaded."));
    return *context.gCaptions;
}

void requireEditItems(const Context& context)
{
    RequireRight(context, kEditItems, QStringLiteral("edit ") + captionsOf(context).ItemCaptionPlural().toLower());
}

void requireEditBranches(const Context& context)
{
    RequireRight(context, kEditBranches, QStringLiteral("edit branches"));
}

void requireEditCategories(const Context& context)
{
    RequireRight(context, kEditCategories,
                 QStringLiteral("edit ") + captionsOf(context).CategoryCaptionPlural().toLower());
}

}  // namespace rvh::fleet
