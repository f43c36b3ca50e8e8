// Feeds arbitrary bytes to the atlas property-list reader: it must give a
// result or none, never crash, and never hand out a frame the rasteriser
// could not take.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Engine/graphics/AtlasPlist.h"
#include "QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size)
{
    const std::optional<engine::AtlasPlist> atlas =
        engine::parseAtlasPlist(reinterpret_cast<const char*>(data), size);
    if (!atlas) {
        return 0;
    }
    for (const engine::AtlasFrameEntry& frame : atlas->frames) {
        const bool sound = !frame.name.empty() && std::isfinite(frame.rectPx.origin.x) &&
                           std::isfinite(frame.rectPx.origin.y) && frame.rectPx.origin.x >= 0.0f &&
                           frame.rectPx.origin.y >= 0.0f && frame.rectPx.size.width >= 0.0f &&
                           frame.rectPx.size.height >= 0.0f && std::isfinite(frame.rectPx.size.width) &&
                           std::isfinite(frame.rectPx.size.height) && std::isfinite(frame.offset.x) &&
                           std::isfinite(frame.offset.y) && frame.sourceSize.width >= 0.0f &&
                           frame.sourceSize.height >= 0.0f && std::isfinite(frame.sourceSize.width) &&
                           std::isfinite(frame.sourceSize.height);
        if (!sound) {
            std::abort();
        }
    }
    return 0;
}
