#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"

namespace engine {

// One frame of an atlas property list.
struct AtlasFrameEntry
{
    std::string name;
    Rect rectPx;      // in the texture, origin at its top-left corner
    Point offset;     // of the rectangle's centre from the untrimmed centre, y up
    Size sourceSize;  // the untrimmed size
};

struct AtlasPlist
{
    std::vector<AtlasFrameEntry> frames;  // in file order
    std::vector<std::string> skipped;     // names of frames left out, for the log
};

// Reads our subset of the property-list atlas format:
//
//   <plist><dict>
//     <key>frames</key>
//     <dict>
//       <key>NAME</key>
//       <dict>
//         <key>frame</key><string>{{x,y},{w,h}}</string>
//         <key>offset</key><string>{x,y}</string>        (optional, {0,0})
//         <key>sourceSize</key><string>{w,h}</string>    (optional, the frame's size)
//         <key>rotated</key><false/>                     (optional; true is refused)
//       </dict>
//       ...
//     </dict>
//     ... any other keys of the root (metadata) are ignored
//   </dict></plist>
//
// None when the bytes are not XML or have no frames dictionary. A frame
// whose entries are malformed, negative or rotated is skipped and named in
// `skipped`; the other frames still load.
std::optional<AtlasPlist> parseAtlasPlist(const char* data, std::size_t size);

}  // namespace engine
