/*
 * Plays other actions one after another, side by side or in repeated rounds on one node, and makes
 * plain delays. Each create() takes an object from its class's pool, inits it and autoreleases it;
 * a composite retains its parts until it is cleared for reuse, given others or destroyed. Starting
 * a composite starts its first part, or in a spawn all of them, and step() then passes time down,
 * stops parts that are done and hands unused time on. A part may stop or restart its composite
 * from inside a call, so step() compares the start count after such calls and returns at once if
 * that happened.
 */
#include "Engine/actions/TimingActions.h"

#include <algorithm>

#include "Engine/actions/ActionPool.h"

namespace engine {

namespace {

// Composites are reused for other part lists: room for a few parts up front
// saves growing it when a short one is reused for a longer one.
constexpr std::size_t kPartRoom = 8;

// Appends to what is there. Null entries are dropped here, so the loops over the parts need no
// null check and the kept list can be shorter than the given one.
void retainParts(const std::span<FiniteTimeAction* const> given, std::vector<FiniteTimeAction*>& kept)
{
    kept.reserve(std::max(given.size(), kPartRoom));
    for (FiniteTimeAction* action : given) {
        if (action != nullptr) {
            action->retain();
            kept.push_back(action);
        }
    }
}

// Keeps the vector's room: a reused composite takes new parts without allocating.
void releaseParts(std::vector<FiniteTimeAction*>& parts)
{
    for (FiniteTimeAction* action : parts) {
        action->release();
    }
    parts.clear();
}

void releaseInner(FiniteTimeAction*& inner)
{
    if (inner != nullptr) {
        FiniteTimeAction* const held = inner;
        // Cleared before the release, so nothing set off by the release can reach the old action
        // through this pointer.
        inner = nullptr;
        held->release();
    }
}

}  // namespace

// ---------------------------------------------------------------- DelayTime

DelayTime* DelayTime::create(const float seconds)
{
    auto* action = ActionPool<DelayTime>::take();
    action->initWithDuration(seconds);
    action->autorelease();
    return action;
}

// ---------------------------------------------------------------- Sequence

Sequence* Sequence::create(const std::initializer_list<FiniteTimeAction*> actions)
{
    // The span only borrows the list's array. That is enough, because the parts are copied out and
    // retained before create() returns.
    return create(std::span<FiniteTimeAction* const>(actions.begin(), actions.size()));
}

Sequence* Sequence::create(const std::span<FiniteTimeAction* const> actions)
{
    auto* action = ActionPool<Sequence>::take();
    action->initWithActions(actions);
    action->autorelease();
    return action;
}

bool Sequence::initWithActions(const std::span<FiniteTimeAction* const> actions)
{
    // retainParts() only appends, so parts left from an earlier init must go first or they would
    // play ahead of the new ones.
    releaseParts(m_actions);
    retainParts(actions, m_actions);
    float seconds = 0.0f;
    for (const FiniteTimeAction* part : m_actions) {
        seconds += part->duration();
    }
    // Parts of 0.5 and 1 second give 1.5. step() ends the sequence when its last part is done, not
    // by comparing elapsed time with this total.
    return initWithDuration(seconds);
}

// A pooled one made ahead of play takes its first parts without allocating.
Sequence::Sequence()
{
    m_actions.reserve(kPartRoom);
}

Sequence::~Sequence()
{
    releaseParts(m_actions);
}

void Sequence::clearForReuse()
{
    // Dropping the parts here means a spare lying in the pool keeps no other action alive.
    releaseParts(m_actions);
    m_current = 0;
    m_currentRunning = false;
    IntervalAction::clearForReuse();
}

// Starts the first part only. Each later part starts in step() once the one before it was stopped,
// so it finds the node as that one left it.
void Sequence::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    m_current = 0;
    m_currentRunning = false;
    if (!m_actions.empty()) {
        // Set before the call: if the part's start stops this sequence, stop() must see the part
        // as running and stop it too.
        m_currentRunning = true;
        m_actions[0]->startWithTarget(target);
    }
}

// One step can cross several parts. With parts of 0.5 and 1 second, a step of 0.75 ends the first
// with 0.25 left over, and the second is started and stepped by 0.25 in the same call.
void Sequence::step(const float dt)
{
    if (m_done) {
        return;
    }
    m_elapsed += dt;
    const unsigned start = startCount();
    float remaining = dt;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* const part = m_actions[m_current];
        part->step(remaining);
        // After a stop or restart from inside the part, m_current and the flag belong to that
        // other call or run, so nothing here may touch them.
        if (stoppedOrRestartedSince(start) || !part->isDone()) {
            return;
        }
        remaining = part->leftoverSeconds();
        // Cleared before the part's stop(), so a stop of the whole sequence from in there does not
        // stop the part a second time.
        m_currentRunning = false;
        part->stop();
        if (stoppedOrRestartedSince(start)) {
            return;
        }
        ++m_current;
        if (m_current < m_actions.size()) {
            m_currentRunning = true;
            m_actions[m_current]->startWithTarget(m_target);
            if (stoppedOrRestartedSince(start)) {
                return;
            }
        }
    }
    // An empty sequence gets here in its first step with all of dt left over, so an enclosing
    // composite loses no time on it.
    m_done = true;
    m_leftover = remaining;
}

void Sequence::stop()
{
    // At most one part needs stopping: earlier ones were stopped in step() and later ones have not
    // started. After a normal end the flag is already false.
    if (m_currentRunning) {
        m_currentRunning = false;
        m_actions[m_current]->stop();
    }
    IntervalAction::stop();
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::create(const std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::span<FiniteTimeAction* const>(actions.begin(), actions.size()));
}

Spawn* Spawn::create(const std::span<FiniteTimeAction* const> actions)
{
    auto* action = ActionPool<Spawn>::take();
    action->initWithActions(actions);
    action->autorelease();
    return action;
}

bool Spawn::initWithActions(const std::span<FiniteTimeAction* const> actions)
{
    releaseParts(m_actions);
    retainParts(actions, m_actions);
    m_running.reserve(std::max(m_actions.size(), kPartRoom));
    // One flag per part at the same index, nonzero from just before the part's start until just
    // before its stop. Both lists must keep the same length.
    m_running.assign(m_actions.size(), 0);
    float seconds = 0.0f;
    for (const FiniteTimeAction* part : m_actions) {
        // Parts run side by side, so the longest counts: 0.5 and 1 second give 1.
        seconds = std::max(seconds, part->duration());
    }
    return initWithDuration(seconds);
}

Spawn::Spawn()
{
    m_actions.reserve(kPartRoom);
    m_running.reserve(kPartRoom);
}

Spawn::~Spawn()
{
    releaseParts(m_actions);
}

void Spawn::clearForReuse()
{
    releaseParts(m_actions);
    m_running.clear();
    IntervalAction::clearForReuse();
}

void Spawn::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    const unsigned start = startCount();
    // With all flags down first, a stop() that comes while the parts are being started reaches
    // only those whose turn has come.
    std::fill(m_running.begin(), m_running.end(), std::uint8_t{0});
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        m_running[i] = 1;
        m_actions[i]->startWithTarget(target);
        if (stoppedOrRestartedSince(start)) {
            return;
        }
    }
}

void Spawn::step(const float dt)
{
    if (m_done) {
        return;
    }
    m_elapsed += dt;
    const unsigned start = startCount();
    // The spawn ends with its last part; when several end in this step, the
    // longest leaves the least time over.
    float leftover = dt;
    bool allDone = true;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        // A part that ended in an earlier step is neither stepped again nor counted for the
        // leftover time.
        if (m_running[i] == 0) {
            continue;
        }
        FiniteTimeAction* const part = m_actions[i];
        part->step(dt);
        if (stoppedOrRestartedSince(start)) {
            return;
        }
        if (!part->isDone()) {
            // No early return here: the parts after this one still need their share of the frame.
            allDone = false;
            continue;
        }
        // In a step of 0.5, parts that end with 0.125 and 0.375 to spare leave 0.125 for whatever
        // follows the spawn.
        leftover = std::min(leftover, part->leftoverSeconds());
        m_running[i] = 0;
        part->stop();
        if (stoppedOrRestartedSince(start)) {
            return;
        }
    }
    if (allDone) {
        m_done = true;
        m_leftover = leftover;
    }
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_running[i] != 0) {
            // Lowered before the call, so a nested stop() skips this part and goes on to the
            // others.
            m_running[i] = 0;
            m_actions[i]->stop();
        }
    }
    IntervalAction::stop();
}

// ---------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* inner, const int times)
{
    auto* action = ActionPool<Repeat>::take();
    action->initWithAction(inner, times);
    action->autorelease();
    return action;
}

bool Repeat::initWithAction(FiniteTimeAction* action, const int times)
{
    if (action != nullptr) {
        // The new action is retained before the old one is released, so passing the same action
        // again cannot drop its last reference.
        action->retain();
    }
    if (m_inner != nullptr) {
        m_inner->release();
    }
    m_inner = action;
    // A null action or a count of zero or less becomes zero rounds. The start and step code then
    // does not touch m_inner, and the first step ends the repeat.
    m_times = (action != nullptr && times > 0) ? times : 0;
    return initWithDuration(m_inner != nullptr ? m_inner->duration() * static_cast<float>(m_times) : 0.0f);
}

Repeat::~Repeat()
{
    releaseInner(m_inner);
}

void Repeat::clearForReuse()
{
    releaseInner(m_inner);
    m_times = 0;
    m_roundsDone = 0;
    m_innerRunning = false;
    IntervalAction::clearForReuse();
}

void Repeat::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    m_roundsDone = 0;
    m_innerRunning = false;
    if (m_times > 0) {
        m_innerRunning = true;
        m_inner->startWithTarget(target);
    }
}

void Repeat::step(const float dt)
{
    if (m_done) {
        return;
    }
    m_elapsed += dt;
    const unsigned start = startCount();
    float remaining = dt;
    // With an inner action of 0.5 seconds and three rounds, a step of 1.25 finishes two rounds and
    // steps the third by 0.25. An inner action that takes no time plays all its rounds in one
    // step; the count bounds the loop.
    while (m_roundsDone < m_times) {
        m_inner->step(remaining);
        if (stoppedOrRestartedSince(start) || !m_inner->isDone()) {
            return;
        }
        remaining = m_inner->leftoverSeconds();
        m_innerRunning = false;
        m_inner->stop();
        if (stoppedOrRestartedSince(start)) {
            return;
        }
        ++m_roundsDone;
        // The inner action is started again only if a round is still due, so nothing is left
        // running after the last one.
        if (m_roundsDone < m_times) {
            m_innerRunning = true;
            m_inner->startWithTarget(m_target);
            if (stoppedOrRestartedSince(start)) {
                return;
            }
        }
    }
    m_done = true;
    m_leftover = remaining;
}

void Repeat::stop()
{
    if (m_innerRunning) {
        m_innerRunning = false;
        m_inner->stop();
    }
    IntervalAction::stop();
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(FiniteTimeAction* inner)
{
    auto* action = ActionPool<RepeatForever>::take();
    action->initWithAction(inner);
    action->autorelease();
    return action;
}

// Sets no duration, and step() never sets m_done: the rounds go on until something stops the
// action.
bool RepeatForever::initWithAction(FiniteTimeAction* action)
{
    if (action != nullptr) {
        action->retain();
    }
    if (m_inner != nullptr) {
        m_inner->release();
    }
    m_inner = action;
    return true;
}

RepeatForever::~RepeatForever()
{
    releaseInner(m_inner);
}

void RepeatForever::clearForReuse()
{
    releaseInner(m_inner);
    m_innerRunning = false;
    Action::clearForReuse();
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_innerRunning = false;
    if (m_inner != nullptr) {
        m_innerRunning = true;
        m_inner->startWithTarget(target);
    }
}

void RepeatForever::step(const float dt)
{
    // Without an inner action each step does nothing, and the action does not end by itself.
    if (m_inner == nullptr) {
        return;
    }
    const unsigned start = startCount();
    float remaining = dt;
    for (;;) {
        m_inner->step(remaining);
        if (stoppedOrRestartedSince(start) || !m_inner->isDone()) {
            return;
        }
        const float leftover = m_inner->leftoverSeconds();
        m_innerRunning = false;
        m_inner->stop();
        if (stoppedOrRestartedSince(start)) {
            return;
        }
        // The next round is started before the check below may return, so the next frame's step()
        // finds a started inner action.
        m_innerRunning = true;
        m_inner->startWithTarget(m_target);
        if (stoppedOrRestartedSince(start)) {
            return;
        }
        // A round that used none of the time would loop for ever.
        if (!(leftover < remaining)) {
            // An inner action that takes no time thus plays one round per step. The negated
            // comparison also returns if either value is NaN.
            return;
        }
        remaining = leftover;
    }
}

void RepeatForever::stop()
{
    if (m_innerRunning) {
        m_innerRunning = false;
        m_inner->stop();
    }
    Action::stop();
}

}  // namespace engine
