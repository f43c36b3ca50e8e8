#pragma once

#include <functional>
#include <span>

#include "Engine/base/Geometry.h"

namespace engine {

class RefCounted;

// What became of one touch or key, told to an input observer (a host that
// logs input). The dispatchers call the observer only when one is set, so
// input costs nothing more without one.
struct InputTrace
{
    enum class Event
    {
        TouchBegan,
        TouchEnded,
        TouchCancelled,
        BackKey,
        MenuKey
    };

    Event event = Event::TouchBegan;
    Point location;  // design points; touches only
    // The owners of the handlers that got it, in serving order. For a
    // touch's began, the ones that claimed it; a swallowing claim comes last.
    std::span<RefCounted* const> takers;
    bool swallowed = false;    // the last taker swallowed the touch
    bool dispatchOff = false;  // dropped: dispatch was off (a fade runs)
};

using InputObserver = std::function<void(const InputTrace&)>;

}  // namespace engine
