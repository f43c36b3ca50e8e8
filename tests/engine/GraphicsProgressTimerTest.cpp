/*
 * Draws progress timers into small render targets and checks which pixels come out. Each picture
 * test puts a timer over an opaque red sprite, sets its type, direction and percentage, draws it
 * alone, and reads the target back as letters or as counts per quadrant. With an opaque sprite a
 * pixel is either fully red or fully transparent, so the expected results are exact. The last two
 * tests look at the timer as a node: creation, size, opacity, and an action that moves its
 * percentage over time.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/actions/ActionManager.h"
#include "Engine/actions/ProgressActions.h"
#include "Engine/graphics/ProgressTimer.h"
#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Sprite.h"
#include "GraphicsTestSupport.h"

using namespace engine;
using namespace graphics_test;

namespace {

// A timer over an opaque red sprite of the given size, its lower-left
// corner at the origin.
ProgressTimer* timerOver(const int widthPx, const int heightPx, const ProgressTimer::Type type)
{
    ProgressTimer* const timer = ProgressTimer::create(
        Sprite::createWithTexture(textureOf(widthPx, heightPx, solid(widthPx, heightPx, {255, 0, 0, 255}))));
    timer->setType(type);
    // With the anchor at (0, 0) the sprite's lower-left pixel falls on the target's pixel (0, 0),
    // so expected strings can be read as sprite columns.
    timer->setAnchorPoint({0, 0});
    return timer;
}

struct BarCase
{
    const char* name;
    Point midpoint;
    Point rate;
    bool reverse;
    float percentage;
    const char* row;  // the 10 pixels of the bar's row
};

// gtest finds this overload by argument-dependent lookup and prints the name of a failing case
// instead of the raw bytes of the struct.
void PrintTo(const BarCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgressBar : public ::testing::TestWithParam<BarCase>
{
};

// A 10 x 1 bar: the shown length is (1 - rate + rate * p) * 10, placed at
// midpoint * (10 - length); a pixel shows when its centre is inside.
TEST_P(ProgressBar, CoversExactlyItsPartOfTheSprite)
{
    const BarCase& c = GetParam();
    ProgressTimer* const timer = timerOver(10, 1, ProgressTimer::Type::Bar);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setReverseDirection(c.reverse);
    timer->setPercentage(c.percentage);
    RenderTarget* const target = RenderTarget::create(10, 1);
    drawAlone(timer, target);
    EXPECT_EQ(rowOf(*target, 0), c.row);
}

// FromCentre40 has length 4 and starts at 0.5 * (10 - 4) = 3, so columns 3 to 6 show. At 35
// percent the edge is at 3.5, exactly the centre of column 3, which stays empty; at 36 it has
// passed the centre. A zero rate gives length 10 at any percentage, and reversing moves the bar of
// midpoint 0 to the far end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressBar,
    ::testing::Values(BarCase{"FromLeft30", {0, 0.5f}, {1, 0}, false, 30, "rrr......."},
                      BarCase{"FromRight30", {1, 0.5f}, {1, 0}, false, 30, ".......rrr"},
                      BarCase{"FromCentre40", {0.5f, 0.5f}, {1, 0}, false, 40, "...rrrr..."},
                      BarCase{"ReverseFromLeft30", {0, 0.5f}, {1, 0}, true, 30, ".......rrr"},
                      BarCase{"NoChangeRateIsFull", {0, 0.5f}, {0, 0}, false, 30, "rrrrrrrrrr"},
                      BarCase{"EdgeCentreOutside", {0, 0.5f}, {1, 0}, false, 35, "rrr......."},
                      BarCase{"EdgePastCentre", {0, 0.5f}, {1, 0}, false, 36, "rrrr......"},
                      BarCase{"Empty", {0, 0.5f}, {1, 0}, false, 0, ".........."},
                      BarCase{"ClampedAboveFull", {0, 0.5f}, {1, 0}, false, 250, "rrrrrrrrrr"},
                      BarCase{"ClampedBelowEmpty", {0, 0.5f}, {1, 0}, false, -5, ".........."}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

TEST(ProgressBar, AVerticalBarGrowsFromTheBottom)
{
    ProgressTimer* const timer = timerOver(1, 4, ProgressTimer::Type::Bar);
    timer->setMidpoint({0.5f, 0});
    timer->setBarChangeRate({0, 1});
    timer->setPercentage(50);
    RenderTarget* const target = RenderTarget::create(1, 4);
    drawAlone(timer, target);
    // Row 0 is the bottom row, so the joined string reads upwards: half of 4 pixels fills rows 0
    // and 1.
    EXPECT_EQ(rowOf(*target, 0) + rowOf(*target, 1) + rowOf(*target, 2) + rowOf(*target, 3), "rr..");
}

// Pixels of a 10 x 10 target shown by a radial timer, counted by quadrant
// around the centre (5, 5): top-right, top-left, bottom-left, bottom-right.
std::string quadrantsShown(const float percentage, const bool reverse)
{
    ProgressTimer* const timer = timerOver(10, 10, ProgressTimer::Type::Radial);
    timer->setReverseDirection(reverse);
    timer->setPercentage(percentage);
    RenderTarget* const target = RenderTarget::create(10, 10);
    drawAlone(timer, target);
    int counts[4] = {0, 0, 0, 0};
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (target->readPixel(x, y).a != 0) {
                // y grows upwards, and the slots run counter-clockwise from the top-right: pixel
                // (7, 2) has x >= 5 and y < 5, so it counts in slot 3, bottom-right.
                ++counts[y >= 5 ? (x >= 5 ? 0 : 1) : (x >= 5 ? 3 : 2)];
            }
        }
    }
    return std::to_string(counts[0]) + " " + std::to_string(counts[1]) + " " + std::to_string(counts[2]) +
           " " + std::to_string(counts[3]);
}

TEST(ProgressRadial, SweepsClockwiseFromTwelveOrCounterClockwiseWhenReversed)
{
    // A quarter clockwise from 12 o'clock is the top-right quadrant: every
    // pixel centre there lies between 0 and 90 degrees.
    EXPECT_EQ(quadrantsShown(25, false), "25 0 0 0");
    EXPECT_EQ(quadrantsShown(50, false), "25 0 0 25");
    EXPECT_EQ(quadrantsShown(25, true), "0 25 0 0");
    // Counter-clockwise from 12 the sweep crosses top-left, bottom-left and bottom-right, so at 75
    // percent just the top-right quadrant is still empty.
    EXPECT_EQ(quadrantsShown(75, true), "0 25 25 25");
    EXPECT_EQ(quadrantsShown(100, true), "25 25 25 25");
    EXPECT_EQ(quadrantsShown(0, false), "0 0 0 0");
}

TEST(ProgressTimer, NeedsASpriteAndTakesItsContentSize)
{
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    ProgressTimer* const timer = timerOver(6, 2, ProgressTimer::Type::Bar);
    EXPECT_EQ(timer->contentSize(), Size(6, 2));
    timer->setOpacity(10);
    EXPECT_EQ(timer->sprite()->opacity(), 10);
}

TEST(ProgressTimer, ProgressActionDrivesItsPercentage)
{
    Node* const root = new Node();
    // The root is entered by hand because no scene does it here; onExit and release at the end
    // undo this in reverse order.
    root->onEnter();
    ProgressTimer* const timer = timerOver(4, 1, ProgressTimer::Type::Bar);
    root->addChild(timer);
    timer->runAction(ProgressFromTo::create(0.5f, 20.0f, 80.0f));
    float elapsed = 0.0f;
    // Steps of 0.125 are exact in binary, so the loop makes four updates that sum to exactly 0.5,
    // the action's whole duration.
    while (elapsed < 0.5f) {
        elapsed += 0.125f;
        ActionManager::shared().update(0.125f);
    }
    EXPECT_FLOAT_EQ(timer->percentage(), 80.0f);
    root->onExit();
    root->release();
}

}  // namespace
