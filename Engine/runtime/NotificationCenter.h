#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Named notifications with observers.
//
// An observer is an owner (any object; used only to find its observations
// again), a name and a callback. post() calls the observers of the name in
// the order they were added, with the poster's object (borrowed, valid
// during the call, may be null). One observation per owner and name: adding
// it again replaces the callback and moves it to the back.
//
// During a post: an observer added is first called by the next post; one
// removed is not called any more, also in this post. The centre never owns
// or retains an owner; an owner removes its observations before it dies.
class NotificationCenter
{
public:
    using Callback = std::function<void(void* object)>;

    static NotificationCenter& shared();

    void addObserver(const void* owner, std::string_view name, Callback callback);
    void removeObserver(const void* owner, std::string_view name);
    void removeAllObservers(const void* owner);
    void post(std::string_view name, void* object = nullptr);

    std::size_t observerCount(std::string_view name) const;

private:
    NotificationCenter() = default;

    struct Observer
    {
        const void* owner = nullptr;  // borrowed: identity only
        std::string name;
        Callback callback;
        bool removed = false;
    };

    void compact();

    // A deque: observers added during a post never move the one running.
    std::deque<Observer> m_observers;
    int m_postDepth = 0;
    bool m_needsCompaction = false;
};

}  // namespace engine
