#include <gtest/gtest.h>

#include "Engine/graphics/ProgressTimer.h"
#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/runtime/Director.h"
#include "GraphicsTestSupport.h"

using namespace engine;
using namespace graphics_test;

namespace {

// A sprite with its lower-left corner at the origin.
Sprite* cornerSprite(Texture* texture)
{
    Sprite* const sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    return sprite;
}

TEST(RenderTarget, MaskedBarWorkedOutByHand)
{
    // A 4 x 1 target cleared to transparent black. The mask's alphas are
    // 255, 128, 0, 255; drawn with the alpha channel alone and the default
    // blend, the target's alpha becomes a_m * a_m + a_d * (1 - a_m):
    //   255 -> 255;  128 -> 128 * 128 / 255 = 64.25 -> 64;  0 -> 0.
    // Then a red bar timer at 75 % from the left (pixels 0..2) drawn with
    // (destination alpha, one minus destination alpha):
    //   red   = 1 * a_d + 0 * (1 - a_d)      -> 255, 64, 0
    //   alpha = 1 * a_d + a_d * (1 - a_d)    -> 255, 64/255 * (2 - 64/255) * 255 = 111.9 -> 112, 0
    // and pixel 3 keeps what the mask left: (0, 0, 0, 255).
    RenderTarget* const target = RenderTarget::create(4, 1);
    Sprite* const mask = cornerSprite(textureOf(4, 1, rowWithAlphas({255, 255, 255}, {255, 128, 0, 255})));
    Sprite* const bar = Sprite::createWithTexture(textureOf(4, 1, solid(4, 1, {255, 0, 0, 255})));
    bar->setBlendFunc({BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha});
    ProgressTimer* const timer = ProgressTimer::create(bar);
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(75);
    timer->setAnchorPoint({0, 0});

    target->beginWithClear(0, 0, 0, 0);
    target->setColorMask(ColorMask::alphaOnly());
    mask->visit(target->context());
    target->setColorMask(ColorMask::all());
    timer->visit(target->context());
    target->end();

    EXPECT_EQ(target->readPixel(0, 0), (Color4{255, 0, 0, 255}));
    EXPECT_EQ(target->readPixel(1, 0), (Color4{64, 0, 0, 112}));
    EXPECT_EQ(target->readPixel(2, 0), (Color4{0, 0, 0, 0}));
    EXPECT_EQ(target->readPixel(3, 0), (Color4{0, 0, 0, 255}));
}

TEST(RenderTarget, GaugeMaskErasesTheBarWhereTheMaskIsOpaqueAndShowsThroughItsSprite)
{
    // The bar (0, 200, 0) fills a 4 x 1 target; the mask (blend zero, one
    // minus source alpha; alpha writes only) with alphas 255, 128, 0, 0
    // leaves alpha = 1 - a_m: 0, 127, 255, 255, colour untouched.
    RenderTarget* const gauge = RenderTarget::create(4, 1);
    Sprite* const bar = cornerSprite(textureOf(4, 1, solid(4, 1, {0, 200, 0, 255})));
    Sprite* const mask = cornerSprite(textureOf(4, 1, rowWithAlphas({0, 0, 0}, {255, 128, 0, 0})));
    mask->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
    gauge->beginWithClear(0, 0, 0, 0);
    bar->visit(gauge->context());
    gauge->setColorMask(ColorMask::alphaOnly());
    mask->visit(gauge->context());
    gauge->setColorMask(ColorMask::all());
    gauge->end();
    EXPECT_EQ(gauge->readPixel(0, 0), (Color4{0, 200, 0, 0}));
    EXPECT_EQ(gauge->readPixel(1, 0), (Color4{0, 200, 0, 127}));
    EXPECT_EQ(gauge->readPixel(2, 0), (Color4{0, 200, 0, 255}));

    // The gauge at the centre of a blue 4 x 1 screen, with ordinary alpha:
    //   pixel 0: alpha 0, blue stays (0, 0, 255, 255);
    //   pixel 1: a = 127/255: green 200 * a = 99.6 -> 100, blue 255 * (1 - a) = 128,
    //            alpha a * a + 1 * (1 - a) = 0.75 -> 191;
    //   pixel 2: the bar, opaque.
    gauge->setPosition(2, 0.5f);
    RenderTarget* const screen = RenderTarget::create(4, 1);
    screen->beginWithClear(0, 0, 1, 1);
    gauge->visit(screen->context());
    screen->end();
    EXPECT_EQ(screen->readPixel(0, 0), (Color4{0, 0, 255, 255}));
    EXPECT_EQ(screen->readPixel(1, 0), (Color4{0, 100, 128, 191}));
    EXPECT_EQ(screen->readPixel(2, 0), (Color4{0, 200, 0, 255}));
}

TEST(RenderTarget, BeginWithClearDropsThePreviousDrawingAndBeginKeepsIt)
{
    RenderTarget* const target = RenderTarget::create(4, 1);
    Texture* const red = textureOf(1, 1, solid(1, 1, {255, 0, 0, 255}));
    Sprite* const sprite = cornerSprite(red);

    target->beginWithClear(0, 0, 0, 0);
    sprite->visit(target->context());
    target->end();
    EXPECT_EQ(rowOf(*target, 0), "r...");

    sprite->setPosition(2, 0);
    target->begin();
    sprite->visit(target->context());
    target->end();
    EXPECT_EQ(rowOf(*target, 0), "r.r.");

    sprite->setPosition(3, 0);
    target->beginWithClear(0, 0, 0, 0);
    sprite->visit(target->context());
    target->end();
    EXPECT_EQ(rowOf(*target, 0), "...r");

    // Outside begin .. end nothing lands.
    sprite->setPosition(0, 0);
    sprite->visit(target->context());
    EXPECT_EQ(rowOf(*target, 0), "...r");
}

TEST(RenderTarget, RecordsASnapshotOfEachDrawNotTheNode)
{
    RenderTarget* const target = RenderTarget::create(3, 1);
    Sprite* const sprite = cornerSprite(textureOf(1, 1, solid(1, 1, {0, 0, 255, 255})));
    sprite->retain();
    target->beginWithClear(0, 0, 0, 0);
    sprite->visit(target->context());
    target->end();

    sprite->setPosition(2, 0);
    sprite->setOpacity(0);
    sprite->setTexture(nullptr);
    sprite->release();  // gone before anything reads the pixels
    EXPECT_EQ(rowOf(*target, 0), "b..");
}

TEST(RenderTarget, AVisitDrawsRelativeToTheVisitedNodesParent)
{
    // The parent's offset applies when the parent is visited, not when the
    // child is visited on its own.
    RenderTarget* const target = RenderTarget::create(4, 1);
    Node* const parent = Node::create();
    parent->setPosition(2, 0);
    Sprite* const child = cornerSprite(textureOf(1, 1, solid(1, 1, {255, 0, 0, 255})));
    child->setPosition(1, 0);
    parent->addChild(child);

    drawAlone(parent, target);
    EXPECT_EQ(rowOf(*target, 0), "...r");
    drawAlone(child, target);
    EXPECT_EQ(rowOf(*target, 0), ".r..");

    // Invisible nodes draw nothing, their children neither.
    parent->setVisible(false);
    drawAlone(parent, target);
    EXPECT_EQ(rowOf(*target, 0), "....");
}

TEST(RenderTarget, AnotherTargetShowsItAsItWasWhenDrawn)
{
    // Target A is drawn into B, then A changes before B is read: B shows the
    // old A. A's sprite shows A upright (not flipped).
    RenderTarget* const a = RenderTarget::create(1, 2);
    Sprite* const red = cornerSprite(textureOf(1, 1, solid(1, 1, {255, 0, 0, 255})));
    drawAlone(red, a);  // bottom pixel red
    a->setAnchorPoint({0, 0});

    RenderTarget* const b = RenderTarget::create(1, 2);
    drawAlone(a, b);
    red->setPosition(0, 1);
    drawAlone(red, a);  // now only the top pixel

    EXPECT_EQ(b->readPixel(0, 0), (Color4{255, 0, 0, 255}));
    EXPECT_EQ(b->readPixel(0, 1), kClear);
    EXPECT_EQ(a->readPixel(0, 0), kClear);
    EXPECT_EQ(a->readPixel(0, 1), (Color4{255, 0, 0, 255}));
}

TEST(RenderTarget, PassesWithoutClearOrReadKeepABoundedDrawList)
{
    RenderTarget* const target = RenderTarget::create(2, 1);
    Sprite* const red = cornerSprite(textureOf(1, 1, solid(1, 1, {255, 0, 0, 255})));
    target->beginWithClear(0, 0, 0, 0);
    target->end();
    for (std::size_t pass = 0; pass < 3 * RenderTarget::kMaxPendingDraws; ++pass) {
        target->begin();
        red->visit(target->context());
        target->end();
        ASSERT_LE(target->context().commands().size(), RenderTarget::kMaxPendingDraws);
    }
    EXPECT_EQ(rowOf(*target, 0), "r.");
}

TEST(RenderTarget, ContextLossClearsEveryTarget)
{
    Sprite* const red = cornerSprite(textureOf(1, 1, solid(1, 1, {255, 0, 0, 255})));
    RenderTarget* const resolved = RenderTarget::create(2, 1);
    RenderTarget* const pending = RenderTarget::create(2, 1);
    drawAlone(red, resolved);
    EXPECT_EQ(rowOf(*resolved, 0), "r.");
    pending->beginWithClear(0, 0, 1, 1);
    red->visit(pending->context());
    pending->end();

    RenderTarget::clearAllOnContextLoss();
    EXPECT_EQ(rowOf(*resolved, 0), "..");
    EXPECT_EQ(rowOf(*pending, 0), "..");
}

// A 2 x 1 target with a red draw at its left pixel still pending (recorded, not yet rasterised).
RenderTarget* targetWithPendingRed()
{
    RenderTarget* const target = RenderTarget::create(2, 1);
    Sprite* const red = cornerSprite(textureOf(1, 1, solid(1, 1, {255, 0, 0, 255})));
    target->beginWithClear(0, 0, 1, 1);
    red->visit(target->context());
    target->end();
    return target;
}

TEST(RenderTarget, ASpriteThatOutlivesItsTargetShowsTheFinalPixels)
{
    // Blue cleared, red drawn over the left pixel: the texture left behind holds red, blue.
    RenderTarget* const target = targetWithPendingRed();
    Sprite* const shown = Sprite::createWithTexture(target->texture());
    shown->retain();
    ASSERT_FALSE(target->context().commands().empty());
    AutoreleasePool::shared().drain();  // the target goes; the sprite stays

    Texture* const texture = shown->texture();
    EXPECT_EQ(texture->texel(0, 0), (Color4{255, 0, 0, 255}));
    EXPECT_EQ(texture->texel(1, 0), (Color4{0, 0, 255, 255}));
    shown->release();
}

TEST(RenderTarget, ItsOwnSpriteKeptElsewhereShowsTheFinalPixels)
{
    RenderTarget* const target = targetWithPendingRed();
    Sprite* const own = target->sprite();
    own->retain();
    AutoreleasePool::shared().drain();

    EXPECT_EQ(own->texture()->texel(0, 0), (Color4{255, 0, 0, 255}));
    EXPECT_EQ(own->texture()->texel(1, 0), (Color4{0, 0, 255, 255}));
    own->release();
}

TEST(RenderTarget, ATextureKeptByItselfShowsTheFinalPixels)
{
    RenderTarget* const target = targetWithPendingRed();
    Texture* const texture = target->texture();
    texture->retain();
    AutoreleasePool::shared().drain();

    EXPECT_EQ(texture->texel(0, 0), (Color4{255, 0, 0, 255}));
    EXPECT_EQ(texture->texel(1, 0), (Color4{0, 0, 255, 255}));
    texture->release();
}

TEST(RenderTarget, DefaultSizeIsTheWindowInWholePixels)
{
    GLView* const view = GLView::shared();
    view->setFrameSize({640, 960});
    view->setDesignResolution({320.7f, 480.2f}, GLView::Fit::ShowAll);
    Director::shared().setGLView(view);
    RenderTarget* const target = RenderTarget::create();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->widthPx(), 320);
    EXPECT_EQ(target->heightPx(), 480);
    EXPECT_EQ(target->contentSize(), Size(320, 480));
    EXPECT_EQ(target->sprite()->texture(), target->texture());
    EXPECT_EQ(RenderTarget::create(-1, 4), nullptr);
}

}  // namespace
