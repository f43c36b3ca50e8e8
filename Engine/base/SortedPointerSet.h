#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// A set of pointers in a sorted vector. With room reserved up front, adding
// and removing never allocate, which the per-frame paths rely on (nodes join
// and leave the paused sets whenever they leave and enter the running scene).
template <typename T>
class SortedPointerSet
{
public:
    explicit SortedPointerSet(const std::size_t reserved) { m_items.reserve(reserved); }

    void insert(const T* item)
    {
        const auto at = std::lower_bound(m_items.begin(), m_items.end(), item);
        if (at == m_items.end() || *at != item) {
            m_items.insert(at, item);
        }
    }
    void erase(const T* item)
    {
        const auto at = std::lower_bound(m_items.begin(), m_items.end(), item);
        if (at != m_items.end() && *at == item) {
            m_items.erase(at);
        }
    }
    bool contains(const T* item) const { return std::binary_search(m_items.begin(), m_items.end(), item); }
    std::size_t size() const { return m_items.size(); }

private:
    std::vector<const T*> m_items;
};

}  // namespace engine
