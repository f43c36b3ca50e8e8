#pragma once

#include <string>

#include "tools/content_generator/AtlasSheet.h"

namespace content {

// The pictures of the log-in, consent and menu-frame screens, in a sheet of their own, "FrontEnd": the
// logo and log-in scenes load no sheet and the menu scene loads three others, so their scene files name
// this sheet and the reader loads it on first use. Frame names start with "FE" so they never clash with
// the frames of the sheets loaded beside it.
class FrontEndSheet
{
public:
    static AtlasSheet sheet();
    // Writes "FrontEnd.plist" and "FrontEnd.png" into the folder (which must exist). False when a file
    // could not be written.
    static bool writeAll(const std::string& folder);
};

}  // namespace content
