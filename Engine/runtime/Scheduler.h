#pragma once

#include <functional>
#include <deque>
#include <string>
#include <vector>

#include "Engine/base/PointerSet.h"

namespace engine {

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
    std::deque<Entry> m_entries;
    PointerSet<void> m_pausedTargets{4096};
    // Targets that may have live entries: a node that never scheduled
    // anything is unscheduled (as every node is when it dies) without a walk.
    PointerSet<void> m_scheduledTargets{4096};
    std::size_t m_removedEntries = 0;
    bool m_ticking = false;
    bool m_needsCompaction = false;
};

}  // namespace engine
