/*
 * Blends a node's opacity or colour from a value read off the node to one given at creation.
 * startWithTarget() has to run before update(), since it captures the start. Each update()
 * computes from that stored start and not from the node's current value, so rounding errors do not
 * add up over frames.
 */
#include "Engine/actions/ColorActions.h"

#include <cmath>

#include "Engine/actions/ActionPool.h"
#include "Engine/scene/Node.h"

namespace engine {

namespace {

std::uint8_t lerpByte(const std::uint8_t from, const std::uint8_t to, const float fraction)
{
    if (fraction >= 1.0f) {
        return to;
    }
    // For fractions from 0 to 1 the value stays between both ends and fits the byte. From 200 to
    // 50 at 0.25 it is 162.5, which lround takes away from zero to 163.
    const float value =
        static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * fraction;
    return static_cast<std::uint8_t>(std::lround(value));
}

}  // namespace

FadeTo* FadeTo::create(const float seconds, const std::uint8_t opacity)
{
    auto* action = ActionPool<FadeTo>::take();
    action->initWithDuration(seconds, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(const float seconds, const std::uint8_t opacity)
{
    m_end = opacity;
    return IntervalAction::initWithDuration(seconds);
}

void FadeTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    // Read here and not at creation, so a fade later in a Sequence begins at the opacity the
    // earlier parts left.
    m_start = target->opacity();
}

void FadeTo::update(const float fraction)
{
    m_target->setOpacity(lerpByte(m_start, m_end, fraction));
}

FadeIn* FadeIn::create(const float seconds)
{
    // The pool has to be that of FadeIn itself, as take() casts its spares to exactly that class.
    auto* action = ActionPool<FadeIn>::take();
    action->initWithDuration(seconds, 255);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::create(const float seconds)
{
    auto* action = ActionPool<FadeOut>::take();
    action->initWithDuration(seconds, 0);
    action->autorelease();
    return action;
}

TintTo* TintTo::create(const float seconds, const Color3& color)
{
    auto* action = ActionPool<TintTo>::take();
    action->initWithDuration(seconds, color);
    action->autorelease();
    return action;
}

bool TintTo::initWithDuration(const float seconds, const Color3& color)
{
    m_end = color;
    return IntervalAction::initWithDuration(seconds);
}

void TintTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    m_start = target->color();
}

void TintTo::update(const float fraction)
{
    m_target->setColor({lerpByte(m_start.r, m_end.r, fraction), lerpByte(m_start.g, m_end.g, fraction),
                        lerpByte(m_start.b, m_end.b, fraction)});
}

}  // namespace engine
