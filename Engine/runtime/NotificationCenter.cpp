/*
 * Calls the callbacks registered under a name, in the order they were added. Removal first just
 * marks an entry; compact() erases marked entries once no post is running, so callbacks may add,
 * remove or post themselves. Nothing here locks, so calls from several threads must be serialised
 * by the caller.
 */
#include "Engine/runtime/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared()
{
    static NotificationCenter* centre = new NotificationCenter();
    return *centre;
}

void NotificationCenter::addObserver(const void* owner, const std::string_view name, Callback callback)
{
    if (!callback) {
        return;
    }
    // Keeps one entry per owner and name. Registering again moves the owner to the end of the
    // order, and during a post the new callback waits for the next one.
    removeObserver(owner, name);
    m_observers.push_back({owner, std::string(name), std::move(callback), false});
}

void NotificationCenter::removeObserver(const void* owner, const std::string_view name)
{
    for (Observer& o : m_observers) {
        if (!o.removed && o.owner == owner && o.name == name) {
            o.removed = true;
            m_needsCompaction = true;
        }
    }
    compact();
}

void NotificationCenter::removeAllObservers(const void* owner)
{
    for (Observer& o : m_observers) {
        if (!o.removed && o.owner == owner) {
            o.removed = true;
            m_needsCompaction = true;
        }
    }
    compact();
}

void NotificationCenter::post(const std::string_view name, void* object)
{
    // A counter, not a flag: when a nested post ends, the outer one still holds off the erasing.
    ++m_postDepth;
    // Observers appended meanwhile lie beyond `count`; nothing is erased
    // while a post runs, so indices stay put.
    const std::size_t count = m_observers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Observer& o = m_observers[i];
        // The mark is read when the entry is reached, so an observer removed by an earlier
        // callback is not called.
        if (!o.removed && o.name == name) {
            o.callback(object);
        }
    }
    --m_postDepth;
    compact();
}

std::size_t NotificationCenter::observerCount(const std::string_view name) const
{
    return static_cast<std::size_t>(
        std::count_if(m_observers.begin(), m_observers.end(),
                      [&](const Observer& o) { return !o.removed && o.name == name; }));
}

void NotificationCenter::compact()
{
    if (m_postDepth > 0 || !m_needsCompaction) {
        return;
    }
    m_needsCompaction = false;
    // The remaining observers keep their order, and with it the order of calls.
    std::erase_if(m_observers, [](const Observer& o) { return o.removed; });
}

}  // namespace engine
