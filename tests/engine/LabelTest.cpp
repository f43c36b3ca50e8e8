/*
 * Checks how bitmap and system font labels measure their text, switch fonts and answer through the
 * label interface they share. The fixture writes small hand-made fonts to a temporary folder, so
 * the bitmap sizes can be worked out from the advances, kerning and line heights above, while
 * system label sizes follow from the font size alone. The tests do not release their labels:
 * teardown drains the autorelease pool, then empties the shared font cache, then deletes the
 * folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "Engine/base/RefCounted.h"
#include "Engine/scene/Node.h"
#include "Engine/text/BitmapFont.h"
#include "Engine/text/BitmapFontCache.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"

using namespace engine;

namespace {

// Narrow: 'A' 11, 'V' 10, '1' 8, "AV" kerns -2, line height 20.
constexpr const char* kNarrowFont =
    "info face=\"Narrow\" size=20\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"narrow.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=14 xoffset=0 yoffset=2 xadvance=11 page=0\n"
    "char id=86 x=11 y=0 width=10 height=14 xoffset=0 yoffset=2 xadvance=10 page=0\n"
    "char id=49 x=22 y=0 width=7 height=14 xoffset=1 yoffset=2 xadvance=8 page=0\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n";

// Wide: 'A' 15, 'V' 14, no '1', no kerning, line height 30.
constexpr const char* kWideFont =
    "common lineHeight=30 base=24 scaleW=64 scaleH=64 pages=1\n"
    "char id=65 width=14 height=20 xadvance=15\n"
    "char id=86 width=14 height=20 xadvance=14\n";

// A temporary folder with the two fonts and a corrupt one.
class LabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* const info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep parallel runs and neighbouring tests out of each
        // other's folder.
        m_dir = std::filesystem::temp_directory_path() /
                ("label_test_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::create_directories(m_dir);
        write("narrow.fnt", kNarrowFont);
        write("wide.fnt", kWideFont);
        write("corrupt.fnt", "<html>not a font</html>\n");
    }

    void TearDown() override
    {
        // Labels left in the pool may still hold fonts, so the pool goes first. The cache is
        // shared by the whole process and is emptied so that no font carries over into the next
        // test.
        AutoreleasePool::shared().drain();
        BitmapFontCache::shared().removeAll();
        std::filesystem::remove_all(m_dir);
    }

    void write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary that closes at the end of the statement, so the text is
        // written out before a font is loaded from it.
        std::ofstream(m_dir / name) << text;
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};

void expectSize(const Node& node, const float width, const float height)
{
    EXPECT_FLOAT_EQ(node.contentSize().width, width);
    EXPECT_FLOAT_EQ(node.contentSize().height, height);
}

}  // namespace

TEST_F(LabelTest, BitmapLabelContentSizeFollowsTheText)
{
    BitmapFontLabel* const label = BitmapFontLabel::create("AV", path("narrow.fnt"));
    ASSERT_NE(label, nullptr);
    // 11 for 'A', -2 for the pair and 10 for 'V' make 19, on one line of 20.
    expectSize(*label, 19, 20);

    label->setString("AV\n1A");
    // "AV" is 19 and "1A" is 8 + 11 = 19, so the widest line stays 19 while two lines make 40.
    expectSize(*label, 19, 40);
    label->setString("");
    expectSize(*label, 0, 0);
    EXPECT_EQ(label->string(), "");
}

TEST_F(LabelTest, FontSwitchAtRunTimeRemeasuresAndSkipsGlyphsTheNewFontLacks)
{
    BitmapFontLabel* const label = BitmapFontLabel::create("AV1", path("narrow.fnt"));
    ASSERT_NE(label, nullptr);
    expectSize(*label, 11 - 2 + 10 + 8, 20);

    ASSERT_TRUE(label->setFontFile(path("wide.fnt")));
    EXPECT_EQ(label->fontFile(), path("wide.fnt"));
    // The wide font has no '1' and no kerning, so only 'A' and 'V' count: 29, on a line of 30.
    expectSize(*label, 15 + 14, 30);

    ASSERT_TRUE(label->setFontFile(path("narrow.fnt")));
    // The '1' counts again, so the label kept its whole text while the other font had no glyph for
    // it.
    expectSize(*label, 27, 20);
}

TEST_F(LabelTest, FailedFontSwitchKeepsTheCurrentFont)
{
    BitmapFontLabel* const label = BitmapFontLabel::create("A", path("narrow.fnt"));
    ASSERT_NE(label, nullptr);
    BitmapFont* const before = label->font();

    EXPECT_FALSE(label->setFontFile(path("missing.fnt")));
    EXPECT_FALSE(label->setFontFile(path("corrupt.fnt")));
    // Comparing the pointer shows that the very same font object stays in place, whether the new
    // file was absent or did not parse.
    EXPECT_EQ(label->font(), before);
    EXPECT_EQ(label->fontFile(), path("narrow.fnt"));
    expectSize(*label, 11, 20);
}

TEST_F(LabelTest, MissingOrCorruptFontGivesNoLabel)
{
    EXPECT_EQ(BitmapFontLabel::create("1", path("missing.fnt")), nullptr);
    EXPECT_EQ(BitmapFontLabel::create("1", path("corrupt.fnt")), nullptr);
    EXPECT_EQ(BitmapFontLabel::create("1", ""), nullptr);
    EXPECT_EQ(BitmapFontLabel::create("1", m_dir.string()), nullptr);  // a folder
}

TEST_F(LabelTest, LabelKeepsItsFontAfterTheCacheDropsIt)
{
    BitmapFontLabel* const label = BitmapFontLabel::create("A", path("narrow.fnt"));
    ASSERT_NE(label, nullptr);
    BitmapFontCache::shared().removeAll();
    std::filesystem::remove(path("narrow.fnt"));

    // 'V' was not in the text before the cache and the file were gone, so its advance and the
    // kerning have to come from the font the label itself holds.
    label->setString("AV");
    expectSize(*label, 19, 20);
    EXPECT_EQ(label->font()->lineHeight(), 20);
}

TEST_F(LabelTest, BothLabelsAnswerThroughTheLabelInterfaceOfTheirNode)
{
    Node* const root = Node::create();
    BitmapFontLabel* const bitmap = BitmapFontLabel::create("1", path("narrow.fnt"));
    ASSERT_NE(bitmap, nullptr);
    root->addChild(bitmap, 0, 10);
    root->addChild(SystemFontLabel::create("hi", "Arial", 10), 0, 11);
    root->addChild(Node::create(), 0, 12);

    for (const int tag : {10, 11}) {
        TextLabel* const label = TextLabel::fromNode(root->childByTag(tag));
        ASSERT_NE(label, nullptr) << tag;
        EXPECT_EQ(label->asNode(), root->childByTag(tag));
        EXPECT_EQ(label->anchorPoint(), Point(0.5f, 0.5f));

        // Values are set through the interface and read back through the node, so a label that
        // kept its own copy of the colour, scale or anchor would fail here.
        label->setString("AA");
        label->setColor(Color3{255, 0, 0});
        label->setOpacity(128);
        label->setScale(0.35f);
        label->setAnchorPoint(Point(0.0f, 1.0f));

        const Node* const node = root->childByTag(tag);
        EXPECT_EQ(label->string(), "AA");
        EXPECT_EQ(node->debugText(), "AA");
        EXPECT_EQ(node->color(), (Color3{255, 0, 0}));
        EXPECT_EQ(node->opacity(), 128);
        EXPECT_FLOAT_EQ(node->scaleX(), 0.35f);
        EXPECT_FLOAT_EQ(node->scaleY(), 0.35f);
        EXPECT_EQ(node->anchorPoint(), Point(0.0f, 1.0f));
    }
    EXPECT_STREQ(root->childByTag(10)->kindName(), "BitmapFontLabel");
    EXPECT_STREQ(root->childByTag(11)->kindName(), "SystemFontLabel");
    // 11 + 11 = 22: the scale of 0.35 set above does not enter the content size.
    expectSize(*root->childByTag(10), 22, 20);
    expectSize(*root->childByTag(11), 2 * 10 * 0.6f, 10 * 1.2f);
    EXPECT_EQ(TextLabel::fromNode(root->childByTag(12)), nullptr);
    EXPECT_EQ(TextLabel::fromNode(nullptr), nullptr);
}

TEST_F(LabelTest, SystemLabelEstimatesItsSizeFromTheText)
{
    const struct
    {
        const char* what;
        std::string text;
        float fontSize;
        Size dimensions;
        float width;
        float height;
    } cases[] = {
        {"one line", "Hello", 20, {}, 5 * 12, 24},
        {"widest line wins", "ab\ncdef", 10, {}, 4 * 6, 2 * 12},
        {"code points, not bytes", "\xEC\x95\x88\xEB\x85\x95", 10, {}, 2 * 6, 12},
        {"trailing break opens a line", "ab\n", 10, {}, 2 * 6, 2 * 12},
        {"empty text", "", 10, {}, 0, 0},
        {"fixed box", "Hello", 20, {100, 50}, 100, 50},
        // 30 / 6 = 5 code points a line: 12 take 3 lines, the empty one 1.
        {"fixed width wraps", "abcdefghijkl\n", 10, {30, 0}, 30, 4 * 12},
        {"width narrower than a glyph", "abc", 10, {3, 0}, 3, 3 * 12},
        {"fixed height", "abc", 10, {0, 40}, 3 * 6, 40},
        {"negative size counts as zero", "abc", -5, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SystemFontLabel* const label = SystemFontLabel::create(
            c.text, "Arial", c.fontSize, c.dimensions, HorizontalAlignment::Left, VerticalAlignment::Top);
        ASSERT_NE(label, nullptr) << c.what;
        EXPECT_FLOAT_EQ(label->contentSize().width, c.width) << c.what;
        EXPECT_FLOAT_EQ(label->contentSize().height, c.height) << c.what;
    }
}

TEST_F(LabelTest, SystemLabelKeepsFontAlignmentAndRefitsOnChange)
{
    SystemFontLabel* const label = SystemFontLabel::create(
        "abc", "fonts/Round.ttf", 10, {}, HorizontalAlignment::Center, VerticalAlignment::Bottom);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fontName(), "fonts/Round.ttf");
    EXPECT_EQ(label->horizontalAlignment(), HorizontalAlignment::Center);
    EXPECT_EQ(label->verticalAlignment(), VerticalAlignment::Bottom);
    expectSize(*label, 18, 12);

    label->setFontSize(20);
    expectSize(*label, 36, 24);
    label->setDimensions(Size(50, -1));
    // A negative side is stored as 0, so the width is fixed at 50 and the height is still
    // estimated from the lines.
    EXPECT_EQ(label->dimensions(), Size(50, 0));
    expectSize(*label, 50, 24);  // 50 / 12 = 4 code points a line: "abc" fits one
    label->setFontSize(std::numeric_limits<float>::quiet_NaN());
    // NaN compares unequal to everything, so this passes only if the setter stored a real 0.
    EXPECT_EQ(label->fontSize(), 0.0f);
    label->setHorizontalAlignment(HorizontalAlignment::Right);
    label->setVerticalAlignment(VerticalAlignment::Center);
    EXPECT_EQ(label->horizontalAlignment(), HorizontalAlignment::Right);
    EXPECT_EQ(label->verticalAlignment(), VerticalAlignment::Center);
}
