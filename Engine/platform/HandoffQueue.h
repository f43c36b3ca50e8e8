#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace engine {

// Hands results from other threads (the Java side's threads) to the game
// thread. Any thread may push; the game thread takes the items out, oldest
// first, either one at a time or all at once.
//
// The consumer runs outside the lock, so it may push again (that item waits
// for the next drain) and producers are never held up by it. Items pushed
// by one thread arrive in the order that thread pushed them.
template <typename T>
class HandoffQueue
{
public:
    HandoffQueue() = default;
    HandoffQueue(const HandoffQueue&) = delete;
    HandoffQueue& operator=(const HandoffQueue&) = delete;

    // Any thread.
    void push(T item)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(std::move(item));
    }

    // Game thread: the oldest item, or none.
    std::optional<T> takeOne()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending.empty()) {
            return std::nullopt;
        }
        std::optional<T> item(std::move(m_pending.front()));
        m_pending.pop_front();
        return item;
    }

    // Game thread: hands every item present now to consume(T&&), oldest
    // first, and returns how many there were. A drain called from inside
    // consume() takes nothing (the outer one is still handing items out).
    // Allocates nothing when the queue is empty, and in steady use reuses
    // the storage of the previous batch.
    template <typename Consumer>
    std::size_t drain(Consumer&& consume)
    {
        if (m_draining) {
            return 0;
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_pending.empty()) {
                return 0;
            }
            m_batch.swap(m_pending);
        }
        m_draining = true;
        const std::size_t count = m_batch.size();
        for (T& item : m_batch) {
            consume(std::move(item));
        }
        m_batch.clear();
        m_draining = false;
        return count;
    }

    std::size_t size() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_pending.size();
    }
    bool empty() const { return size() == 0; }

private:
    mutable std::mutex m_mutex;
    std::deque<T> m_pending;  // guarded by m_mutex
    std::deque<T> m_batch;    // game thread only: the items being handed out
    bool m_draining = false;  // game thread only
};

}  // namespace engine
