/*
 * Lays the characters of PixelFont out on a grid, ten to a row, and produces both the page image
 * and the BMFont text that describes it. Both go through characters() in the same order and take
 * each position from placeOf, so a rectangle in the text meets its glyph in the image. A change to
 * the grid must therefore reach both.
 */
#include "tools/content_generator/GodoFont.h"

#include <cstddef>
#include <string_view>

#include "tools/content_generator/PixelFont.h"

namespace content {

namespace {

constexpr int kCellWidthPx = 24;
constexpr int kCellHeightPx = 32;
constexpr int kCellsPerRow = 10;
constexpr int kPageWidthPx = kCellsPerRow * kCellWidthPx + 16;                        // 256
constexpr int kGlyphTopPx = GodoFont::kBasePx - PixelFont::kRows * GodoFont::kDotPx;  // sits on the base line
constexpr int kSideBearingPx = 2;
constexpr int kSpaceAdvancePx = 14;

int pageHeightPx()
{
    const int count = static_cast<int>(PixelFont::characters().size());
    // Rounds up to whole rows: 10 characters need one row of 32 pixels, 11 need two.
    return (count + kCellsPerRow - 1) / kCellsPerRow * kCellHeightPx;
}

// The cell corner is in page pixels, but the columns count font dots; endColumn is one past the
// last column used.
struct GlyphPlace
{
    int cellX = 0;
    int cellY = 0;
    int firstColumn = 0;
    int endColumn = 0;
};

bool isDigit(const char c)
{
    return c >= '0' && c <= '9';
}

GlyphPlace placeOf(const std::size_t index, const char c)
{
    GlyphPlace p;
    // Index 23 lands in column 3 of row 2, at (72, 64).
    p.cellX = static_cast<int>(index % kCellsPerRow) * kCellWidthPx;
    p.cellY = static_cast<int>(index / kCellsPerRow) * kCellHeightPx;
    // Digits keep the full glyph width whatever their ink, which gives them equal advances; other
    // characters are trimmed to their inked columns.
    if (isDigit(c)) {
        p.firstColumn = 0;
        p.endColumn = PixelFont::kColumns;
    } else {
        PixelFont::inkedColumns(c, p.firstColumn, p.endColumn);
    }
    return p;
}

}  // namespace

Canvas GodoFont::pageImage()
{
    Canvas page(kPageWidthPx, pageHeightPx());
    const std::string_view chars = PixelFont::characters();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const GlyphPlace p = placeOf(i, chars[i]);
        // Drawn untrimmed from the cell corner; fontText skips the empty columns on the left by
        // moving x.
        PixelFont::draw(page, std::string_view(&chars[i], 1), p.cellX, p.cellY, kDotPx, kWhite);
    }
    return page;
}

std::string GodoFont::fontText()
{
    const std::string_view chars = PixelFont::characters();
    std::string s;
    s += "info face=\"Godo\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
         "padding=0,0,0,0 spacing=0,0\n";
    s += "common lineHeight=" + std::to_string(kLineHeightPx) + " base=" + std::to_string(kBasePx) +
         " scaleW=" + std::to_string(kPageWidthPx) + " scaleH=" + std::to_string(pageHeightPx()) +
         " pages=1 packed=0\n";
    s += "page id=0 file=\"Font_Godo.png\"\n";
    s += "chars count=" + std::to_string(chars.size()) + "\n";
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char c = chars[i];
        const GlyphPlace p = placeOf(i, c);
        const int inkWidth = (p.endColumn - p.firstColumn) * kDotPx;
        // A character without ink gets an empty rectangle and a fixed advance, since its width
        // would give it almost none.
        const bool blank = inkWidth == 0;
        const int x = blank ? 0 : p.cellX + p.firstColumn * kDotPx;
        const int y = blank ? 0 : p.cellY;
        const int height = blank ? 0 : PixelFont::kRows * kDotPx;
        // Three inked columns make 12 pixels, and 2 pixels of bearing on each side make an advance
        // of 16.
        const int advance = blank ? kSpaceAdvancePx : inkWidth + 2 * kSideBearingPx;
        // The cast keeps the id from going negative where char is signed.
        s += "char id=" + std::to_string(static_cast<unsigned char>(c)) + " x=" + std::to_string(x) +
             " y=" + std::to_string(y) + " width=" + std::to_string(inkWidth) +
             " height=" + std::to_string(height) + " xoffset=" + std::to_string(kSideBearingPx) +
             " yoffset=" + std::to_string(kGlyphTopPx) + " xadvance=" + std::to_string(advance) +
             " page=0 chnl=15\n";
    }
    return s;
}

}  // namespace content
