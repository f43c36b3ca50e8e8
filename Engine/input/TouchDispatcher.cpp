#include "Engine/input/TouchDispatcher.h"

namespace engine {

// Placeholder bodies; the dispatch comes next.
TouchDispatcher& TouchDispatcher::shared()
{
    static TouchDispatcher* dispatcher = new TouchDispatcher();
    return *dispatcher;
}
void TouchDispatcher::addTargetedHandler(RefCounted*, TouchHandler*, int, bool) {}
void TouchDispatcher::addSetHandler(RefCounted*, TouchSetHandler*, int) {}
void TouchDispatcher::removeHandler(const TouchHandler*) {}
void TouchDispatcher::removeSetHandler(const TouchSetHandler*) {}
bool TouchDispatcher::isRegistered(const TouchHandler*) const
{
    return false;
}
void TouchDispatcher::touchBegan(int, const Point&) {}
void TouchDispatcher::touchMoved(int, const Point&) {}
void TouchDispatcher::touchEnded(int, const Point&) {}
void TouchDispatcher::touchCancelled(int, const Point&) {}
void TouchDispatcher::cancelAllTouches() {}
void TouchDispatcher::setDispatchEnabled(bool) {}
bool TouchDispatcher::isDispatchEnabled() const
{
    return true;
}

}  // namespace engine
