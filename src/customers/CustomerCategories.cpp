/*
 * Builds the list of customer categories to choose from: a fixed "No category" entry at code 0,
 * then the categories of the workstation's customer store. Lookups scan the list by code.
 */
#include "customers/CustomerCategories.h"

#include "customers/CustomerStore.h"

namespace rvh {

void collCustomerCategories::GetCustomerCategoryList()
{
    m_items = {{0, QStringLiteral("No category")}};
    // A store category with code 0 is skipped, so the fixed entry stays the only one at index 0.
    for (const clsCustomerCategoryInfo& category : clsCustomerStore::For(*m_context)->CustomerCategories())
        if (category.Code != 0)
            append(category);
}

const clsCustomerCategoryInfo* collCustomerCategories::GetItem(int code) const
{
    const int index = GetItemIndex(code);
    return index < 0 ? nullptr : &m_items[size_t(index)];
}

int collCustomerCategories::GetItemIndex(int code) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Code == code)
            return int(i);
    return -1;
}

}  // namespace rvh
