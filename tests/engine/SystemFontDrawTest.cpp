#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Texture.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/SystemFontText.h"
#include "Engine/text/SystemFonts.h"

using namespace engine;

namespace {

// Where the ink of a picture lies: columns and rows with any alpha.
struct Ink
{
    int minX = 1 << 30;
    int maxX = -1;
    int minY = 1 << 30;
    int maxY = -1;
    long total = 0;  // the sum of alphas
    bool any() const { return maxX >= 0; }
    int width() const { return maxX - minX + 1; }
};

// y up from the bottom row, as RenderTarget::readPixel counts.
Ink inkOf(RenderTarget& target)
{
    Ink ink;
    for (int y = 0; y < target.heightPx(); ++y) {
        for (int x = 0; x < target.widthPx(); ++x) {
            const std::uint8_t a = target.readPixel(x, y).a;
            if (a != 0) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ink.total += a;
            }
        }
    }
    return ink;
}

// y down from the top row, as coverage keeps it.
Ink inkOf(const SystemTextCoverage& coverage)
{
    Ink ink;
    for (int y = 0; y < coverage.heightPx; ++y) {
        for (int x = 0; x < coverage.widthPx; ++x) {
            const std::uint8_t a = coverage.alpha[static_cast<std::size_t>(y * coverage.widthPx + x)];
            if (a != 0) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ink.total += a;
            }
        }
    }
    return ink;
}

SystemTextRequest request(const std::string& text, const float sizePx, const int widthPx, const int heightPx)
{
    SystemTextRequest r;
    r.text = text;
    r.fontName = "DejaVu Sans";
    r.sizePx = sizePx;
    r.boxWidthPx = widthPx;
    r.boxHeightPx = heightPx;
    return r;
}

// Every test starts from fonts nobody has opened yet and leaves the log as it found it.
class SystemFontDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SystemFonts::shared().reset(SystemFonts::packagedFonts());
        DebugLog::setSink([this](LogPriority, const std::string_view tag, const std::string_view text) {
            if (tag == "fonts") {
                m_lines.emplace_back(text);
            }
        });
    }
    void TearDown() override
    {
        DebugLog::setSink({});
        SystemFonts::shared().reset(SystemFonts::packagedFonts());
        AutoreleasePool::shared().drain();
    }

    int linesMentioning(const std::string& word) const
    {
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const std::string& line) {
            return line.find(word) != std::string::npos;
        }));
    }

    std::vector<std::string> m_lines;
};

TEST_F(SystemFontDraw, ALabelsPixelsLieInsideItsBox)
{
    // "Hello 안녕" is 8 code points at 20 points: a fitted box of
    // 8 x 20 x 0.6 = 96 by 1 x 20 x 1.2 = 24. Centred at (70, 40) in a
    // 200 x 100 target it spans x 22 .. 117 and y 28 .. 51.
    RenderTarget* const target = RenderTarget::create(200, 100);
    SystemFontLabel* const label = SystemFontLabel::create("Hello 안녕", "Helvetica", 20.0f);
    ASSERT_EQ(label->contentSize(), Size(96.0f, 24.0f));
    label->setPosition({70.0f, 40.0f});

    target->beginWithClear(0, 0, 0, 0);
    label->visit(target->context());
    target->end();

    ASSERT_EQ(target->context().commands().size(), 1u);
    const DrawCommand& command = target->context().commands()[0];
    EXPECT_EQ(command.windowRect, Rect(22.0f, 28.0f, 96.0f, 24.0f));
    EXPECT_EQ(command.texture->widthPx(), 96);
    EXPECT_EQ(command.texture->heightPx(), 24);

    const Ink ink = inkOf(*target);
    ASSERT_TRUE(ink.any());
    EXPECT_GE(ink.minX, 22);
    EXPECT_LE(ink.maxX, 117);
    EXPECT_GE(ink.minY, 28);
    EXPECT_LE(ink.maxY, 51);
    // Both scripts show: ink well into the right half of the box, where the Hangul is.
    EXPECT_GT(ink.maxX, 100);
}

TEST_F(SystemFontDraw, TheTextureIsWhiteCoverageTintedByTheLabelsColourAndOpacity)
{
    SystemFontLabel* const label = SystemFontLabel::create("H", "DejaVu Sans", 40.0f);
    label->setColor({255, 0, 0});
    label->setOpacity(128);
    DrawContext context;
    label->visit(context);

    ASSERT_EQ(context.commands().size(), 1u);
    const DrawCommand& command = context.commands()[0];
    EXPECT_EQ(command.color, (Color4{255, 0, 0, 128}));
    EXPECT_EQ(command.blend, BlendFunc::alphaBlend());
    // 'H' at 40 px in a 24 x 48 box: its left stem crosses the middle row.
    const std::vector<std::uint8_t>& px = command.texture->pixels();
    bool solid = false;
    for (std::size_t i = 0; i < px.size(); i += 4) {
        EXPECT_EQ(px[i], 255);
        EXPECT_EQ(px[i + 1], 255);
        EXPECT_EQ(px[i + 2], 255);
        solid = solid || px[i + 3] == 255;
    }
    EXPECT_TRUE(solid);
}

TEST_F(SystemFontDraw, LatinAndKoreanBothGiveTheirOwnGlyphs)
{
    // A code point no packaged face has draws the same missing-glyph box
    // whatever it is, so two different letters giving two different
    // pictures shows that real glyphs were found.
    struct Case
    {
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{"A", "B"}, Case{"안", "녕"}, Case{"가", "나"}}) {
        SCOPED_TRACE(c.first);
        const SystemTextCoverage first =
            renderSystemText(SystemFonts::shared(), request(c.first, 32.0f, 40, 40));
        const SystemTextCoverage second =
            renderSystemText(SystemFonts::shared(), request(c.second, 32.0f, 40, 40));
        EXPECT_TRUE(inkOf(first).any());
        EXPECT_TRUE(inkOf(second).any());
        EXPECT_NE(first.alpha, second.alpha);
    }
    const SystemTextCoverage missingA =
        renderSystemText(SystemFonts::shared(), request("\uE000", 32.0f, 40, 40));
    const SystemTextCoverage missingB =
        renderSystemText(SystemFonts::shared(), request("\uE001", 32.0f, 40, 40));
    EXPECT_EQ(missingA.alpha, missingB.alpha);
}

TEST_F(SystemFontDraw, HorizontalAlignmentMovesTheInkAcrossTheBox)
{
    // "ab" in a 200-pixel line: left starts within the first glyph's side
    // bearing, right ends within the last one's, centre splits the spare
    // room evenly (the ink's middle at 100, give or take the rounding and
    // the bearings' difference), and the ink itself is the same width.
    struct Case
    {
        HorizontalAlignment alignment;
        const char* name;
    };
    std::vector<Ink> inks;
    for (const Case& c :
         {Case{HorizontalAlignment::Left, "left"}, Case{HorizontalAlignment::Center, "centre"},
          Case{HorizontalAlignment::Right, "right"}}) {
        SCOPED_TRACE(c.name);
        SystemTextRequest r = request("ab", 20.0f, 200, 30);
        r.horizontal = c.alignment;
        inks.push_back(inkOf(renderSystemText(SystemFonts::shared(), r)));
        ASSERT_TRUE(inks.back().any());
    }
    EXPECT_LE(inks[0].minX, 3);
    EXPECT_NEAR((inks[1].minX + inks[1].maxX) / 2.0, 100.0, 2.0);
    EXPECT_GE(inks[2].maxX, 196);
    EXPECT_NEAR(inks[1].width(), inks[0].width(), 1);
    EXPECT_NEAR(inks[2].width(), inks[0].width(), 1);
    EXPECT_EQ(inks[0].minY, inks[2].minY);
}

TEST_F(SystemFontDraw, VerticalAlignmentPlacesTheLineAtTheTopMiddleOrBottomOfTheBoxOnScreen)
{
    // One line is 20 x 1.2 = 24 pixels tall; the box is 100 tall, anchored at
    // its lower-left corner on the target's origin, so (y up) the line
    // takes rows 76 .. 99 at the top, 38 .. 61 in the middle and 0 .. 23 at
    // the bottom.
    struct Case
    {
        VerticalAlignment alignment;
        int lowestRow;
        int highestRow;
    };
    for (const Case& c : {Case{VerticalAlignment::Top, 76, 99}, Case{VerticalAlignment::Center, 38, 61},
                          Case{VerticalAlignment::Bottom, 0, 23}}) {
        SCOPED_TRACE(c.lowestRow);
        RenderTarget* const target = RenderTarget::create(200, 100);
        SystemFontLabel* const label = SystemFontLabel::create(
            "Hg", "DejaVu Sans", 20.0f, Size(200.0f, 100.0f), HorizontalAlignment::Left, c.alignment);
        label->setAnchorPoint({0.0f, 0.0f});
        target->beginWithClear(0, 0, 0, 0);
        label->visit(target->context());
        target->end();
        const Ink ink = inkOf(*target);
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.minY, c.lowestRow);
        EXPECT_LE(ink.maxY, c.highestRow);
        // 'H' stands 0.73 em on the baseline and 'g' hangs 0.23 em below it:
        // together most of the line.
        EXPECT_GE(ink.maxY - ink.minY + 1, 17);
    }
}

TEST_F(SystemFontDraw, AFixedWidthWrapsTheTextIntoMoreLines)
{
    // Six words of 3 to 5 letters at 20 px are about 300 px of text: one
    // line in a wide box, at least three in a 100 px one, each line within
    // the width, and a '\n' always starts a line.
    const std::string text = "one two three four five six";
    SystemTextRequest wide = request(text, 20.0f, 1000, 200);
    wide.wraps = true;
    SystemTextRequest narrow = request(text, 20.0f, 100, 200);
    narrow.wraps = true;
    const SystemTextCoverage oneLine = renderSystemText(SystemFonts::shared(), wide);
    const SystemTextCoverage wrapped = renderSystemText(SystemFonts::shared(), narrow);
    EXPECT_EQ(oneLine.lineCount, 1);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_EQ(wrapped.sizePx, 20.0f);  // the lines fit the height: nothing shrinks
    const Ink ink = inkOf(wrapped);
    EXPECT_LE(ink.maxX, 99);
    EXPECT_GE(ink.maxY - ink.minY, (wrapped.lineCount - 1) * 24);
    EXPECT_EQ(renderSystemText(SystemFonts::shared(), request("a\nb\n", 20.0f, 100, 100)).lineCount, 3);

    // A word wider than the line breaks inside itself rather than overflowing.
    SystemTextRequest longWord = request("abcdefghijklmnop", 20.0f, 60, 200);
    longWord.wraps = true;
    const SystemTextCoverage broken = renderSystemText(SystemFonts::shared(), longWord);
    EXPECT_GE(broken.lineCount, 3);
    EXPECT_EQ(broken.sizePx, 20.0f);
}

TEST_F(SystemFontDraw, ALabelWithAGivenWidthWrapsAsItsContentHeightCounts)
{
    // 100 / (20 x 0.6) = 8 code points a line: "one two three four" (18)
    // counts 3 lines, 72 points tall; the words fit in 100 px as at most
    // three lines, so the ink spans more than two line heights' worth.
    SystemFontLabel* const label =
        SystemFontLabel::create("one two three four", "DejaVu Sans", 20.0f, Size(100.0f, 0.0f),
                                HorizontalAlignment::Left, VerticalAlignment::Top);
    ASSERT_EQ(label->contentSize(), Size(100.0f, 72.0f));
    label->setAnchorPoint({0.0f, 0.0f});
    RenderTarget* const target = RenderTarget::create(100, 72);
    target->beginWithClear(0, 0, 0, 0);
    label->visit(target->context());
    target->end();
    const Ink ink = inkOf(*target);
    ASSERT_TRUE(ink.any());
    EXPECT_GT(ink.maxY - ink.minY, 24);
}

TEST_F(SystemFontDraw, TextTooWideForItsBoxIsDrawnSmallerNotCutOff)
{
    // Hangul is about one em wide, while the content size counts 0.6 em a
    // code point: the text shrinks to the box rather than losing its end.
    const SystemTextCoverage coverage =
        renderSystemText(SystemFonts::shared(), request("안녕하세요", 20.0f, 60, 24));
    EXPECT_LT(coverage.sizePx, 20.0f);
    EXPECT_GT(coverage.sizePx, 10.0f);
    const Ink ink = inkOf(coverage);
    EXPECT_LE(ink.maxX, 59);
    EXPECT_GE(ink.maxX, 50);
}

TEST_F(SystemFontDraw, AnEnormousSizeInASmallBoxIsDrawnAtTheSizeTheBoxHolds)
{
    // One line fills a 20-pixel-tall box at 20 / 1.2 = 16.67 px at most.
    SystemFontLabel* const label = SystemFontLabel::create("Wide", "DejaVu Sans", 1.0e6f, Size(50.0f, 20.0f),
                                                           HorizontalAlignment::Left, VerticalAlignment::Top);
    DrawContext context;
    label->visit(context);
    ASSERT_NE(label->textTexture(), nullptr);
    EXPECT_EQ(label->textTexture()->widthPx(), 50);
    EXPECT_EQ(label->textTexture()->heightPx(), 20);
    const SystemTextCoverage coverage =
        renderSystemText(SystemFonts::shared(), request("Wide", 1.0e6f, 50, 20));
    EXPECT_LE(coverage.sizePx, 20.0f / 1.2f);
    EXPECT_TRUE(inkOf(coverage).any());
}

TEST_F(SystemFontDraw, EachMissingFontNameIsLoggedOnceAndDrawnWithTheInstalledFamily)
{
    DrawContext context;
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"Helvetica", "fonts/GodoM.ttf", "Helvetica", "DejaVu Sans", "NanumGothic"}) {
            SystemFontLabel::create("Score", name, 16.0f)->visit(context);
        }
    }
    EXPECT_EQ(linesMentioning("\"Helvetica\""), 1);
    EXPECT_EQ(linesMentioning("\"fonts/GodoM.ttf\""), 1);
    EXPECT_EQ(linesMentioning("DejaVu Sans"), 2);  // named in both mapping lines, never on its own
    EXPECT_EQ(m_lines.size(), 2u);
    EXPECT_EQ(context.commands().size(), 10u);

    SystemFonts& fonts = SystemFonts::shared();
    EXPECT_EQ(fonts.familyOf(fonts.faceFor("Helvetica")), "DejaVu Sans");
    EXPECT_EQ(fonts.familyOf(fonts.faceFor("fonts/GodoM.ttf")), "DejaVu Sans");
    EXPECT_EQ(fonts.familyOf(fonts.faceFor("NanumGothic")), "NanumGothic");
    // A mapped name draws exactly as the family it maps to.
    EXPECT_EQ(context.commands()[0].texture->pixels(), context.commands()[3].texture->pixels());
}

TEST_F(SystemFontDraw, AFontFileOfTheResourcesIsDrawnWithThatFileAndABrokenOneMaps)
{
    // DejaVu Sans Mono comes with the same package; copied beside the test
    // it stands for a font file we ship. A file that is no font maps.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("system_font_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path mono = dir / "Mono.ttf";
    const std::filesystem::path broken = dir / "Broken.ttf";
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", mono,
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(broken) << "not a font\n";

    SystemFonts& fonts = SystemFonts::shared();
    EXPECT_EQ(fonts.familyOf(fonts.faceFor(mono.string())), "DejaVu Sans Mono");
    EXPECT_EQ(fonts.familyOf(fonts.faceFor(broken.string())), "DejaVu Sans");
    EXPECT_EQ(linesMentioning("Mono.ttf"), 0);
    EXPECT_EQ(linesMentioning("Broken.ttf"), 1);

    // In a monospaced face "iii" is as wide as "WWW"; in DejaVu Sans an 'i'
    // advances 0.28 em against the mono face's 0.60 em, so at 20 px the
    // third 'i' starts 2 x 6.4 = 12.8 px further left.
    SystemTextRequest narrow = request("iii", 20.0f, 100, 30);
    SystemTextRequest wide = request("WWW", 20.0f, 100, 30);
    narrow.fontName = wide.fontName = mono.string();
    const SystemTextCoverage monoNarrow = renderSystemText(fonts, narrow);
    const SystemTextCoverage monoWide = renderSystemText(fonts, wide);
    EXPECT_NEAR(inkOf(monoNarrow).maxX, inkOf(monoWide).maxX, 3);
    narrow.fontName = "DejaVu Sans";
    EXPECT_LE(inkOf(renderSystemText(fonts, narrow)).maxX + 12, inkOf(monoNarrow).maxX);

    fonts.reset(SystemFonts::packagedFonts());  // closes the copied file before it goes
    std::filesystem::remove_all(dir);
}

TEST_F(SystemFontDraw, TheSameTextRendersByteIdenticallyTwice)
{
    SystemTextRequest r = request("Quorvix 점수 12,345", 18.0f, 180, 40);
    r.horizontal = HorizontalAlignment::Center;
    r.vertical = VerticalAlignment::Center;
    const SystemTextCoverage first = renderSystemText(SystemFonts::shared(), r);
    // Fonts opened afresh give the same bytes.
    SystemFonts other(SystemFonts::packagedFonts());
    const SystemTextCoverage second = renderSystemText(other, r);
    ASSERT_TRUE(inkOf(first).any());
    EXPECT_EQ(first.alpha, second.alpha);

    DrawContext context;
    SystemFontLabel::create("Quorvix 점수", "Helvetica", 18.0f)->visit(context);
    SystemFontLabel::create("Quorvix 점수", "Helvetica", 18.0f)->visit(context);
    ASSERT_EQ(context.commands().size(), 2u);
    EXPECT_NE(context.commands()[0].texture, context.commands()[1].texture);
    EXPECT_EQ(context.commands()[0].texture->pixels(), context.commands()[1].texture->pixels());
}

// A label re-renders into buffers kept from its last text: what a larger, wrapped text left there must not
// show through a smaller one, nor survive an empty one.
TEST_F(SystemFontDraw, CoverageWrittenOverGivesWhatAFreshOneGives)
{
    SystemTextRequest large = request("Several words that wrap\nover lines", 24.0f, 200, 120);
    large.wraps = true;
    const SystemTextRequest small = request("7", 18.0f, 30, 24);
    SystemTextCoverage reused;
    renderSystemText(SystemFonts::shared(), large, reused);
    ASSERT_TRUE(inkOf(reused).any());
    ASSERT_GT(reused.lineCount, 1);

    renderSystemText(SystemFonts::shared(), small, reused);
    const SystemTextCoverage fresh = renderSystemText(SystemFonts::shared(), small);
    ASSERT_TRUE(inkOf(fresh).any());
    EXPECT_EQ(reused.widthPx, 30);
    EXPECT_EQ(reused.heightPx, 24);
    EXPECT_EQ(reused.lineCount, 1);
    EXPECT_EQ(reused.sizePx, fresh.sizePx);
    EXPECT_EQ(reused.alpha, fresh.alpha);

    renderSystemText(SystemFonts::shared(), request("", 18.0f, 30, 24), reused);
    EXPECT_EQ(reused.widthPx, 0);
    EXPECT_EQ(reused.heightPx, 0);
    EXPECT_EQ(reused.lineCount, 0);
    EXPECT_TRUE(reused.alpha.empty());
}

TEST_F(SystemFontDraw, TheTextIsRenderedWhenFirstDrawnAfterAChangeAndKept)
{
    SystemFontLabel* const label = SystemFontLabel::create("1", "DejaVu Sans", 20.0f);
    EXPECT_EQ(label->textTexture(), nullptr);  // nothing drawn, nothing rendered

    DrawContext context;
    label->visit(context);
    Texture* const first = label->textTexture();
    ASSERT_NE(first, nullptr);
    label->visit(context);
    EXPECT_EQ(label->textTexture(), first);

    label->setString("2");
    EXPECT_EQ(label->textTexture(), first);  // still the old one until drawn
    label->visit(context);
    ASSERT_NE(label->textTexture(), nullptr);
    EXPECT_NE(label->textTexture()->pixels(), first->pixels());

    // Each change of what the picture shows makes a new one when next drawn.
    Texture* previous = label->textTexture();
    label->setFontSize(30.0f);
    label->visit(context);
    EXPECT_NE(label->textTexture(), previous);
    previous = label->textTexture();
    label->setDimensions(Size(100.0f, 40.0f));
    label->visit(context);
    EXPECT_NE(label->textTexture(), previous);
    previous = label->textTexture();
    label->setHorizontalAlignment(HorizontalAlignment::Right);
    label->visit(context);
    EXPECT_NE(label->textTexture(), previous);
    EXPECT_EQ(context.commands().size(), 6u);

    // An empty text draws nothing.
    label->setString("");
    label->visit(context);
    EXPECT_EQ(label->textTexture(), nullptr);
    EXPECT_EQ(context.commands().size(), 6u);
}

TEST_F(SystemFontDraw, ARecordedDrawKeepsItsPictureAndAnUnheldPictureIsWrittenOver)
{
    SystemFontLabel* const label = SystemFontLabel::create("1", "DejaVu Sans", 20.0f);
    label->retain();
    AutoreleasePool::shared().drain();
    {
        DrawContext context;
        label->visit(context);
        const std::vector<std::uint8_t> one = context.commands()[0].texture->pixels();
        label->setString("2");
        label->visit(context);
        // The first draw still shows "1": its texture was not written over.
        ASSERT_EQ(context.commands().size(), 2u);
        EXPECT_NE(context.commands()[0].texture, context.commands()[1].texture);
        EXPECT_EQ(context.commands()[0].texture->pixels(), one);
        EXPECT_NE(context.commands()[1].texture->pixels(), one);
    }
    AutoreleasePool::shared().drain();
    // Nothing holds the picture now: the next text of the same box reuses it.
    Texture* const held = label->textTexture();
    ASSERT_EQ(held->referenceCount(), 1);
    const std::vector<std::uint8_t> two = held->pixels();
    label->setString("3");
    DrawContext context;
    label->visit(context);
    EXPECT_EQ(label->textTexture(), held);
    EXPECT_NE(held->pixels(), two);
    label->release();
}

TEST_F(SystemFontDraw, WithoutTheFontPackagesALabelLogsWhyAndDrawsNothing)
{
    SystemFonts::shared().reset({{"/nonexistent/fonts/Missing.ttf", "fonts-missing"}});
    DrawContext context;
    SystemFontLabel::create("Hello", "Helvetica", 20.0f)->visit(context);
    SystemFontLabel::create("안녕", "DejaVu Sans", 20.0f)->visit(context);

    EXPECT_TRUE(context.commands().empty());
    EXPECT_EQ(linesMentioning("fonts-missing"), 1);
    EXPECT_EQ(linesMentioning("draw nothing"), 1);
    EXPECT_EQ(m_lines.size(), 2u);
    EXPECT_EQ(SystemFonts::shared().faceFor("Helvetica"), -1);
}

}  // namespace
