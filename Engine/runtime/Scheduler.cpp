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
    Entry entry;
    entry.target = target;
    entry.key = key;
    entry.callback = std::move(callback);
    entry.intervalSeconds = intervalSeconds;
    m_entries.push_back(std::move(entry));
}

void Scheduler::unschedule(const void* target, const std::string& key)
{
    for (Entry& e : m_entries) {
        if (!e.removed && e.target == target && e.key == key) {
            e.removed = true;
            m_needsCompaction = true;
        }
    }
    if (!m_ticking) {
        compact();
    }
}

void Scheduler::unscheduleAll(const void* target)
{
    for (Entry& e : m_entries) {
        if (!e.removed && e.target == target) {
            e.removed = true;
            m_needsCompaction = true;
        }
    }
    m_pausedTargets.erase(target);
    if (!m_ticking) {
        compact();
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
}

}  // namespace engine
