#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "Engine/actions/Action.h"

namespace engine {

// Waits for its duration.
class DelayTime : public IntervalAction
{
public:
    static DelayTime* create(float seconds);
};

// How the composites below drive their parts (they hold a reference to
// each part and start, step and stop it themselves; their own update() is
// not used):
//  - A part that ends in a step is stopped at once, before anything else
//    starts; the time of that step past its end (its leftover) goes on to
//    what follows in the same frame: the next element of a Sequence, or the
//    next round of a Repeat or RepeatForever. The next element is started
//    and stepped by that leftover at once, also when it is 0 (so it gets its
//    first update in the frame its predecessor ends). Example: Sequence of
//    two 0.1 s delays stepped by 0.15 s ends the first and advances the
//    second to 0.05 s in that one frame.
//  - After every call into a part the composite checks whether it was
//    itself stopped (or stopped and run again) meanwhile, as a CallFunc
//    that stops its own node's actions does; it then stops stepping at
//    once and starts nothing more.
//  - Stopping a composite early stops the part that is running, then the
//    composite; each part's stop() runs once per start.

// Runs its actions one after the other. The first starts when the sequence
// starts. Its duration is the sum of theirs.
class Sequence : public IntervalAction
{
public:
    // Null entries are skipped.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(std::span<FiniteTimeAction* const> actions);
    bool initWithActions(std::span<FiniteTimeAction* const> actions);
    Sequence();
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;

protected:
    void clearForReuse() override;

private:
    std::vector<FiniteTimeAction*> m_actions;  // retained
    std::size_t m_current = 0;                 // the element that runs
    bool m_currentRunning = false;             // m_actions[m_current] started and not stopped
};

// Runs its actions together: every part that has not ended is stepped in
// every frame, in the given order. All start when the spawn starts; each
// is stopped when it ends. Its duration is the longest part's.
class Spawn : public IntervalAction
{
public:
    // Null entries are skipped.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(std::span<FiniteTimeAction* const> actions);
    bool initWithActions(std::span<FiniteTimeAction* const> actions);
    Spawn();
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;

protected:
    void clearForReuse() override;

private:
    std::vector<FiniteTimeAction*> m_actions;  // retained
    std::vector<std::uint8_t> m_running;       // per part: started and not stopped
};

// Runs an action `times` times in a row, restarting it for every round.
// A zero-length action repeats all its rounds in one step.
class Repeat : public IntervalAction
{
public:
    // times below 1: no round, a zero-length action.
    static Repeat* create(FiniteTimeAction* action, int times);
    bool initWithAction(FiniteTimeAction* action, int times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;

protected:
    void clearForReuse() override;

private:
    FiniteTimeAction* m_inner = nullptr;  // retained
    int m_times = 0;
    int m_roundsDone = 0;
    bool m_innerRunning = false;
};

// Runs an action again and again until stopped. A round that takes no time
// (a zero-length action) ends the frame's stepping, so such an action runs
// once per frame.
class RepeatForever : public Action
{
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool initWithAction(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }

protected:
    void clearForReuse() override;

private:
    FiniteTimeAction* m_inner = nullptr;  // retained
    bool m_innerRunning = false;
};

}  // namespace engine
