#pragma once

#include <limits>

#include "Engine/base/RefCounted.h"

namespace engine {

class Node;

// Base of every timed action.
//
// Stepping rules (the action manager drives them; the game's random
// sequence depends on them):
//  - run: startWithTarget() is called at once, inside Node::runAction.
//  - first step: in the next action phase after the run; that step already
//    advances the action by the frame's full dt (not by 0).
//  - an interval action gets exactly one update(fraction) per frame in which
//    it is stepped; the last has fraction exactly 1 and no update follows.
//    A zero-length action gets update(1) in its first step.
//  - stop() runs exactly once per start: at the natural end, on stop-all,
//    stop-by-tag or stopAction, and when its node is cleaned up or destroyed.
//  - an action runs on one node at a time: running an action that is
//    already running (alone or as part of a composite) is refused.
// Composites (Sequence, Spawn, Repeat, RepeatForever) start, step and stop
// their parts themselves under the same rules, carrying the time left over
// by a part that ends into the next one (see TimingActions.h).
class Action : public RefCounted
{
public:
    // Tag 0 is a real tag.
    static constexpr int kNoTag = std::numeric_limits<int>::min();

    // Overrides call the base first.
    virtual void startWithTarget(Node* target);
    // Overrides do their own part first, then call the base.
    virtual void stop();
    // Advances by dt seconds (the manager calls this once per frame).
    virtual void step(float dt) = 0;
    // fraction in [0, 1].
    virtual void update(float fraction);
    virtual bool isDone() const = 0;

    Node* target() const { return m_target; }
    int tag() const { return m_tag; }
    void setTag(const int tag) { m_tag = tag; }
    // True between startWithTarget() and stop().
    bool isRunningOnTarget() const { return m_target != nullptr; }
    // True once stop() ran for the current start.
    bool wasStopped() const { return m_stopped; }
    // Counts starts. A composite notes it before stepping a part and
    // compares afterwards: a part's callback may stop the whole action, or
    // stop and run it again, and then the composite must not go on.
    unsigned startCount() const { return m_startCount; }
    bool stoppedOrRestartedSince(const unsigned start) const { return m_stopped || m_startCount != start; }

    // Which action phase may step it first; set by the manager.
    unsigned long long firstPhase() const { return m_firstPhase; }
    void setFirstPhase(const unsigned long long phase) { m_firstPhase = phase; }

protected:
    // An action made by a pool goes back to it when its last reference is
    // dropped (nothing holds it then: a running action is retained by the
    // manager or its composite); any other is deleted.
    void lastReferenceDropped() override;
    // Puts the action back into the state of a new one before it is pooled:
    // no target, no tag, no elapsed time, no parts held. The start count
    // keeps counting, so a composite that noted a start of the action's
    // earlier life still sees that it was run again. Overrides clear their
    // own part, then call the base.
    virtual void clearForReuse();

    Node* m_target = nullptr;  // borrowed: the node outlives its actions' runs
    int m_tag = kNoTag;
    bool m_stopped = false;
    unsigned m_startCount = 0;
    unsigned long long m_firstPhase = 0;

private:
    template <typename T>
    friend class ActionPool;
    using Recycler = void (*)(Action*);
    Recycler m_recycler = nullptr;  // the pool this action goes back to, or null
};

// An action with a known length, which may stand in a Sequence or Spawn.
class FiniteTimeAction : public Action
{
public:
    float duration() const { return m_duration; }
    void setDuration(const float seconds) { m_duration = seconds; }
    // Once done: the part of the last step's dt that lay past the end. A
    // composite hands it to whatever follows in the same frame.
    float leftoverSeconds() const { return m_leftover; }

protected:
    void clearForReuse() override;

    float m_duration = 0.0f;
    float m_leftover = 0.0f;
};

// Base for actions that last a duration. Game code derives from it and
// overrides startWithTarget, update and stop.
//
// step(dt) adds dt to the elapsed time and calls update(elapsed / duration)
// once; when the elapsed time reaches the duration (at once for a duration
// of 0) the fraction is exactly 1, the action is done and the time past the
// end is its leftover.
class IntervalAction : public FiniteTimeAction
{
public:
    bool initWithDuration(float seconds);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float elapsed() const { return m_elapsed; }

protected:
    void clearForReuse() override;

    float m_elapsed = 0.0f;
    bool m_done = false;
};

// Acts once, in its first step, through update(1). Its whole dt is left
// over for whatever follows it in a composite.
class InstantAction : public FiniteTimeAction
{
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }

protected:
    void clearForReuse() override;

    bool m_done = false;
};

}  // namespace engine
