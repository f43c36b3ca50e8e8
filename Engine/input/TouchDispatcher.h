#pragma once

#include <cstdint>
#include <vector>

#include "Engine/input/HandlerTable.h"
#include "Engine/input/InputTrace.h"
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
//    gets nothing more of that touch (a removal asked for during a dispatch
//    already counts for the rest of that dispatch);
//  - the owner of a handler removed during a dispatch stays alive (retained)
//    until the dispatch ends.
// The dispatcher retains each handler's owner while it is registered.
//
// Whole-set handlers are served after every single-touch handler, in
// (priority, registration) order, and see each touch that no swallowing
// handler claimed, as a set of one. They follow the same deferral rules.
//
// A touch is one event at a time: an entry point called from inside a
// handler (a nested dispatch) is ignored, as is a began for an id already in
// progress and a move or end of an id that is not (a touch that nobody took,
// that began while dispatch was off, or that was cancelled).
class TouchDispatcher
{
public:
    static TouchDispatcher& shared();

    void addTargetedHandler(RefCounted* owner, TouchHandler* handler, int priority, bool swallows);
    void addSetHandler(RefCounted* owner, TouchSetHandler* handler, int priority);
    void removeHandler(const TouchHandler* handler);
    void removeSetHandler(const TouchSetHandler* handler);
    // The state the requests so far lead to (a change asked for during a
    // dispatch counts at once here).
    bool isRegistered(const TouchHandler* handler) const;
    bool isSetRegistered(const TouchSetHandler* handler) const;

    // Entry points for the view (the host): locations in design points.
    void touchBegan(int id, const Point& location);
    void touchMoved(int id, const Point& location);
    void touchEnded(int id, const Point& location);
    void touchCancelled(int id, const Point& location);
    // Cancels every touch in progress: each handler still holding a claim
    // gets touchCancelled, set handlers get one touchesCancelled with the
    // touches they saw, and the touches are forgotten (their later moves and
    // end are ignored). Called during a dispatch, the event being dispatched
    // reaches no further handler and the cancels follow as soon as the
    // current handler returns; a handler that already got this touch's end
    // gets no cancel.
    void cancelAllTouches();
    int touchesInProgress() const;

    // While off, touches are dropped (a fade is running). Switched off during
    // a dispatch, the event reaches no further handler.
    void setDispatchEnabled(bool enabled) { m_enabled = enabled; }
    bool isDispatchEnabled() const { return m_enabled; }

    // Told, after each began, end and cancel (moves are not told), which
    // handlers got the touch; an empty observer switches the trace off.
    void setObserver(InputObserver observer) { m_observer = std::move(observer); }

private:
    TouchDispatcher();

    enum class Phase
    {
        Moved,
        Ended,
        Cancelled
    };

    struct Claim
    {
        int slot = 0;
        std::uint64_t serial = 0;  // the registration that claimed
        bool finished = false;     // got the end or cancel
    };

    struct TouchRecord
    {
        Touch touch;
        bool active = false;
        bool swallowed = false;
        bool setSeen = false;       // set handlers got its began
        bool setFinished = false;   // set handlers got its end or cancel
        std::vector<Claim> claims;  // in serving order
    };

    TouchRecord* findTouch(int id);
    TouchRecord& startTouch(int id, const Point& location);
    void beginDispatch();
    // `finished` is the touch whose end or cancel was dispatched, forgotten
    // once any cancel asked for meanwhile has been delivered.
    void endDispatch(TouchRecord* finished);
    bool dispatchStopped() const { return m_cancelRequested || !m_enabled; }
    // Moves, ends and cancels of a touch in progress.
    void dispatchClaimedTouch(int id, const Point& location, Phase phase);
    void dispatchToClaims(TouchRecord& record, Phase phase);
    void dispatchToSets(TouchRecord& record, Phase phase);
    void cancelActiveTouches();
    // A null record: the touch was dropped because dispatch is off.
    void trace(InputTrace::Event event, const TouchRecord* record, const Point& location);

    HandlerTable<TouchHandler> m_targeted;
    HandlerTable<TouchSetHandler> m_sets;
    std::vector<TouchRecord> m_touches;  // a pool: inactive records are reused
    std::vector<Touch*> m_setBuffer;     // borrowed: points into m_touches
    InputObserver m_observer;
    std::vector<RefCounted*> m_traceTakers;  // borrowed: the owners of one traced event
    bool m_enabled = true;
    bool m_dispatching = false;
    bool m_cancelRequested = false;
};

}  // namespace engine
