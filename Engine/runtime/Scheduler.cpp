#include "Engine/runtime/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler& Scheduler::shared()
{
    static Scheduler* scheduler = new Scheduler();
    return *scheduler;
}

Scheduler::Scheduler()
{
}

void Scheduler::schedule(const void* target, const std::string& key, Callback callback,
                         const float intervalSeconds)
{
    for (Entry& e : m_entries) {
        if (!e.removed && e.target == target && e.key == key) {
            e.intervalSeconds = intervalSeconds;
            return;
        }
    }
    m_scheduledTargets.insert(target);
    Entry entry;
    entry.target = target;
    entry.key = key;
    entry.callback = std::move(callback);
    entry.intervalSeconds = intervalSeconds;
    m_entries.push_back(std::move(entry));
}

void Scheduler::reserve(const std::size_t callbacks)
{
    if (m_ticking) {
        return;
    }
    // Grown and shrunk again: the blocks wait in the allocator's spares, the deque keeps its map.
    const std::size_t before = m_entries.size();
    while (m_entries.size() < callbacks) {
        m_entries.emplace_back();
    }
    while (m_entries.size() > before) {
        m_entries.pop_back();
    }
}

void Scheduler::unschedule(const void* target, const std::string& key)
{
    if (!m_scheduledTargets.contains(target)) {
        return;
    }
    bool othersLeft = false;
    for (Entry& e : m_entries) {
        if (e.removed || e.target != target) {
            continue;
        }
        if (e.key == key) {
            markRemoved(e);
        } else {
            othersLeft = true;
        }
    }
    if (!othersLeft) {
        m_scheduledTargets.erase(target);
    }
    if (!m_ticking) {
        compactIfMostlyRemoved();
    }
}

void Scheduler::unscheduleAll(const void* target)
{
    m_pausedTargets.erase(target);
    if (!m_scheduledTargets.contains(target)) {
        return;
    }
    m_scheduledTargets.erase(target);
    for (Entry& e : m_entries) {
        if (!e.removed && e.target == target) {
            markRemoved(e);
        }
    }
    if (!m_ticking) {
        compactIfMostlyRemoved();
    }
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return !e.removed && e.target == target && e.key == key; });
}

void Scheduler::pauseTarget(const void* target)
{
    m_pausedTargets.insert(target);
}

void Scheduler::resumeTarget(const void* target)
{
    m_pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const
{
    return m_pausedTargets.contains(target);
}

void Scheduler::tick(const float dt)
{
    m_ticking = true;
    // Entries appended during the tick lie beyond `count` and wait for the
    // next frame. Index access: the vector may grow while we call out.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed || isTargetPaused(m_entries[i].target)) {
            continue;
        }
        float elapsed = dt;
        if (m_entries[i].intervalSeconds > 0.0f) {
            m_entries[i].gatheredSeconds += dt;
            if (m_entries[i].gatheredSeconds < m_entries[i].intervalSeconds) {
                continue;
            }
            elapsed = m_entries[i].gatheredSeconds;
            m_entries[i].gatheredSeconds = 0.0f;
        }
        // Removed entries are only erased after the tick, so a callback that
        // unschedules itself keeps running on a live function object.
        m_entries[i].callback(elapsed);
    }
    m_ticking = false;
    compact();
}

std::size_t Scheduler::callbackCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
}

std::vector<const void*> Scheduler::scheduledTargets() const
{
    std::vector<const void*> targets;
    targets.reserve(m_entries.size());
    for (const Entry& e : m_entries) {
        if (!e.removed) {
            targets.push_back(e.target);
        }
    }
    return targets;
}

void Scheduler::compact()
{
    if (!m_needsCompaction) {
        return;
    }
    std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    m_needsCompaction = false;
    m_removedEntries = 0;
}

void Scheduler::markRemoved(Entry& entry)
{
    entry.removed = true;
    ++m_removedEntries;
    m_needsCompaction = true;
    // Outside a tick nothing runs it any more: let go of what it holds now,
    // not when the entry is dropped. A callback that unschedules itself
    // during the tick keeps running on its own function object.
    if (!m_ticking) {
        entry.callback = nullptr;
    }
}

void Scheduler::compactIfMostlyRemoved()
{
    if (m_removedEntries * 2 > m_entries.size()) {
        compact();
    }
}

}  // namespace engine
