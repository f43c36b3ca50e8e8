/*
 * Draws the menu screens' frames as simple shapes, packs them into one named sheet, and writes
 * that sheet and two separate news pictures to disk. Small helpers return finished canvases, which
 * sheet() adds under their frame names. writeAll() takes the text and the image from the same
 * sheet object, so frame positions and pixels agree, and encodes the pictures as PNG. Nothing is
 * kept between calls.
 */
#include "tools/content_generator/MenuScreensSheet.h"

#include <vector>

#include "tools/content_generator/PngFile.h"

namespace content {

namespace {

constexpr Rgba kBlue{70, 130, 210, 255};
constexpr Rgba kBlueDark{30, 80, 150, 255};
constexpr Rgba kOrange{240, 150, 40, 255};
constexpr Rgba kOrangeDark{170, 90, 20, 255};
constexpr Rgba kPaper{248, 244, 232, 255};
constexpr Rgba kPaperEdge{180, 170, 150, 255};
constexpr Rgba kGold{242, 196, 48, 255};
constexpr Rgba kGoldDark{180, 130, 20, 255};
constexpr Rgba kRibbon{200, 40, 60, 255};
constexpr Rgba kGreen{80, 170, 90, 255};
constexpr Rgba kSkyTop{120, 190, 250, 255};
constexpr Rgba kSunset{250, 140, 110, 255};

// A rounded rectangle with a border of its own colour.
Canvas bordered(const int w, const int h, const int radius, const Rgba fill, const Rgba edge)
{
    Canvas c(w, h);
    c.fillRoundedRect(0, 0, w, h, radius, edge);
    // The border is what stays visible of the first shape: 3 px on each side, with the inner
    // radius cut by the same 3 px. A radius of 16 becomes 13; one of 3 or less becomes 0 rather
    // than negative.
    c.fillRoundedRect(3, 3, w - 6, h - 6, radius > 3 ? radius - 3 : 0, fill);
    return c;
}

Canvas medal()
{
    Canvas c(80, 100);
    c.fillPolygon({{22, 0}, {38, 0}, {48, 40}, {32, 40}}, kRibbon);
    c.fillPolygon({{42, 0}, {58, 0}, {48, 40}, {32, 40}}, kRibbon);
    // The disc starts at y 25 and is drawn after the ribbons, so it hides their joined ends at y
    // 40. Both discs and the star share the centre (40, 60).
    c.fillEllipse(5, 25, 70, 70, kGoldDark);
    c.fillEllipse(11, 31, 58, 58, kGold);
    c.fillStar(22, 42, 36, 36, kGoldDark);
    return c;
}

Canvas laurel(const bool left)
{
    Canvas c(40, 90);
    for (int leaf = 0; leaf < 5; ++leaf) {
        const int y = 4 + leaf * 17;
        // The right side mirrors the left within the 40 px width: leaf 0 lies at x 4 or 20 (40 -
        // 16 - 4), leaf 4 at x 16 or 8.
        c.fillEllipse(left ? 4 + leaf * 3 : 20 - leaf * 3, y, 16, 12, kGreen);
    }
    return c;
}

Canvas sound(const bool music)
{
    Canvas c(64, 64);
    c.fillRoundedRect(0, 0, 64, 64, 12, kBlueDark);
    c.fillRoundedRect(3, 3, 58, 58, 9, kBlue);
    if (music) {
        c.fillEllipse(14, 38, 16, 12, kWhite);
        c.fillEllipse(34, 34, 16, 12, kWhite);
        c.fillRect(26, 14, 4, 30, kWhite);
        c.fillRect(46, 10, 4, 30, kWhite);
        c.fillPolygon({{26, 14}, {50, 8}, {50, 16}, {26, 22}}, kWhite);
    } else {
        c.fillRect(14, 24, 12, 16, kWhite);
        c.fillPolygon({{26, 24}, {40, 12}, {40, 52}, {26, 40}}, kWhite);
        c.fillRect(44, 28, 8, 8, kWhite);
    }
    return c;
}

}  // namespace

AtlasSheet MenuScreensSheet::sheet()
{
    AtlasSheet s("MenuScreens", 512);
    s.add("MSButton", bordered(140, 44, 10, kBlue, kBlueDark));
    s.add("MSButtonBuy", bordered(90, 40, 10, kOrange, kOrangeDark));
    s.add("MSSound", sound(false));
    s.add("MSMusic", sound(true));
    s.add("MSPanel", bordered(300, 400, 16, kPaper, kPaperEdge));
    s.add("MSRow", bordered(290, 56, 8, kPaper, kPaperEdge));
    s.add("MSMedal", medal());
    s.add("MSLaurelLeft", laurel(true));
    s.add("MSLaurelRight", laurel(false));
    s.add("MSGiftPanel", bordered(260, 300, 14, kSkyTop, kBlueDark));
    return s;
}

Canvas MenuScreensSheet::newsPicture(const bool korean)
{
    Canvas c(kNewsWidthPx, kNewsHeightPx);
    c.fillRoundedRect(0, 0, kNewsWidthPx, kNewsHeightPx, 14, kBlueDark);
    c.fillRoundedRect(4, 4, kNewsWidthPx - 8, kNewsHeightPx - 8, 10, korean ? kSkyTop : kSunset);
    // A different mark per language, so the two pictures can never be mistaken for each other.
    if (korean) {
        c.fillEllipse(90, 120, 100, 100, kRibbon);
        c.fillEllipse(115, 145, 50, 50, kBlue);
    } else {
        c.fillStar(80, 100, 120, 120, kGold);
    }
    for (int line = 0; line < 3; ++line) {
        c.fillRect(40, 260 + line * 28, kNewsWidthPx - 80, 12, kPaper);
    }
    return c;
}

bool MenuScreensSheet::writeAll(const std::string& folder)
{
    // An empty folder stays empty, which makes the names relative to the working directory; "out"
    // becomes "out/".
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const AtlasSheet s = sheet();
    bool ok = writeFileText(dir + s.name() + ".plist", s.plistText());
    const struct
    {
        std::string name;
        Canvas picture;
    } files[] = {{s.name() + ".png", s.image()},
                 {"100_KR.png", newsPicture(true)},
                 {"100_EN.png", newsPicture(false)}};
    for (const auto& file : files) {
        const std::vector<unsigned char> bytes = encodePng(file.picture);
        // The write stands before "&& ok", so an earlier failure does not keep later files from
        // being written. An empty encoding counts as a failure and writes nothing.
        ok = !bytes.empty() && writeFileBytes(dir + file.name, bytes) && ok;
    }
    return ok;
}

}  // namespace content
