/*
 * Moves, jumps, scales and turns a node over time. A create() takes an object from the ActionPool
 * of its class, sets the parameters and autoreleases it, so whoever wants to keep the action has
 * to retain it. startWithTarget() then captures the node's present value, and update() blends from
 * there to the end value and writes the result to the node. Starting must come before updating,
 * because update() relies on the captured start. It never reads the node back, so rounding does
 * not add up over the frames, and changes made elsewhere to the same property are overwritten by
 * the next update.
 */
#include "Engine/actions/TransformActions.h"

#include <cmath>

#include "Engine/actions/ActionPool.h"
#include "Engine/scene/Node.h"

namespace engine {

namespace {

// Exactly `to` at fraction 1, whatever the rounding of to - from.
float lerp(const float from, const float to, const float fraction)
{
    // With from = 1e8 and to = 1, to - from rounds to -1e8 and the formula would give 0 at
    // fraction 1, not 1. Fractions above 1 also stay at the end value; those below 0 are not
    // clamped and run backwards past the start.
    return fraction >= 1.0f ? to : from + (to - from) * fraction;
}

Point lerp(const Point& from, const Point& to, const float fraction)
{
    return {lerp(from.x, to.x, fraction), lerp(from.y, to.y, fraction)};
}

}  // namespace

// ---------------------------------------------------------------- moves

MoveTo* MoveTo::create(const float seconds, const Point& position)
{
    auto* action = ActionPool<MoveTo>::take();
    action->initWithDuration(seconds, position);
    action->autorelease();
    return action;
}

bool MoveTo::initWithDuration(const float seconds, const Point& position)
{
    // Only the end is known here. The start is read when the action starts, so the node may still
    // move between creation and start.
    m_end = position;
    return IntervalAction::initWithDuration(seconds);
}

void MoveTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    m_start = target->position();
}

void MoveTo::update(const float fraction)
{
    m_target->setPosition(lerp(m_start, m_end, fraction));
}

MoveBy* MoveBy::create(const float seconds, const Point& delta)
{
    auto* action = ActionPool<MoveBy>::take();
    action->initWithDuration(seconds, delta);
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(const float seconds, const Point& delta)
{
    m_delta = delta;
    return IntervalAction::initWithDuration(seconds);
}

void MoveBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    m_start = target->position();
    // Worked out afresh at every start: with a delta of 5, a node at x = 10 goes to 15, and a
    // second run takes it from 15 to 20.
    m_end = m_start + m_delta;
}

void MoveBy::update(const float fraction)
{
    m_target->setPosition(lerp(m_start, m_end, fraction));
}

// ---------------------------------------------------------------- jumps

JumpBy* JumpBy::create(const float seconds, const Point& delta, const float height, const int jumps)
{
    auto* action = ActionPool<JumpBy>::take();
    action->initWithDuration(seconds, delta, height, jumps);
    action->autorelease();
    return action;
}

bool JumpBy::initWithDuration(const float seconds, const Point& delta, const float height, const int jumps)
{
    m_delta = delta;
    m_height = height;
    m_jumps = jumps;
    return IntervalAction::initWithDuration(seconds);
}

void JumpBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    m_start = target->position();
    m_end = m_start + m_delta;
}

void JumpBy::update(const float fraction)
{
    Point position = lerp(m_start, m_end, fraction);
    // Past fraction 1 the line stays at the end point, but the hop formula would go on lifting the
    // node, so it is left out.
    if (m_jumps > 0 && fraction < 1.0f) {
        const float hops = fraction * static_cast<float>(m_jumps);
        // The part after the decimal point is the progress within the current hop. With 2 jumps,
        // fraction 0.25 gives hop 0.5 and a lift of height * 4 * 0.25, the full height; fraction
        // 0.5 gives hop 0, back on the line.
        const float hop = hops - std::floor(hops);
        position.y += m_height * 4.0f * hop * (1.0f - hop);
    }
    m_target->setPosition(position);
}

JumpTo* JumpTo::create(const float seconds, const Point& position, const float height, const int jumps)
{
    auto* action = ActionPool<JumpTo>::take();
    // The zero delta only fills the parameter: the end that JumpBy derives from it is replaced
    // when the action starts.
    action->initWithDuration(seconds, Point(), height, jumps);
    action->m_position = position;
    action->autorelease();
    return action;
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    // Must follow the base call, which sets m_end to start plus delta and would overwrite this.
    // JumpBy::update() then works unchanged with the fixed end.
    m_end = m_position;
}

// ---------------------------------------------------------------- scales

ScaleTo* ScaleTo::create(const float seconds, const float scale)
{
    return create(seconds, scale, scale);
}

ScaleTo* ScaleTo::create(const float seconds, const float scaleX, const float scaleY)
{
    auto* action = ActionPool<ScaleTo>::take();
    action->initWithDuration(seconds, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool ScaleTo::initWithDuration(const float seconds, const float scaleX, const float scaleY)
{
    m_endX = scaleX;
    m_endY = scaleY;
    return IntervalAction::initWithDuration(seconds);
}

void ScaleTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    // Each axis keeps its own start, so a node stretched unevenly still reaches both end values at
    // the same moment.
    m_startX = target->scaleX();
    m_startY = target->scaleY();
}

void ScaleTo::update(const float fraction)
{
    m_target->setScaleX(lerp(m_startX, m_endX, fraction));
    m_target->setScaleY(lerp(m_startY, m_endY, fraction));
}

ScaleBy* ScaleBy::create(const float seconds, const float factor)
{
    return create(seconds, factor, factor);
}

ScaleBy* ScaleBy::create(const float seconds, const float factorX, const float factorY)
{
    auto* action = ActionPool<ScaleBy>::take();
    action->initWithDuration(seconds, factorX, factorY);
    action->autorelease();
    return action;
}

bool ScaleBy::initWithDuration(const float seconds, const float factorX, const float factorY)
{
    m_factorX = factorX;
    m_factorY = factorY;
    return IntervalAction::initWithDuration(seconds);
}

void ScaleBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    m_startX = target->scaleX();
    m_startY = target->scaleY();
    // Reruns compound: a factor of 1.5 takes scale 2 to 3, then 3 to 4.5. From a scale of 0 the
    // end is 0 whatever the factor.
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

void ScaleBy::update(const float fraction)
{
    // The scale itself is blended in a straight line, not the factor's power: from 1 with factor
    // 4, the halfway scale is 2.5, not 2.
    m_target->setScaleX(lerp(m_startX, m_endX, fraction));
    m_target->setScaleY(lerp(m_startY, m_endY, fraction));
}

// ---------------------------------------------------------------- rotations

RotateTo* RotateTo::create(const float seconds, const float degrees)
{
    auto* action = ActionPool<RotateTo>::take();
    action->initWithDuration(seconds, degrees);
    action->autorelease();
    return action;
}

bool RotateTo::initWithDuration(const float seconds, const float degrees)
{
    m_end = degrees;
    return IntervalAction::initWithDuration(seconds);
}

void RotateTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    m_start = target->rotation();
}

void RotateTo::update(const float fraction)
{
    // Angles are blended as plain numbers: from 350 to 10, the halfway angle is 180.
    m_target->setRotation(lerp(m_start, m_end, fraction));
}

RotateBy* RotateBy::create(const float seconds, const float deltaDegrees)
{
    auto* action = ActionPool<RotateBy>::take();
    action->initWithDuration(seconds, deltaDegrees);
    action->autorelease();
    return action;
}

bool RotateBy::initWithDuration(const float seconds, const float deltaDegrees)
{
    m_delta = deltaDegrees;
    return IntervalAction::initWithDuration(seconds);
}

void RotateBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    m_start = target->rotation();
    // Not wrapped to a full turn: 350 plus 20 ends at 370, and a delta of 720 makes two whole
    // turns.
    m_end = m_start + m_delta;
}

void RotateBy::update(const float fraction)
{
    m_target->setRotation(lerp(m_start, m_end, fraction));
}

}  // namespace engine
