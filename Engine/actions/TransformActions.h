#pragma once

#include "Engine/actions/Action.h"
#include "Engine/base/Geometry.h"

namespace engine {

// Actions on a node's position, scale and rotation.
//
// Each reads its start value from the node when it starts and sets
// start + (end - start) * fraction in every update; update(1) sets the end
// value exactly. "By" actions compute their end from the start value when
// they start, so a rerun (Repeat) goes on from where the node then is.

class MoveTo : public IntervalAction
{
public:
    static MoveTo* create(float seconds, const Point& position);
    bool initWithDuration(float seconds, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float fraction) override;

private:
    Point m_start;
    Point m_end;
};

class MoveBy : public IntervalAction
{
public:
    static MoveBy* create(float seconds, const Point& delta);
    bool initWithDuration(float seconds, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float fraction) override;

private:
    Point m_delta;
    Point m_start;
    Point m_end;
};

// A straight move plus `jumps` hops of `height` points: each hop lasts
// duration / jumps and lifts the node by height * 4 * f * (1 - f) above the
// straight line, f being the fraction of the current hop. It ends on the
// line (at the end point). jumps below 1: a straight move.
class JumpBy : public IntervalAction
{
public:
    static JumpBy* create(float seconds, const Point& delta, float height, int jumps);
    bool initWithDuration(float seconds, const Point& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float fraction) override;

protected:
    Point m_delta;
    Point m_start;
    Point m_end;
    float m_height = 0.0f;
    int m_jumps = 1;
};

// JumpBy towards a fixed end point.
class JumpTo : public JumpBy
{
public:
    static JumpTo* create(float seconds, const Point& position, float height, int jumps);
    void startWithTarget(Node* target) override;

private:
    Point m_position;
};

// To a scale, uniform or per axis.
class ScaleTo : public IntervalAction
{
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    bool initWithDuration(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float fraction) override;

private:
    float m_startX = 1.0f;
    float m_startY = 1.0f;
    float m_endX = 1.0f;
    float m_endY = 1.0f;
};

// Multiplies the scale by a factor, uniform or per axis.
class ScaleBy : public IntervalAction
{
public:
    static ScaleBy* create(float seconds, float factor);
    static ScaleBy* create(float seconds, float factorX, float factorY);
    bool initWithDuration(float seconds, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float fraction) override;

private:
    float m_factorX = 1.0f;
    float m_factorY = 1.0f;
    float m_startX = 1.0f;
    float m_startY = 1.0f;
    float m_endX = 1.0f;
    float m_endY = 1.0f;
};

// To an angle in degrees (clockwise), turning straight from the start angle
// through the difference as it stands: no wrapping to the shorter way, so
// from 350 to 10 it turns back by 340 degrees.
class RotateTo : public IntervalAction
{
public:
    static RotateTo* create(float seconds, float degrees);
    bool initWithDuration(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float fraction) override;

private:
    float m_start = 0.0f;
    float m_end = 0.0f;
};

class RotateBy : public IntervalAction
{
public:
    static RotateBy* create(float seconds, float deltaDegrees);
    bool initWithDuration(float seconds, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float fraction) override;

private:
    float m_delta = 0.0f;
    float m_start = 0.0f;
    float m_end = 0.0f;
};

}  // namespace engine
