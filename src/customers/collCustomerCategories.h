#pragma once

#include "customers/CustomerLedger.h"

#include <QList>

namespace rvh {

class Context;

// The customer categories to choose from: "No category" (code 0) first, then
// the linked package's categories.
class collCustomerCategories {
public:
    explicit collCustomerCategories(Context& context) : m_context(&context) {}

    void GetCustomerCategoryList();
    // Null when no category has the code.
    const clsCustomerCategoryInfo* GetItem(int code) const;
    // -1 when no category has the code.
    int GetItemIndex(int code) const;
    int Count() const { return int(m_items.size()); }
    const clsCustomerCategoryInfo& Item(int index) const { return m_items[index]; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    Context* m_context;
    QList<clsCustomerCategoryInfo> m_items;
};

}  // namespace rvh
