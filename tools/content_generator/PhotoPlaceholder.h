#pragma once

#include <string>

#include "tools/content_generator/Canvas.h"

namespace content {

// "Icon-Small-50.png": the grey silhouette a ranking row shows until the player's photo is set.
class PhotoPlaceholder
{
public:
    static constexpr int kSidePx = 50;

    static Canvas picture();
    // Writes the file into the folder (which must exist). False when it could not be written.
    static bool write(const std::string& folder);
};

}  // namespace content
