/*
 * Draws numbered portraits, a light figure on a coloured ground, and writes each as a PNG file,
 * going on to the next when one fails.
 */
#include "tools/content_generator/GuestPhotos.h"

#include <vector>

#include "tools/content_generator/PixelFont.h"
#include "tools/content_generator/PngFile.h"

namespace content {

namespace {

// Photo 1 uses the first entry. If kCount grew without a new colour here, the added photos would
// get an opaque black ground.
constexpr Rgba kBackgrounds[GuestPhotos::kCount] = {
    {90, 150, 220, 255}, {230, 120, 90, 255}, {110, 190, 110, 255}, {200, 110, 200, 255}, {230, 190, 70, 255},
};
constexpr Rgba kFigure{250, 245, 235, 255};
constexpr Rgba kNumber{40, 40, 60, 255};

}  // namespace

Canvas GuestPhotos::photo(const int number)
{
    // A number out of range falls back to 1, which keeps the table index valid.
    const int n = number >= 1 && number <= kCount ? number : 1;
    constexpr int s = kSidePx;
    Canvas c(s, s);
    c.fill(kBackgrounds[n - 1]);
    c.fillEllipse(s / 2 - 10, 8, 20, 22, kFigure);   // head
    c.fillEllipse(s / 2 - 19, 32, 38, 30, kFigure);  // shoulders, cut by the bottom edge
    // '0' + n gives a digit only up to 9, which limits kCount.
    PixelFont::drawCentred(c, std::string(1, static_cast<char>('0' + n)), 0, 34, s, 14, 2, kNumber);
    return c;
}

bool GuestPhotos::writeAll(const std::string& folder)
{
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    bool ok = true;
    for (int number = 1; number <= kCount; ++number) {
        const std::vector<unsigned char> bytes = encodePng(photo(number));
        ok = !bytes.empty() && writeFileBytes(dir + "tempPhoto" + std::to_string(number) + ".png", bytes) &&
             ok;
    }
    return ok;
}

}  // namespace content
