#include <gtest/gtest.h>

#include <string>

#include "Engine/graphics/BlendFunc.h"
#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/ScreenRasterizer.h"
#include "Engine/lists/ScrollView.h"
#include "ScreenTestSupport.h"

using namespace engine;
using namespace screen_test;

namespace {

std::string str(const Color4 c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

// 640 x 960 shows the 320 x 480 design at exactly 2 pixels a point, no strips.
// A 4 x 4 picture in four quadrants (red top left, green top right, blue
// bottom left, white bottom right), centred at (10, 20) with scale 2: it
// covers points 6..14 x 16..24, window pixels 12..28 x 32..48, so surface
// columns 12..27 and rows 960 - 48 = 912 .. 960 - 32 - 1 = 927.
TEST_F(ScreenTest, AScaledSpriteLandsOnThePixelsWorkedOutByHand)
{
    start({640, 960}, {320, 480});
    const Color4 R = kRed, G = kGreen, B = kBlue, W = kWhite;
    Sprite* const sprite = Sprite::createWithTexture(
        pictureOf(4, 4, {R, R, G, G, R, R, G, G, B, B, W, W, B, B, W, W}));
    sprite->setPosition(10, 20);
    sprite->setScale(2.0f);
    scene->addChild(sprite);
    draw();

    EXPECT_EQ(at(12, 912), kRed);
    EXPECT_EQ(at(19, 919), kRed);
    EXPECT_EQ(at(20, 912), kGreen);
    EXPECT_EQ(at(27, 919), kGreen);
    EXPECT_EQ(at(12, 920), kBlue);
    EXPECT_EQ(at(19, 927), kBlue);
    EXPECT_EQ(at(20, 920), kWhite);
    EXPECT_EQ(at(27, 927), kWhite);
    // Each texel is 4 x 4 pixels: the one row and column of picture texels
    // 0..1 end at pixel 15 / 16.
    EXPECT_EQ(at(15, 915), kRed);
    EXPECT_EQ(at(16, 915), kRed);
    // Just outside on every side.
    EXPECT_EQ(at(11, 915), kBlack);
    EXPECT_EQ(at(28, 915), kBlack);
    EXPECT_EQ(at(15, 911), kBlack);
    EXPECT_EQ(at(15, 928), kBlack);
}

// One point per pixel. A 4 x 2 picture, left half red, right half blue, at
// (100, 100) with its centre anchor, turned 90 degrees clockwise: it stands
// 2 wide and 4 tall, points 99..101 x 98..102; the left half (red) turns to
// the top (points y 100..102, surface rows 480 - 102 = 378 .. 379), the right
// half to the bottom (rows 380..381); columns 99..100.
TEST_F(ScreenTest, ARotatedSpriteLandsOnThePixelsWorkedOutByHand)
{
    start({320, 480}, {320, 480});
    const Color4 R = kRed, B = kBlue;
    Sprite* const sprite = Sprite::createWithTexture(pictureOf(4, 2, {R, R, B, B, R, R, B, B}));
    sprite->setPosition(100, 100);
    sprite->setRotation(90.0f);
    scene->addChild(sprite);
    draw();

    for (const int x : {99, 100}) {
        EXPECT_EQ(at(x, 378), kRed) << x;
        EXPECT_EQ(at(x, 379), kRed) << x;
        EXPECT_EQ(at(x, 380), kBlue) << x;
        EXPECT_EQ(at(x, 381), kBlue) << x;
        EXPECT_EQ(at(x, 377), kBlack) << x;
        EXPECT_EQ(at(x, 382), kBlack) << x;
    }
    EXPECT_EQ(at(98, 379), kBlack);
    EXPECT_EQ(at(101, 379), kBlack);
}

// A 20 x 20 square turned 45 degrees about its centre (100, 100) is a
// diamond reaching 10 x sqrt 2 = 14.14 points from the centre along the axes.
// Point (100 + 13.5, 100) is inside (13.5 < 14.14), so is (100, 100 + 13.5);
// (100 + 9.5, 100 + 9.5) is outside (|x| + |y| = 19 > 14.14), though inside
// the square's own bounding box.
TEST_F(ScreenTest, AQuarterTurnedSquareIsADiamond)
{
    start({320, 480}, {320, 480});
    Sprite* const sprite = Sprite::createWithTexture(solidPicture(20, 20, kWhite));
    sprite->setPosition(100, 100);
    sprite->setRotation(45.0f);
    scene->addChild(sprite);
    draw();

    // Point (px + 0.5, py + 0.5) is surface pixel (px, 479 - py).
    EXPECT_EQ(at(113, 379), kWhite);  // point (113.5, 100.5)
    EXPECT_EQ(at(86, 379), kWhite);   // point (86.5, 100.5)
    EXPECT_EQ(at(100, 366), kWhite);  // point (100.5, 113.5)
    EXPECT_EQ(at(100, 392), kWhite);  // point (100.5, 87.5)
    EXPECT_EQ(at(109, 370), kBlack);  // point (109.5, 109.5)
    EXPECT_EQ(at(90, 388), kBlack);   // point (90.5, 91.5)
    EXPECT_EQ(at(115, 379), kBlack);  // point (115.5, 100.5): beyond 14.14
}

// The scroll view's view rectangle, 10 x 10 points at (50, 50), shows its
// content only inside: a 40 x 40 picture in the container at (-10, -10)
// covers the view and more.
TEST_F(ScreenTest, AScrollViewShowsItsContentOnlyInsideItsView)
{
    start({320, 480}, {320, 480});
    ScrollView* const view = ScrollView::create({10, 10});
    view->setPosition(50, 50);
    view->setScrollContentSize({40, 40});
    view->container()->addChild(spriteAt(solidPicture(40, 40, kGreen), {-10, -10}));
    scene->addChild(view);
    // Something outside the view draws as usual.
    scene->addChild(spriteAt(solidPicture(2, 2, kRed), {0, 0}));
    draw();

    // Points 50..60 are surface columns 50..59 and rows 480 - 60 = 420 .. 429.
    EXPECT_EQ(at(50, 420), kGreen);
    EXPECT_EQ(at(59, 429), kGreen);
    EXPECT_EQ(at(49, 425), kBlack);
    EXPECT_EQ(at(60, 425), kBlack);
    EXPECT_EQ(at(55, 419), kBlack);
    EXPECT_EQ(at(55, 430), kBlack);
    EXPECT_EQ(at(0, 479), kRed);
}

TEST_F(ScreenTest, NestedClipsKeepTheirIntersection)
{
    DrawContext context;
    context.pushClip(Rect(0, 0, 10, 10));
    AffineTransform shift;
    shift.tx = 5.0f;
    shift.ty = 5.0f;
    context.pushTransform(shift);
    context.pushClip(Rect(0, 0, 10, 10));
    EXPECT_EQ(context.clipWindow().origin, Point(5, 5));
    EXPECT_EQ(context.clipWindow().size, Size(5, 5));
    context.popClip();
    context.popTransform();
    EXPECT_EQ(context.clipWindow().size, Size(10, 10));
    context.popClip();
    EXPECT_FALSE(context.isClipping());
}

// Children with a negative z draw before their parent, the rest after it,
// lower z first and, within a z, the one added first.
TEST_F(ScreenTest, ZOrderAndVisitOrderDecideWhatIsOnTop)
{
    start({320, 480}, {320, 480});
    // Three 4 x 4 squares stacked on one spot, and a parent square whose own
    // picture lies between its children.
    Sprite* const parent = spriteAt(solidPicture(4, 4, kWhite), {0, 0});
    parent->addChild(spriteAt(solidPicture(4, 4, kRed), {0, 0}), -1);    // under the parent
    parent->addChild(spriteAt(solidPicture(2, 4, kGreen), {0, 0}), 2);   // over everything
    parent->addChild(spriteAt(solidPicture(3, 4, kBlue), {0, 0}), 1);    // added later, lower z
    scene->addChild(parent);
    // Two siblings of one z: the later one is on top.
    scene->addChild(spriteAt(solidPicture(4, 4, kRed), {10, 0}), 5);
    scene->addChild(spriteAt(solidPicture(4, 4, kBlue), {10, 0}), 5);
    draw();

    EXPECT_EQ(at(0, 479), kGreen);  // z 2
    EXPECT_EQ(at(2, 479), kBlue);   // z 1, under green where both lie
    EXPECT_EQ(at(3, 479), kWhite);  // the parent over its z -1 child
    EXPECT_EQ(at(10, 479), kBlue);
}

// Straight alpha: source alpha = texel alpha x opacity / 255, colour =
// texel x tint / 255, each rounded; result = round((s x a + d x (255 - a)) / 255).
TEST_F(ScreenTest, OpacityAndTintAreTheNodesOwnAndNotCascaded)
{
    start({320, 480}, {320, 480});
    // Over black: (200, 100, 50) at opacity 128 gives round(200 x 128 / 255) = 100,
    // round(100 x 128 / 255) = 50, round(50 x 128 / 255) = 25.
    Sprite* const faded = spriteAt(solidPicture(2, 2, {200, 100, 50, 255}), {0, 0});
    faded->setOpacity(128);
    scene->addChild(faded);
    // Over white: round((200 x 128 + 255 x 127) / 255) = round(227.39) = 227,
    // round((100 x 128 + 255 x 127) / 255) = round(177.2) = 177, (50 ...) = round(152.1) = 152.
    scene->addChild(spriteAt(solidPicture(2, 2, kWhite), {10, 0}));
    Sprite* const overWhite = spriteAt(solidPicture(2, 2, {200, 100, 50, 255}), {10, 0});
    overWhite->setOpacity(128);
    scene->addChild(overWhite);
    // A texel alpha of 128 and opacity 128: alpha round(128 x 128 / 255) = 64;
    // red 255 tinted (255, 0, 0) over black: round(255 x 64 / 255) = 64.
    Sprite* const both = spriteAt(solidPicture(2, 2, {255, 255, 255, 128}), {20, 0});
    both->setOpacity(128);
    both->setColor({255, 0, 0});
    scene->addChild(both);
    // A parent's opacity and colour do not reach its children.
    Sprite* const hidden = spriteAt(solidPicture(2, 2, kWhite), {30, 0});
    hidden->setOpacity(0);
    hidden->setColor({0, 0, 0});
    hidden->addChild(spriteAt(solidPicture(2, 2, kGreen), {0, 0}));
    scene->addChild(hidden);
    draw();

    EXPECT_EQ(at(0, 479), (Color4{100, 50, 25, 255})) << str(at(0, 479));
    EXPECT_EQ(at(10, 479), (Color4{227, 177, 152, 255})) << str(at(10, 479));
    EXPECT_EQ(at(20, 479), (Color4{64, 0, 0, 255})) << str(at(20, 479));
    EXPECT_EQ(at(30, 479), kGreen);
}

struct BlendCase
{
    const char* name;
    BlendFunc blend;
    Color4 destination;  // what lies under (opaque)
    Color4 source;       // the texel, tint white, opacity 255
    Color4 expected;
};

// Worked by hand: result = min(255, round((s x S + d x D) / 255)) per colour
// channel, with S and D as bytes; the screen is opaque (destination alpha 255).
const BlendCase kBlendCases[] = {
    // The sprites' default: (100 x 64 + 200 x 191) / 255 = 174.9 -> 175; (0 + 100 x 191) / 255 = 74.9 -> 75.
    {"alpha", BlendFunc::alphaBlend(), {200, 100, 0, 255}, {100, 0, 255, 64}, {175, 75, 64, 255}},
    // The gauge mask's (Zero, OneMinusSrcAlpha): 200 x 127 / 255 = 99.6 -> 100.
    {"mask", {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, {200, 100, 0, 255}, {9, 9, 9, 128},
     {100, 50, 0, 255}},
    // Additive glow (SrcAlpha, One): 200 + round(100 x 128 / 255) = 200 + 50; clamped at 255.
    {"additive", {BlendFactor::SrcAlpha, BlendFactor::One}, {200, 250, 0, 255}, {100, 100, 100, 128},
     {250, 255, 50, 255}},
    // Premultiplied (One, OneMinusSrcAlpha): 50 + round(200 x 127 / 255) = 50 + 100.
    {"premultiplied", {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}, {200, 0, 255, 255}, {50, 60, 0, 128},
     {150, 60, 127, 255}},
    // Multiply (DstColor, Zero): round(128 x 200 / 255) = 100.
    {"multiply", {BlendFactor::DstColor, BlendFactor::Zero}, {200, 255, 0, 255}, {128, 10, 255, 255},
     {100, 10, 0, 255}},
    // (One, One): plain sum, clamped.
    {"add", {BlendFactor::One, BlendFactor::One}, {200, 10, 0, 255}, {100, 10, 0, 0}, {255, 20, 0, 255}},
    // (OneMinusDstColor, One), the screen blend: 100 x 55 / 255 = 21.6 -> 22, + 200.
    {"screen", {BlendFactor::OneMinusDstColor, BlendFactor::One}, {200, 0, 0, 255}, {100, 0, 0, 255},
     {222, 0, 0, 255}},
    // DstAlpha reads 255 on the opaque screen: (DstAlpha, Zero) copies the source.
    {"dst alpha", {BlendFactor::DstAlpha, BlendFactor::Zero}, {200, 0, 0, 255}, {7, 8, 9, 0}, {7, 8, 9, 255}},
};

TEST_F(ScreenTest, EachBlendFunctionGivesItsWorkedResult)
{
    start({320, 480}, {320, 480});
    float x = 0.0f;
    for (const BlendCase& c : kBlendCases) {
        scene->addChild(spriteAt(solidPicture(2, 2, c.destination), {x, 0}));
        Sprite* const top = spriteAt(solidPicture(2, 2, c.source), {x, 0});
        top->setBlendFunc(c.blend);
        scene->addChild(top);
        x += 4.0f;
    }
    draw();
    x = 0.0f;
    for (const BlendCase& c : kBlendCases) {
        const Color4 got = at(static_cast<int>(x), 479);
        EXPECT_EQ(got, c.expected) << c.name << ": " << str(got);
        x += 4.0f;
    }
}

// A colour mask keeps the channels it switches off.
TEST_F(ScreenTest, AColourMaskWritesOnlyItsChannels)
{
    start({320, 480}, {320, 480});
    DrawContext context;
    Sprite* const under = spriteAt(solidPicture(2, 2, {10, 20, 30, 255}), {0, 0});
    Sprite* const over = spriteAt(solidPicture(2, 2, {200, 200, 200, 255}), {0, 0});
    under->visit(context);
    context.setColorMask({true, false, true, true});
    over->visit(context);
    Surface out;
    out.resize(4, 4);
    for (std::size_t i = 0; i < out.rgba.size(); ++i) {
        out.rgba[i] = (i % 4 == 3) ? 255 : 0;
    }
    ScreenPlacement placement;
    placement.bottom = 4.0f;
    placement.clipX1 = 4;
    placement.clipY1 = 4;
    for (const DrawCommand& command : context.commands()) {
        rasterizeToScreen(command, out, placement);
    }
    const std::uint8_t* const p = out.pixel(0, 3);
    EXPECT_EQ((Color4{p[0], p[1], p[2], p[3]}), (Color4{200, 20, 200, 255}));
}

}  // namespace
