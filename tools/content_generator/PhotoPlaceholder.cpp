/*
 * Paints a grey head and shoulders on a 50 px square and writes it as one PNG; an encoding that
 * comes back empty is reported as failure without writing a file.
 */
#include "tools/content_generator/PhotoPlaceholder.h"

#include <vector>

#include "tools/content_generator/PngFile.h"

namespace content {

namespace {

constexpr Rgba kBackground{205, 210, 218, 255};
constexpr Rgba kFigure{150, 158, 170, 255};

}  // namespace

Canvas PhotoPlaceholder::picture()
{
    constexpr int s = kSidePx;
    Canvas c(s, s);
    c.fill(kBackground);
    c.fillEllipse(s / 2 - 10, 9, 20, 22, kFigure);   // head
    // The ellipse runs from y 33 to 63 on a 50 px canvas, so the drawing relies on the canvas
    // clipping it.
    c.fillEllipse(s / 2 - 19, 33, 38, 30, kFigure);  // shoulders, cut by the bottom edge
    return c;
}

bool PhotoPlaceholder::write(const std::string& folder)
{
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const std::vector<unsigned char> bytes = encodePng(picture());
    return !bytes.empty() && writeFileBytes(dir + "Icon-Small-50.png", bytes);
}

}  // namespace content
