/*
 * Turns a percentage into a narrowed copy of a sprite's draw command. The setters store limited
 * values; draw then asks the sprite for its command, cuts it down to a bar or a pie, and records
 * the result. The timer holds a reference to its sprite, and create sets that sprite before
 * handing the timer out, because the colour and opacity setters use it unchecked.
 */
#include "Engine/graphics/ProgressTimer.h"

#include <algorithm>

#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/Sprite.h"

namespace engine {

namespace {

float clampUnit(const float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    if (sprite == nullptr) {
        return nullptr;
    }
    ProgressTimer* timer = new ProgressTimer();
    timer->setAnchorPoint({0.5f, 0.5f});
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer()
{
    if (m_sprite != nullptr) {
        m_sprite->release();
    }
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (sprite == nullptr || sprite == m_sprite) {
        return;
    }
    // The new sprite is retained before the old one is released, since the old one may hold the
    // last other reference to it.
    sprite->retain();
    if (m_sprite != nullptr) {
        m_sprite->release();
    }
    m_sprite = sprite;
    setContentSize(m_sprite->contentSize());
}

void ProgressTimer::setPercentage(const float percentage)
{
    // NaN is taken as empty rather than spread through the geometry.
    m_percentage = percentage > 0.0f ? std::min(percentage, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(const Point& midpoint)
{
    m_midpoint = {clampUnit(midpoint.x), clampUnit(midpoint.y)};
}

void ProgressTimer::setBarChangeRate(const Point& rate)
{
    m_barChangeRate = {clampUnit(rate.x), clampUnit(rate.y)};
}

void ProgressTimer::setColor(const Color3& color)
{
    Node::setColor(color);
    m_sprite->setColor(color);
}

void ProgressTimer::setOpacity(const std::uint8_t opacity)
{
    Node::setOpacity(opacity);
    m_sprite->setOpacity(opacity);
}

Rect ProgressTimer::barRect() const
{
    const float fraction = m_percentage / 100.0f;
    const Size& size = contentSize();
    const auto span = [fraction](const float rate, float mid, const bool reverse, const float length) {
        if (reverse) {
            mid = 1.0f - mid;
        }
        // With rate 1, midpoint 0.5, 25 percent and length 200, shown is 0.25 and start is 0.375,
        // so the span begins at 75 and is 50 long. Midpoint 0 reversed becomes 1 and gives 150 and
        // 50.
        const float shown = (1.0f - rate) + rate * fraction;
        const float start = mid * (1.0f - shown);
        return std::pair<float, float>(start * length, shown * length);
    };
    const auto [x, w] = span(m_barChangeRate.x, m_midpoint.x, m_reverse, size.width);
    const auto [y, h] = span(m_barChangeRate.y, m_midpoint.y, m_reverse, size.height);
    return {x, y, w, h};
}

void ProgressTimer::draw(DrawContext& context)
{
    if (m_sprite->texture() == nullptr) {
        return;
    }
    // The sprite's picture laid over the timer's content, then narrowed.
    DrawCommand command = m_sprite->drawCommand();
    if (m_type == Type::Bar) {
        const Rect bar = barRect();
        // The bar is measured on the whole content, but a trimmed frame's quad is smaller, so the
        // two are intersected: a bar of 0..50 over a quad of 20..80 shows 20..50.
        const float minX = std::max(bar.minX(), command.quad.minX());
        const float minY = std::max(bar.minY(), command.quad.minY());
        const float maxX = std::min(bar.maxX(), command.quad.maxX());
        const float maxY = std::min(bar.maxY(), command.quad.maxY());
        command.visible = Rect(minX, minY, maxX - minX, maxY - minY);
    } else {
        command.radial = true;
        command.radialFraction = m_percentage / 100.0f;
        // The midpoint is a fraction of the content size; the rasteriser compares the centre with
        // points in node space, so it is scaled here.
        command.radialCentre = {m_midpoint.x * contentSize().width, m_midpoint.y * contentSize().height};
        command.radialCounterClockwise = m_reverse;
    }
    context.record(command);
}

}  // namespace engine
