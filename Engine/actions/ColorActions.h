#pragma once

#include <cstdint>

#include "Engine/actions/Action.h"
#include "Engine/base/Geometry.h"

namespace engine {

// Actions on a node's opacity and colour. Like the transform actions they
// read the start value when they start and reach the end value exactly at
// fraction 1; values in between are rounded to the nearest step.

class FadeTo : public IntervalAction
{
public:
    static FadeTo* create(float seconds, std::uint8_t opacity);
    bool initWithDuration(float seconds, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float fraction) override;

private:
    std::uint8_t m_start = 255;
    std::uint8_t m_end = 255;
};

// FadeTo 255, from the opacity the node has when it starts.
class FadeIn : public FadeTo
{
public:
    static FadeIn* create(float seconds);
};

// FadeTo 0, from the opacity the node has when it starts.
class FadeOut : public FadeTo
{
public:
    static FadeOut* create(float seconds);
};

class TintTo : public IntervalAction
{
public:
    static TintTo* create(float seconds, const Color3& color);
    bool initWithDuration(float seconds, const Color3& color);
    void startWithTarget(Node* target) override;
    void update(float fraction) override;

private:
    Color3 m_start;
    Color3 m_end;
};

}  // namespace engine
