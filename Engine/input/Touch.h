#pragma once

#include "Engine/base/Geometry.h"

namespace engine {

// One finger on the screen. Locations are design points with the origin at
// the lower-left corner of the design area (the view's transform has been
// applied).
class Touch
{
public:
    Touch() = default;
    Touch(const int id, const Point& location)
        : m_id(id), m_location(location), m_previous(location), m_start(location)
    {
    }

    int id() const { return m_id; }
    Point location() const { return m_location; }
    Point previousLocation() const { return m_previous; }
    Point startLocation() const { return m_start; }
    void moveTo(const Point& location)
    {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id = 0;
    Point m_location;
    Point m_previous;
    Point m_start;
};

// A single-touch handler: each touch is claimed or not when it begins; a
// claimed touch's moves, end or cancel reach only the handlers that claimed it.
class TouchHandler
{
public:
    virtual ~TouchHandler() = default;
    virtual bool touchBegan(Touch& touch) = 0;
    virtual void touchMoved(Touch& /*touch*/) {}
    virtual void touchEnded(Touch& /*touch*/) {}
    virtual void touchCancelled(Touch& /*touch*/) {}
};

// A whole-set handler: gets every touch of every set.
class TouchSetHandler
{
public:
    virtual ~TouchSetHandler() = default;
    virtual void touchesBegan(Touch* const* touches, int count) = 0;
    virtual void touchesMoved(Touch* const* /*touches*/, int /*count*/) {}
    virtual void touchesEnded(Touch* const* /*touches*/, int /*count*/) {}
    virtual void touchesCancelled(Touch* const* /*touches*/, int /*count*/) {}
};

// Receives the Back and Menu keys.
class KeyHandler
{
public:
    virtual ~KeyHandler() = default;
    virtual void backKeyPressed() {}
    virtual void menuKeyPressed() {}
};

}  // namespace engine
