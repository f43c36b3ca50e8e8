/*
 * Drives the percentage of a node that implements PercentageTarget, either from its current value
 * or from a given one. startWithTarget() looks up that interface once, update() writes blended
 * values through it, and stop() drops the pointer. On other nodes the pointer stays null and the
 * updates do nothing.
 */
#include "Engine/actions/ProgressActions.h"

#include "Engine/actions/ActionPool.h"
#include "Engine/scene/Node.h"

namespace engine {

namespace {

float lerp(const float from, const float to, const float fraction)
{
    // Returning `to` itself avoids a float rounding error at the end. From 20 to 80, a fraction of
    // 0.25 gives 35.
    return fraction >= 1.0f ? to : from + (to - from) * fraction;
}

}  // namespace

ProgressTo* ProgressTo::create(const float seconds, const float percent)
{
    auto* action = ActionPool<ProgressTo>::take();
    action->initWithDuration(seconds, percent);
    action->autorelease();
    return action;
}

bool ProgressTo::initWithDuration(const float seconds, const float percent)
{
    m_end = percent;
    return IntervalAction::initWithDuration(seconds);
}

void ProgressTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    // A cross-cast from Node to the separate interface; it yields null when the node does not
    // implement it, which update() checks.
    m_percentTarget = dynamic_cast<PercentageTarget*>(target);
    m_start = m_percentTarget != nullptr ? m_percentTarget->percentage() : 0.0f;
}

void ProgressTo::update(const float fraction)
{
    if (m_percentTarget != nullptr) {
        m_percentTarget->setPercentage(lerp(m_start, m_end, fraction));
    }
}

void ProgressTo::stop()
{
    // The pointer is borrowed, so it must not outlast the run; the next start looks it up again.
    m_percentTarget = nullptr;
    IntervalAction::stop();
}

ProgressFromTo* ProgressFromTo::create(const float seconds, const float fromPercent, const float toPercent)
{
    auto* action = ActionPool<ProgressFromTo>::take();
    action->initWithDuration(seconds, fromPercent, toPercent);
    action->autorelease();
    return action;
}

bool ProgressFromTo::initWithDuration(const float seconds, const float fromPercent, const float toPercent)
{
    m_from = fromPercent;
    m_to = toPercent;
    return IntervalAction::initWithDuration(seconds);
}

void ProgressFromTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    // No percentage is read here: the first update() moves the node to the blend from m_from,
    // whatever it showed.
    m_percentTarget = dynamic_cast<PercentageTarget*>(target);
}

void ProgressFromTo::update(const float fraction)
{
    if (m_percentTarget != nullptr) {
        m_percentTarget->setPercentage(lerp(m_from, m_to, fraction));
    }
}

void ProgressFromTo::stop()
{
    m_percentTarget = nullptr;
    IntervalAction::stop();
}

}  // namespace engine
