#pragma once

// What every list of records shares: a count, an item by position, removal by
// position, and the one error for a position that is not in the list.

#include "Errors.h"

#include <QString>
#include <cstddef>
#include <utility>
#include <vector>

namespace rvh {

// Throws Error("Subscript out of range") unless 0 <= index < count.
inline void checkSubscript(int index, int count)
{
    if (index < 0 || index >= count)
        throw Error(QStringLiteral("Subscript out of range"));
}

// The base of the coll… classes. A list that must not hand out its records for
// change, or that removes by key, hides Item or Remove with its own.
template <class T>
class RecordList {
public:
    int Count() const { return int(m_items.size()); }
    // Throws Error outside 0..Count()-1.
    T& Item(int index)
    {
        checkSubscript(index, Count());
        return m_items[std::size_t(index)];
    }
    const T& Item(int index) const
    {
        checkSubscript(index, Count());
        return m_items[std::size_t(index)];
    }
    // Throws Error outside 0..Count()-1.
    void Remove(int index)
    {
        checkSubscript(index, Count());
        m_items.erase(m_items.begin() + index);
    }
    void Clear() { m_items.clear(); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

protected:
    RecordList() = default;
    RecordList(const RecordList&) = default;
    RecordList(RecordList&&) noexcept = default;
    RecordList& operator=(const RecordList&) = default;
    RecordList& operator=(RecordList&&) noexcept = default;
    ~RecordList() = default;

    T& append(T item) { return m_items.emplace_back(std::move(item)); }

    std::vector<T> m_items;
};

}  // namespace rvh
