/*
 * Loads pictures and a sprite sheet while the resource root is a relative path, where joining a
 * name to the root a second time would give a file that does not exist. The fixture builds a small
 * resource tree, makes its parent the working directory and points the shared FileUtils at it. The
 * tests then go through the texture and sprite frame caches, and TearDown empties both and
 * restores the global settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/graphics/ResourceFile.h"
#include "Engine/graphics/SpriteFrame.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/platform/FileUtils.h"
#include "GraphicsTestSupport.h"

using namespace engine;
using namespace graphics_test;

namespace {

constexpr Color4 kGreen{0, 255, 0, 255};

// A resource root given relative to the working directory, as the host's "--resources Resources" from
// the repository root: "Res/iphone/Logo.png" (3 x 2) and the sheet "Res/iphone/Play" (plist and
// picture). The working directory, the root and the folder are put back afterwards.
class RelativeRootTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.file("Res/iphone"));
        writePng(dir.file("Res/iphone/Logo.png"), 3, 2, solid(3, 2, kGreen));
        writePng(dir.file("Res/iphone/Play.png"), 2, 2, solid(2, 2, kGreen));
        writeText(dir.file("Res/iphone/Play.plist"), atlasPlist(atlasFrame("block", "{{0,0},{2,2}}")));
        // The old values must be read before the lines below replace them, as TearDown has no
        // other source for them.
        m_before = std::filesystem::current_path();
        m_root = files.resourceRoot();
        m_folder = files.resourceFolder();
        std::filesystem::current_path(dir.file(""));
        files.setResourceRoot("Res");
        files.setResourceFolder("iphone");
    }

    void TearDown() override
    {
        // The observer set by the last test refers to a vector local to that test, so it must not
        // stay installed.
        TextureCache::shared().setUnreadableObserver({});
        // Both caches outlive the fixture; a texture kept under "Logo.png" would answer the next
        // test without any file being read.
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAll();
        files.setResourceRoot(m_root);
        files.setResourceFolder(m_folder);
        // TearDown runs before the members are destroyed, so the process has left the directory by
        // the time dir goes.
        std::filesystem::current_path(m_before);
    }

    FileUtils& files = FileUtils::shared();
    TempDir dir;

private:
    std::filesystem::path m_before;
    std::string m_root;
    std::string m_folder;
};

TEST_F(RelativeRootTest, APictureLoadsThroughARelativeRoot)
{
    Texture* const logo = TextureCache::shared().addImage("Logo.png");
    ASSERT_NE(logo, nullptr);
    // A failed load gives an empty texture, not null, so this check and not the one above proves
    // that the file was found.
    EXPECT_FALSE(logo->isEmpty()) << "the name was joined to the root once, not twice";
    EXPECT_EQ(logo->widthPx(), 3);
    EXPECT_EQ(logo->sourcePath(), "Res/iphone/Logo.png");
    // The cache answers to the short name, though the texture reports the resolved path as its
    // source.
    EXPECT_EQ(TextureCache::shared().textureForKey("Logo.png"), logo);
}

TEST_F(RelativeRootTest, ASheetLoadsItsPictureThroughARelativeRoot)
{
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("Play.plist"));
    const SpriteFrame* const block = SpriteFrameCache::shared().frameByName("block");
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->texture(), nullptr);
    EXPECT_FALSE(block->texture()->isEmpty());
}

TEST_F(RelativeRootTest, AResolvedPathIsNeverResolvedAgain)
{
    const std::string once = resolveResourcePath("Logo.png");
    EXPECT_EQ(once, "Res/iphone/Logo.png");
    EXPECT_EQ(resolveResourcePath(once), once);
    // The resolved path is added first and the short name second, so both must lead to one cache
    // entry for the pointers to match.
    Texture* const byPath = TextureCache::shared().addImage(once);
    EXPECT_FALSE(byPath->isEmpty());
    EXPECT_EQ(byPath, TextureCache::shared().addImage("Logo.png")) << "one file, one texture";
}

// The cache tells its observer the full path of each file that gives no image, and nothing else.
TEST_F(RelativeRootTest, TheObserverHearsOfEveryPictureThatGivesNoImage)
{
    // This file exists, so its name resolves into the iphone folder and only decoding fails.
    // Missing.png is in no folder and is reported directly under the root, as "Res/Missing.png".
    writeText(dir.file("Res/iphone/Broken.png"), "not a png");
    std::vector<std::string> unreadable;
    TextureCache::shared().setUnreadableObserver(
        [&unreadable](const std::string& name, const std::string& path) {
            unreadable.push_back(name + " " + path);
        });
    EXPECT_FALSE(TextureCache::shared().addImage("Logo.png")->isEmpty());
    EXPECT_TRUE(TextureCache::shared().addImage("Missing.png")->isEmpty());
    EXPECT_TRUE(TextureCache::shared().addImage("Broken.png")->isEmpty());
    EXPECT_EQ(unreadable,
              (std::vector<std::string>{"Missing.png Res/Missing.png", "Broken.png Res/iphone/Broken.png"}));
}

}  // namespace
