#pragma once

#include "Context.h"
#include "Errors.h"

#include <QString>

namespace rvh {

namespace fleet {

// The company settings and captions of the context; a clear error when missing.
const clsParameters& parametersOf(const Context& context);
const clsCaptions& captionsOf(const Context& context);

// The rights that guard changes to the fleet's records (Refusal when not held).
void requireEditItems(const Context& context);
void requireEditBranches(const Context& context);
void requireEditCategories(const Context& context);

}  // namespace fleet

}  // namespace rvh
