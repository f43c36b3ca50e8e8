#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/text/SystemFontLabel.h"

namespace engine {

class SystemFonts;

// What a system-font label's text looks like in a box of whole pixels.
struct SystemTextRequest
{
    std::string text;  // UTF-8; '\n' starts a line
    std::string fontName;
    float sizePx = 0.0f;
    int boxWidthPx = 0;
    int boxHeightPx = 0;
    bool wraps = false;  // lines break at spaces to stay within the box's width
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
};

// The text's coverage over the box: one byte per pixel, rows from the top
// down. Lines are size x 1.2 apart (as the content size counts them), each
// placed by the alignments. Text the box cannot hold at its size is drawn
// smaller, as much as it needs to fit, so nothing is cut off; what still
// overflows is clipped at the box, never drawn outside it.
struct SystemTextCoverage
{
    int widthPx = 0;
    int heightPx = 0;
    std::vector<std::uint8_t> alpha;
    int lineCount = 0;
    float sizePx = 0.0f;  // the size drawn at, after fitting
};

// Empty (no pixels) when no font is installed or the box is empty.
SystemTextCoverage renderSystemText(SystemFonts& fonts, const SystemTextRequest& request);
// The same, written into `out`: its pixel list keeps its room, so text drawn again in a box no larger
// allocates nothing.
void renderSystemText(SystemFonts& fonts, const SystemTextRequest& request, SystemTextCoverage& out);

}  // namespace engine
