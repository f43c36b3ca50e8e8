#pragma once

#include <vector>

#include "Engine/input/Touch.h"

namespace engine {

class RefCounted;

// Routes touches to handlers.
//
// Single-touch handlers are served by priority (lower first), and at equal
// priority in registration order. A handler that claims a touch at began
// gets its moves, end and cancel; a claim by a swallowing handler hides the
// touch from every handler served after it. Priority and swallow flag are
// copied at registration.
//
// Changes during a dispatch are deferred until the dispatch ends and net to
// the last requested state per handler:
//  - a handler registered during a dispatch gets nothing of that touch;
//  - when the requests net to "on", the handler is registered with the
//    priority and swallow flag of its last switch-on, and keeps its place if
//    those did not change and it was registered before;
//  - a handler that loses its registration while it holds a claimed touch
//    gets nothing more of that touch;
//  - the owner of a handler removed during a dispatch stays alive (retained)
//    until the dispatch ends.
// The dispatcher retains each handler's owner while it is registered.
class TouchDispatcher
{
public:
    static TouchDispatcher& shared();

    void addTargetedHandler(RefCounted* owner, TouchHandler* handler, int priority, bool swallows);
    void addSetHandler(RefCounted* owner, TouchSetHandler* handler, int priority);
    void removeHandler(const TouchHandler* handler);
    void removeSetHandler(const TouchSetHandler* handler);
    bool isRegistered(const TouchHandler* handler) const;

    // Entry points for the view (the host): locations in design points.
    void touchBegan(int id, const Point& location);
    void touchMoved(int id, const Point& location);
    void touchEnded(int id, const Point& location);
    void touchCancelled(int id, const Point& location);
    // Cancels every touch in progress (the director does this when a scene
    // replacement starts).
    void cancelAllTouches();

    // While off, touches are dropped (a fade is running).
    void setDispatchEnabled(bool enabled);
    bool isDispatchEnabled() const;
};

}  // namespace engine
