#pragma once

#include "Context.h"
#include "Errors.h"
#include "fleet/FleetRefusal.h"

#include <QString>

namespace rvh {

namespace pricing {

using fleet::captionsOf;
using fleet::parametersOf;

}  // namespace pricing

}  // namespace rvh
