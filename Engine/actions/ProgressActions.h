#pragma once

#include "Engine/actions/Action.h"

namespace engine {

// What a progress action drives: a node that shows a percentage (0 to 100),
// such as a progress timer, derives from Node and from this.
class PercentageTarget
{
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percent) = 0;
    virtual float percentage() const = 0;
};

// From the node's percentage when it starts to `percent`. On a node that is
// not a PercentageTarget it only takes its time.
class ProgressTo : public IntervalAction
{
public:
    static ProgressTo* create(float seconds, float percent);
    bool initWithDuration(float seconds, float percent);
    void startWithTarget(Node* target) override;
    void update(float fraction) override;
    void stop() override;

private:
    PercentageTarget* m_percentTarget = nullptr;  // borrowed: the target node itself
    float m_start = 0.0f;
    float m_end = 0.0f;
};

// From one given percentage to another, whatever the node showed before.
class ProgressFromTo : public IntervalAction
{
public:
    static ProgressFromTo* create(float seconds, float fromPercent, float toPercent);
    bool initWithDuration(float seconds, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    void update(float fraction) override;
    void stop() override;

private:
    PercentageTarget* m_percentTarget = nullptr;  // borrowed: the target node itself
    float m_from = 0.0f;
    float m_to = 0.0f;
};

}  // namespace engine
