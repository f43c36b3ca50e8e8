#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "Engine/actions/Action.h"

namespace engine {

// Spare actions of one class, so that the create() functions reuse the
// actions that ended instead of allocating (play makes many short actions
// every release). An action taken from the pool returns to it when its last
// reference is dropped, cleared to the state of a new one (see
// Action::clearForReuse); the pool never hands out an action that anything
// still holds. Only actions of exactly class T are made here, so a derived
// class never lands in its base's pool. Not thread-safe: actions live on the
// main thread.
template <typename T>
class ActionPool
{
public:
    // More spares than this are deleted rather than kept.
    static constexpr std::size_t kSpareLimit = 4096;

    // A new or reused action with one reference, for the caller to init and
    // autorelease.
    static T* take()
    {
        std::vector<Action*>& spare = spares();
        if (!spare.empty()) {
            Action* const action = spare.back();
            spare.pop_back();
            action->revive();
            return static_cast<T*>(action);
        }
        T* const action = new T();
        static_cast<Action*>(action)->m_recycler = &ActionPool<T>::giveBack;
        return action;
    }
    static std::size_t spareCount() { return spares().size(); }
    // Makes spares until `count` are on hand, so the next `count` takes allocate nothing (a screen
    // sizes its pools this way when it is built).
    static void reserve(const std::size_t count)
    {
        std::vector<Action*>& spare = spares();
        spare.reserve(std::min(count, kSpareLimit));
        while (spare.size() < std::min(count, kSpareLimit)) {
            T* const action = new T();
            static_cast<Action*>(action)->m_recycler = &ActionPool<T>::giveBack;
            spare.push_back(action);
        }
    }

private:
    static void giveBack(Action* action)
    {
        std::vector<Action*>& spare = spares();
        if (spare.size() < kSpareLimit) {
            spare.push_back(action);
        } else {
            delete action;
        }
    }
    static std::vector<Action*>& spares()
    {
        static std::vector<Action*>* const list = [] {
            auto* const made = new std::vector<Action*>();
            made->reserve(64);
            return made;
        }();
        return *list;
    }
};

}  // namespace engine
