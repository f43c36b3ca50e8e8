/*
 * Checks bitmap fonts on their way from text to use: parseBitmapFont() turns the text into plain
 * data or refuses it, BitmapFont looks up glyphs and measures strings with it, and BitmapFontCache
 * reads files and hands out one font per path. The sample font below feeds all three stages, so
 * its advances and its one kerning pair are the numbers behind the expected widths. Fonts made
 * from text belong to the autorelease pool, which their tests drain at the end, while the cache
 * keeps its own. The cache is shared by the whole process, so its entry count includes whatever
 * other code has loaded.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/base/RefCounted.h"
#include "Engine/text/BitmapFont.h"
#include "Engine/text/BitmapFontCache.h"
#include "Engine/text/BitmapFontParser.h"

using namespace engine;

namespace {

// Glyphs: 'A' advances 11, 'V' 10, ' ' 5, '1' 8, U+AC00 18; "AV" kerns by -2.
constexpr const char* kFont =
    "info face=\"Test Sans\" size=20 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=20 base=16 scaleW=128 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"test sans.png\"\n"
    "chars count=5\n"
    "char id=65 x=0 y=0 width=10 height=14 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15\n"
    "char id=86 x=11 y=0 width=10 height=14 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
    "char id=49 x=22 y=0 width=7 height=14 xoffset=1 yoffset=2 xadvance=8 page=0 chnl=15\n"
    "char id=44032 x=30 y=0 width=17 height=17 xoffset=0 yoffset=0 xadvance=18 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n";

// The font is borrowed from the autorelease pool and must not be used after the next drain.
BitmapFont* parsedFont(const std::string& text)
{
    // The check below records a failure but still returns null, so callers assert before they use
    // the pointer.
    BitmapFont* const font = BitmapFont::createFromText(text);
    EXPECT_NE(font, nullptr);
    return font;
}

}  // namespace

TEST(BitmapFontParser, ReadsLineHeightPagesGlyphsAndKerning)
{
    const auto font = parseBitmapFont(kFont);
    // An assert, since the lines below dereference the optional.
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->face, "Test Sans");
    EXPECT_EQ(font->lineHeight, 20);
    EXPECT_EQ(font->base, 16);
    EXPECT_EQ(font->textureWidth, 128);
    EXPECT_EQ(font->textureHeight, 64);
    ASSERT_EQ(font->pages.size(), 1u);
    EXPECT_EQ(font->pages[0].file, "test sans.png");
    ASSERT_EQ(font->glyphs.size(), 5u);
    // Glyphs keep the order of the file (65, 86, 32, 49, 44032) and are not sorted by id, so index
    // 3 is the line with id 49, the character '1'.
    const BitmapFontGlyph& one = font->glyphs[3];
    EXPECT_EQ(one.id, U'1');
    EXPECT_EQ(one.x, 22);
    EXPECT_EQ(one.width, 7);
    EXPECT_EQ(one.xOffset, 1);
    EXPECT_EQ(one.yOffset, 2);
    EXPECT_EQ(one.xAdvance, 8);
    // 44032 is 0xAC00, an id that does not fit in one byte.
    EXPECT_EQ(font->glyphs[4].id, U'\uAC00');
    ASSERT_EQ(font->kernings.size(), 1u);
    EXPECT_EQ(font->kernings[0].first, U'A');
    EXPECT_EQ(font->kernings[0].second, U'V');
    EXPECT_EQ(font->kernings[0].amount, -2);
}

TEST(BitmapFontParser, ToleratesByteOrderMarkKeyOrderUnknownTagsAndKeysTabsAndLineEnds)
{
    // The literal is split after the byte order mark because a hex escape takes every hex digit
    // that follows, and the "c" of "common" is one. The lone carriage return after the char line
    // must end that line too, or the kerning would be read as part of it.
    const std::string text =
        "\xEF\xBB\xBF"
        "common\tpages=1 base=7 future=\"a b\" lineHeight=+12\r\n"
        "\r\n"
        "info face=\"X\"\r\n"
        "layout direction=ltr\r\n"
        "char xadvance=9 id=65 page=0\r"
        "  kerning amount=3 second=65 first=65\r\n";
    const auto font = parseBitmapFont(text);
    ASSERT_TRUE(font.has_value());
    // The leading plus sign is accepted, although the standard from_chars() would refuse it.
    EXPECT_EQ(font->lineHeight, 12);
    EXPECT_EQ(font->base, 7);
    ASSERT_EQ(font->glyphs.size(), 1u);
    EXPECT_EQ(font->glyphs[0].id, U'A');
    EXPECT_EQ(font->glyphs[0].xAdvance, 9);
    ASSERT_EQ(font->kernings.size(), 1u);
    EXPECT_EQ(font->kernings[0].amount, 3);
}

TEST(BitmapFontParser, RejectsWhatIsNotAFont)
{
    // A header that is enough for a font by itself, so each case built on it fails because of the
    // line added to it.
    const std::string common = "common lineHeight=10\n";
    // Two cases sit just past a limit: 1114112 is 0x110000, one above the last code point, and
    // 99999999999 does not fit in a 32-bit int.
    const struct
    {
        const char* what;
        // A std::string and not a char pointer: the binary case contains zero bytes, at which a C
        // string would end, so its length of 8 is given explicitly.
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"plain prose", "hello world\nsecond line\n"},
        {"no common line", "info face=x\nchar id=65 xadvance=3\n"},
        {"no line height", "common base=3\n"},
        {"zero line height", "common lineHeight=0\n"},
        {"negative line height", "common lineHeight=-4\n"},
        {"line height not a number", "common lineHeight=abc\n"},
        {"line height with a tail", "common lineHeight=12px\n"},
        {"line height past int", "common lineHeight=99999999999\n"},
        {"binary format", std::string("BMF\x03\x01\x00\x00\x00", 8) + common},
        {"char without id", common + "char x=1 xadvance=3\n"},
        {"negative code point", common + "char id=-1 xadvance=3\n"},
        {"code point past Unicode", common + "char id=1114112 xadvance=3\n"},
        {"negative glyph width", common + "char id=65 width=-1\n"},
        {"advance not a number", common + "char id=65 xadvance=\n"},
        {"kerning without second", common + "kerning first=65 amount=1\n"},
        {"count not a number", common + "chars count=many\n"},
    };
    // Expects without asserting, so one accepted text does not hide the cases after it.
    for (const auto& c : cases) {
        EXPECT_FALSE(parseBitmapFont(c.text).has_value()) << c.what;
    }
}

TEST(BitmapFontParser, HugeCountReservesNoMoreThanTheFileCanHold)
{
    // The count line promises two billion glyphs in a text of 66 bytes. Reserving room for that
    // many would exhaust memory before the one real glyph was read.
    const std::string text = "common lineHeight=10\nchars count=2000000000\nchar id=65 xadvance=4\n";
    const auto font = parseBitmapFont(text);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->glyphs.size(), 1u);
    // A glyph takes more than one byte of text, so the length of the text is a generous upper
    // limit for any honest reservation.
    EXPECT_LE(font->glyphs.capacity(), text.size());
}

TEST(BitmapFont, MeasuresAdvancesKerningAndLines)
{
    BitmapFont* const font = parsedFont(kFont);
    ASSERT_NE(font, nullptr);
    // The width is that of the widest line and the height is the number of lines times 20. "AV\n1"
    // gives max(11 - 2 + 10, 8) = 19 by 40, while an empty text has no line at all and gives 0 by
    // 0. Two literals are split because the "1" or "A" after the hex escape would be read as part
    // of it.
    const struct
    {
        const char* text;
        float width;
        float height;
    } cases[] = {
        {"", 0, 0},
        {"A", 11, 20},
        {"AV", 11 - 2 + 10, 20},
        {"VA", 10 + 11, 20},              // kerning is per ordered pair
        {"A V", 11 + 5 + 10, 20},         // the space sits between the pair
        {"A\xC3\xA9V", 11 - 2 + 10, 20},  // no glyph for U+00E9: skipped, the pair still kerns
        {"AV\n1", 19, 40},                // widest line
        {"A\nVV", 20, 40},                // no kerning across a line break
        {"1\n", 8, 40},                   // a trailing line break opens an empty line
        {"\xEA\xB0\x80"
         "1",
         18 + 8, 20},  // U+AC00 in UTF-8
        {"\xFF"
         "A",
         11, 20},  // a malformed byte takes no room
    };
    for (const auto& c : cases) {
        // Kerning is looked up against the last character that had a glyph, so the missing U+00E9
        // leaves the pair A, V intact, whereas a space has a glyph and parts it.
        const Size size = font->measure(c.text);
        EXPECT_FLOAT_EQ(size.width, c.width) << c.text;
        EXPECT_FLOAT_EQ(size.height, c.height) << c.text;
    }
    AutoreleasePool::shared().drain();
}

TEST(BitmapFont, RepeatedGlyphIdTakesTheLaterLine)
{
    BitmapFont* const font =
        parsedFont("common lineHeight=5\nchar id=65 xadvance=3\nchar id=65 xadvance=7\n");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->glyph(U'A'), nullptr);
    EXPECT_EQ(font->glyph(U'A')->xAdvance, 7);
    // A character without a glyph gives null, and a pair without kerning gives 0, so callers must
    // check the first but can add the second as it is.
    EXPECT_EQ(font->glyph(U'B'), nullptr);
    EXPECT_EQ(font->kerning(U'A', U'A'), 0);
    AutoreleasePool::shared().drain();
}

TEST(BitmapFontCache, ReadsAFileOnceAndForgetsFailures)
{
    // The process id in the name keeps test programs running side by side out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bitmap_font_cache_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "a.fnt").string();
    const std::string missing = (dir / "later.fnt").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // cache reads it.
    std::ofstream(path) << kFont;

    BitmapFontCache& cache = BitmapFontCache::shared();
    BitmapFont* const first = cache.fontFor(path);
    ASSERT_NE(first, nullptr);
    // The same pointer, so the second call did not build another font. It is borrowed from the
    // cache and must not be released here.
    EXPECT_EQ(cache.fontFor(path), first);
    EXPECT_EQ(first->lineHeight(), 20);

    // The failure must not be remembered: once the file exists, the same path has to load.
    EXPECT_EQ(cache.fontFor(missing), nullptr);
    EXPECT_FALSE(cache.contains(missing));
    std::ofstream(missing) << "common lineHeight=9\n";
    ASSERT_NE(cache.fontFor(missing), nullptr);
    EXPECT_EQ(cache.fontFor(missing)->lineHeight(), 9);

    // The cache gives up its reference here, so "first" is not used again.
    cache.remove(path);
    EXPECT_FALSE(cache.contains(path));
    // What remains is the font of the second path.
    EXPECT_EQ(cache.size(), 1u);
    std::filesystem::remove_all(dir);
}
