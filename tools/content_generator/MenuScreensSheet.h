#pragma once

#include <string>

#include "tools/content_generator/AtlasSheet.h"
#include "tools/content_generator/Canvas.h"

namespace content {

// The pictures of the settings, coin-shop, news, tournament-end, gift-shop and message-box screens, in a
// sheet of their own, "MenuScreens", which their scene files name (the reader loads it on first use);
// frame names start with "MS" so they never clash with the frames of the sheets loaded beside it. Also the
// two built-in news pictures "100_KR.png" and "100_EN.png", shown until a newer picture has been downloaded.
class MenuScreensSheet
{
public:
    static constexpr int kNewsWidthPx = 280;
    static constexpr int kNewsHeightPx = 360;

    static AtlasSheet sheet();
    // The built-in news picture of a language ("KR" or "EN"); the two differ.
    static Canvas newsPicture(bool korean);
    // Writes the sheet and the two news pictures into the folder (which must exist). False when a file
    // could not be written.
    static bool writeAll(const std::string& folder);
};

}  // namespace content
