/*
 * Checks how sprite sheets, each a plist of named frames with a PNG beside it, are loaded into the
 * shared frame cache, looked up, removed and drawn. The fixture writes the sheets into a temporary
 * directory; a test then loads them by path and asks for frames by name. Images go to the separate
 * shared texture cache under their own path, so frames and images can be dropped independently.
 * Both caches outlive a single test, and the frame counts expected here require a frame cache that
 * starts empty.
 */
#include <gtest/gtest.h>

#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteFrame.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "GraphicsTestSupport.h"

using namespace engine;
using namespace graphics_test;

namespace {

constexpr Color4 kRed{255, 0, 0, 255};
constexpr Color4 kBlue{0, 0, 255, 255};

// "Play": a 4 x 2 image, left half red, right half blue; the frames
// "red" (untrimmed 2 x 2) and "blue" (2 x 2 trimmed out of 4 x 4).
class SpriteFrameCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::uint8_t> px;
        // Both rows are the same, so the order in which rows are stored cannot affect a result.
        for (int y = 0; y < 2; ++y) {
            for (const Color4 c : {kRed, kRed, kBlue, kBlue}) {
                px.insert(px.end(), {c.r, c.g, c.b, c.a});
            }
        }
        writePng(dir.file("Play.png"), 4, 2, px);
        // "blue" is written with spaces after the commas and "red" without, so loading this sheet
        // covers both spellings. "red" also gives no offset or source size and relies on the
        // defaults.
        writeText(dir.file("Play.plist"),
                  atlasPlist(atlasFrame("red", "{{0,0},{2,2}}") +
                             atlasFrame("blue", "{{2, 0}, {2, 2}}", "{1,-1}", "{4,4}")));
        // A second sheet with other frame names, needed to see that removing one sheet leaves the
        // other alone.
        writePng(dir.file("Menu.png"), 1, 1, solid(1, 1, kRed));
        writeText(dir.file("Menu.plist"), atlasPlist(atlasFrame("button", "{{0,0},{1,1}}")));
    }

    // The full path is what the cache knows a sheet by, so loading, asking and removing must all
    // use this same string.
    std::string plist(const char* sheet) const { return dir.file(std::string(sheet) + ".plist"); }

    SpriteFrameCache& cache = SpriteFrameCache::shared();
    TempDir dir;
};

TEST_F(SpriteFrameCacheTest, LoadsTheFramesOfASheetOnTheImageBesideIt)
{
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist("Play")));
    EXPECT_TRUE(cache.isSheetLoaded(plist("Play")));

    const SpriteFrame* const red = cache.frameByName("red");
    const SpriteFrame* const blue = cache.frameByName("blue");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(red->rect(), Rect(0, 0, 2, 2));
    EXPECT_EQ(red->originalSize(), Size(2, 2)) << "no source size: the frame's own size";
    EXPECT_EQ(blue->rect(), Rect(2, 0, 2, 2));
    EXPECT_EQ(blue->offset(), Point(1, -1));
    EXPECT_EQ(blue->originalSize(), Size(4, 4));
    EXPECT_EQ(red->texture(), TextureCache::shared().textureForKey(dir.file("Play.png")));
    EXPECT_EQ(blue->texture(), red->texture());
    // This is the width of the whole image; a frame only refers to a part of it.
    EXPECT_EQ(red->texture()->widthPx(), 4);
}

TEST_F(SpriteFrameCacheTest, MissingSheetOrFrameGivesNone)
{
    EXPECT_FALSE(cache.addSpriteFramesWithFile(plist("Nowhere")));
    EXPECT_FALSE(cache.isSheetLoaded(plist("Nowhere")));
    // The first file breaks off inside its dictionaries, while the second is complete XML but has
    // no frames entry. Both must fail to load instead of counting as an empty sheet.
    writeText(dir.file("Broken.plist"), "<plist><dict><key>frames</key>");
    EXPECT_FALSE(cache.addSpriteFramesWithFile(plist("Broken")));
    writeText(dir.file("Other.plist"), "<plist><dict><key>metadata</key><dict/></dict></plist>");
    EXPECT_FALSE(cache.addSpriteFramesWithFile(plist("Other")));

    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist("Play")));
    EXPECT_EQ(cache.frameByName("green"), nullptr);
    EXPECT_EQ(Sprite::createWithFrameName("green"), nullptr);
    // Just the two frames of "Play": the failed files and the failed lookups left nothing behind.
    EXPECT_EQ(cache.frameCount(), 2u);
}

TEST_F(SpriteFrameCacheTest, MalformedFramesAreLeftOutAndTheRestLoad)
{
    // Each bad entry has one defect, so each check is tested on its own. Nine of the eleven
    // entries are bad; "alsoGood" comes last to show that reading goes on after all of them.
    const std::string frames =
        atlasFrame("good", "{{0,0},{1,1}}") +
        atlasFrame("rotated", "{{0,0},{1,1}}", "{0,0}", "", "<key>rotated</key><true/>") +
        atlasFrame("letters", "{{a,0},{1,1}}") +                                    //
        atlasFrame("negative", "{{0,0},{-1,1}}") +                                  //
        atlasFrame("unclosed", "{{0,0},{1,1}") +                                    //
        atlasFrame("trailing", "{{0,0},{1,1}} x") +                                 //
        atlasFrame("badOffset", "{{0,0},{1,1}}", "{0}") +                           //
        atlasFrame("badSource", "{{0,0},{1,1}}", "{0,0}", "{1,nan}") +              //
        "<key>noFrame</key><dict><key>offset</key><string>{0,0}</string></dict>" +  //
        "<key>notADict</key><string>{{0,0},{1,1}}</string>" +                       //
        atlasFrame("alsoGood", "{{1,1},{1,1}}");
    writeText(dir.file("Mixed.plist"), atlasPlist(frames));
    // Bad entries do not make the load fail, so success does not mean that each listed frame
    // exists.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist("Mixed")));
    EXPECT_EQ(cache.frameCount(), 2u);
    EXPECT_NE(cache.frameByName("good"), nullptr);
    EXPECT_NE(cache.frameByName("alsoGood"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetRemovesOnlyItsFramesAndKeepsItsImageCached)
{
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist("Play")));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist("Menu")));

    cache.removeSpriteFramesFromFile(plist("Play"));
    EXPECT_FALSE(cache.isSheetLoaded(plist("Play")));
    EXPECT_EQ(cache.frameByName("red"), nullptr);
    EXPECT_EQ(cache.frameByName("blue"), nullptr);
    EXPECT_NE(cache.frameByName("button"), nullptr);
    EXPECT_TRUE(cache.isSheetLoaded(plist("Menu")));
    // Removing the frames does not touch the texture cache; the image stays until it is removed
    // there.
    EXPECT_NE(TextureCache::shared().textureForKey(dir.file("Play.png")), nullptr);

    // Unloaded means it is read again on the next request.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist("Play")));
    EXPECT_NE(cache.frameByName("red"), nullptr);

    cache.removeAll();
    EXPECT_EQ(cache.frameCount(), 0u);
    EXPECT_FALSE(cache.isSheetLoaded(plist("Menu")));
}

TEST_F(SpriteFrameCacheTest, ASheetAlreadyLoadedIsNotReadAgain)
{
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist("Play")));
    // The file now holds a different frame, so a second reading would give itself away by adding
    // "changed". The repeated request still returns true, because the sheet is loaded.
    writeText(dir.file("Play.plist"), atlasPlist(atlasFrame("changed", "{{0,0},{1,1}}")));
    EXPECT_TRUE(cache.addSpriteFramesWithFile(plist("Play")));
    EXPECT_EQ(cache.frameByName("changed"), nullptr);
    EXPECT_NE(cache.frameByName("red"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ASpriteOutlivesItsSheetsFramesAndImage)
{
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist("Play")));
    Sprite* const sprite = Sprite::createWithFrameName("blue");
    ASSERT_NE(sprite, nullptr);
    // The test takes its own reference before both caches are emptied, so from here the sprite
    // alone has to keep its texture alive.
    sprite->retain();
    cache.removeAll();
    TextureCache::shared().removeAll();

    // Still draws its blue pixels: the 2 x 2 rectangle of a 4 x 4 untrimmed
    // picture, its centre one right and one down of the picture's centre,
    // so it covers x 2..3, y 0..1 with the sprite's corner at the origin.
    EXPECT_EQ(sprite->contentSize(), Size(4, 4));
    RenderTarget* const target = RenderTarget::create(4, 4);
    sprite->setAnchorPoint({0, 0});
    target->beginWithClear(0, 0, 0, 0);
    sprite->visit(target->context());
    target->end();
    sprite->release();
    // The picture's centre (2, 2) plus the offset (1, -1) is (3, 1), so the 2 x 2 part spans x
    // 2..4 and y 0..2. The first two pixels are its opposite corners. The last two lie just left
    // of it and just above it, so a shift by one pixel would show.
    EXPECT_EQ(target->readPixel(2, 0), kBlue);
    EXPECT_EQ(target->readPixel(3, 1), kBlue);
    EXPECT_EQ(target->readPixel(1, 1), (Color4{0, 0, 0, 0}));
    EXPECT_EQ(target->readPixel(2, 2), (Color4{0, 0, 0, 0}));
}

TEST_F(SpriteFrameCacheTest, ASheetWithoutItsImageLoadsFramesThatDrawNothing)
{
    writeText(dir.file("Lonely.plist"), atlasPlist(atlasFrame("ghost", "{{0,0},{2,2}}")));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist("Lonely")));
    Sprite* const ghost = Sprite::createWithFrameName("ghost");
    ASSERT_NE(ghost, nullptr);
    // A missing image gives an empty texture, not a null one, and the size still comes from the
    // plist.
    ASSERT_NE(ghost->texture(), nullptr);
    EXPECT_TRUE(ghost->texture()->isEmpty());
    EXPECT_EQ(ghost->contentSize(), Size(2, 2));

    RenderTarget* const target = RenderTarget::create(2, 2);
    target->beginWithClear(0, 0, 0, 0);
    ghost->visit(target->context());
    target->end();
    // The recorded commands are checked instead of pixels, because a transparent picture could
    // also result from a draw that had no visible effect.
    EXPECT_TRUE(target->context().commands().empty());
}

}  // namespace
