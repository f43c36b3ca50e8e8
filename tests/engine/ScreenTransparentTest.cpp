// The screen skips the parts of a draw that show only transparent texels;
// what it shows must be exactly what drawing every pixel would give.
#include <gtest/gtest.h>

#include "Engine/graphics/RenderTarget.h"
#include "ScreenTestSupport.h"

using namespace engine;
using namespace screen_test;

namespace {

// A 20 x 20 target cleared transparent, a 4 x 4 red square drawn into it at
// (5, 5); its sprite shown at (100, 100) (centre anchor: target points
// 90..110) over green. Target point (5..9) lies at screen points 95..99.
TEST_F(ScreenTest, AMostlyEmptyRenderTargetShowsItsDrawsAndNothingElse)
{
    start({320, 480}, {320, 480});
    scene->addChild(spriteAt(solidPicture(40, 40, kGreen), {80, 80}));
    RenderTarget* const target = RenderTarget::create(20, 20);
    target->beginWithClear(0, 0, 0, 0);
    Sprite* const square = spriteAt(solidPicture(4, 4, kRed), {5, 5});
    square->visit(target->context());
    target->end();
    target->setPosition(100, 100);
    scene->addChild(target);
    draw();

    // Point (px + 0.5, py + 0.5) is surface pixel (px, 479 - py).
    EXPECT_EQ(at(95, 479 - 95), kRed);
    EXPECT_EQ(at(98, 479 - 98), kRed);
    EXPECT_EQ(at(94, 479 - 95), kGreen);
    EXPECT_EQ(at(99, 479 - 95), kGreen);
    EXPECT_EQ(at(95, 479 - 99), kGreen);
    EXPECT_EQ(at(91, 479 - 91), kGreen);
    EXPECT_EQ(at(109, 479 - 109), kGreen);
}

// A 6 x 6 picture with only its middle 2 x 2 texels opaque knows its
// visible bounds; shown at (10, 10) with scale 2 (lower-left anchor), the
// opaque texels cover points 14..18 in both axes, exactly as if every pixel
// were drawn.
TEST_F(ScreenTest, APicturesTransparentMarginsChangeNothing)
{
    start({320, 480}, {320, 480});
    std::vector<Color4> texels(36, Color4{255, 255, 255, 0});
    for (const int i : {14, 15, 20, 21}) {
        texels[static_cast<std::size_t>(i)] = kBlue;
    }
    scene->addChild(spriteAt(solidPicture(12, 12, kRed), {10, 10}));
    Sprite* const margins = spriteAt(pictureOf(6, 6, texels), {10, 10});
    margins->setScale(2.0f);
    scene->addChild(margins);
    draw();

    for (int p = 10; p < 22; ++p) {
        for (int q = 10; q < 22; ++q) {
            const bool opaque = p >= 14 && p < 18 && q >= 14 && q < 18;
            EXPECT_EQ(at(p, 479 - q), opaque ? kBlue : kRed) << p << "," << q;
        }
    }
}

// Opacity 0 under the ordinary blend changes nothing; under (One, One) the
// colour still adds, as the rule says (source x 1, alpha not involved).
TEST_F(ScreenTest, OpacityZeroHidesOnlyUnderBlendsThatWeighByAlpha)
{
    start({320, 480}, {320, 480});
    Sprite* const hidden = spriteAt(solidPicture(2, 2, kWhite), {0, 0});
    hidden->setOpacity(0);
    scene->addChild(hidden);
    Sprite* const added = spriteAt(solidPicture(2, 2, {40, 50, 60, 255}), {10, 0});
    added->setOpacity(0);
    added->setBlendFunc({BlendFactor::One, BlendFactor::One});
    scene->addChild(added);
    draw();
    EXPECT_EQ(at(0, 479), kBlack);
    EXPECT_EQ(at(10, 479), (Color4{40, 50, 60, 255}));
}

}  // namespace
