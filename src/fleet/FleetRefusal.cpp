#include "FleetRefusal.h"

namespace rvh::fleet {

const clsParameters& parametersOf(const Context& context)
{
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

}  // namespace rvh::fleet
