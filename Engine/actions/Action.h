#pragma once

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
class Action : public RefCounted
{
public:
    static constexpr int kNoTag = -1;

    virtual void startWithTarget(Node* target);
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
    // True once stop() ran for the current start; a composite that updates
    // its parts checks it after each part, since a part's callback may stop
    // the whole action.
    bool wasStopped() const { return m_stopped; }

    // Which action phase may step it first; set by the manager.
    unsigned long long firstPhase() const { return m_firstPhase; }
    void setFirstPhase(const unsigned long long phase) { m_firstPhase = phase; }

protected:
    Node* m_target = nullptr;  // borrowed: the node owns its actions' run
    int m_tag = kNoTag;
    bool m_stopped = false;
    unsigned long long m_firstPhase = 0;
};

class FiniteTimeAction : public Action
{
public:
    float duration() const { return m_duration; }
    void setDuration(const float seconds) { m_duration = seconds; }

protected:
    float m_duration = 0.0f;
};

// Base for actions that last a duration. Game code derives from it and
// overrides startWithTarget, update and stop.
class IntervalAction : public FiniteTimeAction
{
public:
    bool initWithDuration(float seconds);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float elapsed() const { return m_elapsed; }

protected:
    float m_elapsed = 0.0f;
    bool m_done = false;
};

// Acts once, in its first step.
class InstantAction : public FiniteTimeAction
{
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }

protected:
    bool m_done = false;
};

}  // namespace engine
