/*
 * Builds nodes of several kinds, visits them into a DrawContext and compares the draw commands
 * that come out with values worked out by hand. The pictures and fonts a test needs are written to
 * a temporary folder first, and the nodes load them by path. Commands pile up in the context from
 * visit to visit, so a test that visits again clears them first or counts the sum. Particle
 * systems also need their root entered and the shared manager stepped before a visit has anything
 * to record. Two tests draw into a RenderTarget instead and read its pixels back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/data/DataDictionary.h"
#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/ProgressTimer.h"
#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/graphics/WhiteTexture.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/particles/ParticleSystemManager.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/scene/Layer.h"
#include "Engine/scene/ScreenVisit.h"
#include "Engine/text/BitmapFontCache.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Engine/widgets/MenuItemImage.h"
#include "GraphicsTestSupport.h"

using namespace engine;
using namespace graphics_test;

// What each node kind records when visited into a context: the screen's
// context records what render targets record, so these checks hold for both.

namespace {

// Uses EXPECT, so one wrong field does not hide the other three. EXPECT_FLOAT_EQ allows a few
// units in the last place, which suits values such as 3.5 or 1.75 that a float holds exactly.
void expectRect(const Rect& r, const float x, const float y, const float w, const float h)
{
    EXPECT_FLOAT_EQ(r.origin.x, x);
    EXPECT_FLOAT_EQ(r.origin.y, y);
    EXPECT_FLOAT_EQ(r.size.width, w);
    EXPECT_FLOAT_EQ(r.size.height, h);
}

// Googletest builds a new fixture for each test, so a test starts with its own context and folder.
// The autorelease pool and the caches are shared by the whole process and have to be emptied by
// hand in TearDown.
class NodeKindDraw : public ::testing::Test
{
protected:
    // The order matters: the commands name their textures by pointer, so they go first, then the
    // pool lets go of the nodes the test created, and the caches are emptied last. Without the
    // last two calls a picture or font loaded by one test would still be cached when the next one
    // runs.
    void TearDown() override
    {
        context.clearCommands();
        AutoreleasePool::shared().drain();
        BitmapFontCache::shared().removeAll();
        TextureCache::shared().removeAll();
    }

    // Collects the commands of all visits until clearCommands() is called.
    DrawContext context;
    TempDir dir;
};

}  // namespace

// ---------------------------------------------------------------- colour layers

TEST_F(NodeKindDraw, ColorLayerFillsItsRectangleWithItsColour)
{
    // A 2 x 1 opaque layer at x = 1 in a 4 x 1 target: pixels 1 and 2 take its colour.
    RenderTarget* const target = RenderTarget::create(4, 1);
    // The layer covers x from 1 to 3, which is pixels 1 and 2. Its position is its lower left
    // corner, not its centre as with the labels and render targets further down.
    ColorLayer* const layer = ColorLayer::create({200, 100, 50, 255}, {2, 1});
    layer->setPosition(1, 0);
    drawAlone(layer, target);
    // Pixels 0 and 3 lie on either side of the layer and show that the fill does not spill over an
    // edge.
    EXPECT_EQ(target->readPixel(0, 0), kClear);
    EXPECT_EQ(target->readPixel(1, 0), (Color4{200, 100, 50, 255}));
    EXPECT_EQ(target->readPixel(2, 0), (Color4{200, 100, 50, 255}));
    EXPECT_EQ(target->readPixel(3, 0), kClear);
}

TEST_F(NodeKindDraw, ColorLayerRecordsTheWhiteTexelTintedWithItsColourOpacityAndBlend)
{
    // The fourth colour component, 128, is the layer's opacity and has to come out as the alpha of
    // the command's colour.
    ColorLayer* const layer = ColorLayer::create({10, 20, 30, 128}, {40, 30});
    layer->setPosition(5, 6);
    layer->setBlendFunc({BlendFactor::One, BlendFactor::OneMinusSrcAlpha});
    layer->visit(context);
    ASSERT_EQ(context.commands().size(), 1u);
    const DrawCommand& c = context.commands()[0];
    // A plain fill is drawn as a textured rectangle: one white texel is stretched over the layer,
    // and because white times the tint is the tint, the result is the layer's colour.
    EXPECT_EQ(c.texture, whiteTexture());
    EXPECT_EQ(c.texture->texel(0, 0), (Color4{255, 255, 255, 255}));
    expectRect(c.textureRectPx, 0, 0, 1, 1);
    expectRect(c.windowRect, 5, 6, 40, 30);
    EXPECT_EQ(c.color, (Color4{10, 20, 30, 128}));
    EXPECT_EQ(c.blend, (BlendFunc{BlendFactor::One, BlendFactor::OneMinusSrcAlpha}));

    // A width of 0 is enough to drop the command, even though the height is still 30.
    layer->setContentSize({0, 30});  // nothing to fill
    // Without this the command of the first visit would still be in the list and the check for an
    // empty one would fail.
    context.clearCommands();
    layer->visit(context);
    EXPECT_TRUE(context.commands().empty());
}

// ---------------------------------------------------------------- particles

namespace {

// One particle per 0.25 s step, each living 1 s, on a 4 x 2 picture; every
// look key given without variance, so the values follow by hand.
DataDictionary* lookedDescription()
{
    // The caller owns the reference that comes with new and must release it, as the test does once
    // the system is created.
    auto* const d = new DataDictionary();
    // A duration of -1 sets no end to the emission, so the second step still emits.
    d->set("duration", DataValue::real(-1));
    d->set("particleLifespan", DataValue::real(1.0));
    // 4 a second x 0.25 s makes exactly one particle in each step.
    d->set("emissionRate", DataValue::integer(4));
    d->set("maxParticles", DataValue::integer(10));
    d->set("textureFileName", DataValue::string("spark.png"));
    d->set("startColorRed", DataValue::real(1));
    d->set("startColorGreen", DataValue::real(0));
    d->set("startColorBlue", DataValue::real(0));
    d->set("startColorAlpha", DataValue::real(1));
    d->set("finishColorRed", DataValue::real(0));
    d->set("finishColorGreen", DataValue::real(0));
    d->set("finishColorBlue", DataValue::real(1));
    d->set("finishColorAlpha", DataValue::real(0));
    // With the next key this shrinks a particle by 4 over its life. The size is the width; the
    // height follows from the picture's proportions.
    d->set("startParticleSize", DataValue::real(8));
    d->set("finishParticleSize", DataValue::real(4));
    d->set("rotationStart", DataValue::real(0));
    d->set("rotationEnd", DataValue::real(90));
    // 90 degrees points straight up, so a speed of 8 becomes the velocity (0, 8).
    d->set("angle", DataValue::real(90));
    d->set("speed", DataValue::real(8));
    // Gravity pulls sideways, at right angles to the speed, so its share shows up in x alone.
    d->set("gravityx", DataValue::real(4));
    d->set("gravityy", DataValue::real(0));
    // The blend factors are given as OpenGL numbers: 770 is GL_SRC_ALPHA and 1 is GL_ONE, which
    // the test expects back as SrcAlpha and One.
    d->set("blendFuncSource", DataValue::integer(770));
    d->set("blendFuncDestination", DataValue::integer(1));
    return d;
}

}  // namespace

// Takes two particles of different age from one system, so that one visit shows both the values at
// birth and those a quarter of the way through a life.
TEST_F(NodeKindDraw, EachParticleIsItsPictureWithItsPlaceColourSizeAndTurn)
{
    // The picture is twice as wide as high, so a height taken wrongly from the size would show.
    writePng(dir.file("spark.png"), 4, 2, solid(4, 2, {255, 255, 255, 255}));
    DataDictionary* const description = lookedDescription();
    // No plist is written: the description is passed in memory, and the path tells the system in
    // which folder to find spark.png.
    ParticleSystem* const system = ParticleSystem::create(description, dir.file("effect.plist"));
    description->release();
    ASSERT_NE(system, nullptr);
    Node* const root = Node::create();
    root->addChild(system);
    system->setPosition(10, 20);
    // Entering the root brings the system into a running scene before the manager steps it;
    // onExit() at the end takes it out again.
    root->onEnter();

    // Step 1 emits A; step 2 ages A by 0.25 s (a quarter of its life) and emits B.
    ParticleSystemManager::shared().step(0.25f);
    ParticleSystemManager::shared().step(0.25f);
    // An ASSERT, because the lines below index into the list and would read past its end if a
    // particle were missing.
    ASSERT_EQ(system->particles().size(), 2u);
    // A: velocity (0, 8) + gravity (4, 0) x 0.25 = (1, 8); place (0.25, 2).
    const ParticleSystem::Particle& a = system->particles()[0];
    // The velocity is updated before the place. That is why x has already moved by 1 x 0.25 =
    // 0.25; moving with the old velocity (0, 8) would have left x at 0.
    EXPECT_NEAR(a.velocity.x, 1.0f, 1e-5f);
    EXPECT_NEAR(a.velocity.y, 8.0f, 1e-5f);
    EXPECT_NEAR(a.position.x, 0.25f, 1e-5f);
    EXPECT_NEAR(a.position.y, 2.0f, 1e-5f);

    system->visit(context);
    ASSERT_EQ(context.commands().size(), 2u);
    // A, oldest first: a quarter of the way from red to transparent blue:
    // (0.75, 0, 0.25, 0.75) x 255 = (191.25, 0, 63.75, 191.25) -> (191, 0, 64, 191);
    // size 8 - 4 x 0.25 = 7 across, 3.5 high (the picture is 4 x 2); turned
    // 22.5 degrees clockwise about its place (10.25, 22).
    const DrawCommand& first = context.commands()[0];
    EXPECT_EQ(first.color, (Color4{191, 0, 64, 191}));
    // The quad is centred on its own origin, from -3.5 to 3.5 across and -1.75 to 1.75 up. The
    // turn and the place are not in it but in nodeToWindow, checked below.
    expectRect(first.quad, -3.5f, -1.75f, 7, 3.5f);
    expectRect(first.textureRectPx, 0, 0, 4, 2);
    // 90 degrees x 0.25 of the life = 22.5, turned into radians for the sine and cosine.
    const float turn = 22.5f * std::numbers::pi_v<float> / 180.0f;
    EXPECT_NEAR(first.nodeToWindow.a, std::cos(turn), 1e-5f);
    // With y pointing up, a negative b and a positive c make the turn clockwise.
    EXPECT_NEAR(first.nodeToWindow.b, -std::sin(turn), 1e-5f);
    EXPECT_NEAR(first.nodeToWindow.c, std::sin(turn), 1e-5f);
    EXPECT_NEAR(first.nodeToWindow.tx, 10.25f, 1e-4f);
    EXPECT_NEAR(first.nodeToWindow.ty, 22.0f, 1e-4f);
    EXPECT_EQ(first.blend, (BlendFunc{BlendFactor::SrcAlpha, BlendFactor::One}));
    // B, just born: red, 8 x 4, not turned, on the emitter.
    const DrawCommand& second = context.commands()[1];
    EXPECT_EQ(second.color, (Color4{255, 0, 0, 255}));
    // B sits on the emitter at (10, 20), so its 8 x 4 rectangle starts at (10 - 4, 20 - 2) = (6,
    // 18).
    expectRect(second.windowRect, 6, 18, 8, 4);
    // Both particles must name the same texture object, not two loads of the picture.
    EXPECT_EQ(second.texture, first.texture);
    EXPECT_EQ(second.texture->widthPx(), 4);

    root->onExit();
}

TEST_F(NodeKindDraw, ParticlesWithoutLookKeysShowTheirPictureWhiteAtItsSizeAndTheSystemsOpacity)
{
    // The picture's own 6 x 6 has to serve as the particle size, since the description below gives
    // none.
    writePng(dir.file("spark.png"), 6, 6, solid(6, 6, {255, 255, 255, 255}));
    auto* const d = new DataDictionary();
    // The emission is the same as in the test above, one particle a step, but nothing is said of
    // colour, size, turn, speed or blending.
    d->set("duration", DataValue::real(-1));
    d->set("particleLifespan", DataValue::real(1.0));
    d->set("emissionRate", DataValue::integer(4));
    d->set("maxParticles", DataValue::integer(10));
    d->set("textureFileName", DataValue::string("spark.png"));
    ParticleSystem* const system = ParticleSystem::create(d, dir.file("effect.plist"));
    d->release();
    Node* const root = Node::create();
    root->addChild(system);
    root->onEnter();
    // With no colour keys the alpha of the commands can come from nowhere but the system's
    // opacity.
    system->setOpacity(102);
    ParticleSystemManager::shared().step(0.25f);
    ParticleSystemManager::shared().step(0.25f);

    system->visit(context);
    ASSERT_EQ(context.commands().size(), 2u);
    // The two particles differ in age by 0.25 s, yet must look alike: without speed and gravity
    // both stay at (0, 0), and 6 x 6 about that point runs from -3 to 3.
    for (const DrawCommand& c : context.commands()) {
        EXPECT_EQ(c.color, (Color4{255, 255, 255, 102}));
        expectRect(c.windowRect, -3, -3, 6, 6);
        EXPECT_EQ(c.blend, BlendFunc::alphaBlend());
    }
    root->onExit();
}

// A picture that cannot be loaded does not stop the system: it is still created and goes on
// emitting, and just the drawing is left out.
TEST_F(NodeKindDraw, ParticlesOfAMissingPictureDrawNothing)
{
    auto* const d = new DataDictionary();
    d->set("duration", DataValue::real(-1));
    d->set("particleLifespan", DataValue::real(1.0));
    d->set("emissionRate", DataValue::integer(4));
    // No file of this name is written to the folder.
    d->set("textureFileName", DataValue::string("nowhere.png"));
    ParticleSystem* const system = ParticleSystem::create(d, dir.file("effect.plist"));
    d->release();
    Node* const root = Node::create();
    root->addChild(system);
    root->onEnter();
    ParticleSystemManager::shared().step(0.25f);
    // Shows that a particle is alive, so the empty command list below is due to the missing
    // picture and not to an empty system.
    EXPECT_EQ(system->particleCount(), 1u);
    system->visit(context);
    EXPECT_TRUE(context.commands().empty());
    root->onExit();
}

// ---------------------------------------------------------------- bitmap-font labels

namespace {

// Line height 20. 'A' 10 x 14 at (0, 0) advancing 11; 'V' 10 x 14 at
// (11, 0) advancing 10; '1' 7 x 14 at (22, 0), x offset 1, advancing 8;
// ' ' empty, advancing 5; all with y offset 2. "AV" kerns by -2.
constexpr const char* kFont =
    "common lineHeight=20 base=16 scaleW=32 scaleH=16 pages=1\n"
    "page id=0 file=\"font.png\"\n"
    "char id=65 x=0 y=0 width=10 height=14 xoffset=0 yoffset=2 xadvance=11 page=0\n"
    "char id=86 x=11 y=0 width=10 height=14 xoffset=0 yoffset=2 xadvance=10 page=0\n"
    "char id=49 x=22 y=0 width=7 height=14 xoffset=1 yoffset=2 xadvance=8 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
    "kerning first=65 second=86 amount=-2\n";

}  // namespace

// Lays out the same text twice, once with code points the font does not have, and expects the same
// four commands both times.
TEST_F(NodeKindDraw, BitmapLabelPlacesEachGlyphByPenOffsetsKerningAndLines)
{
    // The font names its page as plain font.png, so the page has to lie in the same folder as
    // font.fnt.
    writePng(dir.file("font.png"), 32, 16, solid(32, 16, {255, 255, 255, 255}));
    writeText(dir.file("font.fnt"), kFont);

    // "AV 1\n1": line 1 is 11 - 2 + 10 + 5 + 8 = 32 wide, line 2 is 8; the
    // content is 32 x 40, its top at y = 40. Centred on (100, 50), the
    // label's origin lies at (84, 30).
    //   'A' pen 0:              x 0,  top 40 - 2 = 38, so y 38 - 14 = 24
    //   'V' pen 11 - 2 = 9:     x 9,  y 24
    //   ' ' pen 19:             empty, nothing drawn
    //   '1' pen 24, offset 1:   x 25, y 24
    //   '1' line 2, pen 0:      x 1,  top 20 - 2 = 18, so y 4
    // A code point the font lacks ('X') takes no room and keeps the kerning.
    struct Case
    {
        const char* text;
    };
    for (const Case c : {Case{"AV 1\n1"}, Case{"AXV 1\n1X"}}) {
        SCOPED_TRACE(c.text);
        BitmapFontLabel* const label = BitmapFontLabel::create(c.text, dir.file("font.fnt"));
        ASSERT_NE(label, nullptr);
        label->setPosition(100, 50);
        label->setColor({10, 200, 30});
        label->setOpacity(77);
        // The width is that of the longer line, and the height is two lines of 20 whatever the
        // glyphs' own height.
        EXPECT_EQ(label->contentSize(), Size(32, 40));
        // The second case would otherwise be counted together with the commands of the first.
        context.clearCommands();
        label->visit(context);
        // 'A', 'V' and the two '1's; the space has a width but no picture and records nothing.
        ASSERT_EQ(context.commands().size(), 4u);
        const auto& cmds = context.commands();
        // Window places are the label's origin (84, 30) plus the places worked out above: 84 + 0
        // and 30 + 24 = 54.
        expectRect(cmds[0].windowRect, 84, 54, 10, 14);
        expectRect(cmds[0].textureRectPx, 0, 0, 10, 14);
        expectRect(cmds[1].windowRect, 93, 54, 10, 14);
        expectRect(cmds[1].textureRectPx, 11, 0, 10, 14);
        // 84 + 25 = 109; the 25 already holds the x offset of 1.
        expectRect(cmds[2].windowRect, 109, 54, 7, 14);
        expectRect(cmds[2].textureRectPx, 22, 0, 7, 14);
        expectRect(cmds[3].windowRect, 85, 34, 7, 14);
        for (const DrawCommand& cmd : cmds) {
            // The label's colour and opacity go to each glyph together, as one tint with 77 as its
            // alpha.
            EXPECT_EQ(cmd.color, (Color4{10, 200, 30, 77}));
            EXPECT_EQ(cmd.texture->sourcePath(), dir.file("font.png"));
        }
    }
}

TEST_F(NodeKindDraw, BitmapLabelGlyphsLandOnTheTargetsPixels)
{
    // A 4 x 1 page: red, green, blue, white. 'a' is texels 0-1 (advance 3,
    // no y offset), 'b' texels 2-3 one row lower (y offset 1); "ab" kerns
    // -1; line height 2. "ab" is 3 - 1 + 2 = 4 wide and 2 high:
    //   'a' at x 0-1, top 2, so row 1;  'b' at pen 2, x 2-3, row 0.
    std::vector<std::uint8_t> page = rowWithAlphas({255, 0, 0}, {255});
    for (const Color4 c : {Color4{0, 255, 0, 255}, Color4{0, 0, 255, 255}, Color4{255, 255, 255, 255}}) {
        page.insert(page.end(), {c.r, c.g, c.b, c.a});
    }
    writePng(dir.file("tiny.png"), 4, 1, page);
    writeText(dir.file("tiny.fnt"),
              "common lineHeight=2 base=2 scaleW=4 scaleH=1 pages=1\n"
              "page id=0 file=\"tiny.png\"\n"
              "char id=97 x=0 y=0 width=2 height=1 xoffset=0 yoffset=0 xadvance=3 page=0\n"
              "char id=98 x=2 y=0 width=2 height=1 xoffset=0 yoffset=1 xadvance=2 page=0\n"
              "kerning first=97 second=98 amount=-1\n");
    BitmapFontLabel* const label = BitmapFontLabel::create("ab", dir.file("tiny.fnt"));
    ASSERT_NE(label, nullptr);
    // Puts the label's lower left corner on the target's. With a centred anchor the 4 x 2 label
    // would start at (-2, -1) and be cut off.
    label->setAnchorPoint({0, 0});
    // One pixel wider than the label, so that column 4 must stay clear.
    RenderTarget* const target = RenderTarget::create(5, 2);
    drawAlone(label, target);
    // Row 1 is the upper row: rows are counted from the bottom, like y in the scene.
    EXPECT_EQ(rowOf(*target, 1), "rg...");
    // The white texel reads as '?' here, so its exact colour is checked on the next line.
    EXPECT_EQ(rowOf(*target, 0), "..b?.");
    EXPECT_EQ(target->readPixel(3, 0), (Color4{255, 255, 255, 255}));
}

// ---------------------------------------------------------------- buttons and menu items

namespace {

// The one texture a visit recorded, or null when it recorded none or more.
const Texture* onlyTexture(const DrawContext& context)
{
    // Null matches none of the expected textures, so a visit that records nothing, or two pictures
    // at once, fails the comparison instead of indexing a wrong list.
    return context.commands().size() == 1 ? context.commands()[0].texture : nullptr;
}

}  // namespace

// Gives each state its own background texture and title colour, so the texture pointer and the
// tint alone tell which state was drawn.
TEST_F(NodeKindDraw, ControlButtonDrawsTheBackgroundAndTitleColourOfItsState)
{
    writeText(dir.file("font.fnt"), kFont);
    writePng(dir.file("font.png"), 32, 16, solid(32, 16, {255, 255, 255, 255}));
    Texture* const normal = textureOf(2, 2, solid(2, 2, {255, 0, 0, 255}));
    Texture* const lit = textureOf(2, 2, solid(2, 2, {0, 255, 0, 255}));
    Texture* const off = textureOf(2, 2, solid(2, 2, {0, 0, 255, 255}));
    ControlButton* const button = ControlButton::create();
    button->setPreferredSize({40, 20});
    button->setBackgroundSpriteForState(Sprite::createWithTexture(normal), ControlState::Normal);
    button->setBackgroundSpriteForState(Sprite::createWithTexture(lit), ControlState::Highlighted);
    button->setBackgroundSpriteForState(Sprite::createWithTexture(off), ControlState::Disabled);
    // A single letter keeps the title to one command, which makes two with the background.
    BitmapFontLabel* const title = BitmapFontLabel::create("A", dir.file("font.fnt"));
    ASSERT_NE(title, nullptr);
    button->setTitleLabel(title);
    // The text is set for Normal alone. The other two states must still draw their glyph, so they
    // fall back to this title and differ in its colour.
    button->setTitleForState("A", ControlState::Normal);
    button->setTitleColorForState({255, 0, 0}, ControlState::Normal);
    button->setTitleColorForState({0, 255, 0}, ControlState::Highlighted);
    button->setTitleColorForState({0, 0, 255}, ControlState::Disabled);

    struct Case
    {
        const char* state;
        bool enabled;
        bool highlighted;
        const Texture* background;
        // The title's RGB with alpha 255, since neither button nor label is given an opacity.
        Color4 titleColor;
    };
    const Case cases[] = {
        {"normal", true, false, normal, {255, 0, 0, 255}},
        {"highlighted", true, true, lit, {0, 255, 0, 255}},
        {"disabled", false, false, off, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Both switches are set in each round, so no state is left over from the case before.
        button->setEnabled(c.enabled);
        button->setHighlighted(c.highlighted);
        context.clearCommands();
        button->visit(context);
        // The background, then the title's one glyph above it.
        ASSERT_EQ(context.commands().size(), 2u);
        EXPECT_EQ(context.commands()[0].texture, c.background);
        EXPECT_EQ(context.commands()[1].color, c.titleColor);
    }
}

// Walks one item through its three states and expects a single picture from each visit, never the
// old and the new one together.
TEST_F(NodeKindDraw, MenuItemImageDrawsThePictureOfItsState)
{
    Texture* const normal = textureOf(2, 2, solid(2, 2, {255, 0, 0, 255}));
    Texture* const selected = textureOf(2, 2, solid(2, 2, {0, 255, 0, 255}));
    Texture* const disabled = textureOf(2, 2, solid(2, 2, {0, 0, 255, 255}));
    MenuItemImage* const item =
        MenuItemImage::create(Sprite::createWithTexture(normal), Sprite::createWithTexture(selected),
                              Sprite::createWithTexture(disabled));
    ASSERT_NE(item, nullptr);

    item->visit(context);
    EXPECT_EQ(onlyTexture(context), normal);
    item->selected();
    context.clearCommands();
    item->visit(context);
    EXPECT_EQ(onlyTexture(context), selected);
    // The selection is taken back first, so the disabled picture is checked on an item that is not
    // selected.
    item->unselected();
    item->setEnabled(false);
    context.clearCommands();
    item->visit(context);
    EXPECT_EQ(onlyTexture(context), disabled);
}

// ---------------------------------------------------------------- progress timers and render targets

TEST_F(NodeKindDraw, ProgressTimersRecordTheirNarrowedSpriteOnAPlainContext)
{
    Texture* const picture = textureOf(10, 4, solid(10, 4, {255, 0, 0, 255}));
    ProgressTimer* const bar = ProgressTimer::create(Sprite::createWithTexture(picture));
    bar->setType(ProgressTimer::Type::Bar);
    // The bar grows from its left edge, and a change rate of (1, 0) narrows its width while the
    // height stays at the full 4.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(30);
    // With the anchor in the corner the position (20, 10) is also the origin of the recorded
    // rectangle.
    bar->setAnchorPoint({0, 0});
    bar->setPosition(20, 10);
    bar->visit(context);
    ASSERT_EQ(context.commands().size(), 1u);
    // 30 % of 10 from the left: 3 wide.
    expectRect(context.commands()[0].windowRect, 20, 10, 3, 4);

    // A second sprite of the same texture, so the narrowing done for the bar cannot carry over.
    ProgressTimer* const pie = ProgressTimer::create(Sprite::createWithTexture(picture));
    pie->setType(ProgressTimer::Type::Radial);
    pie->setPercentage(25);
    pie->setAnchorPoint({0, 0});
    context.clearCommands();
    pie->visit(context);
    ASSERT_EQ(context.commands().size(), 1u);
    // A radial timer keeps the full 10 x 4 rectangle. What is shown is given by the fraction, 25 /
    // 100 = 0.25, and not by a smaller rectangle.
    EXPECT_TRUE(context.commands()[0].radial);
    EXPECT_FLOAT_EQ(context.commands()[0].radialFraction, 0.25f);
    expectRect(context.commands()[0].windowRect, 0, 0, 10, 4);
}

TEST_F(NodeKindDraw, RenderTargetShowsItsPicturesSpriteOnAPlainContext)
{
    // The target is used as a node here: it is put in place and visited, and has to record its own
    // texture. Its origin is (50 - 3, 40 - 2) = (47, 38).
    RenderTarget* const target = RenderTarget::create(6, 4);
    target->setPosition(50, 40);
    target->visit(context);
    ASSERT_EQ(context.commands().size(), 1u);
    EXPECT_EQ(context.commands()[0].texture, target->texture());
    // Centred on its position, as the target's own sprite sits.
    expectRect(context.commands()[0].windowRect, 47, 38, 6, 4);
}

// ---------------------------------------------------------------- kinds that cannot draw

namespace {

// A node whose kind reports that it cannot draw, which is what a screen visit logs.
class Undrawable : public Node
{
public:
    const char* kindName() const override { return "TestUndrawable"; }
    bool drawsNothing() const override { return true; }
};

// Inherits drawsNothing() but has a name of its own, so the log must treat it as a separate kind.
class OtherUndrawable : public Undrawable
{
public:
    const char* kindName() const override { return "TestOtherUndrawable"; }
};

}  // namespace

TEST_F(NodeKindDraw, AScreenVisitLogsEachKindThatDrawsNothingOnceAndSkipsHiddenOnes)
{
    std::vector<std::string> lines;
    // The sink keeps a reference to the local list, so it has to be replaced before the test
    // returns. Lines with other tags are left out, as they would upset the exact comparison.
    DebugLog::setSink([&lines](LogPriority, std::string_view tag, std::string_view text) {
        if (tag == "graphics") {
            lines.emplace_back(text);
        }
    });
    Node* const root = Node::create();
    auto* const hidden = new OtherUndrawable();
    hidden->setVisible(false);
    root->addChild(hidden);
    // The root holds the node after addChild(), so the test can give up its own reference and
    // still use the pointer.
    hidden->release();
    visitForScreen(*root, context);
    EXPECT_TRUE(lines.empty());  // hidden: never on the screen

    // Two nodes of one kind, which together may give no more than one line.
    for (int i = 0; i < 2; ++i) {
        auto* const node = new Undrawable();
        root->addChild(node);
        node->release();
    }
    root->addChild(ColorLayer::create({1, 2, 3, 255}, {4, 4}));
    visitForScreen(*root, context);
    // A second visit of the same tree must not log the kind again.
    visitForScreen(*root, context);
    // Being skipped while hidden must not count as having been logged: the kind gets its line on
    // the first visit that meets it visible.
    hidden->setVisible(true);
    visitForScreen(*root, context);
    DebugLog::setSink({});
    // The lines stand in the order in which the kinds were first met. The plain root draws nothing
    // either, but has no line.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"a node of kind TestUndrawable draws nothing on the screen",
                                        "a node of kind TestOtherUndrawable draws nothing on the screen"}));
    // The visit itself is the ordinary one: the colour layer drew three times.
    EXPECT_EQ(context.commands().size(), 3u);
}
