#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One glyph of a bitmap font, in the font's pixels.
struct BitmapFontGlyph
{
    char32_t id = 0;  // Unicode code point
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
};

struct BitmapFontKerning
{
    char32_t first = 0;
    char32_t second = 0;
    int amount = 0;
};

struct BitmapFontPage
{
    int id = 0;
    std::string file;  // as written, relative to the font file
};

// What a font file in the BMFont text format says, in file order.
struct BitmapFontDescription
{
    std::string face;
    int lineHeight = 0;
    int base = 0;
    int textureWidth = 0;   // scaleW
    int textureHeight = 0;  // scaleH
    int pageCount = 0;
    std::vector<BitmapFontPage> pages;
    std::vector<BitmapFontGlyph> glyphs;
    std::vector<BitmapFontKerning> kernings;
};

// Parses the BMFont text format: one tag per line ("info", "common", "page",
// "chars", "char", "kernings", "kerning") followed by key=value pairs in any
// order, values optionally in double quotes; LF, CRLF or CR line ends, an
// optional UTF-8 byte order mark.
// Unknown tags and keys are skipped. Gives none for anything that is not a
// font: no "common" line with a positive lineHeight, a NUL byte (the binary
// format), a number that does not parse or fit, a char or kerning line
// without its ids, a code point past U+10FFFF, a negative glyph size.
// Counts in the file are hints only: memory grows with the lines present.
std::optional<BitmapFontDescription> parseBitmapFont(std::string_view text);

}  // namespace engine
