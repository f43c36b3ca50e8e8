#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/graphics/Image.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/platform/MessageBox.h"
#include "GraphicsTestSupport.h"
#include "ScreenTestSupport.h"

using namespace engine;
using namespace screen_test;

namespace {

TEST(ScreenDrawFrame, WithoutAViewOrASceneNothingIsDrawn)
{
    Surface surface;
    EXPECT_FALSE(Director::shared().drawFrame(surface));

    GLView* view = GLView::shared();
    view->setFrameSize({8, 6});
    Director::shared().setGLView(view);
    EXPECT_FALSE(Director::shared().drawFrame(surface));
    EXPECT_EQ(surface.widthPx, 8);
    EXPECT_EQ(surface.heightPx, 6);
}

TEST_F(ScreenTest, TheSurfaceTakesTheFrameSizeAndAnEmptySceneIsOpaqueBlack)
{
    start({8, 6}, {4, 3});
    draw();
    EXPECT_EQ(surface.widthPx, 8);
    EXPECT_EQ(surface.heightPx, 6);
    ASSERT_EQ(surface.rgba.size(), 8u * 6u * 4u);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(at(x, y), kBlack) << x << "," << y;
        }
    }
}

struct LetterboxCase
{
    Size frame;
    int areaX0, areaY0, areaX1, areaY1;  // the design area, surface pixels, half-open
};

// 320 x 480 design: 720 x 1280 is 2.25 a point, 720 x 1080 with 100 px strips
// above and below; 1280 x 720 is 1.5, 480 x 720 with 400 px strips left and right.
const LetterboxCase kLetterboxCases[] = {
    {{720, 1280}, 0, 100, 720, 1180},
    {{1280, 720}, 400, 0, 880, 720},
    {{640, 960}, 0, 0, 640, 960},
};

TEST_F(ScreenTest, TheLetterboxStripsStayBlackWhateverTheSceneDraws)
{
    for (const LetterboxCase& c : kLetterboxCases) {
        start(c.frame, {320, 480});
        // A picture far larger than the design area.
        scene->addChild(spriteAt(solidPicture(2, 2, kWhite), {-100, -100}));
        scene->childAt(0)->setScale(400.0f);
        draw();
        const int w = static_cast<int>(c.frame.width);
        const int h = static_cast<int>(c.frame.height);
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= c.areaX0 && x < c.areaX1 && y >= c.areaY0 && y < c.areaY1;
                wrong += at(x, y) != (inside ? kWhite : kBlack);
            }
        }
        EXPECT_EQ(wrong, 0) << c.frame.width << "x" << c.frame.height;
    }
}

// What the eye sees is where a touch lands: on a letterboxed 720 x 1280
// surface, a pixel shows a 10 x 10 point square exactly when the view maps
// the pixel's centre into that square.
TEST_F(ScreenTest, APixelShowsWhatItsCentreMapsToOnTheInputSide)
{
    start({720, 1280}, {320, 480});
    scene->addChild(spriteAt(solidPicture(10, 10, kWhite), {150, 230}));
    draw();
    const GLView* const view = GLView::shared();
    int wrong = 0;
    for (int y = 600; y < 700; ++y) {
        for (int x = 300; x < 420; ++x) {
            const Point p = view->surfaceToDesign({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            const bool inside = p.x >= 150 && p.x < 160 && p.y >= 230 && p.y < 240;
            wrong += at(x, y) != (inside ? kWhite : kBlack);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(ScreenTest, ASurfaceDrawnTwiceIsIdentical)
{
    start({640, 960}, {320, 480});
    Sprite* const turned = Sprite::createWithTexture(solidPicture(30, 12, {200, 120, 40, 200}));
    turned->setPosition(100, 200);
    turned->setRotation(33.0f);
    turned->setScaleX(1.7f);
    scene->addChild(spriteAt(solidPicture(64, 64, {10, 90, 200, 255}), {80, 160}));
    scene->addChild(turned);
    draw();
    const std::vector<std::uint8_t> first = surface.rgba;
    Surface again;
    ASSERT_TRUE(Director::shared().drawFrame(again));
    EXPECT_EQ(again.rgba, first);
    draw();  // into the same surface, over the last frame
    EXPECT_EQ(surface.rgba, first);
}

// During a fade the director lays the fade colour over the scene on screen
// at the fade's cover: white over black at cover c is (c, c, c).
TEST_F(ScreenTest, AFadeCoversTheSceneWithItsColour)
{
    start({320, 480}, {320, 480});
    Director& director = Director::shared();
    director.replaceSceneWithFade(Scene::create(), 1.0f, {255, 255, 255});
    for (int i = 0; i < 15; ++i) {
        director.stepFrame(1.0f / 60.0f);
    }
    const std::uint8_t cover = director.fadeOpacity();
    ASSERT_GT(cover, 0);
    ASSERT_LT(cover, 255);
    draw();
    EXPECT_EQ(at(0, 0), (Color4{cover, cover, cover, 255}));
    EXPECT_EQ(at(319, 479), (Color4{cover, cover, cover, 255}));
}

// The panel is 80 % of the 320-point width, 256 points from x 32 to 288,
// centred; point x 36 lies in its left padding, where no text is. Outside
// it the scene shows dimmed by black at 128: white becomes round(255 x 127 / 255) = 127.
TEST_F(ScreenTest, TheMessageBoxShowsOverTheSceneUntilDismissed)
{
    start({320, 480}, {320, 480});
    scene->addChild(spriteAt(solidPicture(2, 2, kWhite), {0, 0}));
    scene->childAt(0)->setScale(200.0f);
    MessageBox::show("Resources/ui.png", "File missing");
    draw();
    EXPECT_EQ(at(36, 240), (Color4{48, 48, 48, 255})) << "the panel shows even where labels draw nothing";
    EXPECT_EQ(at(10, 240), (Color4{127, 127, 127, 255}));
    EXPECT_EQ(at(300, 240), (Color4{127, 127, 127, 255}));

    MessageBox::dismiss();
    draw();
    EXPECT_EQ(at(36, 240), kWhite);
    EXPECT_FALSE(MessageBox::isShowing());
}

TEST(ScreenMessageBox, ALaterBoxShowsOverAnEarlierOne)
{
    MessageBox::show("first", "One");
    MessageBox::show("second", "Two");
    EXPECT_EQ(MessageBox::onScreen().title, "Two");
    MessageBox::dismiss();
    EXPECT_EQ(MessageBox::onScreen().title, "One");
    MessageBox::dismiss();
    EXPECT_FALSE(MessageBox::isShowing());
    EXPECT_EQ(MessageBox::shown().size(), 2u) << "the record keeps every box";
}

// A picture's pixels are decoded when first drawn: adding it reads only its
// header (the size), so a session that draws nothing decodes nothing.
TEST_F(ScreenTest, APictureIsDecodedOnItsFirstDrawOnly)
{
    const graphics_test::TempDir dir;
    graphics_test::writePng(dir.file("a.png"), 3, 2, graphics_test::solid(3, 2, {10, 20, 30, 255}));
    start({320, 480}, {320, 480});
    const unsigned long long before = Image::decodeCount();
    Texture* const texture = TextureCache::shared().addImage(dir.file("a.png"));
    EXPECT_EQ(texture->widthPx(), 3);
    EXPECT_EQ(texture->heightPx(), 2);
    EXPECT_FALSE(texture->isDecoded());
    EXPECT_EQ(Image::decodeCount(), before);

    scene->addChild(spriteAt(texture, {0, 0}));
    draw();
    EXPECT_EQ(Image::decodeCount(), before + 1);
    EXPECT_EQ(at(2, 478), (Color4{10, 20, 30, 255}));
    draw();
    EXPECT_EQ(Image::decodeCount(), before + 1) << "decoded once, then kept";
}

// A picture whose header reads but whose data is damaged: it counts as a
// picture until drawn; then it draws nothing, logs once, the missing-file
// observer hears of it and the cache forgets it (a later request reads the
// file again).
TEST_F(ScreenTest, APictureThatFailsToDecodeDrawsNothingAndLogsOnce)
{
    const graphics_test::TempDir dir;
    std::vector<unsigned char> bytes =
        graphics_test::pngBytes(4, 4, graphics_test::solid(4, 4, {1, 2, 3, 255}));
    // The compressed data itself: past the picture-data chunk's name and the
    // compressed stream's two-byte header.
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t data = text.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    for (std::size_t i = data + 6; i < bytes.size() - 12; ++i) {
        bytes[i] = static_cast<unsigned char>(bytes[i] ^ 0x5a);
    }
    graphics_test::writeBytes(dir.file("damaged.png"), bytes);
    std::vector<std::string> unreadable;
    TextureCache::shared().setUnreadableObserver(
        [&unreadable](const std::string& name, const std::string&) { unreadable.push_back(name); });
    std::vector<std::string> lines;
    DebugLog::setSink([&lines](LogPriority, std::string_view tag, std::string_view text) {
        lines.push_back(std::string(tag) + ": " + std::string(text));
    });

    start({320, 480}, {320, 480});
    Texture* const texture = TextureCache::shared().addImage(dir.file("damaged.png"));
    EXPECT_EQ(texture->widthPx(), 4);
    EXPECT_TRUE(unreadable.empty());
    scene->addChild(spriteAt(solidPicture(4, 4, kRed), {0, 0}));
    scene->addChild(spriteAt(texture, {0, 0}));
    draw();
    draw();
    DebugLog::setSink({});
    TextureCache::shared().setUnreadableObserver({});

    EXPECT_EQ(at(0, 479), kRed) << "nothing drawn where it stands";
    EXPECT_TRUE(texture->isEmpty());
    EXPECT_EQ(unreadable, std::vector<std::string>{dir.file("damaged.png")});
    EXPECT_EQ(lines, std::vector<std::string>{"graphics: \"" + dir.file("damaged.png") + "\" is not a readable PNG"});
    EXPECT_EQ(TextureCache::shared().textureForKey(dir.file("damaged.png")), nullptr);
}

}  // namespace
