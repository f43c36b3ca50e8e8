/*
 * Tests how the sprite manager turns ids into sprites, using small PNG and plist files written to
 * a temporary resource folder. A sprite id leads to a frame name, the name to a frame in the
 * shared frame cache, and a batch id optionally to the node that takes the sprite as a child.
 * Registering ids and loading sheets are separate steps, so a test loads the sheets it needs
 * itself. The manager, the cache and the autorelease pool are shared, while the parent node is
 * held by the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/base/RefCounted.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteBatchNode.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/scene/Node.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "engine/GraphicsTestSupport.h"

namespace {

using namespace graphics_test;

constexpr engine::Color4 kRed{255, 0, 0, 255};
constexpr engine::Color4 kGreen{0, 255, 0, 255};

// Two sheets in the resource folder: "Play" (two blocks side by side on one 2 x 1 image) and "Menu" (one
// coin on its own 1 x 1 image).
class SpriteManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::FileUtils::shared().setResourceRoot(dir.file(""));
        writePng(dir.file("Play.png"), 2, 1, solid(2, 1, kRed));
        // The rectangles are {{x,y},{width,height}}: Block01_02 starts at x = 1, the right-hand
        // pixel.
        writeText(dir.file("Play.plist"), atlasPlist(atlasFrame("Block01_01", "{{0,0},{1,1}}") +
                                                     atlasFrame("Block01_02", "{{1,0},{1,1}}")));
        writePng(dir.file("Menu.png"), 1, 1, solid(1, 1, kGreen));
        writeText(dir.file("Menu.plist"), atlasPlist(atlasFrame("Coin", "{{0,0},{1,1}}")));

        // Only names are registered here; until a test calls CreateSpriteFrames these ids give no
        // sprite.
        sprites.AddSpriteInfo(3, "Block01_01");
        sprites.AddSpriteInfo(4, "Block01_02");
        sprites.AddSpriteInfo(30, "Coin");
        // create returns a node that only the autorelease pool holds, so the retain after it is
        // what keeps it alive when a test drains the pool; TearDown releases it.
        parent = engine::Node::create();
        parent->retain();
    }

    void TearDown() override { parent->release(); }

    static engine::SpriteFrame* Frame(const char* name)
    {
        return engine::SpriteFrameCache::shared().frameByName(name);
    }

    // The batch node that the last CreateSpriteBatchNode added to `node`.
    static engine::SpriteBatchNode* LastBatchOf(const engine::Node* node)
    {
        // The empty check comes first because childCount() - 1 would otherwise be no valid index;
        // a last child of another type gives null through dynamic_cast.
        return node->childCount() == 0
                   ? nullptr
                   : dynamic_cast<engine::SpriteBatchNode*>(node->childAt(node->childCount() - 1));
    }

    TempDir dir;
    CSpriteManager& sprites = *CSingleton<CSpriteManager>::GetSingleton();
    engine::Node* parent = nullptr;  // retained by the fixture
};

TEST_F(SpriteManagerTest, TheFirstRegistrationOfAnIdWins)
{
    // Id 3 already stands for Block01_01 from SetUp. Both frames are in the sheet, so a replaced
    // entry would show as the wrong frame, not as null.
    sprites.AddSpriteInfo(3, "Block01_02");
    sprites.AddAnimationID(100, "idle");
    sprites.AddAnimationID(100, "run");
    sprites.CreateSpriteFrames("Play", false);

    // Without this check two null frames would compare equal below.
    ASSERT_NE(Frame("Block01_01"), nullptr);
    EXPECT_EQ(sprites.GetSpriteFrame(3), Frame("Block01_01"));
    const engine::Sprite* const sprite = sprites.CreateSprite(3);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->displayFrame(), Frame("Block01_01"));
    EXPECT_EQ(sprites.GetAnimationIDName(100), "idle");
    EXPECT_EQ(sprites.GetAnimationIDName(101), "");
}

TEST_F(SpriteManagerTest, UnregisteredIdsAndUnloadedFramesGiveNone)
{
    EXPECT_EQ(sprites.CreateSprite(3), nullptr) << "registered, but its sheet is not loaded";
    EXPECT_EQ(sprites.GetSpriteFrame(3), nullptr);

    sprites.CreateSpriteFrames("Play", false);
    EXPECT_EQ(sprites.CreateSprite(99), nullptr);
    EXPECT_EQ(sprites.GetSpriteFrame(99), nullptr);
    EXPECT_EQ(sprites.CreateSprite(std::string("Nowhere")), nullptr);
    EXPECT_NE(sprites.CreateSprite(std::string("Block01_02")), nullptr);
}

TEST_F(SpriteManagerTest, ABatchedSpriteNeedsBothIdsAndIsMadeOnlyWhenBothAreKnown)
{
    sprites.CreateSpriteFrames("Play", false);
    // The arguments are batch id, parent, image name, z-order and capacity.
    sprites.CreateSpriteBatchNode(1, parent, "Play", 10, 120);
    engine::SpriteBatchNode* const batch = LastBatchOf(parent);
    ASSERT_NE(batch, nullptr);

    engine::AutoreleasePool& pool = engine::AutoreleasePool::shared();
    // A new sprite goes into the autorelease pool, so an unchanged count shows that none was made
    // and thrown away.
    const std::size_t pending = pool.pendingCount();
    EXPECT_EQ(sprites.CreateSprite(99, 1, 0), nullptr);
    EXPECT_EQ(sprites.CreateSprite(3, 2, 0), nullptr);
    EXPECT_EQ(pool.pendingCount(), pending) << "no sprite was made";
    EXPECT_EQ(batch->childCount(), 0u);

    engine::Sprite* const block = sprites.CreateSprite(4, 1, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->parent(), batch);
    EXPECT_EQ(block->zOrder(), 100);
    EXPECT_EQ(block->displayFrame(), Frame("Block01_02"));
}

TEST_F(SpriteManagerTest, ASpriteFromAnotherImageIsNotHandedOutForABatch)
{
    sprites.CreateSpriteFrames("Play", false);
    sprites.CreateSpriteFrames("Menu", false);
    sprites.CreateSpriteBatchNode(1, parent, "Play", 0, 4);

    // Id 30 is a frame of Menu.png while batch 1 draws Play.png, and a batch node draws its
    // children from one texture.
    EXPECT_EQ(sprites.CreateSprite(30, 1, 0), nullptr);
    EXPECT_EQ(LastBatchOf(parent)->childCount(), 0u);
}

TEST_F(SpriteManagerTest, ASheetIsReadOnceUntilEverySheetIsUnloaded)
{
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    sprites.CreateSpriteFrames("Play", false);
    sprites.CreateSpriteFrames("Menu", false);
    // Taken out behind the manager's back: a second request must not ask the frame cache again.
    cache.removeSpriteFramesFromFile("Play.plist");
    // The manager keeps its own note of loaded sheets, so the frame stays missing although
    // Play.plist is still there.
    sprites.CreateSpriteFrames("Play", false);
    EXPECT_EQ(Frame("Block01_01"), nullptr);

    sprites.RemoveAllSpriteFrames();
    EXPECT_EQ(Frame("Coin"), nullptr);
    EXPECT_EQ(sprites.CreateSprite(30), nullptr);

    sprites.CreateSpriteFrames("Play", false);
    EXPECT_NE(Frame("Block01_01"), nullptr);
    EXPECT_NE(sprites.CreateSprite(3), nullptr) << "the sprite ids outlive the sheets";
}

TEST_F(SpriteManagerTest, ASheetWithoutFilesStillCountsAsLoaded)
{
    sprites.CreateSpriteFrames("Later", false);
    writePng(dir.file("Later.png"), 1, 1, solid(1, 1, kRed));
    writeText(dir.file("Later.plist"), atlasPlist(atlasFrame("Star", "{{0,0},{1,1}}")));
    // The files exist now, but the earlier request already marked the sheet as loaded; it has to
    // be unloaded before they are read.
    sprites.CreateSpriteFrames("Later", false);
    EXPECT_EQ(Frame("Star"), nullptr);

    sprites.RemoveSpriteFrames("Later");
    sprites.CreateSpriteFrames("Later", false);
    EXPECT_NE(Frame("Star"), nullptr);
}

TEST_F(SpriteManagerTest, ARegisteredBatchIdIgnoresEveryLaterRequestUntilTheSceneSwitch)
{
    // Held only by the pool, so this test must not drain it while the node is in use.
    engine::Node* const other = engine::Node::create();
    // No sheet is loaded here: the batch node needs the picture, not the frames.
    sprites.CreateSpriteBatchNode(1, parent, "Play", 10, 120);
    engine::SpriteBatchNode* const first = LastBatchOf(parent);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->zOrder(), 10);
    EXPECT_EQ(first->capacity(), 120u);

    sprites.CreateSpriteBatchNode(1, other, "Menu", 0, 4);
    sprites.CreateSpriteBatchNode(1, parent, "Play", 0, 4);
    EXPECT_EQ(other->childCount(), 0u);
    EXPECT_EQ(parent->childCount(), 1u);

    // The scene switch forgets the node but leaves it where it is; the id then makes a new one.
    sprites.RemoveAllSpriteFrames();
    EXPECT_EQ(first->parent(), parent);
    sprites.CreateSpriteFrames("Menu", false);
    sprites.CreateSpriteBatchNode(1, other, "Menu", 0, 4);
    ASSERT_EQ(other->childCount(), 1u);
    // The coin fits only a node on Menu.png, so id 1 now means the new node, not the first one.
    EXPECT_NE(sprites.CreateSprite(30, 1, 0), nullptr);
}

TEST_F(SpriteManagerTest, ABatchNodeNeedsAParentAndAPicture)
{
    // Neither failed request may claim id 1, or the valid one below would be ignored.
    sprites.CreateSpriteBatchNode(1, nullptr, "Play", 0, 4);
    sprites.CreateSpriteBatchNode(1, parent, "Nowhere", 0, 4);
    EXPECT_EQ(parent->childCount(), 0u);

    sprites.CreateSpriteBatchNode(1, parent, "Play", 0, 4);
    EXPECT_NE(LastBatchOf(parent), nullptr) << "the id stayed free";
}

TEST_F(SpriteManagerTest, ABatchNodeThatWentWithItsSceneFreesItsId)
{
    sprites.CreateSpriteFrames("Play", false);
    sprites.CreateSpriteBatchNode(1, engine::Node::create(), "Play", 0, 4);
    engine::AutoreleasePool::shared().drain();  // the end of the frame: the unkept scene goes

    // The manager must notice that its node is gone: id 1 gives null here, and is free for the new
    // node below.
    EXPECT_EQ(sprites.CreateSprite(3, 1, 0), nullptr);
    sprites.CreateSpriteBatchNode(1, parent, "Play", 0, 4);
    EXPECT_NE(sprites.CreateSprite(3, 1, 0), nullptr);
}

TEST_F(SpriteManagerTest, UnloadingOneSheetDetachesOnlyTheBatchNodesOfItsImage)
{
    sprites.CreateSpriteFrames("Play", false);
    sprites.CreateSpriteFrames("Menu", false);
    sprites.CreateSpriteBatchNode(1, parent, "Play", 0, 4);
    engine::SpriteBatchNode* const board = LastBatchOf(parent);
    sprites.CreateSpriteBatchNode(2, parent, "Menu", 0, 4);
    engine::SpriteBatchNode* const coins = LastBatchOf(parent);
    sprites.CreateSpriteBatchNode(3, parent, "Play", 0, 4);
    engine::SpriteBatchNode* const effects = LastBatchOf(parent);
    // Detaching drops the parent's reference, so these two are retained to be examined afterwards;
    // the coins node stays with its parent and needs none.
    const engine::ScopedRetain keepBoard(board);
    const engine::ScopedRetain keepEffects(effects);
    ASSERT_NE(sprites.CreateSprite(3, 1, 0), nullptr);
    engine::Scheduler& scheduler = engine::Scheduler::shared();
    // A removal with cleanup would unschedule the node's callbacks, so this one shows which kind
    // took place.
    scheduler.schedule(board, "Probe", [](float) {});

    sprites.RemoveSpriteFrames("Nowhere");
    EXPECT_EQ(parent->childCount(), 3u);

    sprites.RemoveSpriteFrames("Play");
    EXPECT_EQ(board->parent(), nullptr);
    EXPECT_EQ(effects->parent(), nullptr);
    EXPECT_TRUE(scheduler.isScheduled(board, "Probe")) << "detached without cleanup";
    EXPECT_EQ(coins->parent(), parent);
    EXPECT_EQ(Frame("Block01_01"), nullptr);
    EXPECT_NE(Frame("Coin"), nullptr);
    EXPECT_EQ(sprites.CreateSprite(3, 1, 0), nullptr);
    EXPECT_EQ(sprites.CreateSprite(3, 3, 0), nullptr);
    EXPECT_NE(sprites.CreateSprite(30, 2, 0), nullptr);

    sprites.CreateSpriteFrames("Play", false);
    EXPECT_NE(Frame("Block01_01"), nullptr) << "the sheet was unloaded, so it loads again";
}

}  // namespace
