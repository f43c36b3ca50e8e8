#pragma once

#include "Engine/actions/Action.h"

// A value in [min, max) from the game's random sequence (one raw draw scaled by 2^-31).
float fgRangeRand(float min, float max);

// Jitters its target around the position it had at the start, a new random offset every frame of the
// duration, and puts it back when the action stops, also when it is stopped early.
class CShakeAction : public engine::IntervalAction
{
public:
    // Autoreleased; the same strength on both axes.
    static CShakeAction* create(float duration, float strength);
    static CShakeAction* create(float duration, float strengthX, float strengthY);

    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(engine::Node* target) override;
    // The fraction is not used. Draws the x offset, then the y offset.
    void update(float fraction) override;
    void stop() override;

private:
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    float m_fStrengthX = 0.0f;
    float m_fStrengthY = 0.0f;
};
