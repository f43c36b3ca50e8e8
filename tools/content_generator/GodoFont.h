#pragma once

#include <string>

#include "tools/content_generator/Canvas.h"

namespace content {

// The bitmap font "Font_Godo.fnt" (BMFont text) and its page image
// "Font_Godo.png": the pixel alphabet drawn with 4-pixel dots in white, so
// that a label's colour tints it. Digits share one advance, so counters do
// not jitter as they change.
class GodoFont
{
public:
    static constexpr int kDotPx = 4;
    static constexpr int kLineHeightPx = 36;
    static constexpr int kBasePx = 30;

    static Canvas pageImage();
    static std::string fontText();
};

}  // namespace content
