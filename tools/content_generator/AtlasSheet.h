#pragma once

#include <string>
#include <vector>

#include "tools/content_generator/Canvas.h"

namespace content {

// One atlas: named pictures packed into one image, and the property list
// that says where each lies ("<name>.plist" beside "<name>.png").
//
// Frames are packed on shelves, tallest first (ties in the order added),
// never rotated or trimmed, with a gap between neighbours so that nearest
// sampling at a frame's edge never reads its neighbour.
class AtlasSheet
{
public:
    static constexpr int kGapPx = 2;

    AtlasSheet(std::string name, int widthPx);

    const std::string& name() const { return m_name; }
    // Adds a picture under a frame name; a name added twice keeps its first picture.
    void add(const std::string& frameName, const Canvas& picture);
    bool has(const std::string& frameName) const;
    std::vector<std::string> frameNames() const;

    // The packed image and its property list (frames in the order added).
    Canvas image() const;
    std::string plistText() const;

private:
    struct Frame
    {
        std::string name;
        Canvas picture;
        int x = 0;  // top-left corner in the image
        int y = 0;
    };
    void pack();

    std::string m_name;
    int m_widthPx = 0;
    int m_heightPx = 0;
    std::vector<Frame> m_frames;
};

}  // namespace content
