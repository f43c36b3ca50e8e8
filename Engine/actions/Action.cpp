/*
 * Carries an action's state from start to stop and, for pooled ones, into reuse. Starting resets
 * the progress, and step turns time into the fraction given to update. Reaching the end only sets
 * the done flag; whoever steps the action must then call stop.
 */
#include "Engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target)
{
    m_target = target;
    m_stopped = false;
    ++m_startCount;
}

void Action::stop()
{
    m_target = nullptr;
    m_stopped = true;
}

void Action::update(float /*fraction*/) {}

void Action::lastReferenceDropped()
{
    if (m_recycler == nullptr) {
        delete this;
        return;
    }
    // The object lives on in the pool, so handles to its old life are cut before it is reset and
    // handed over.
    dropWeakHandles();
    clearForReuse();
    m_recycler(this);
}

void Action::clearForReuse()
{
    m_target = nullptr;
    m_tag = kNoTag;
    m_stopped = false;
    m_firstPhase = 0;
}

void FiniteTimeAction::clearForReuse()
{
    m_duration = 0.0f;
    m_leftover = 0.0f;
    Action::clearForReuse();
}

void IntervalAction::clearForReuse()
{
    m_elapsed = 0.0f;
    m_done = false;
    FiniteTimeAction::clearForReuse();
}

void InstantAction::clearForReuse()
{
    m_done = false;
    FiniteTimeAction::clearForReuse();
}

bool IntervalAction::initWithDuration(const float seconds)
{
    m_duration = seconds < 0.0f ? 0.0f : seconds;
    return true;
}

void IntervalAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0.0f;
    m_leftover = 0.0f;
    m_done = false;
}

void IntervalAction::step(const float dt)
{
    if (m_done) {
        return;
    }
    // With a duration of 1 and steps of 0.4, update gets 0.4, 0.8 and 1, and about 0.2 is left
    // over.
    m_elapsed += dt;
    float fraction = 1.0f;
    if (m_duration > 0.0f && m_elapsed < m_duration) {
        fraction = m_elapsed / m_duration;
        if (fraction > 1.0f) {
            fraction = 1.0f;
        }
    }
    // Decide before calling out: update() may stop the action.
    m_done = fraction >= 1.0f;
    if (m_done) {
        m_leftover = m_elapsed > m_duration ? m_elapsed - m_duration : 0.0f;
    }
    update(fraction);
}

bool IntervalAction::isDone() const
{
    return m_done;
}

void InstantAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_leftover = 0.0f;
    m_done = false;
}

void InstantAction::step(const float dt)
{
    if (m_done) {
        return;
    }
    m_done = true;
    m_leftover = dt;
    update(1.0f);
}

}  // namespace engine
