#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/graphics/Image.h"
#include "Engine/graphics/SpriteFrame.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/text/BitmapFont.h"
#include "Engine/text/BitmapFontCache.h"
#include "Engine/text/BitmapFontParser.h"
#include "Framework/SpriteTable.h"

// The shipped atlases, loading icons and bitmap font are content, but the screens trust them: they make
// sprites by sprite id from whatever sheets their scene has loaded, and a name that no loaded sheet holds
// silently gives no sprite. These tests hold the files in Resources/iphone to what the screens need.

namespace {

// The sprite table the start-up registers: sprite id to frame name.
const std::map<int, std::string>& SpriteTable()
{
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> rows;
        for (const stSpriteRow& row : kSpriteRows) {
            rows.emplace(row.nID, row.szFrameName);
        }
        return rows;
    }();
    return table;
}

// The sheets each kind of scene loads when it enters (every scene switch unloads them all).
const std::vector<std::string> kMenuSheets = {"Menu", "ItemIcon", "TopInfo"};
const std::vector<std::string> kPlaySheets = {"Play", "ItemIcon", "PlayUI"};

// What the top bar's scene file draws; the bar shows in the menu and in both play scenes.
const std::vector<std::string> kTopBarFrames = {"TopInfoCoin",   "TopInfoLevel",   "TopInfoExpBarBack",
                                                "TopInfoExpBar", "TopInfoExpMask", "TopInfoChargeBt"};

std::string IphoneFolder()
{
    return std::string(QVX_SOURCE_DIR) + "/Resources/iphone";
}

class SheetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
        engine::FileUtils::shared().setResourceFolder("iphone");
        engine::FileUtils::shared().setPopupOnMissingFile(false);
    }
    void TearDown() override
    {
        engine::SpriteFrameCache::shared().removeAll();
        engine::TextureCache::shared().removeAll();
        engine::BitmapFontCache::shared().removeAll();
        engine::AutoreleasePool::shared().drain();
    }

    // Unloads everything, as a scene switch does, then loads one scene's sheets.
    static void EnterScene(const std::vector<std::string>& sheets)
    {
        engine::SpriteFrameCache::shared().removeAll();
        for (const std::string& sheet : sheets) {
            EXPECT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet + ".plist"))
                << sheet;
        }
    }

    // A frame that a sprite can show: on a decoded image, its rectangle inside it.
    static bool Drawable(const engine::SpriteFrame* frame)
    {
        if (frame == nullptr || frame->texture() == nullptr || frame->texture()->isEmpty()) {
            return false;
        }
        const engine::Rect& r = frame->rect();
        return r.size.width > 0 && r.size.height > 0 && r.minX() >= 0 && r.minY() >= 0 &&
               r.maxX() <= static_cast<float>(frame->texture()->widthPx()) &&
               r.maxY() <= static_cast<float>(frame->texture()->heightPx());
    }

    // The sprite ids whose frames the scene's sheets hold.
    static std::set<int> IdsDrawnIn(const std::vector<std::string>& sheets)
    {
        EnterScene(sheets);
        std::set<int> ids;
        for (const auto& [id, name] : SpriteTable()) {
            if (Drawable(engine::SpriteFrameCache::shared().frameByName(name))) {
                ids.insert(id);
            }
        }
        return ids;
    }
};

TEST_F(SheetsTest, EverySpriteIdResolvesInTheMenuOrThePlayScenes)
{
    const std::set<int> menu = IdsDrawnIn(kMenuSheets);
    const std::set<int> play = IdsDrawnIn(kPlaySheets);
    for (int id = 1; id <= 62; ++id) {
        EXPECT_TRUE(menu.count(id) != 0 || play.count(id) != 0)
            << "sprite " << id << " (" << SpriteTable().at(id) << ") is in no scene's sheets";
    }
}

TEST_F(SheetsTest, ItemCoinAndSkullIconsResolveInBothKindsOfScene)
{
    const std::set<int> menu = IdsDrawnIn(kMenuSheets);
    const std::set<int> play = IdsDrawnIn(kPlaySheets);
    for (int id = 43; id <= 56; ++id) {
        EXPECT_EQ(menu.count(id), 1u) << "sprite " << id << " missing in the menu";
        EXPECT_EQ(play.count(id), 1u) << "sprite " << id << " missing in the play scenes";
    }
}

TEST_F(SheetsTest, TopBarPicturesResolveInBothKindsOfScene)
{
    for (const std::vector<std::string>& scene : {kMenuSheets, kPlaySheets}) {
        EnterScene(scene);
        for (const std::string& name : kTopBarFrames) {
            EXPECT_TRUE(Drawable(engine::SpriteFrameCache::shared().frameByName(name)))
                << name << " missing with " << scene.front();
        }
    }
}

// The board draws every tile, mark and back effect from one batch node of "Play", and a batch only takes
// sprites of its own image.
TEST_F(SheetsTest, BoardPicturesAllLieOnThePlayImage)
{
    EnterScene({"Play"});
    engine::Texture* const play = engine::TextureCache::shared().addImage("Play.png");
    ASSERT_FALSE(play->isEmpty());
    std::vector<int> boardIds;
    for (int id = 2; id <= 29; ++id) {
        boardIds.push_back(id);
    }
    boardIds.push_back(62);
    for (const int id : boardIds) {
        const engine::SpriteFrame* const frame =
            engine::SpriteFrameCache::shared().frameByName(SpriteTable().at(id));
        ASSERT_TRUE(Drawable(frame)) << "sprite " << id;
        EXPECT_EQ(frame->texture(), play) << "sprite " << id;
    }
}

// The cells are 44.5 points apart and a resting tile is drawn at 0.98: a 44-pixel tile at one pixel per
// point fills its cell with a hair's gap. Bomb pictures replace the tile, so they share its size.
TEST_F(SheetsTest, TilesAndBombsAreFortyFourPixelsSquare)
{
    EnterScene({"Play"});
    for (int id = 2; id <= 24; ++id) {
        const engine::SpriteFrame* const frame =
            engine::SpriteFrameCache::shared().frameByName(SpriteTable().at(id));
        ASSERT_NE(frame, nullptr) << "sprite " << id;
        EXPECT_EQ(frame->originalSize().width, 44.0f) << "sprite " << id;
        EXPECT_EQ(frame->originalSize().height, 44.0f) << "sprite " << id;
    }
}

TEST_F(SheetsTest, SheetsOfOneSceneNeverNameTheSameFrame)
{
    // A name listed by two loaded sheets would belong to whichever loaded last.
    for (const std::vector<std::string>& scene : {kMenuSheets, kPlaySheets}) {
        std::size_t frames = 0;
        engine::SpriteFrameCache::shared().removeAll();
        for (const std::string& sheet : scene) {
            const std::size_t before = engine::SpriteFrameCache::shared().frameCount();
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet + ".plist"));
            frames += engine::SpriteFrameCache::shared().frameCount() - before;
        }
        EXPECT_EQ(engine::SpriteFrameCache::shared().frameCount(), frames) << scene.front();
    }
}

TEST_F(SheetsTest, LoadingIconsDecodeAndShareOneSize)
{
    // The overlay's icon keeps the size of the first image when it swaps in another.
    const std::optional<engine::Image> first = engine::Image::loadPng("LoadingIcon001.png");
    ASSERT_TRUE(first.has_value());
    EXPECT_GT(first->widthPx(), 0);
    for (const char* name :
         {"LoadingIcon002.png", "LoadingIcon003.png", "LoadingIcon004.png", "LoadingIcon005.png"}) {
        const std::optional<engine::Image> icon = engine::Image::loadPng(name);
        ASSERT_TRUE(icon.has_value()) << name;
        EXPECT_EQ(icon->widthPx(), first->widthPx()) << name;
        EXPECT_EQ(icon->heightPx(), first->heightPx()) << name;
    }
}

TEST_F(SheetsTest, LogoImageDecodesForTheSceneThatLoadsNoSheet)
{
    const std::optional<engine::Image> logo = engine::Image::loadPng("Logo.png");
    ASSERT_TRUE(logo.has_value());
    EXPECT_LE(logo->widthPx(), 320);
    EXPECT_LE(logo->heightPx(), 480);
}

TEST_F(SheetsTest, GodoFontHasEveryCharacterTheCountersShow)
{
    engine::BitmapFont* const font = engine::BitmapFontCache::shared().fontFor("Font_Godo.fnt");
    ASSERT_NE(font, nullptr);
    // Digits for the bomb seconds, prices and counts; commas, "%" and "MAX" for the top bar.
    for (const char32_t c : std::u32string(U"0123456789,%MAX")) {
        const engine::BitmapFontGlyph* const glyph = font->glyph(c);
        ASSERT_NE(glyph, nullptr) << static_cast<unsigned>(c);
        EXPECT_GT(glyph->xAdvance, 0) << static_cast<unsigned>(c);
        EXPECT_GT(glyph->width, 0) << static_cast<unsigned>(c);
    }
    // Counting seconds down must not make the label jump sideways.
    EXPECT_EQ(font->measure("10").width, font->measure("88").width);
    EXPECT_EQ(font->measure("10").height, static_cast<float>(font->lineHeight()));
}

TEST_F(SheetsTest, GodoFontGlyphsLieOnItsPageImage)
{
    std::ifstream in(IphoneFolder() + "/Font_Godo.fnt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<engine::BitmapFontDescription> font = engine::parseBitmapFont(text);
    ASSERT_TRUE(font.has_value());
    ASSERT_EQ(font->pages.size(), 1u);
    const std::optional<engine::Image> page = engine::Image::loadPng(font->pages[0].file);
    ASSERT_TRUE(page.has_value()) << font->pages[0].file;
    EXPECT_EQ(page->widthPx(), font->textureWidth);
    EXPECT_EQ(page->heightPx(), font->textureHeight);
    for (const engine::BitmapFontGlyph& g : font->glyphs) {
        EXPECT_LE(g.x + g.width, page->widthPx()) << static_cast<unsigned>(g.id);
        EXPECT_LE(g.y + g.height, page->heightPx()) << static_cast<unsigned>(g.id);
        EXPECT_LE(g.yOffset + g.height, font->lineHeight) << static_cast<unsigned>(g.id);
    }
}

#ifdef QVX_CONTENT_GENERATOR

std::vector<unsigned char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::set<std::string> FileNames(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class GeneratedContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-content-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::filesystem::path Generate(const std::string& name) const
    {
        const std::filesystem::path out = m_dir / name;
        const std::string command = "\"" + std::string(QVX_CONTENT_GENERATOR) + "\" \"" + out.string() + "\"";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return out;
    }

    std::filesystem::path m_dir;
};

TEST_F(GeneratedContentTest, TwoRunsWriteTheSameBytes)
{
    const std::filesystem::path a = Generate("a");
    const std::filesystem::path b = Generate("b");
    const std::set<std::string> names = FileNames(a);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(FileNames(b), names);
    for (const std::string& name : names) {
        EXPECT_EQ(FileBytes(a / name), FileBytes(b / name)) << name;
    }
}

// The committed files must be the generator's own. Lists and fonts are compared byte for byte; pictures
// by their decoded pixels, since another zlib may pack the same pixels into other bytes.
TEST_F(GeneratedContentTest, CommittedFilesAreTheGeneratorsOutput)
{
    const std::filesystem::path fresh = Generate("fresh");
    const std::filesystem::path committed = IphoneFolder();
    for (const std::string& name : FileNames(fresh)) {
        ASSERT_TRUE(std::filesystem::exists(committed / name)) << name << " is not committed";
        if (std::filesystem::path(name).extension() == ".png") {
            const std::optional<engine::Image> want = engine::Image::loadPng((fresh / name).string());
            const std::optional<engine::Image> have = engine::Image::loadPng((committed / name).string());
            ASSERT_TRUE(want.has_value() && have.has_value()) << name;
            EXPECT_EQ(have->widthPx(), want->widthPx()) << name;
            EXPECT_EQ(have->heightPx(), want->heightPx()) << name;
            EXPECT_TRUE(have->pixels() == want->pixels()) << name << " differs from the generator's";
        } else {
            EXPECT_TRUE(FileBytes(committed / name) == FileBytes(fresh / name))
                << name << " differs from the generator's";
        }
    }
}

#endif  // QVX_CONTENT_GENERATOR

}  // namespace
