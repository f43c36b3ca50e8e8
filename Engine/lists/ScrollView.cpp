#include "Engine/lists/ScrollView.h"

#include <algorithm>

#include "Engine/actions/Action.h"
#include "Engine/graphics/DrawContext.h"

namespace engine {

namespace {
// The tag by which isSliding() and stopSlide() find the slide among the container's actions.
constexpr int kSlideActionTag = 0x5c011;
}

// Slides the container in a straight line to a clamped offset. It moves
// through the scroll view so the bounds, the table's cells and the delegate
// follow every step; it holds the view weakly, since the container can
// outlive it.
class ScrollView::ContentSlide : public IntervalAction
{
public:
    ContentSlide(ScrollView* view, const Point& from, const Point& to) : m_view(view), m_from(from), m_to(to)
    {
        initWithDuration(kAnimatedScrollSeconds);
        setTag(kSlideActionTag);
    }

    void update(const float fraction) override
    {
        if (ScrollView* view = m_view.get()) {
            // Linear interpolation: from y -300 to y -100, a fraction of 0.5 gives -200.
            // moveContent() clamps each step again, since the sizes or the zoom may have changed
            // after the target was computed.
            view->moveContent(m_from + (m_to - m_from) * fraction);
        }
    }

private:
    WeakHandle<ScrollView> m_view;
    Point m_from;
    Point m_to;
};

ScrollView* ScrollView::create(const Size& viewSize)
{
    ScrollView* view = new ScrollView();
    if (!view->initWithViewSize(viewSize)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView::ScrollView()
{
    // The reference from new is kept for m_container and dropped in the destructor, so the pointer
    // stays valid independently of the child list.
    m_container = new Node();
    Node::addChild(m_container, 0, Node::kNoTag);
}

ScrollView::~ScrollView()
{
    m_container->release();
}

bool ScrollView::initWithViewSize(const Size& viewSize)
{
    if (!Layer::init()) {
        return false;
    }
    // This already moves the container: with empty content in a view 200 high, both y bounds are
    // 200, so the offset goes from 0 to 200.
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContentSize(const Size& size)
{
    Node::setContentSize(Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f)));
    // Passing the current offset looks idle, but the bounds have just changed, and this brings the
    // offset back inside them.
    moveContent(contentOffset());
}

Size ScrollView::scrollContentSize() const
{
    return m_container->contentSize();
}

void ScrollView::setScrollContentSize(const Size& size)
{
    m_container->setContentSize(Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f)));
    moveContent(contentOffset());
}

void ScrollView::setDirection(const ScrollDirection direction)
{
    m_direction = direction;
}

Point ScrollView::contentOffset() const
{
    return m_container->position();
}

// For a 320 x 480 view and 320 x 1000 content at scale 1, y runs from -520, which shows the top of
// the content, to 0, which shows its bottom. Content only 300 high gives 180 for both y bounds and
// is pinned to the top, which is why y has no min with 0 here.
Point ScrollView::minContentOffset() const
{
    const Size view = viewSize();
    const Size content = scrollContentSize();
    const float scale = zoomScale();
    return {std::min(0.0f, view.width - content.width * scale), view.height - content.height * scale};
}

Point ScrollView::maxContentOffset() const
{
    const Size view = viewSize();
    const Size content = scrollContentSize();
    const float scale = zoomScale();
    // A short content keeps its top at the view's top.
    return {0.0f, std::max(0.0f, view.height - content.height * scale)};
}

// std::clamp requires low <= high. That holds because the lower x is at most 0, the upper x is 0,
// and the upper y is the larger of 0 and the lower y.
Point ScrollView::clamped(const Point& offset) const
{
    const Point low = minContentOffset();
    const Point high = maxContentOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

void ScrollView::setContentOffset(const Point& offset, const bool animated)
{
    // Stopped first on every path, or a running slide would overwrite the new offset at its next
    // step.
    stopSlide();
    const Point target = clamped(offset);
    if (!animated) {
        moveContent(target);
        return;
    }
    if (target == contentOffset()) {
        return;
    }
    ContentSlide* slide = new ContentSlide(this, contentOffset(), target);
    m_container->runAction(slide);
    slide->release();  // the action manager holds it
}

bool ScrollView::isSliding() const
{
    return m_container->actionByTag(kSlideActionTag) != nullptr;
}

void ScrollView::stopSlide()
{
    m_container->stopActionByTag(kSlideActionTag);
}

void ScrollView::moveContent(const Point& offset)
{
    const Point target = clamped(offset);
    // An unchanged offset produces no report, so a drag against a bound stays silent.
    if (target == contentOffset()) {
        return;
    }
    m_container->setPosition(target);
    // Keep ourselves alive through the reports: a delegate may drop the view.
    const ScopedRetain keep(this);
    contentMoved();
    // Read after contentMoved(), so a delegate changed by that hook is respected.
    if (m_delegate != nullptr) {
        m_delegate->scrollViewScrolled(*this);
    }
}

float ScrollView::zoomScale() const
{
    return m_container->scale();
}

void ScrollView::setZoomScale(const float scale)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative scales.
    if (!(scale > 0.0f) || scale == zoomScale()) {
        return;
    }
    const ScopedRetain keep(this);
    m_container->setScale(scale);
    const Point before = contentOffset();
    // The new scale changes the bounds. With a view 100 high, content 200 high and offset y -100,
    // scale 0.5 forces the offset to 0 and moveContent() reports it; scale 2 allows -300 to 0, so
    // the offset stays and the hook is called below.
    moveContent(before);
    if (contentOffset() == before) {
        // moveContent reported nothing, but what is in view has changed.
        contentMoved();
    }
    if (m_delegate != nullptr) {
        m_delegate->scrollViewZoomed(*this);
    }
}

bool ScrollView::isPointInView(const Point& worldPoint) const
{
    const Size view = viewSize();
    return Rect(0.0f, 0.0f, view.width, view.height).containsPoint(convertToNodeSpace(worldPoint));
}

// ---------------------------------------------------------------- touch

bool ScrollView::touchBegan(Touch& touch)
{
    if (m_tracking || !m_enabled || !isTouchEnabled() || !isRunning() || !isVisibleInTree() ||
        !isPointInView(touch.location())) {
        return false;
    }
    // A finger put down on sliding content catches it where it is.
    stopSlide();
    m_tracking = true;
    m_touchId = touch.id();
    m_touchStart = touch.location();
    m_touchLast = touch.location();
    m_touchTravel = 0.0f;
    return true;
}

void ScrollView::dragTo(const Point& worldLocation)
{
    // Keeps the maximum, not the current distance: a finger that goes 30 points away and returns
    // still has a travel of 30, so subclasses can tell a drag from a tap.
    m_touchTravel = std::max(m_touchTravel, m_touchStart.distanceTo(worldLocation));
    // The finger's delta in our space, which is the container's parent space.
    const Point delta = convertToNodeSpace(worldLocation) - convertToNodeSpace(m_touchLast);
    // Updated even when the clamp swallows the movement. After pushing 20 points past a bound,
    // moving back by 5 shifts the content by 5 at once, with no slack to take up first.
    m_touchLast = worldLocation;
    Point offset = contentOffset();
    if (m_direction != ScrollDirection::Vertical) {
        offset.x += delta.x;
    }
    if (m_direction != ScrollDirection::Horizontal) {
        offset.y += delta.y;
    }
    moveContent(offset);
}

void ScrollView::touchMoved(Touch& touch)
{
    if (isTracking(touch)) {
        dragTo(touch.location());
    }
}

void ScrollView::touchEnded(Touch& touch)
{
    if (isTracking(touch)) {
        dragTo(touch.location());
        // Cleared after the last move, so isDragging() is still true for the reports that move
        // triggers.
        m_tracking = false;
    }
}

void ScrollView::touchCancelled(Touch& touch)
{
    if (isTracking(touch)) {
        m_tracking = false;
    }
}

void ScrollView::visit(DrawContext& context)
{
    if (!isVisible()) {
        return;
    }
    // The view rectangle is the node's own content box; the clip is taken
    // in the parent's space with this node's transform, as the visit will
    // push it.
    context.pushTransform(nodeToParentTransform());
    context.pushClip(Rect(Point(), contentSize()));
    context.popTransform();
    Layer::visit(context);
    context.popClip();
}

}  // namespace engine
