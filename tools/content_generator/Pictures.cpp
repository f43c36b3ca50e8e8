/*
 * Builds the game's tiles, bombs, icons, cards, bars and buttons as canvases made of flat shapes.
 * Each public function starts a new canvas, paints it from back to front and returns it, so the
 * order of the fills is part of the picture. Shared helpers shade one base colour into border,
 * highlight and symbol, and make a border by laying a smaller shape on a larger one. Numbers out
 * of range fall back to a default look instead of failing. No state is kept, so the functions can
 * be called in any order.
 */
#include "tools/content_generator/Pictures.h"

#include <array>
#include <cstddef>
#include <string>

#include "tools/content_generator/PixelFont.h"

namespace content::pictures {

namespace {

// Towards white or black by a share in thousandths.
Rgba lighter(const Rgba c, const int perMille)
{
    // Moves a channel over a share of its distance to 255: 60 at 550 gives 60 + 195 * 550 / 1000 =
    // 167. Shares from 0 to 1000 keep the result within a byte; a larger one would wrap in the
    // cast.
    auto up = [perMille](const int v) { return static_cast<std::uint8_t>(v + (255 - v) * perMille / 1000); };
    return Rgba{up(c.r), up(c.g), up(c.b), c.a};
}

Rgba darker(const Rgba c, const int perMille)
{
    // Takes a share of the channel away: 220 at 450 gives 220 - 99 = 121. A share of 1000 reaches
    // black. Alpha is left as it was, here and in lighter().
    auto down = [perMille](const int v) { return static_cast<std::uint8_t>(v - v * perMille / 1000); };
    return Rgba{down(c.r), down(c.g), down(c.b), c.a};
}

constexpr std::array<Rgba, 5> kBlockColours = {{
    {220, 60, 60, 255},   // 1 red
    {60, 120, 230, 255},  // 2 blue
    {60, 180, 80, 255},   // 3 green
    {240, 200, 40, 255},  // 4 yellow
    {160, 80, 210, 255},  // 5 purple
}};

Rgba blockColour(const int colour)
{
    // Colours count from 1 and the table from 0, so 5 reads entry 4. Any number outside 1 to 5
    // gives red, which keeps the index inside the table.
    const int i = colour >= 1 && colour <= 5 ? colour - 1 : 0;
    return kBlockColours[static_cast<std::size_t>(i)];
}

constexpr Rgba kGold{240, 190, 40, 255};
constexpr Rgba kNavy{30, 50, 110, 255};

// A filled shape inside a border of the given colour.
void borderedRoundedRect(Canvas& c, const int x, const int y, const int w, const int h, const int radius,
                         const int borderPx, const Rgba fill, const Rgba border)
{
    c.fillRoundedRect(x, y, w, h, radius, border);
    // The inner radius shrinks with the border so that the corners stay evenly thick. There is no
    // clamp, so a caller must pass a radius no smaller than the border.
    c.fillRoundedRect(x + borderPx, y + borderPx, w - 2 * borderPx, h - 2 * borderPx, radius - borderPx,
                      fill);
}

void borderedEllipse(Canvas& c, const int x, const int y, const int w, const int h, const int borderPx,
                     const Rgba fill, const Rgba border)
{
    c.fillEllipse(x, y, w, h, border);
    c.fillEllipse(x + borderPx, y + borderPx, w - 2 * borderPx, h - 2 * borderPx, fill);
}

// A rounded outline with nothing inside.
void roundedRing(Canvas& c, const int x, const int y, const int w, const int h, const int radius,
                 const int borderPx, const Rgba colour)
{
    // The ring is a full shape whose middle is then painted transparent. This relies on fills
    // replacing pixels instead of blending, and it wipes whatever was already inside, so draw the
    // ring before its contents.
    c.fillRoundedRect(x, y, w, h, radius, colour);
    c.fillRoundedRect(x + borderPx, y + borderPx, w - 2 * borderPx, h - 2 * borderPx, radius - borderPx,
                      kTransparent);
}

// The five shapes that tell the block colours apart without their colour.
void blockSymbol(Canvas& c, const int colour, const Rgba ink)
{
    constexpr int kBox = 18;
    // The symbol box is centred: (44 - 18) / 2 = 13, so it spans 13 to 31. The literal 22 in the
    // polygons is the middle of a 44 px tile and has to change along with kBlockPx.
    const int o = (kBlockPx - kBox) / 2;
    switch (colour) {
        case 1:
            c.fillEllipse(o, o, kBox, kBox, ink);
            break;
        case 2:
            c.fillPolygon({{22, o}, {o + kBox, 22}, {22, o + kBox}, {o, 22}}, ink);
            break;
        case 3:
            c.fillPolygon({{22, o}, {o + kBox, o + kBox - 2}, {o, o + kBox - 2}}, ink);
            break;
        case 4:
            c.fillRect(o + 1, o + 1, kBox - 2, kBox - 2, ink);
            break;
        default:
            // Colour 5 and every number without a case of its own end here. The star gets a box 1
            // px larger on each side than the circle's.
            c.fillStar(o - 1, o - 1, kBox + 2, kBox + 2, ink);
            break;
    }
}

Canvas tile(const Rgba fill, const Rgba border)
{
    Canvas c(kBlockPx, kBlockPx);
    // The tile is 42 px wide inside its 44 px canvas, which leaves a 1 px transparent margin. With
    // a 3 px border the fill begins at 4, so the light band at y 5 lies just below the border.
    borderedRoundedRect(c, 1, 1, kBlockPx - 2, kBlockPx - 2, 8, 3, fill, border);
    // A light band along the top edge gives the tile some depth.
    c.fillRect(8, 5, kBlockPx - 16, 3, lighter(fill, 350));
    return c;
}

// Item symbols inside a square box of side s at (x, y).
void itemSymbol(Canvas& c, const int number, const int x, const int y, const int s)
{
    // Shapes are laid out on a 32 x 32 grid and scaled to the side s, rounding down. For an icon
    // (x 6, y 5, s 28) the grid point (30, 2) becomes (6 + 26, 5 + 1) = (32, 6); with s 32 the
    // grid maps one to one.
    const auto at = [x, y, s](const int fx, const int fy) {
        return PixelPoint{x + fx * s / 32, y + fy * s / 32};
    };
    // The same scaling for lengths, without the offset. At s 28 a length of 2 becomes 56 / 32 = 1
    // px, so the thinnest strokes still show; at a side below 16 they would vanish.
    const auto box = [s](const int v) { return v * s / 32; };
    switch (number) {
        case 1:  // meteor: a ball with its tail
            c.fillPolygon({at(30, 2), at(21, 17), at(15, 11)}, Rgba{255, 220, 80, 255});
            c.fillPolygon({at(26, 1), at(19, 16), at(13, 10)}, Rgba{255, 160, 40, 255});
            // Painted after both tails so that the ball lies over their wide ends.
            c.fillEllipse(x + box(3), y + box(11), box(18), box(18), Rgba{230, 90, 30, 255});
            c.fillEllipse(x + box(7), y + box(15), box(6), box(6), Rgba{255, 190, 120, 255});
            break;
        case 2:  // black hole: a dark core in a violet ring
            c.fillEllipse(x + box(2), y + box(2), box(28), box(28), Rgba{150, 70, 220, 255});
            c.fillEllipse(x + box(6), y + box(6), box(20), box(20), Rgba{70, 20, 110, 255});
            c.fillEllipse(x + box(10), y + box(10), box(12), box(12), Rgba{10, 0, 20, 255});
            break;
        case 3:  // laser: two beams across
            c.fillRect(x + box(1), y + box(13), box(30), box(6), Rgba{255, 40, 60, 255});
            c.fillRect(x + box(13), y + box(1), box(6), box(30), Rgba{255, 40, 60, 255});
            // The white cores come after both red beams; drawn in between, the first core would be
            // cut by the second beam at the crossing.
            c.fillRect(x + box(3), y + box(15), box(26), box(2), kWhite);
            c.fillRect(x + box(15), y + box(3), box(2), box(26), kWhite);
            break;
        case 4:  // paint: three drops of colour
            c.fillEllipse(x + box(9), y + box(2), box(14), box(14), Rgba{240, 60, 60, 255});
            c.fillEllipse(x + box(2), y + box(16), box(14), box(14), Rgba{60, 200, 80, 255});
            c.fillEllipse(x + box(16), y + box(16), box(14), box(14), Rgba{60, 120, 240, 255});
            break;
        case 5:  // nuclear: three dark blades on yellow
            c.fillEllipse(x + box(1), y + box(1), box(30), box(30), Rgba{250, 220, 30, 255});
            c.fillPolygon({at(16, 16), at(10, 4), at(22, 4)}, Rgba{30, 30, 30, 255});
            c.fillPolygon({at(16, 16), at(28, 20), at(22, 28)}, Rgba{30, 30, 30, 255});
            c.fillPolygon({at(16, 16), at(10, 28), at(4, 20)}, Rgba{30, 30, 30, 255});
            // The blades all meet in the point (16, 16); this hub has their colour and joins them
            // into one shape.
            c.fillEllipse(x + box(13), y + box(13), box(6), box(6), Rgba{30, 30, 30, 255});
            break;
        case 6:  // time: a clock face
            borderedEllipse(c, x + box(2), y + box(2), box(28), box(28), box(3), kWhite,
                            Rgba{40, 40, 60, 255});
            // The two hands overlap around the centre (16, 16), one going up and one to the right,
            // so the clock shows three.
            c.fillRect(x + box(15), y + box(7), box(2), box(10), Rgba{40, 40, 60, 255});
            c.fillRect(x + box(15), y + box(15), box(9), box(2), Rgba{40, 40, 60, 255});
            break;
        case 7:  // fever fast: a lightning bolt
            c.fillPolygon({at(19, 1), at(6, 18), at(15, 18), at(11, 31), at(26, 12), at(17, 12), at(22, 1)},
                          Rgba{255, 230, 40, 255});
            break;
        case 8:  // an ice cube
            c.fillPolygon({at(16, 2), at(30, 16), at(16, 30), at(2, 16)}, Rgba{170, 230, 255, 255});
            c.fillPolygon({at(16, 8), at(24, 16), at(16, 24), at(8, 16)}, kWhite);
            break;
        case 9:  // an hourglass
            c.fillPolygon({at(6, 3), at(26, 3), at(16, 16)}, Rgba{250, 240, 200, 255});
            c.fillPolygon({at(16, 16), at(26, 29), at(6, 29)}, Rgba{240, 190, 60, 255});
            c.fillRect(x + box(5), y + box(1), box(22), box(3), Rgba{120, 70, 30, 255});
            c.fillRect(x + box(5), y + box(28), box(22), box(3), Rgba{120, 70, 30, 255});
            break;
        default:  // a shield
            // Reached by number 10 and by any number without a case. The blue inner shape leaves
            // the pale one visible as a rim.
            c.fillPolygon({at(4, 3), at(28, 3), at(28, 16), at(16, 30), at(4, 16)}, Rgba{230, 230, 240, 255});
            c.fillPolygon({at(8, 7), at(24, 7), at(24, 16), at(16, 25), at(8, 16)}, Rgba{60, 90, 200, 255});
            break;
    }
}

// Entry n - 1 belongs to symbol n in itemSymbol(), so the two must be kept in the same order.
constexpr std::array<Rgba, 10> kIconBackgrounds = {{
    {120, 60, 30, 255},    // 1 meteor
    {60, 40, 90, 255},     // 2 black hole
    {40, 40, 50, 255},     // 3 laser
    {235, 225, 200, 255},  // 4 paint
    {70, 70, 70, 255},     // 5 nuclear
    {90, 170, 220, 255},   // 6 time
    {200, 60, 40, 255},    // 7 fever fast
    {50, 110, 170, 255},   // 8
    {110, 150, 60, 255},   // 9
    {40, 140, 140, 255},   // 10
}};

Canvas iconBase(const Rgba background)
{
    Canvas c(kItemIconPx, kItemIconPx);
    borderedRoundedRect(c, 0, 0, kItemIconPx, kItemIconPx, 8, 2, background, darker(background, 450));
    return c;
}

Canvas button(const int w, const int h, const Rgba colour)
{
    Canvas c(w, h);
    borderedRoundedRect(c, 0, 0, w, h, h / 3, 2, colour, darker(colour, 400));
    c.fillRect(h / 3, 4, w - 2 * (h / 3), 2, lighter(colour, 400));
    return c;
}

Canvas card(const Rgba fill, const Rgba border)
{
    Canvas c(66, 76);
    borderedRoundedRect(c, 0, 0, 66, 76, 8, 2, fill, border);
    // The lower plate holds the count or the price.
    c.fillRoundedRect(6, 56, 54, 14, 4, lighter(border, 700));
    return c;
}

Canvas bar(const int w, const int h, const Rgba colour)
{
    Canvas c(w, h);
    // A radius of half the height makes both ends round. The highlight spans the straight part
    // between them, 120 - 14 = 106 px for the fever gauge, so the width must exceed the height.
    c.fillRoundedRect(0, 0, w, h, h / 2, colour);
    c.fillRect(h / 2, 2, w - h, 2, lighter(colour, 450));
    return c;
}

}  // namespace

Canvas transparentBlock()
{
    // Returned with nothing drawn on it; this depends on a new canvas starting out transparent.
    return Canvas(kBlockPx, kBlockPx);
}

Canvas block(const int colour)
{
    const Rgba fill = blockColour(colour);
    // Border and symbol are both derived from the fill, so a change in the colour table carries
    // through. Red (220, 60, 60) gets the border (121, 33, 33) and the symbol (239, 167, 167).
    Canvas c = tile(fill, darker(fill, 450));
    blockSymbol(c, colour, lighter(fill, 550));
    return c;
}

Canvas blockUnderItem(const int colour)
{
    // The fill is 15 percent darker than the normal block (red 220 becomes 187) and has no symbol,
    // so a mark laid on top does not compete with one.
    const Rgba fill = darker(blockColour(colour), 150);
    return tile(fill, darker(fill, 450));
}

Canvas selectedBlock(const int colour)
{
    // Keeps the block's symbol and hue but lightens the fill by 300 thousandths and turns border
    // and symbol white, so the colour can still be told while selected.
    const Rgba fill = lighter(blockColour(colour), 300);
    Canvas c = tile(fill, kWhite);
    blockSymbol(c, colour, kWhite);
    return c;
}

Canvas blockBackEffect()
{
    Canvas c(kBlockPx, kBlockPx);
    c.fillStar(0, 0, kBlockPx, kBlockPx, Rgba{255, 240, 150, 255});
    c.fillEllipse(12, 14, 20, 20, Rgba{255, 255, 230, 255});
    return c;
}

Canvas bomb(const BombLook look, const bool gold)
{
    Canvas c(kBlockPx, kBlockPx);
    // An exploding bomb is just two nested bursts, so it returns before any fuse or body is drawn.
    // The gold flag still changes its colours.
    if (look == BombLook::Exploding) {
        c.fillStar(0, 0, kBlockPx, kBlockPx, gold ? Rgba{255, 220, 60, 255} : Rgba{255, 130, 30, 255});
        c.fillStar(9, 9, 26, 26, gold ? kWhite : Rgba{255, 230, 90, 255});
        return c;
    }
    Rgba body = gold ? kGold : Rgba{55, 55, 65, 255};
    if (look == BombLook::Hurry) {
        body = gold ? Rgba{235, 120, 30, 255} : Rgba{160, 30, 30, 255};
    }
    // The fuse and its spark, then the body over the fuse's foot.
    c.fillRect(26, 5, 4, 9, Rgba{120, 80, 40, 255});
    c.fillStar(25, 0, 10, 10, Rgba{255, 220, 60, 255});
    borderedEllipse(c, 5, 8, 34, 34, 2, body, darker(body, 500));
    c.fillEllipse(11, 14, 8, 6, lighter(body, 600));
    return c;
}

Canvas frozenBomb()
{
    Canvas c(kBlockPx, kBlockPx);
    const Rgba ice{150, 210, 240, 255};
    // Fuse and body have the same place and size as in bomb(), so swapping the two pictures does
    // not make the bomb jump. There is no spark here.
    c.fillRect(26, 5, 4, 9, Rgba{120, 150, 170, 255});
    borderedEllipse(c, 5, 8, 34, 34, 2, ice, darker(ice, 400));
    // A snowflake: three strokes through the centre.
    c.fillRect(21, 13, 2, 24, kWhite);
    c.fillRect(10, 24, 24, 2, kWhite);
    // The two diagonals cross the upright and the level bar, which gives the flake eight arms.
    c.fillPolygon({{13, 16}, {15, 16}, {31, 32}, {29, 32}}, kWhite);
    c.fillPolygon({{29, 16}, {31, 16}, {15, 32}, {13, 32}}, kWhite);
    return c;
}

Canvas blockItemMark(const int mark)
{
    Canvas c(kBlockOverlayPx, kBlockOverlayPx);
    // The box fills the whole canvas, so the symbol's 32-unit grid is used at its full size. The
    // mark is passed on unchecked, and an unlisted one shows the shield.
    itemSymbol(c, mark, 0, 0, kBlockOverlayPx);
    return c;
}

Canvas itemIcon(const int number)
{
    const int i = number >= 1 && number <= 10 ? number - 1 : 0;
    Canvas c = iconBase(kIconBackgrounds[static_cast<std::size_t>(i)]);
    // Background, symbol and printed number all come from the corrected index, so they agree even
    // for bad input: 0 or 11 gives a complete icon 1.
    itemSymbol(c, i + 1, 6, 5, 28);
    // The item's number in the corner tells icons apart at a glance.
    const std::string digits = std::to_string(i + 1);
    const int w = PixelFont::textWidthPx(digits, 1);
    // The plate leaves 1 px round the text on every side: it is w + 2 wide and 7 + 2 high, and it
    // ends 3 px from the right edge whatever the number of digits.
    c.fillRect(kItemIconPx - w - 5, kItemIconPx - 11, w + 2, 9, kBlack);
    PixelFont::draw(c, digits, kItemIconPx - w - 4, kItemIconPx - 10, 1, kWhite);
    return c;
}

Canvas lockedItemMark()
{
    // Laid over an icon at partial opacity: a padlock on a dark veil.
    Canvas c(kItemIconPx, kItemIconPx);
    c.fillRoundedRect(0, 0, kItemIconPx, kItemIconPx, 8, Rgba{20, 20, 30, 160});
    const Rgba steel{200, 200, 210, 255};
    c.fillRoundedRect(12, 6, 16, 18, 8, steel);
    // The shackle's opening is painted in the veil's own colour and alpha, so it looks like a
    // hole. The lock's body, drawn next from y 18, covers the open lower ends.
    c.fillRoundedRect(16, 10, 8, 14, 4, Rgba{20, 20, 30, 160});
    borderedRoundedRect(c, 9, 18, 22, 16, 3, 2, Rgba{230, 180, 50, 255}, Rgba{130, 90, 20, 255});
    c.fillRect(19, 23, 2, 6, Rgba{60, 40, 10, 255});
    return c;
}

Canvas unknownItemIcon()
{
    Canvas c = iconBase(Rgba{150, 150, 160, 255});
    PixelFont::drawCentred(c, "?", 0, 0, kItemIconPx, kItemIconPx, 4, kWhite);
    return c;
}

Canvas coinsRewardIcon()
{
    Canvas c(kItemIconPx, kItemIconPx);
    const Rgba rim = darker(kGold, 400);
    for (int i = 0; i < 3; ++i) {
        // Drawn from the bottom up at y 24, 16 and 8. Each coin is 14 px high, so it overlaps the
        // one below by 6 px and the pile looks stacked; the upright coin then covers the top.
        borderedEllipse(c, 4, 24 - i * 8, 32, 14, 2, kGold, rim);
    }
    borderedEllipse(c, 8, 2, 24, 24, 2, lighter(kGold, 200), rim);
    PixelFont::drawCentred(c, "C", 8, 2, 24, 24, 2, rim);
    return c;
}

Canvas skullIcon()
{
    Canvas c(kItemIconPx, kItemIconPx);
    const Rgba bone{240, 240, 230, 255};
    const Rgba dark{40, 40, 40, 255};
    c.fillEllipse(4, 2, 32, 28, bone);
    c.fillRoundedRect(11, 22, 18, 14, 3, bone);
    c.fillEllipse(9, 11, 9, 9, dark);
    c.fillEllipse(22, 11, 9, 9, dark);
    c.fillPolygon({{20, 20}, {23, 25}, {17, 25}}, dark);
    // The three slits run down to y 36, the jaw's lower edge, and so divide it into teeth.
    c.fillRect(15, 30, 2, 6, dark);
    c.fillRect(19, 30, 2, 6, dark);
    c.fillRect(23, 30, 2, 6, dark);
    return c;
}

Canvas coinGiftIcon()
{
    Canvas c(kItemIconPx, kItemIconPx);
    borderedEllipse(c, 0, 0, kItemIconPx, kItemIconPx, 2, Rgba{60, 130, 220, 255}, kNavy);
    c.fillStar(6, 5, 28, 28, Rgba{255, 220, 50, 255});
    return c;
}

Canvas logo()
{
    Canvas c(240, 120);
    borderedRoundedRect(c, 0, 0, 240, 120, 20, 4, kNavy, Rgba{240, 200, 40, 255});
    PixelFont::drawCentred(c, "QUORVIX", 0, 14, 240, 40, 4, kWhite);
    for (int colour = 1; colour <= 5; ++colour) {
        const Rgba fill = blockColour(colour);
        // One tile per block colour, 30 px wide at a step of 36 px: x 35, 71, 107, 143 and 179,
        // which leaves gaps of 6 px.
        borderedRoundedRect(c, 35 + (colour - 1) * 36, 70, 30, 30, 6, 2, fill, darker(fill, 450));
    }
    return c;
}

Canvas coin()
{
    Canvas c(kItemIconPx, kItemIconPx);
    const Rgba rim = darker(kGold, 400);
    borderedEllipse(c, 0, 0, kItemIconPx, kItemIconPx, 3, kGold, rim);
    c.fillEllipse(6, 6, 28, 28, lighter(kGold, 250));
    PixelFont::drawCentred(c, "C", 0, 0, kItemIconPx, kItemIconPx, 3, rim);
    return c;
}

Canvas star()
{
    Canvas c(kItemIconPx, kItemIconPx);
    c.fillStar(0, 0, kItemIconPx, kItemIconPx, Rgba{200, 150, 20, 255});
    c.fillStar(5, 5, 30, 30, Rgba{255, 215, 50, 255});
    return c;
}

Canvas rowFrame()
{
    // White, so that the rows' tints show as they are.
    Canvas c(293, 50);
    borderedRoundedRect(c, 0, 0, 293, 50, 10, 2, kWhite, Rgba{200, 200, 200, 255});
    return c;
}

Canvas rankMedal(const int rank)
{
    static constexpr std::array<Rgba, 3> kMetals = {
        {{245, 200, 40, 255}, {200, 205, 215, 255}, {205, 130, 60, 255}}};
    // The corrected index picks the metal and also the printed digit, so a rank outside 1 to 3
    // gives a complete first-place medal.
    const int i = rank >= 1 && rank <= 3 ? rank - 1 : 0;
    const Rgba metal = kMetals[static_cast<std::size_t>(i)];
    Canvas c(32, 32);
    borderedEllipse(c, 0, 0, 32, 32, 3, metal, darker(metal, 450));
    PixelFont::drawCentred(c, std::to_string(i + 1), 0, 0, 32, 32, 3, darker(metal, 600));
    return c;
}

Canvas photoFrame()
{
    Canvas c(44, 44);
    // The 3 px ring leaves a transparent opening of 38 x 38 px for the photo.
    roundedRing(c, 0, 0, 44, 44, 6, 3, kNavy);
    return c;
}

Canvas starSendButton()
{
    Canvas c = button(56, 28, Rgba{245, 150, 40, 255});
    c.fillStar(18, 4, 20, 20, kWhite);
    return c;
}

Canvas itemCard()
{
    return card(Rgba{255, 250, 235, 255}, Rgba{80, 146, 216, 255});
}

Canvas userCard()
{
    Canvas c(293, 50);
    borderedRoundedRect(c, 0, 0, 293, 50, 10, 2, Rgba{225, 240, 255, 255}, Rgba{80, 146, 216, 255});
    return c;
}

Canvas cardSelection()
{
    // 2 px larger on each side than the 66 x 76 cards. With its 3 px line it overlaps a centred
    // card's edge by 1 px, so no gap shows between them.
    Canvas c(70, 80);
    roundedRing(c, 0, 0, 70, 80, 10, 3, Rgba{255, 210, 0, 255});
    return c;
}

Canvas lockedItemCard()
{
    // Uses the same card() shape as itemCard() with grey colours, so the two can be exchanged in
    // place.
    return card(Rgba{190, 190, 195, 255}, Rgba{110, 110, 120, 255});
}

Canvas inviteButton()
{
    Canvas c = button(56, 28, Rgba{70, 180, 80, 255});
    PixelFont::drawCentred(c, "INVITE", 0, 1, 56, 28, 1, kWhite);
    return c;
}

Canvas ownedItemMark()
{
    Canvas c(40, 16);
    borderedRoundedRect(c, 0, 0, 40, 16, 6, 2, kWhite, Rgba{80, 146, 216, 255});
    return c;
}

Canvas feverGauge(const int level)
{
    static constexpr std::array<Rgba, 3> kLevels = {
        {{250, 210, 40, 255}, {250, 140, 30, 255}, {230, 50, 40, 255}}};
    // The levels go from yellow through orange to red; a level outside 1 to 3 shows the first.
    const int i = level >= 1 && level <= 3 ? level - 1 : 0;
    return bar(120, 14, kLevels[static_cast<std::size_t>(i)]);
}

Canvas topCoinIcon()
{
    Canvas c(24, 24);
    const Rgba rim = darker(kGold, 400);
    borderedEllipse(c, 0, 0, 24, 24, 2, kGold, rim);
    PixelFont::drawCentred(c, "C", 0, 0, 24, 24, 2, rim);
    return c;
}

Canvas topLevelIcon()
{
    Canvas c(28, 28);
    c.fillStar(0, 0, 28, 28, Rgba{255, 215, 50, 255});
    return c;
}

// Background, bar and mask are three layers of the same 120 x 14 px, so a change of size must be
// made in all of them. This layer and the bar have square corners; the rounding comes from the
// mask.
Canvas expBarBack()
{
    Canvas c(120, 14);
    c.fill(Rgba{40, 40, 60, 255});
    return c;
}

Canvas expBar()
{
    Canvas c(120, 14);
    c.fill(Rgba{80, 200, 90, 255});
    c.fillRect(0, 2, 120, 2, Rgba{170, 240, 170, 255});
    return c;
}

Canvas expBarMask()
{
    // Opaque where the bar is to be cut away: outside a rounded outline.
    Canvas c(120, 14);
    c.fill(kBlack);
    c.fillRoundedRect(0, 0, 120, 14, 7, kTransparent);
    return c;
}

Canvas coinChargeButton()
{
    Canvas c = button(28, 28, Rgba{70, 180, 80, 255});
    PixelFont::drawCentred(c, "+", 0, 1, 28, 28, 3, kWhite);
    return c;
}

Canvas pauseButton()
{
    Canvas c = button(36, 36, Rgba{60, 110, 200, 255});
    // Two bars of 5 x 16 px, with 11 px free to the left and right and 10 px above and below.
    c.fillRect(11, 10, 5, 16, kWhite);
    c.fillRect(20, 10, 5, 16, kWhite);
    return c;
}

Canvas remixButton()
{
    // Two arrows chasing each other round a circle: the board is shuffled.
    constexpr Rgba kOrange{230, 130, 40, 255};
    Canvas c = button(44, 36, kOrange);
    // The circle is filled with the button's own orange, so just its 3 px white outline is seen.
    borderedEllipse(c, 10, 6, 24, 24, 3, kOrange, kWhite);
    c.fillPolygon({{30, 10}, {38, 14}, {30, 20}}, kWhite);
    // This arrowhead is the first one turned half round the circle's centre (22, 18): the tip (38,
    // 14) becomes (6, 22).
    c.fillPolygon({{14, 26}, {6, 22}, {14, 16}}, kWhite);
    return c;
}

Canvas pausePopup()
{
    Canvas c(220, 200);
    borderedRoundedRect(c, 0, 0, 220, 200, 16, 3, Rgba{36, 48, 86, 240}, Rgba{150, 180, 240, 255});
    return c;
}

Canvas pausePopupButton()
{
    return button(160, 40, Rgba{70, 160, 90, 255});
}

Canvas loadingIcon(const int number)
{
    // The number is corrected first, so fill, shape and printed digit belong together; anything
    // outside 1 to 5 gives icon 1.
    const int n = number >= 1 && number <= 5 ? number : 1;
    const Rgba fill = blockColour(n);
    const Rgba border = darker(fill, 450);
    constexpr int s = kLoadingIconPx;
    Canvas c(s, s);
    switch (n) {
        case 1:
            borderedEllipse(c, 2, 2, s - 4, s - 4, 4, fill, border);
            break;
        case 2:
            c.fillPolygon({{s / 2, 0}, {s, s / 2}, {s / 2, s}, {0, s / 2}}, border);
            // Moving the corners in by 6 px leaves a slanted border of about 4 px (6 / 1.41),
            // which matches the 4 px border of the circle and the square.
            c.fillPolygon({{s / 2, 6}, {s - 6, s / 2}, {s / 2, s - 6}, {6, s / 2}}, fill);
            break;
        case 3:
            c.fillPolygon({{s / 2, 0}, {s, s - 4}, {0, s - 4}}, border);
            c.fillPolygon({{s / 2, 9}, {s - 8, s - 8}, {8, s - 8}}, fill);
            break;
        case 4:
            borderedRoundedRect(c, 2, 2, s - 4, s - 4, 12, 4, fill, border);
            break;
        default:
            c.fillStar(0, 0, s, s, border);
            c.fillStar(6, 6, s - 12, s - 12, fill);
            break;
    }
    // The triangle is narrow at the top, so its digit is moved 8 px down to where the shape is
    // wider.
    PixelFont::drawCentred(c, std::to_string(n), 0, n == 3 ? 8 : 0, s, s, 3, kWhite);
    return c;
}

}  // namespace content::pictures
