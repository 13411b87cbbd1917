#pragma once

namespace rvh {

class Context;

namespace fleet {

// The rights that guard changes to the fleet's records (Refusal when not held).
void requireEditItems(const Context& context);
void requireEditBranches(const Context& context);
void requireEditCategories(const Context& context);

}  // namespace fleet

}  // namespace rvh
