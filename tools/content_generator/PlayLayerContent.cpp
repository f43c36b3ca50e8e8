/*
 * Produces the play screen's sheet and the three coloured bitmap fonts, each a PNG page with a
 * text description. sheet() collects canvases from small drawing helpers, much as the fonts
 * collect glyphs from PixelFont. A font's page and its text are built separately, yet both walk
 * kFontCharacters in order and use the same cell constants, which is what makes the text point at
 * the right pixels. writeAll() writes everything and reports whether all of it succeeded.
 */
#include "tools/content_generator/PlayLayerContent.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "tools/content_generator/PixelFont.h"
#include "tools/content_generator/PngFile.h"

namespace content {

namespace {

// A glyph is 5 x 7 dots, so 4 px dots make it 20 x 28 px. It has to fit the 24 x 32 cell, or
// neighbouring glyphs would run into each other.
constexpr int kFontDotPx = 4;
constexpr int kFontCellWidthPx = 24;
constexpr int kFontCellHeightPx = 32;
constexpr int kFontLineHeightPx = 36;
constexpr int kFontBasePx = 30;
constexpr int kFontSideBearingPx = 2;
// A character's position here decides its cell on the page: "x" is at index 10 and starts at pixel
// 240. The page is 11 * 24 = 264 px wide.
constexpr std::string_view kFontCharacters = "0123456789x";

constexpr std::array<Rgba, 3> kFontColours = {{{90, 230, 90, 255}, {255, 160, 40, 255}, {240, 60, 60, 255}}};

Canvas filled(const int w, const int h, const Rgba colour, const int radius)
{
    Canvas c(w, h);
    c.fillRoundedRect(0, 0, w, h, radius, colour);
    return c;
}

// A bar's mask: opaque outside a rounded opening, so only the opening shows the bar.
Canvas barMask(const int w, const int h, const int radius)
{
    Canvas c(w, h);
    c.fill(kBlack);
    c.fillRoundedRect(0, 0, w, h, radius, kTransparent);
    return c;
}

Canvas bordered(const int w, const int h, const int radius, const Rgba fill, const Rgba border)
{
    Canvas c(w, h);
    c.fillRoundedRect(0, 0, w, h, radius, border);
    // A transparent fill turns this into a hollow frame, which relies on fills replacing the
    // border pixels below. The inner radius is held at 0 for small radii.
    c.fillRoundedRect(2, 2, w - 4, h - 4, radius > 2 ? radius - 2 : 0, fill);
    return c;
}

Canvas slotButton()
{
    Canvas c = bordered(48, 48, 8, Rgba{60, 70, 110, 255}, Rgba{200, 210, 255, 255});
    return c;
}

Canvas slotGauge()
{
    Canvas c(48, 48);
    c.fillEllipse(0, 0, 48, 48, Rgba{0, 0, 0, 150});
    return c;
}

Canvas feverFigure()
{
    Canvas c(40, 40);
    c.fillStar(0, 0, 40, 40, Rgba{255, 120, 40, 255});
    return c;
}

Canvas feverLight()
{
    Canvas c(40, 40);
    c.fillEllipse(0, 0, 40, 40, Rgba{255, 255, 200, 200});
    return c;
}

Canvas feverFlash()
{
    Canvas c(64, 64);
    c.fillEllipse(0, 0, 64, 64, Rgba{255, 255, 255, 255});
    return c;
}

Canvas okButton()
{
    Canvas c = bordered(96, 36, 10, Rgba{80, 180, 80, 255}, Rgba{30, 90, 30, 255});
    PixelFont::drawCentred(c, "OK", 0, 0, 96, 36, 3, kWhite);
    return c;
}

Canvas moreSign()
{
    Canvas c(40, 12);
    for (int i = 0; i < 3; ++i) {
        // Three dots at x 4, 16 and 28; the last ends at 36, so both sides keep a 4 px margin.
        c.fillEllipse(4 + i * 12, 2, 8, 8, kWhite);
    }
    return c;
}

Canvas mark()
{
    Canvas c(60, 22);
    c.fillRoundedRect(0, 0, 60, 22, 8, Rgba{240, 60, 60, 255});
    return c;
}

}  // namespace

AtlasSheet PlayLayerContent::sheet()
{
    AtlasSheet s("PlayLayer", 512);
    // Square corners are enough here, because the mask of the same size covers everything outside
    // its rounded opening.
    s.add("PlayTimeBar", filled(240, 16, Rgba{80, 200, 255, 255}, 0));
    s.add("PlayTimeMask", barMask(240, 16, 8));
    // The frame is 4 px larger than the bar on each side (240 + 8 by 16 + 8). Its own line takes 2
    // px, which leaves 2 px between line and bar; the fever frame follows the same sums.
    s.add("PlayTimeFrame", bordered(248, 24, 10, kTransparent, Rgba{230, 240, 255, 255}));
    s.add("PlayFeverMask", barMask(120, 14, 7));
    s.add("PlayFeverFrame", bordered(128, 22, 9, kTransparent, Rgba{255, 230, 180, 255}));
    s.add("PlayFeverFigure", feverFigure());
    s.add("PlayFeverLight", feverLight());
    s.add("PlayFeverFlash", feverFlash());
    s.add("PlaySlotBt", slotButton());
    s.add("PlaySlotGauge", slotGauge());
    s.add("ChallengePanel", bordered(280, 300, 12, Rgba{30, 40, 80, 235}, Rgba{200, 210, 255, 255}));
    s.add("ChallengeRow", filled(256, 48, kWhite, 6));
    s.add("ChallengeBar", bordered(300, 44, 10, Rgba{20, 30, 60, 220}, Rgba{180, 190, 240, 255}));
    s.add("ChallengeOKBt", okButton());
    s.add("ChallengeMore", moreSign());
    s.add("ChallengeMark", mark());
    // Nothing is drawn on this one; it adds a 2 x 2 px frame under that name.
    s.add("ChallengePhotoAnchor", Canvas(2, 2));
    return s;
}

Canvas PlayLayerContent::multiplierFontPage(const int number)
{
    // A number outside 1 to 3 takes the first colour.
    const Rgba colour = kFontColours[static_cast<std::size_t>(number >= 1 && number <= 3 ? number - 1 : 0)];
    Canvas page(static_cast<int>(kFontCharacters.size()) * kFontCellWidthPx, kFontCellHeightPx);
    for (std::size_t i = 0; i < kFontCharacters.size(); ++i) {
        // The pixel alphabet has capitals only: "x" is drawn as "X".
        const char shape = kFontCharacters[i] == 'x' ? 'X' : kFontCharacters[i];
        // Drawn at the cell's top-left corner, without any margin; bearing and baseline are given
        // in the font text. The one-character view points at the local variable, which lives until
        // the call is over.
        PixelFont::draw(page, std::string_view(&shape, 1), static_cast<int>(i) * kFontCellWidthPx, 0,
                        kFontDotPx, colour);
    }
    return page;
}

std::string PlayLayerContent::multiplierFontText(const int number)
{
    const std::string page = "Font_Godo_F" + std::to_string(number) + ".png";
    // The glyph's foot stands on the base line: 30 - 7 * 4 = 2 px from the top of the line.
    const int glyphTop = kFontBasePx - PixelFont::kRows * kFontDotPx;
    std::string s;
    s += "info face=\"GodoF" + std::to_string(number) +
         "\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 "
         "spacing=0,0\n";
    s += "common lineHeight=" + std::to_string(kFontLineHeightPx) + " base=" + std::to_string(kFontBasePx) +
         " scaleW=" + std::to_string(static_cast<int>(kFontCharacters.size()) * kFontCellWidthPx) +
         " scaleH=" + std::to_string(kFontCellHeightPx) + " pages=1 packed=0\n";
    s += "page id=0 file=\"" + page + "\"\n";
    s += "chars count=" + std::to_string(kFontCharacters.size()) + "\n";
    const int width = PixelFont::kColumns * kFontDotPx;
    for (std::size_t i = 0; i < kFontCharacters.size(); ++i) {
        // The id is the character as listed, so lower-case "x" keeps code 120 although its cell
        // shows a capital. Its line reads x=240, width=20, height=28, xoffset=2, yoffset=2 and
        // xadvance=24, the advance being the glyph plus 2 px on each side.
        s += "char id=" + std::to_string(static_cast<unsigned char>(kFontCharacters[i])) +
             " x=" + std::to_string(static_cast<int>(i) * kFontCellWidthPx) +
             " y=0 width=" + std::to_string(width) +
             " height=" + std::to_string(PixelFont::kRows * kFontDotPx) +
             " xoffset=" + std::to_string(kFontSideBearingPx) + " yoffset=" + std::to_string(glyphTop) +
             " xadvance=" + std::to_string(width + 2 * kFontSideBearingPx) + " page=0 chnl=15\n";
    }
    return s;
}

bool PlayLayerContent::writeAll(const std::string& folder)
{
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    bool ok = true;
    const AtlasSheet s = sheet();
    ok = writeFileText(dir + s.name() + ".plist", s.plistText()) && ok;
    const std::vector<unsigned char> sheetBytes = encodePng(s.image());
    ok = !sheetBytes.empty() && writeFileBytes(dir + s.name() + ".png", sheetBytes) && ok;
    for (int number = 1; number <= 3; ++number) {
        // The page name inside the font text is built by the same pattern, so both places must
        // change together or the font will name a page that does not exist.
        const std::string name = "Font_Godo_F" + std::to_string(number);
        ok = writeFileText(dir + name + ".fnt", multiplierFontText(number)) && ok;
        const std::vector<unsigned char> bytes = encodePng(multiplierFontPage(number));
        // "&& ok" comes last so that each file is attempted even after a failure, while the result
        // stays false.
        ok = !bytes.empty() && writeFileBytes(dir + name + ".png", bytes) && ok;
    }
    return ok;
}

}  // namespace content
