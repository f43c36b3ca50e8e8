#pragma once

#include <array>
#include <string_view>

#include "tools/content_generator/Canvas.h"

namespace content {

// A small 5 x 7 pixel alphabet: digits, capital letters and a few signs.
// It draws the letters on the pictures and is the shape of every glyph of
// the bitmap font.
class PixelFont
{
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 7;
    using Rows = std::array<std::string_view, kRows>;  // '#' is ink, anything else is not

    // The characters it has, in a fixed order.
    static std::string_view characters();
    // The rows of a character, or null when it has none.
    static const Rows* rows(char c);
    // The first and one past the last inked column; (0, 0) for a blank.
    static void inkedColumns(char c, int& first, int& end);

    // Width in pixels of a text drawn with cellPx-sized dots and one dot
    // between letters.
    static int textWidthPx(std::string_view text, int cellPx);
    // Draws a text with its top-left corner at (x, y), each dot cellPx wide.
    static void draw(Canvas& canvas, std::string_view text, int x, int y, int cellPx, Rgba colour);
    // Draws a text centred on the rectangle.
    static void drawCentred(Canvas& canvas, std::string_view text, int x, int y, int widthPx, int heightPx,
                            int cellPx, Rgba colour);
};

}  // namespace content
