#include "tools/content_generator/EndScreenPictures.h"

#include <cmath>
#include <vector>

namespace content {

namespace {

constexpr Rgba kBoxWood{170, 100, 40, 255};
constexpr Rgba kBoxEdge{90, 50, 20, 255};
constexpr Rgba kBoxGold{250, 210, 70, 255};
constexpr Rgba kShine{255, 240, 150, 160};
constexpr Rgba kBubble{250, 250, 255, 255};
constexpr Rgba kBubbleEdge{60, 90, 170, 255};

}  // namespace

Canvas EndScreenPictures::rewardBox()
{
    constexpr int s = 64;
    Canvas c(s, s);
    // The wood sits 3 pixels inside the edge colour: 54 x 42 at (5, 17) within 60 x 48 at (2, 14).
    c.fillRoundedRect(2, 14, s - 4, s - 16, 6, kBoxEdge);
    c.fillRoundedRect(5, 17, s - 10, s - 22, 4, kBoxWood);
    // The lid, a little wider than the box.
    c.fillRoundedRect(0, 6, s, 14, 4, kBoxEdge);
    c.fillRoundedRect(3, 9, s - 6, 8, 3, kBoxWood);
    // The gold band and the lock.
    c.fillRect(s / 2 - 5, 6, 10, s - 8, kBoxGold);
    c.fillRoundedRect(s / 2 - 8, 18, 16, 14, 3, kBoxEdge);
    c.fillRoundedRect(s / 2 - 6, 20, 12, 10, 2, kBoxGold);
    return c;
}

Canvas EndScreenPictures::resultShine()
{
    constexpr int s = 128;
    constexpr int rays = 12;
    constexpr double kPi = 3.14159265358979323846;
    Canvas c(s, s);
    constexpr int centre = s / 2;
    // Twelve thin triangles from the centre; the corners are rounded to whole pixels before filling, so
    // the picture is the same on every machine.
    for (int i = 0; i < rays; ++i) {
        const double a = 2.0 * kPi * i / rays;
        const double half = kPi / (rays * 2.5);
        // A constant: the lambda reads it without capturing it.
        const auto corner = [](const double angle, const double radius) {
            return PixelPoint{centre + static_cast<int>(std::lround(radius * std::cos(angle))),
                              centre + static_cast<int>(std::lround(radius * std::sin(angle)))};
        };
        c.fillPolygon({{centre, centre}, corner(a - half, centre - 2), corner(a + half, centre - 2)}, kShine);
    }
    c.fillEllipse(centre - 14, centre - 14, 28, 28, kShine);
    return c;
}

Canvas EndScreenPictures::boastMark()
{
    constexpr int w = 40;
    constexpr int h = 36;
    Canvas c(w, h);
    c.fillRoundedRect(0, 0, w, h - 8, 8, kBubbleEdge);
    c.fillRoundedRect(2, 2, w - 4, h - 12, 6, kBubble);
    // The tail starts at row 26, where the inner bubble ends, so it merges with the 2-pixel border
    // and runs down to the bottom at 36.
    c.fillPolygon({{8, h - 10}, {18, h - 10}, {6, h}}, kBubbleEdge);
    c.fillStar(w / 2 - 8, 4, 16, 16, kBoxGold);
    return c;
}

void EndScreenPictures::addTo(AtlasSheet& sheet)
{
    sheet.add("RewardBox", rewardBox());
    sheet.add("ResultShine", resultShine());
    sheet.add("BoastMark", boastMark());
}

}  // namespace content
