#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Engine/base/PointerSet.h"

namespace engine {

// Keeps the blocks a container gives back for its next request of the same
// size instead of returning them to the heap. The scheduler's list grows and
// shrinks by a block as callbacks come and go (a bomb starts its count-down
// during play); with this, steady play allocates nothing for it.
template <typename T>
class BlockRecyclingAllocator
{
public:
    using value_type = T;

    BlockRecyclingAllocator() = default;
    template <typename U>
    BlockRecyclingAllocator(const BlockRecyclingAllocator<U>& /*other*/)
    {
    }

    T* allocate(const std::size_t count)
    {
        std::vector<Block>& spare = spares();
        for (std::size_t i = spare.size(); i > 0; --i) {
            if (spare[i - 1].count == count) {
                void* const memory = spare[i - 1].memory;
                spare.erase(spare.begin() + static_cast<std::ptrdiff_t>(i - 1));
                return static_cast<T*>(memory);
            }
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* const memory, const std::size_t count)
    {
        std::vector<Block>& spare = spares();
        if (spare.size() < kSpareLimit) {
            spare.push_back({memory, count});
        } else {
            ::operator delete(memory);
        }
    }

    template <typename U>
    bool operator==(const BlockRecyclingAllocator<U>& /*other*/) const
    {
        return true;
    }

private:
    static constexpr std::size_t kSpareLimit = 64;
    struct Block
    {
        void* memory = nullptr;
        std::size_t count = 0;
    };
    static std::vector<Block>& spares()
    {
        static std::vector<Block>* const list = [] {
            auto* const made = new std::vector<Block>();
            made->reserve(kSpareLimit);
            return made;
        }();
        return *list;
    }
};

// Per-frame callbacks of any object, run in registration order.
//
// - A callback scheduled during a tick first runs in the next frame.
// - A callback unscheduled (or whose target is unscheduled) during a tick is
//   not called later in that tick.
// - The scheduler never owns or retains a target; a node unschedules itself
//   when it is destroyed. Other objects must unschedule before they die.
// - A paused target's callbacks do not run (and their interval time does
//   not advance). Nodes pause their callbacks while outside the running
//   scene; the tree never pauses other objects.
// - With an interval of 0 a callback runs every frame with that frame's dt;
//   otherwise it runs when the time gathered since its last run reaches the
//   interval, with the gathered time, which then starts again from 0.
class Scheduler
{
public:
    using Callback = std::function<void(float)>;

    static Scheduler& shared();

    // Scheduling a (target, key) that is already scheduled only changes its
    // interval; it keeps its place in the order.
    void schedule(const void* target, const std::string& key, Callback callback, float intervalSeconds = 0.0f);
    void unschedule(const void* target, const std::string& key);
    // Also forgets a pause of the target, so that a later object at the same
    // address starts unpaused (a node outside the tree pauses itself again).
    void unscheduleAll(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;

    // Pausing is per target and also holds for callbacks scheduled later.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void tick(float dt);

    // Makes the list's room for this many callbacks (those removed and not yet dropped count), so that
    // scheduling that many later allocates nothing for the list. Nothing during a tick.
    void reserve(std::size_t callbacks);

    std::size_t callbackCount() const;
    // The target of every live callback, in the order the next tick runs them (a target with several
    // callbacks appears once for each). A query for tools and tests; it allocates.
    std::vector<const void*> scheduledTargets() const;

private:
    Scheduler();

    struct Entry
    {
        const void* target = nullptr;
        std::string key;
        Callback callback;
        float intervalSeconds = 0.0f;
        float gatheredSeconds = 0.0f;
        bool removed = false;
    };

    void markRemoved(Entry& entry);
    void compact();
    // Outside a tick, removed entries are dropped once they make up half the
    // list, so unscheduling n targets one by one stays linear in n.
    void compactIfMostlyRemoved();

    // A deque: entries appended during a tick never move the one running.
    std::deque<Entry, BlockRecyclingAllocator<Entry>> m_entries;
    PointerSet<void> m_pausedTargets{4096};
    // Targets that may have live entries: a node that never scheduled
    // anything is unscheduled (as every node is when it dies) without a walk.
    PointerSet<void> m_scheduledTargets{4096};
    std::size_t m_removedEntries = 0;
    bool m_ticking = false;
    bool m_needsCompaction = false;
};

}  // namespace engine
