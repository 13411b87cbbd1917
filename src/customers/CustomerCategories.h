#pragma once

#include "RecordList.h"
#include "customers/CustomerLedger.h"

namespace rvh {

class Context;

// The customer categories to choose from: "No category" (code 0) first, then
// the linked package's categories.
class collCustomerCategories : private RecordList<clsCustomerCategoryInfo> {
public:
    explicit collCustomerCategories(Context& context) : m_context(&context) {}

    void GetCustomerCategoryList();
    // Null when no category has the code.
    const clsCustomerCategoryInfo* GetItem(int code) const;
    // -1 when no category has the code.
    int GetItemIndex(int code) const;
    // Read only: the list is the package's.
    using RecordList::Count;
    const clsCustomerCategoryInfo& Item(int index) const { return RecordList::Item(index); }
    auto begin() const { return RecordList::begin(); }
    auto end() const { return RecordList::end(); }

private:
    Context* m_context;
};

}  // namespace rvh
