#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Engine/base/RefCounted.h"

namespace engine {

// The registrations of one kind of input handler, shared by the touch and
// key dispatchers.
//
// Entries are served in (priority, registration) order. Outside a dispatch a
// switch on or off takes effect at once. Between beginDispatch() and
// endDispatch() the table's shape does not change (so a dispatcher can walk
// order() safely); requests are kept and, when the dispatch ends, netted per
// handler to the last one:
//  - "off": the entry goes;
//  - "on" with the priority and swallow flag the entry already has: it
//    stays, in its place, with its serial (so its claims stay good);
//  - "on" otherwise: a new entry, behind the others of its priority, in the
//    order of the handlers' last switch-on.
// During the dispatch an entry's `live` flag already follows the requests,
// so a dispatcher can skip handlers that are on their way out.
//
// Each entry retains its owner. Requests made during a dispatch retain the
// owner until the dispatch ends, and an entry removed during a dispatch is
// only dropped then, so no owner dies while it may still be called.
// Owners are released only once the table is consistent again, since a
// release may destroy an owner whose destructor comes back here.
template <typename Handler>
class HandlerTable
{
public:
    struct Entry
    {
        Handler* handler = nullptr;   // borrowed: lives as long as its owner
        RefCounted* owner = nullptr;  // retained while the entry is in use
        int priority = 0;
        bool swallows = false;
        std::uint64_t serial = 0;  // registration order; 0 marks a free slot
        bool live = false;         // false once a dispatch asked it to go
    };

    HandlerTable()
    {
        m_slots.reserve(kInitialCapacity);
        m_order.reserve(kInitialCapacity);
        m_requests.reserve(kInitialCapacity);
        m_toRelease.reserve(kInitialCapacity);
        m_releasing.reserve(kInitialCapacity);
    }
    HandlerTable(const HandlerTable&) = delete;
    HandlerTable& operator=(const HandlerTable&) = delete;

    void switchOn(Handler* handler, RefCounted* owner, const int priority, const bool swallows)
    {
        if (handler == nullptr) {
            return;
        }
        request({handler, owner, priority, swallows, true});
    }

    void switchOff(const Handler* handler)
    {
        if (handler == nullptr) {
            return;
        }
        request({handler, nullptr, 0, false, false});
    }

    // The state the requests so far lead to.
    bool isRequestedOn(const Handler* handler) const
    {
        for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it) {
            if (it->handler == handler) {
                return it->on;
            }
        }
        return find(handler) >= 0;
    }

    bool isDispatching() const { return m_dispatching; }
    void beginDispatch() { m_dispatching = true; }
    void endDispatch()
    {
        m_dispatching = false;
        for (std::size_t i = 0; i < m_requests.size(); ++i) {
            const Request& r = m_requests[i];
            const bool superseded =
                std::any_of(m_requests.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_requests.end(),
                            [&](const Request& later) { return later.handler == r.handler; });
            if (!superseded) {
                apply(r);
            }
        }
        for (const Request& r : m_requests) {
            if (r.owner != nullptr) {
                m_toRelease.push_back(r.owner);
            }
        }
        m_requests.clear();
        releasePending();
    }

    // Slot indices in serving order. Stable during a dispatch.
    const std::vector<int>& order() const { return m_order; }
    const Entry& entry(const int slot) const { return m_slots[static_cast<std::size_t>(slot)]; }
    // The slot still holds the registration with this serial and it has
    // not been asked to go.
    bool isCurrent(const int slot, const std::uint64_t serial) const
    {
        const Entry& e = entry(slot);
        return e.serial == serial && e.live;
    }
    std::size_t size() const { return m_order.size(); }

private:
    static constexpr std::size_t kInitialCapacity = 64;

    struct Request
    {
        const Handler* handler = nullptr;  // identity; the object is borrowed
        RefCounted* owner = nullptr;       // retained while the request waits
        int priority = 0;
        bool swallows = false;
        bool on = false;
    };

    int find(const Handler* handler) const
    {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].serial != 0 && m_slots[i].handler == handler) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void request(const Request& r)
    {
        if (!m_dispatching) {
            apply(r);
            releasePending();
            return;
        }
        const int slot = find(r.handler);
        if (slot >= 0) {
            Entry& e = m_slots[static_cast<std::size_t>(slot)];
            e.live = r.on && e.priority == r.priority && e.swallows == r.swallows;
        }
        if (r.owner != nullptr) {
            r.owner->retain();
        }
        m_requests.push_back(r);
    }

    void apply(const Request& r)
    {
        const int slot = find(r.handler);
        if (r.on && slot >= 0) {
            Entry& e = m_slots[static_cast<std::size_t>(slot)];
            if (e.priority == r.priority && e.swallows == r.swallows) {
                e.live = true;
                if (e.owner != r.owner) {
                    if (r.owner != nullptr) {
                        r.owner->retain();
                    }
                    if (e.owner != nullptr) {
                        m_toRelease.push_back(e.owner);
                    }
                    e.owner = r.owner;
                }
                return;
            }
        }
        if (slot >= 0) {
            drop(slot);
        }
        if (r.on) {
            insert(r);
        }
    }

    void insert(const Request& r)
    {
        int slot = -1;
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].serial == 0) {
                slot = static_cast<int>(i);
                break;
            }
        }
        if (slot < 0) {
            m_slots.emplace_back();
            slot = static_cast<int>(m_slots.size() - 1);
        }
        Entry& e = m_slots[static_cast<std::size_t>(slot)];
        // A switched-on handler is non-const by construction of switchOn().
        e.handler = const_cast<Handler*>(r.handler);
        e.owner = r.owner;
        if (e.owner != nullptr) {
            e.owner->retain();
        }
        e.priority = r.priority;
        e.swallows = r.swallows;
        e.serial = ++m_lastSerial;
        e.live = true;
        // The newest serial goes behind every entry of the same priority.
        const auto at = std::upper_bound(
            m_order.begin(), m_order.end(), r.priority,
            [this](const int p, const int s) { return p < m_slots[static_cast<std::size_t>(s)].priority; });
        m_order.insert(at, slot);
    }

    void drop(const int slot)
    {
        Entry& e = m_slots[static_cast<std::size_t>(slot)];
        m_order.erase(std::find(m_order.begin(), m_order.end(), slot));
        if (e.owner != nullptr) {
            m_toRelease.push_back(e.owner);
        }
        e = Entry{};
    }

    void releasePending()
    {
        if (m_releasingNow) {
            return;  // the outer call picks up what a destructor adds
        }
        m_releasingNow = true;
        while (!m_toRelease.empty()) {
            m_releasing.swap(m_toRelease);
            for (RefCounted* owner : m_releasing) {
                owner->release();
            }
            m_releasing.clear();
        }
        m_releasingNow = false;
    }

    std::vector<Entry> m_slots;            // indexed by slot; free slots have serial 0
    std::vector<int> m_order;              // slots in serving order
    std::vector<Request> m_requests;       // made during the current dispatch
    std::vector<RefCounted*> m_toRelease;  // references to drop once consistent
    std::vector<RefCounted*> m_releasing;  // the batch being dropped
    std::uint64_t m_lastSerial = 0;
    bool m_dispatching = false;
    bool m_releasingNow = false;
};

}  // namespace engine
