#pragma once

#include "Engine/actions/ProgressActions.h"
#include "Engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite by a percentage (0 to 100).
//
// Bar: a rectangle of the sprite. Along each axis its length is
// (1 - rate) + rate x percentage / 100 of the sprite, with the bar-change
// rate of that axis (0: always full, 1: follows the percentage); it grows
// from the midpoint: midpoint 0 grows from the left (bottom), 1 from the
// right (top), 0.5 from the centre outwards. Reverse direction mirrors the
// midpoint, so a bar that grows from the left grows from the right.
//
// Radial: a pie swept clockwise from 12 o'clock around the midpoint;
// reverse direction sweeps counter-clockwise.
//
// The timer draws the sprite's picture, colour, opacity, flips and blend
// function with its own transform; the sprite itself need not be in the
// tree. The timer's content size is the sprite's.
class ProgressTimer : public Node, public PercentageTarget
{
public:
    enum class Type
    {
        Radial,
        Bar
    };

    // Autoreleased; none for a null sprite.
    static ProgressTimer* create(Sprite* sprite);

    ~ProgressTimer() override;
    const char* kindName() const override { return "ProgressTimer"; }

    Sprite* sprite() const { return m_sprite; }
    void setSprite(Sprite* sprite);  // null is ignored

    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }
    float percentage() const override { return m_percentage; }
    void setPercentage(float percentage) override;  // clamped to 0..100
    bool isReverseDirection() const { return m_reverse; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    // Both components clamped to 0..1.
    const Point& midpoint() const { return m_midpoint; }
    void setMidpoint(const Point& midpoint);
    const Point& barChangeRate() const { return m_barChangeRate; }
    void setBarChangeRate(const Point& rate);

    // The timer's colour and opacity are its sprite's.
    void setColor(const Color3& color) override;
    void setOpacity(std::uint8_t opacity) override;

    // The part of the content a bar shows, in the timer's space.
    Rect barRect() const;

    void draw(DrawContext& context) override;

private:
    ProgressTimer() = default;

    Sprite* m_sprite = nullptr;  // retained; never null after create
    Type m_type = Type::Radial;
    float m_percentage = 0.0f;
    bool m_reverse = false;
    Point m_midpoint{0.5f, 0.5f};
    Point m_barChangeRate{1.0f, 1.0f};
};

}  // namespace engine
