#pragma once

#include "Context.h"
#include "Errors.h"

#include <QString>

namespace rvh {

namespace fleet {

// The company settings and captions of the context; a clear error when missing.
const clsParameters& parametersOf(const Context& context);
const clsCaptions& captionsOf(const Context& context);

}  // namespace fleet

}  // namespace rvh
