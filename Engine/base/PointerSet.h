#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A set of pointers in an open-addressed table: adding, removing and looking
// up take constant time, and with room reserved up front they never
// allocate, which the per-frame paths rely on (nodes join and leave the
// paused sets whenever they leave and enter the running scene). It only
// answers membership: nothing may walk it, so its order never decides one.
template <typename T>
class PointerSet
{
public:
    explicit PointerSet(const std::size_t reserved) { rehash(capacityFor(reserved)); }

    void insert(const T* item)
    {
        if (item == nullptr || contains(item)) {
            return;
        }
        if ((m_size + 1) * 2 > m_slots.size()) {
            rehash(m_slots.size() * 2);
        }
        place(item);
        ++m_size;
    }
    void erase(const T* item)
    {
        if (item == nullptr) {
            return;
        }
        std::size_t hole = find(item);
        if (m_slots[hole] == nullptr) {
            return;
        }
        m_slots[hole] = nullptr;
        --m_size;
        // Shift back the entries of the run after the hole that may not stay
        // behind it, so every lookup still ends at the first empty slot.
        for (std::size_t next = (hole + 1) & mask(); m_slots[next] != nullptr; next = (next + 1) & mask()) {
            const std::size_t home = slotFor(m_slots[next]);
            const bool between = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (!between) {
                m_slots[hole] = m_slots[next];
                m_slots[next] = nullptr;
                hole = next;
            }
        }
    }
    bool contains(const T* item) const { return item != nullptr && m_slots[find(item)] == item; }
    std::size_t size() const { return m_size; }

private:
    static std::size_t capacityFor(const std::size_t items)
    {
        std::size_t capacity = 16;
        while (capacity < items * 2) {
            capacity *= 2;
        }
        return capacity;
    }
    std::size_t mask() const { return m_slots.size() - 1; }
    std::size_t slotFor(const T* item) const
    {
        // Fibonacci hashing of the address; the low bits are alignment.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item));
        return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 20) & mask();
    }
    // The item's slot, or the empty slot where its run ends.
    std::size_t find(const T* item) const
    {
        std::size_t slot = slotFor(item);
        while (m_slots[slot] != nullptr && m_slots[slot] != item) {
            slot = (slot + 1) & mask();
        }
        return slot;
    }
    void place(const T* item)
    {
        std::size_t slot = slotFor(item);
        while (m_slots[slot] != nullptr) {
            slot = (slot + 1) & mask();
        }
        m_slots[slot] = item;
    }
    void rehash(const std::size_t capacity)
    {
        std::vector<const T*> old(capacity, nullptr);
        old.swap(m_slots);
        for (const T* item : old) {
            if (item != nullptr) {
                place(item);
            }
        }
    }

    std::vector<const T*> m_slots;  // a power of two long, at most half full
    std::size_t m_size = 0;
};

}  // namespace engine
