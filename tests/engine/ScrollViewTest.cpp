#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/actions/ActionManager.h"
#include "Engine/base/RefCounted.h"
#include "Engine/input/Touch.h"
#include "Engine/lists/ScrollView.h"

using namespace engine;

namespace {

class CountingDelegate : public ScrollViewDelegate
{
public:
    void scrollViewScrolled(ScrollView& /*view*/) override { ++scrolled; }
    void scrollViewZoomed(ScrollView& /*view*/) override { ++zoomed; }
    int scrolled = 0;
    int zoomed = 0;
};

// A running tree: root -> parent at (100, 0) -> a 100 x 100 view at (50, 50),
// so the view covers x 150..250 and y 50..150 of the world.
class ScrollViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = new Node();
        m_parent = Node::create();
        m_parent->setPosition(100.0f, 0.0f);
        m_root->addChild(m_parent);
        m_view = ScrollView::create(Size(100.0f, 100.0f));
        m_view->setPosition(50.0f, 50.0f);
        m_view->setScrollContentSize(Size(300.0f, 300.0f));
        m_view->setDelegate(&m_delegate);
        m_parent->addChild(m_view);
        m_root->onEnter();
    }

    void TearDown() override
    {
        m_root->onExit();
        m_root->release();
        AutoreleasePool::shared().drain();
    }

    // Began at `from`, moved through `path`, ended at its last point.
    bool drag(const Point& from, const std::vector<Point>& path)
    {
        Touch touch(1, from);
        if (!m_view->touchBegan(touch)) {
            return false;
        }
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            touch.moveTo(path[i]);
            m_view->touchMoved(touch);
        }
        touch.moveTo(path.empty() ? from : path.back());
        m_view->touchEnded(touch);
        return true;
    }

    Node* m_root = nullptr;    // owned by the test
    Node* m_parent = nullptr;  // held by the tree
    ScrollView* m_view = nullptr;
    CountingDelegate m_delegate;
};

}  // namespace

TEST_F(ScrollViewTest, ClaimsOnlyATouchBeginningInsideTheViewInWorldSpaceWhileVisibleAndEnabled)
{
    struct Case
    {
        std::string name;
        Point location;
        bool hideParent;
        bool disable;
        bool touchOff;
        bool claims;
    };
    const std::vector<Case> cases = {
        {"inside", {160.0f, 60.0f}, false, false, false, true},
        {"on the far corner", {250.0f, 150.0f}, false, false, false, true},
        // Inside the view's rectangle in its parent's space, not in the world.
        {"outside in world space", {120.0f, 60.0f}, false, false, false, false},
        {"above the view", {160.0f, 151.0f}, false, false, false, false},
        {"hidden ancestor", {160.0f, 60.0f}, true, false, false, false},
        {"disabled", {160.0f, 60.0f}, false, true, false, false},
        {"touch input off", {160.0f, 60.0f}, false, false, true, false},
    };
    for (const Case& c : cases) {
        m_parent->setVisible(!c.hideParent);
        m_view->setEnabled(!c.disable);
        m_view->setTouchEnabled(!c.touchOff);
        Touch touch(7, c.location);
        EXPECT_EQ(m_view->touchBegan(touch), c.claims) << c.name;
        m_view->touchCancelled(touch);
    }
}

TEST_F(ScrollViewTest, AViewOutsideTheRunningSceneClaimsNothing)
{
    m_view->retain();
    m_view->removeFromParent();
    // On its own it covers x 50..150 and y 50..150.
    Touch touch(1, Point(60.0f, 60.0f));
    EXPECT_FALSE(m_view->touchBegan(touch));
    m_view->release();
}

TEST_F(ScrollViewTest, HoldsOneTouchAtATime)
{
    Touch first(1, Point(160.0f, 60.0f));
    Touch second(2, Point(170.0f, 70.0f));
    EXPECT_TRUE(m_view->touchBegan(first));
    EXPECT_FALSE(m_view->touchBegan(second));
    m_view->touchEnded(first);
    EXPECT_TRUE(m_view->touchBegan(second));
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithTheFingerAndClampsAtTheContentEdges)
{
    // Offsets may run from (-200, -200) (the content's far corner at the
    // view's) to (0, 0).
    EXPECT_EQ(m_view->minContentOffset(), Point(-200.0f, -200.0f));
    EXPECT_EQ(m_view->maxContentOffset(), Point(0.0f, 0.0f));
    m_view->setContentOffset(Point(-100.0f, -100.0f));

    ASSERT_TRUE(drag({200.0f, 100.0f}, {{190.0f, 120.0f}, {170.0f, 130.0f}}));
    EXPECT_EQ(m_view->contentOffset(), Point(-130.0f, -70.0f));

    // Far past the edges; the content stops at them, and turns back as soon
    // as the finger does.
    ASSERT_TRUE(drag({200.0f, 100.0f}, {{500.0f, -300.0f}, {490.0f, -290.0f}}));
    EXPECT_EQ(m_view->contentOffset(), Point(-10.0f, -190.0f));
    EXPECT_FALSE(m_view->isDragging());
}

TEST_F(ScrollViewTest, ADragFollowsTheFingerThroughAScaledParent)
{
    // Twice as large on screen: 40 world points are 20 of the view's.
    m_parent->setScale(2.0f);
    m_view->setContentOffset(Point(-100.0f, -100.0f));
    // The view now covers x 200..400 and y 100..300 of the world.
    ASSERT_TRUE(drag({300.0f, 200.0f}, {{260.0f, 240.0f}}));
    EXPECT_EQ(m_view->contentOffset(), Point(-120.0f, -80.0f));
}

TEST_F(ScrollViewTest, DirectionLimitsTheDragToItsAxis)
{
    m_view->setContentOffset(Point(-100.0f, -100.0f));
    m_view->setDirection(ScrollDirection::Vertical);
    ASSERT_TRUE(drag({200.0f, 100.0f}, {{180.0f, 110.0f}}));
    EXPECT_EQ(m_view->contentOffset(), Point(-100.0f, -90.0f));
    m_view->setDirection(ScrollDirection::Horizontal);
    ASSERT_TRUE(drag({200.0f, 100.0f}, {{180.0f, 110.0f}}));
    EXPECT_EQ(m_view->contentOffset(), Point(-120.0f, -90.0f));
}

TEST_F(ScrollViewTest, OffsetsAreClampedAndShortContentStaysAtTheTopLeft)
{
    m_view->setContentOffset(Point(50.0f, -1000.0f));
    EXPECT_EQ(m_view->contentOffset(), Point(0.0f, -200.0f));

    // 40 high in a view 100 high: its top at the view's top, whatever is asked.
    m_view->setScrollContentSize(Size(60.0f, 40.0f));
    EXPECT_EQ(m_view->contentOffset(), Point(0.0f, 60.0f));
    m_view->setContentOffset(Point(-30.0f, 0.0f));
    EXPECT_EQ(m_view->contentOffset(), Point(0.0f, 60.0f));
}

TEST_F(ScrollViewTest, AnimatedOffsetSlidesOverItsDurationAndReportsEachStep)
{
    m_view->setContentOffset(Point(0.0f, -100.0f), true);
    EXPECT_EQ(m_view->contentOffset(), Point(0.0f, 0.0f));
    EXPECT_TRUE(m_view->isSliding());

    const float half = ScrollView::kAnimatedScrollSeconds / 2.0f;
    ActionManager::shared().update(half);
    EXPECT_EQ(m_view->contentOffset(), Point(0.0f, -50.0f));
    ActionManager::shared().update(half);
    EXPECT_EQ(m_view->contentOffset(), Point(0.0f, -100.0f));
    EXPECT_FALSE(m_view->isSliding());
    EXPECT_EQ(m_delegate.scrolled, 2);
}

TEST_F(ScrollViewTest, AClaimedTouchStopsASlideWhereItIs)
{
    m_view->setContentOffset(Point(0.0f, -100.0f), true);
    ActionManager::shared().update(ScrollView::kAnimatedScrollSeconds / 2.0f);
    Touch touch(1, Point(200.0f, 100.0f));
    ASSERT_TRUE(m_view->touchBegan(touch));
    EXPECT_FALSE(m_view->isSliding());
    ActionManager::shared().update(ScrollView::kAnimatedScrollSeconds);
    EXPECT_EQ(m_view->contentOffset(), Point(0.0f, -50.0f));
}

TEST_F(ScrollViewTest, ZoomScalesTheContentBoundsAndTellsTheDelegate)
{
    m_view->setZoomScale(2.0f);
    EXPECT_EQ(m_delegate.zoomed, 1);
    EXPECT_EQ(m_view->minContentOffset(), Point(-500.0f, -500.0f));
    m_view->setContentOffset(Point(-400.0f, -450.0f));
    EXPECT_EQ(m_view->contentOffset(), Point(-400.0f, -450.0f));
    // Back to 1: the offset is pulled inside the smaller bounds.
    m_view->setZoomScale(1.0f);
    EXPECT_EQ(m_view->contentOffset(), Point(-200.0f, -200.0f));
}
