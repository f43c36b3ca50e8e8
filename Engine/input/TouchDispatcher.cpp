/*
 * Follows each touch from its begin to its end or cancel in a pooled record. touchBegan offers it
 * to the targeted handlers and notes their claims, then to the set handlers unless a claim
 * swallowed it; later phases go by what the record noted. Deliveries run between beginDispatch and
 * endDispatch, which hold both handler tables still, so a handler may register, remove or ask for
 * a cancel from inside a callback. A touch event that arrives during a dispatch is dropped, while
 * a cancel request waits for the dispatch's end.
 */
#include "Engine/input/TouchDispatcher.h"

namespace engine {

namespace {
// Enough for every finger a phone reports; more only grow the pool.
constexpr std::size_t kTouchPoolSize = 16;
constexpr std::size_t kClaimsPerTouch = 64;
}  // namespace

TouchDispatcher& TouchDispatcher::shared()
{
    static TouchDispatcher* dispatcher = new TouchDispatcher();
    return *dispatcher;
}

TouchDispatcher::TouchDispatcher()
{
    m_touches.resize(kTouchPoolSize);
    for (TouchRecord& record : m_touches) {
        record.claims.reserve(kClaimsPerTouch);
    }
    m_setBuffer.reserve(kTouchPoolSize);
}

void TouchDispatcher::addTargetedHandler(RefCounted* owner, TouchHandler* handler, const int priority,
                                         const bool swallows)
{
    m_targeted.switchOn(handler, owner, priority, swallows);
}

void TouchDispatcher::addSetHandler(RefCounted* owner, TouchSetHandler* handler, const int priority)
{
    // The swallow flag is fixed at false: touchBegan does not consult it for set handlers.
    m_sets.switchOn(handler, owner, priority, false);
}

void TouchDispatcher::removeHandler(const TouchHandler* handler)
{
    m_targeted.switchOff(handler);
}

void TouchDispatcher::removeSetHandler(const TouchSetHandler* handler)
{
    m_sets.switchOff(handler);
}

// Counts requests still waiting: a handler removed during a dispatch reads as unregistered at
// once, though its entry stays until the end.
bool TouchDispatcher::isRegistered(const TouchHandler* handler) const
{
    return m_targeted.isRequestedOn(handler);
}

bool TouchDispatcher::isSetRegistered(const TouchSetHandler* handler) const
{
    return m_sets.isRequestedOn(handler);
}

// A touch being ended still counts inside its own callbacks, since its record is freed only in
// endDispatch. One that nobody took stops counting when touchBegan returns.
int TouchDispatcher::touchesInProgress() const
{
    int count = 0;
    for (const TouchRecord& record : m_touches) {
        count += record.active ? 1 : 0;
    }
    return count;
}

TouchDispatcher::TouchRecord* TouchDispatcher::findTouch(const int id)
{
    for (TouchRecord& record : m_touches) {
        // The active test matters because a freed record keeps its old id until startTouch reuses
        // it.
        if (record.active && record.touch.id() == id) {
            return &record;
        }
    }
    return nullptr;
}

// The caller has checked that no active record has this id; with two, findTouch would reach only
// the first. The returned reference holds through the dispatch, because the pool grows only here.
TouchDispatcher::TouchRecord& TouchDispatcher::startTouch(const int id, const Point& location)
{
    TouchRecord* record = nullptr;
    for (TouchRecord& candidate : m_touches) {
        if (!candidate.active) {
            record = &candidate;
            break;
        }
    }
    if (record == nullptr) {
        // Only outside a dispatch, so no handler holds a Touch of the pool.
        m_touches.emplace_back();
        record = &m_touches.back();
        record->claims.reserve(kClaimsPerTouch);
    }
    record->touch = Touch(id, location);
    record->active = true;
    record->swallowed = false;
    record->setSeen = false;
    record->setFinished = false;
    // Drops the claims of the record's previous touch but keeps the reserved room.
    record->claims.clear();
    return *record;
}

void TouchDispatcher::beginDispatch()
{
    m_dispatching = true;
    m_targeted.beginDispatch();
    m_sets.beginDispatch();
}

void TouchDispatcher::endDispatch(TouchRecord* finished)
{
    // A cancel handler may ask for another cancel; it finds nothing left.
    while (m_cancelRequested) {
        // Lowered before the call, so a request made by a cancel handler runs the loop again. The
        // first pass leaves every record inactive, so the next has nothing to deliver.
        m_cancelRequested = false;
        cancelActiveTouches();
    }
    if (finished != nullptr) {
        finished->active = false;
    }
    // Lowered before the tables settle: an owner destroyed there may ask for a cancel and gets it
    // at once. With the flag still up, that request would wait for the next dispatch to end.
    m_dispatching = false;
    // Registration changes made during the dispatch take effect now; this
    // may release (and destroy) owners, so it comes last.
    m_targeted.endDispatch();
    m_sets.endDispatch();
}

// Callers check that an observer is set, since calling an empty std::function throws. The takers
// are a view of m_traceTakers, which the next trace overwrites, so an observer must copy what it
// keeps.
void TouchDispatcher::trace(const InputTrace::Event event, const TouchRecord* const record,
                            const Point& location)
{
    InputTrace told;
    told.event = event;
    told.location = location;
    // Without a record the touch never reached a handler; a handler may switch dispatch off itself.
    told.dispatchOff = record == nullptr;
    m_traceTakers.clear();
    if (record != nullptr) {
        // An end or cancel names the claims it reached: a handler may stop the dispatch before the rest.
        for (const Claim& claim : record->claims) {
            if (event == InputTrace::Event::TouchBegan || claim.finished) {
                // No serial check is needed: a claim listed here was current during this dispatch,
                // and the table frees no slot before the end. Set handlers are not listed.
                m_traceTakers.push_back(m_targeted.entry(claim.slot).owner);
            }
        }
        told.swallowed = record->swallowed;
    }
    told.takers = m_traceTakers;
    m_observer(told);
}

void TouchDispatcher::touchBegan(const int id, const Point& location)
{
    if (!m_enabled && m_observer) {
        trace(InputTrace::Event::TouchBegan, nullptr, location);
    }
    // A begin for an id already in progress is ignored, so the running touch keeps its claims.
    if (!m_enabled || m_dispatching || findTouch(id) != nullptr) {
        return;
    }
    TouchRecord& record = startTouch(id, location);
    beginDispatch();
    for (const int slot : m_targeted.order()) {
        if (dispatchStopped()) {
            break;
        }
        const auto& entry = m_targeted.entry(slot);
        // An earlier handler in this same pass may have switched this one off; it then gets no
        // begin.
        if (!entry.live) {
            continue;
        }
        if (entry.handler->touchBegan(record.touch)) {
            // The serial guards against slot reuse. If slot 2 is claimed with serial 7, then freed
            // and refilled with serial 9, the claim {2, 7} no longer matches and the new handler
            // gets nothing of this touch.
            record.claims.push_back({slot, entry.serial, false});
            if (entry.swallows) {
                record.swallowed = true;
                break;
            }
        }
    }
    if (!record.swallowed && !dispatchStopped() && m_sets.size() > 0) {
        // Noted per touch, not per handler: a set handler registered after the begin still gets
        // this touch's later moves and its end.
        record.setSeen = true;
        Touch* const touches[1] = {&record.touch};
        for (const int slot : m_sets.order()) {
            if (dispatchStopped()) {
                break;
            }
            const auto& entry = m_sets.entry(slot);
            if (entry.live) {
                entry.handler->touchesBegan(touches, 1);
            }
        }
    }
    // Nobody took it: its moves and end need not be followed.
    const bool unwanted = record.claims.empty() && !record.setSeen;
    // Told while the claims' owners are surely alive: removals wait for the dispatch's end.
    if (m_observer) {
        trace(InputTrace::Event::TouchBegan, &record, location);
    }
    endDispatch(unwanted ? &record : nullptr);
}

void TouchDispatcher::touchMoved(const int id, const Point& location)
{
    dispatchClaimedTouch(id, location, Phase::Moved);
}

void TouchDispatcher::touchEnded(const int id, const Point& location)
{
    dispatchClaimedTouch(id, location, Phase::Ended);
}

void TouchDispatcher::touchCancelled(const int id, const Point& location)
{
    dispatchClaimedTouch(id, location, Phase::Cancelled);
}

void TouchDispatcher::dispatchClaimedTouch(const int id, const Point& location, const Phase phase)
{
    if (!m_enabled || m_dispatching) {
        return;
    }
    TouchRecord* record = findTouch(id);
    if (record == nullptr) {
        return;
    }
    // Done for an end or cancel too, so handlers see the final point. After a move to (20, 40), an
    // end at (30, 40) gives location (30, 40) and previous location (20, 40).
    record->touch.moveTo(location);
    beginDispatch();
    dispatchToClaims(*record, phase);
    dispatchToSets(*record, phase);
    if (m_observer && phase != Phase::Moved) {
        trace(phase == Phase::Ended ? InputTrace::Event::TouchEnded : InputTrace::Event::TouchCancelled,
              record, location);
    }
    // A touch that ended or was cancelled is forgotten with the dispatch.
    endDispatch(phase == Phase::Moved ? nullptr : record);
}

void TouchDispatcher::dispatchToClaims(TouchRecord& record, const Phase phase)
{
    // Claims are not added after began, so the list is stable here.
    for (Claim& claim : record.claims) {
        if (dispatchStopped()) {
            return;
        }
        if (claim.finished || !m_targeted.isCurrent(claim.slot, claim.serial)) {
            continue;
        }
        TouchHandler* const handler = m_targeted.entry(claim.slot).handler;
        switch (phase) {
            case Phase::Moved:
                handler->touchMoved(record.touch);
                break;
            case Phase::Ended:
                // Marked before the call: if the handler asks for a cancel from inside touchEnded,
                // cancelActiveTouches skips this claim, so it does not get both an end and a
                // cancel.
                claim.finished = true;
                handler->touchEnded(record.touch);
                break;
            case Phase::Cancelled:
                claim.finished = true;
                handler->touchCancelled(record.touch);
                break;
        }
    }
}

void TouchDispatcher::dispatchToSets(TouchRecord& record, const Phase phase)
{
    if (!record.setSeen || record.setFinished || dispatchStopped()) {
        return;
    }
    if (phase != Phase::Moved) {
        // One flag covers the set handlers together and is raised before the first call, so a
        // cancel requested inside touchesEnded does not send them this touch again.
        record.setFinished = true;
    }
    Touch* const touches[1] = {&record.touch};
    for (const int slot : m_sets.order()) {
        if (dispatchStopped()) {
            return;
        }
        const auto& entry = m_sets.entry(slot);
        if (!entry.live) {
            continue;
        }
        switch (phase) {
            case Phase::Moved:
                entry.handler->touchesMoved(touches, 1);
                break;
            case Phase::Ended:
                entry.handler->touchesEnded(touches, 1);
                break;
            case Phase::Cancelled:
                entry.handler->touchesCancelled(touches, 1);
                break;
        }
    }
}

// Does not look at m_enabled, so touches can be cancelled while dispatch is off.
void TouchDispatcher::cancelAllTouches()
{
    if (m_dispatching) {
        m_cancelRequested = true;
        return;
    }
    beginDispatch();
    cancelActiveTouches();
    endDispatch(nullptr);
}

// Targeted handlers are told touch by touch, set handlers once with all their touches. With two
// fingers down that both kinds follow, a targeted handler that claimed both gets two
// touchCancelled calls, and a set handler gets one touchesCancelled with a count of 2. Runs only
// inside a dispatch, so slots and records stay in place.
void TouchDispatcher::cancelActiveTouches()
{
    m_setBuffer.clear();
    for (TouchRecord& record : m_touches) {
        if (!record.active) {
            continue;
        }
        for (Claim& claim : record.claims) {
            if (claim.finished || !m_targeted.isCurrent(claim.slot, claim.serial)) {
                continue;
            }
            claim.finished = true;
            m_targeted.entry(claim.slot).handler->touchCancelled(record.touch);
        }
        if (record.setSeen && !record.setFinished) {
            record.setFinished = true;
            // Points into the pool, which cannot grow before the calls below, as new touches are
            // refused during a dispatch.
            m_setBuffer.push_back(&record.touch);
        }
    }
    if (!m_setBuffer.empty()) {
        const int count = static_cast<int>(m_setBuffer.size());
        for (const int slot : m_sets.order()) {
            const auto& entry = m_sets.entry(slot);
            if (entry.live) {
                entry.handler->touchesCancelled(m_setBuffer.data(), count);
            }
        }
    }
    // Freed only after the last callback, so startTouch cannot reuse a record whose Touch a
    // handler is still reading.
    for (TouchRecord& record : m_touches) {
        record.active = false;
    }
    m_setBuffer.clear();
}

}  // namespace engine
