#pragma once

#include <string>
#include <vector>

#include "tools/content_generator/AtlasSheet.h"

namespace content {

// Which picture goes into which sheet, and the files written beside them.
//
// The menu scene loads "Menu", "ItemIcon" and "TopInfo"; the play scenes
// load "Play", "ItemIcon" and "PlayUI". So:
// - "Play" holds everything the board draws from its one batch image:
//   tiles, bomb and item marks, the effect behind a chained block;
// - "ItemIcon" holds the item icons and the reward box's coin and skull,
//   which both kinds of scene draw;
// - the top bar shows in both kinds of scene, so its pictures are in
//   "TopInfo" and again in "PlayUI";
// - "Menu" holds the list cells, cards, medals, buttons and the logo;
//   "PlayUI" the challenge window's gauges.
// The logo scene loads no sheet, so the logo is also a plain image file.
class ContentCatalogue
{
public:
    // The five sheets, frames in a fixed order.
    static std::vector<AtlasSheet> sheets();
    // Writes every sheet, the loading icons, the logo image, the bitmap
    // font and the guest photos into the folder (which must exist). False when a file could not
    // be written.
    static bool writeAll(const std::string& folder);
};

}  // namespace content
