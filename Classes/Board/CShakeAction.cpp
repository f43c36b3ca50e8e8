/*
 * Shakes a node by placing it, on each update, at its remembered start position plus a fresh
 * random offset, so the offsets never add up to a drift. startWithTarget has to run before update,
 * which relies on the position stored there. Whatever else moves the target during the shake is
 * overwritten, and stop returns it to the stored position.
 */
#include "Board/CShakeAction.h"

#include <cmath>

#include "Engine/actions/ActionPool.h"
#include "Engine/scene/Node.h"
#include "Framework/UTIL.h"

float fgRangeRand(const float min, const float max)
{
    constexpr double kScale = 1.0 / 2147483648.0;  // 2^-31: the raw draw lies in [0, 2^31)
    const double unit = static_cast<double>(UTIL::GetRandRaw()) * kScale;
    const float value =
        static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * unit);
    // Rounding to float may reach max itself; keep the range half open.
    if (value >= max && max > min) {
        // For the range [-4, 4) the highest draw, 2147483647, gives about 3.999999996, which
        // rounds to 4.0f; the next float below 4 is returned instead. With equal bounds (strength
        // 0) this branch is skipped and the value is min.
        return std::nextafter(max, min);
    }
    return value;
}

CShakeAction* CShakeAction::create(const float duration, const float strength)
{
    return create(duration, strength, strength);
}

CShakeAction* CShakeAction::create(const float duration, const float strengthX, const float strengthY)
{
    auto* const action = engine::ActionPool<CShakeAction>::take();
    if (!action->initWithDuration(duration, strengthX, strengthY)) {
        action->release();  // back to the pool
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool CShakeAction::initWithDuration(const float duration, const float strengthX, const float strengthY)
{
    if (!IntervalAction::initWithDuration(duration)) {
        return false;
    }
    m_fStrengthX = strengthX;
    m_fStrengthY = strengthY;
    return true;
}

void CShakeAction::startWithTarget(engine::Node* const target)
{
    IntervalAction::startWithTarget(target);
    m_fStartX = target->position().x;
    m_fStartY = target->position().y;
}

void CShakeAction::update(float /*fraction*/)
{
    // Two statements: the x offset is always drawn before the y offset.
    const float offsetX = fgRangeRand(-m_fStrengthX, m_fStrengthX);
    const float offsetY = fgRangeRand(-m_fStrengthY, m_fStrengthY);
    m_target->setPosition(m_fStartX + offsetX, m_fStartY + offsetY);
}

void CShakeAction::stop()
{
    // The position is put back before the base class ends the action, while m_target is still at
    // hand.
    if (m_target != nullptr) {
        m_target->setPosition(m_fStartX, m_fStartY);
    }
    IntervalAction::stop();
}
