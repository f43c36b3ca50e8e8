#pragma once

#include "Engine/base/Geometry.h"
#include "Engine/scene/Layer.h"

namespace engine {

class ScrollView;

// The axes a finger can scroll. The values are the ones game code passes
// as plain numbers (0 horizontal, 1 vertical).
enum class ScrollDirection
{
    Horizontal = 0,
    Vertical = 1,
    Both = 2
};

// Told of every change of a scroll view's content offset and zoom.
class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewScrolled(ScrollView& /*view*/) {}
    virtual void scrollViewZoomed(ScrollView& /*view*/) {}
};

// A window of `viewSize` points onto a larger content: the container node.
//
// Geometry: the scroll view's own content size is the view size (so its
// bounding box is the visible area), its lower-left corner the view's
// lower-left corner. The container is its child; the content offset is the
// container's position in the scroll view's space, and the content lies in
// the container's space from (0, 0) to the scroll content size. Content
// belongs in container(), not in the scroll view itself.
//
// Bounds: the offset always stays inside [minContentOffset, maxContentOffset]
// (no bounce). Content larger than the view may be moved until its edge
// meets the view's edge; content smaller than the view on an axis stays
// pinned to the view's left or top edge.
//
// Touch: a single-touch handler at priority 0 that does not swallow (the
// layer's default registration, made while touch input is on and the view
// is in the running scene). It claims a touch only when it begins inside the
// view rectangle while the view is running, enabled, touch-enabled and
// visible through every ancestor, and only one touch at a time. Each move
// shifts the content by the finger's delta on the scrolling axes, then
// clamps; the end location counts as a last move. No inertia.
//
// Animated offsets slide the container in a straight line over
// kAnimatedScrollSeconds with the action manager; a new offset, a new
// animated offset or a claimed touch stops a running slide where it is.
class ScrollView : public Layer
{
public:
    static constexpr float kAnimatedScrollSeconds = 0.15f;

    static ScrollView* create(const Size& viewSize);  // autoreleased, or null

    ScrollView();
    ~ScrollView() override;
    bool initWithViewSize(const Size& viewSize);
    const char* kindName() const override { return "ScrollView"; }

    // --- view and content
    Size viewSize() const { return contentSize(); }
    void setViewSize(const Size& size) { setContentSize(size); }
    // The node's content size is the view size; changing it re-clamps.
    void setContentSize(const Size& size) override;

    Node* container() const { return m_container; }
    Size scrollContentSize() const;
    void setScrollContentSize(const Size& size);

    ScrollDirection direction() const { return m_direction; }
    virtual void setDirection(ScrollDirection direction);

    // --- offset
    Point contentOffset() const;
    void setContentOffset(const Point& offset, bool animated = false);
    Point minContentOffset() const;
    Point maxContentOffset() const;
    bool isSliding() const;

    // --- zoom: the container's uniform scale; the bounds use the scaled
    // content. Non-positive scales are ignored.
    float zoomScale() const;
    void setZoomScale(float scale);

    // --- touch
    bool isEnabled() const { return m_enabled; }
    // A disabled view claims no new touch; a touch it already holds goes on.
    void setEnabled(const bool enabled) { m_enabled = enabled; }
    bool isDragging() const { return m_tracking; }
    // True when the world point lies inside the view rectangle.
    bool isPointInView(const Point& worldPoint) const;

    // Borrowed: the delegate outlives the view or is cleared first.
    ScrollViewDelegate* delegate() const { return m_delegate; }
    virtual void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    // Draws its subtree clipped to the view rectangle: content scrolled
    // out of the view is not drawn.
    void visit(DrawContext& context) override;

    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;

protected:
    // Runs after every change of the offset or zoom, before the delegate
    // hears of it.
    virtual void contentMoved() {}

    bool isTracking(const Touch& touch) const { return m_tracking && touch.id() == m_touchId; }
    Point touchStartLocation() const { return m_touchStart; }
    // The farthest the tracked touch has been from where it began, in world
    // points.
    float touchTravel() const { return m_touchTravel; }

private:
    class ContentSlide;
    friend class ContentSlide;

    // Clamps, moves the container and reports; no effect on a slide.
    void moveContent(const Point& offset);
    void stopSlide();
    void dragTo(const Point& worldLocation);
    Point clamped(const Point& offset) const;

    Node* m_container = nullptr;  // retained, and our child
    ScrollDirection m_direction = ScrollDirection::Both;
    ScrollViewDelegate* m_delegate = nullptr;  // borrowed
    bool m_enabled = true;
    bool m_tracking = false;
    int m_touchId = 0;
    Point m_touchStart;  // world points
    Point m_touchLast;   // world points
    float m_touchTravel = 0.0f;
};

}  // namespace engine
