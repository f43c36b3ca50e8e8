/*
 * Draws a small set of interface pictures, packs them into a sheet 512 pixels wide and writes it
 * as a property list and a PNG image. The buttons, panel and bars share one bordered shape and
 * differ in size, radius and colours. Both files are taken from the same sheet object, so the
 * positions in the list match the image.
 */
#include "tools/content_generator/FrontEndSheet.h"

#include <vector>

#include "tools/content_generator/PngFile.h"

namespace content {

namespace {

constexpr Rgba kNavy{40, 52, 84, 255};
constexpr Rgba kSky{90, 160, 230, 255};
constexpr Rgba kSkyDark{50, 110, 180, 255};
constexpr Rgba kGreen{70, 180, 90, 255};
constexpr Rgba kGreenDark{40, 120, 60, 255};
constexpr Rgba kRed{220, 60, 60, 255};
constexpr Rgba kRedDark{150, 30, 30, 255};
constexpr Rgba kPaper{250, 246, 236, 255};
constexpr Rgba kPaperEdge{190, 180, 160, 255};
constexpr Rgba kGold{240, 200, 40, 255};

// A rounded rectangle with a border of its own colour.
Canvas bordered(const int w, const int h, const int radius, const Rgba fill, const Rgba edge)
{
    Canvas c(w, h);
    c.fillRoundedRect(0, 0, w, h, radius, edge);
    // The inner radius is 3 smaller, so both curves share a centre: radius 10 at offset 0 and
    // radius 7 at offset 3 both turn about (10, 10). Both sides must exceed 6 pixels for the
    // filling to show.
    c.fillRoundedRect(3, 3, w - 6, h - 6, radius > 3 ? radius - 3 : 0, fill);
    return c;
}

Canvas checkBox()
{
    Canvas c(30, 30);
    c.fillRect(0, 0, 30, 30, kNavy);
    c.fillRect(3, 3, 24, 24, kPaper);
    return c;
}

Canvas checkMark()
{
    // The same size as the check box, so the two line up when laid at the same corner.
    Canvas c(30, 30);
    c.fillPolygon({{3, 15}, {8, 10}, {13, 16}, {25, 3}, {29, 8}, {13, 26}}, kGreenDark);
    return c;
}

Canvas badge()
{
    Canvas c(24, 24);
    c.fillEllipse(0, 0, 24, 24, kRedDark);
    c.fillEllipse(2, 2, 20, 20, kRed);
    return c;
}

Canvas newsMark()
{
    Canvas c(20, 20);
    c.fillStar(0, 0, 20, 20, kGold);
    return c;
}

}  // namespace

AtlasSheet FrontEndSheet::sheet()
{
    AtlasSheet s("FrontEnd", 512);
    s.add("FEButton", bordered(160, 44, 10, kSky, kSkyDark));
    s.add("FEButtonSmall", bordered(60, 44, 10, kSky, kSkyDark));
    s.add("FEButtonOK", bordered(120, 44, 10, kGreen, kGreenDark));
    s.add("FEPanel", bordered(280, 420, 16, kPaper, kPaperEdge));
    s.add("FEWarning", bordered(240, 40, 8, kRed, kRedDark));
    // Radius 0 gives the bar square corners, inside and out.
    s.add("FEBar", bordered(320, 60, 0, kNavy, kSkyDark));
    s.add("FECheckBox", checkBox());
    s.add("FECheckMark", checkMark());
    s.add("FEBadge", badge());
    s.add("FENewsMark", newsMark());
    return s;
}

bool FrontEndSheet::writeAll(const std::string& folder)
{
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const AtlasSheet s = sheet();
    const std::vector<unsigned char> bytes = encodePng(s.image());
    bool ok = writeFileText(dir + s.name() + ".plist", s.plistText());
    // The image is tried even if the list failed, because ok comes last; an empty encoding counts
    // as a failure.
    ok = !bytes.empty() && writeFileBytes(dir + s.name() + ".png", bytes) && ok;
    return ok;
}

}  // namespace content
