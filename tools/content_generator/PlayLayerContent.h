#pragma once

#include <string>

#include "tools/content_generator/AtlasSheet.h"
#include "tools/content_generator/Canvas.h"

namespace content {

// The pictures of the two play layers that the play scenes' own sheets do not hold, in a sheet of their
// own, "PlayLayer" (the play files name it, so it loads on first use): the time bar and its mask, the
// fever gauges' mask, figure and flash, the item slots' button and cool-down gauge, and the challenge
// window's panels. Beside it the multiplier fonts "Font_Godo_F1.fnt" to "Font_Godo_F3.fnt": digits and
// "x" in green, orange and red.
class PlayLayerContent
{
public:
    static AtlasSheet sheet();
    // The multiplier font of a number 1 to 3: its BMFont text and its page image "Font_Godo_F<n>.png".
    static std::string multiplierFontText(int number);
    static Canvas multiplierFontPage(int number);
    // Writes the sheet and the three fonts into the folder (which must exist). False when a file could
    // not be written.
    static bool writeAll(const std::string& folder);
};

}  // namespace content
