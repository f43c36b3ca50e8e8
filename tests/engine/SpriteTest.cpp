/*
 * Checks what a sprite shows by drawing it into a small render target and comparing each pixel row
 * as text, with one letter for each colour and a dot for an empty pixel. Targets are reused
 * between draws, so each drawing has to start from a cleared one. The batch node tests look
 * instead at which children are accepted and at the texture they end up with.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteBatchNode.h"
#include "Engine/graphics/SpriteFrame.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "GraphicsTestSupport.h"

using namespace engine;
using namespace graphics_test;

namespace {

// One row: red, green, blue.
Texture* rgbTexture()
{
    // Each call makes a separate texture. The batch test needs this: two strips with equal pixels
    // must still count as different textures.
    return textureOf(3, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255});
}

TEST(Sprite, ShowsItsRectangleAtItsAnchoredPositionScaledAndFlipped)
{
    Texture* const texture = rgbTexture();
    RenderTarget* const target = RenderTarget::create(8, 1);

    Sprite* const sprite = Sprite::createWithTexture(texture);
    EXPECT_EQ(sprite->contentSize(), Size(3, 1));
    sprite->setPosition(3.5f, 0.5f);  // anchor (0.5, 0.5): spans x 2..5
    drawAlone(sprite, target);
    EXPECT_EQ(rowOf(*target, 0), "..rgb...");

    sprite->setScaleX(2.0f);  // spans 0.5 .. 6.5: centres 0.5 .. 5.5
    drawAlone(sprite, target);
    // A pixel is filled when its centre lies in the span, with the left edge included and the
    // right one not: centre 0.5 is drawn, centre 6.5 stays empty.
    EXPECT_EQ(rowOf(*target, 0), "rrggbb..");

    sprite->setScaleX(1.0f);
    // Flipping mirrors the picture inside the same span 2..5 and does not move the sprite.
    sprite->setFlipX(true);
    drawAlone(sprite, target);
    EXPECT_EQ(rowOf(*target, 0), "..bgr...");

    Sprite* const part = Sprite::createWithTexture(texture, Rect(1, 0, 2, 1));
    part->setAnchorPoint({0, 0});
    drawAlone(part, target);
    EXPECT_EQ(rowOf(*target, 0), "gb......");
}

TEST(Sprite, SetTextureKeepsTheRectangleAndContentSize)
{
    Texture* const texture = rgbTexture();
    Sprite* const sprite = Sprite::createWithTexture(texture, Rect(2, 0, 1, 1));
    sprite->setAnchorPoint({0, 0});
    // All green, so that the drawn pixel tells the textures apart: the same rectangle is blue in
    // the first one.
    Texture* const other = textureOf(3, 1, solid(3, 1, {0, 255, 0, 255}));
    sprite->setTexture(other);
    EXPECT_EQ(sprite->texture(), other);
    EXPECT_EQ(sprite->textureRect(), Rect(2, 0, 1, 1));
    EXPECT_EQ(sprite->contentSize(), Size(1, 1));
    RenderTarget* const target = RenderTarget::create(2, 1);
    drawAlone(sprite, target);
    EXPECT_EQ(rowOf(*target, 0), "g.");
}

TEST(Sprite, WithoutTextureOrWithAnEmptyOneItIsValidAndDrawsNothing)
{
    const TempDir dir;
    RenderTarget* const target = RenderTarget::create(2, 2);
    // Four ways to end up without a picture, all giving a usable sprite of size zero and not null.
    // The rectangle set below rules out the zero size as the reason that nothing is drawn.
    for (Sprite* const sprite :
         {Sprite::createWithTexture(nullptr), Sprite::createWithTexture(Texture::createEmpty()),
          Sprite::createWithFile(dir.file("missing.png")), Sprite::create()}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->contentSize(), Size(0, 0));
        sprite->setTextureRect(Rect(0, 0, 2, 2));  // even a rectangle shows nothing
        sprite->setPosition(1, 1);
        drawAlone(sprite, target);
        EXPECT_EQ(rowOf(*target, 0) + rowOf(*target, 1), "....");
    }
}

TEST(Sprite, DisplayFrameReplacesPictureAndContentSize)
{
    Texture* const texture = rgbTexture();
    Sprite* const sprite = Sprite::createWithFrame(SpriteFrame::create(texture, Rect(0, 0, 1, 1)));
    // One point centred in a width of 4 would span 1.5..2.5; the half-point offset brings it onto
    // a whole pixel.
    SpriteFrame* const trimmed = SpriteFrame::create(texture, Rect(2, 0, 1, 1), {0.5f, 0}, Size(4, 1));
    sprite->setDisplayFrame(trimmed);
    EXPECT_TRUE(sprite->isFrameDisplayed(trimmed));
    EXPECT_EQ(sprite->contentSize(), Size(4, 1));
    sprite->setAnchorPoint({0, 0});
    RenderTarget* const target = RenderTarget::create(4, 1);
    drawAlone(sprite, target);
    // Centred in 4 points and moved right by half a point: spans 2 .. 3.
    EXPECT_EQ(rowOf(*target, 0), "..b.");
    // A null frame gives no sprite at all, unlike a null texture, which gives an empty sprite.
    EXPECT_EQ(Sprite::createWithFrame(nullptr), nullptr);
}

TEST(SpriteBatchNode, TakesOnlySpritesOfItsOwnTexture)
{
    Texture* const texture = rgbTexture();
    Texture* const other = rgbTexture();
    // Room for two, so the three sprites added below force the batch to grow.
    SpriteBatchNode* const batch = SpriteBatchNode::createWithTexture(texture, 2);
    ASSERT_NE(batch, nullptr);

    // Refused children are dropped without an error, so a caller notices only through the child
    // count.
    batch->addChild(Sprite::createWithTexture(other));
    batch->addChild(Sprite::createWithTexture(nullptr));
    batch->addChild(Node::create());
    EXPECT_EQ(batch->childCount(), 0u);

    for (int i = 0; i < 3; ++i) {
        batch->addChild(Sprite::createWithFrame(SpriteFrame::create(texture, Rect(0, 0, 1, 1))), i);
    }
    EXPECT_EQ(batch->childCount(), 3u);
    EXPECT_GE(batch->capacity(), 3u);

    // A member keeps the batch's texture.
    Sprite* const member = static_cast<Sprite*>(batch->childAt(0));
    // Both ways of changing the picture are tried, as a display frame brings its own texture
    // along. A member with another texture would break the rule that the batch has a single one.
    member->setTexture(other);
    member->setDisplayFrame(SpriteFrame::create(other, Rect(0, 0, 1, 1)));
    EXPECT_EQ(member->texture(), texture);
}

TEST(SpriteBatchNode, CreationFailsWithoutAPicture)
{
    const TempDir dir;
    EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(SpriteBatchNode::createWithTexture(Texture::createEmpty()), nullptr);
    EXPECT_EQ(SpriteBatchNode::create(dir.file("missing.png"), 120), nullptr);

    writePng(dir.file("Play.png"), 1, 1, solid(1, 1, {1, 2, 3, 255}));
    SpriteBatchNode* const batch = SpriteBatchNode::create(dir.file("Play.png"), 120);
    ASSERT_NE(batch, nullptr);
    // A batch made from a file takes its texture from the shared cache, under the file's path.
    EXPECT_EQ(batch->texture(), TextureCache::shared().textureForKey(dir.file("Play.png")));
    EXPECT_EQ(batch->capacity(), 120u);
}

}  // namespace
