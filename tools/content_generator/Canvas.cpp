/*
 * Paints solid shapes into a buffer of four bytes per pixel, deciding coverage with whole-number
 * tests. Rectangles, ellipses and pasted pictures loop over their own area, while polygons and
 * stars become corner lists in half pixels that are tested against every pixel of the canvas. All
 * of them end in setPixel, which drops whatever falls outside, so a shape may hang over the edge.
 * A later shape replaces the pixels of an earlier one, so callers paint from back to front.
 */
#include "tools/content_generator/Canvas.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace content {

namespace {

// Coverage is decided in half pixels: a pixel's centre (x + 0.5, y + 0.5)
// is (2x + 1, 2y + 1), so every test stays in whole numbers.
bool polygonCovers(const std::vector<PixelPoint>& halfCorners, const std::int64_t cx, const std::int64_t cy)
{
    bool covered = false;
    const std::size_t n = halfCorners.size();
    // j trails i by one and starts at the last corner, so the closing edge from last to first is
    // tested like the others.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const std::int64_t x1 = halfCorners[j].x;
        const std::int64_t y1 = halfCorners[j].y;
        const std::int64_t x2 = halfCorners[i].x;
        const std::int64_t y2 = halfCorners[i].y;
        // An edge counts only if its ends lie on different sides of the centre's row, an end
        // exactly on the row going with the smaller y values. This skips horizontal edges and
        // keeps a corner shared by two edges from being counted twice where the outline passes
        // through the row.
        if ((y1 > cy) == (y2 > cy)) {
            continue;
        }
        // Does the edge cross the ray from the centre to the right?
        const std::int64_t lhs = (cx - x1) * (y2 - y1);
        // The test is cx < x1 + (cy - y1) * (x2 - x1) / (y2 - y1), multiplied out to avoid the
        // division; a negative y2 - y1 turns the comparison round. For the edge (4, 0) to (4, 8)
        // and the centre (1, 3), lhs is -24 and rhs is 0, so the edge lies to the right and flips
        // the result.
        const std::int64_t rhs = (cy - y1) * (x2 - x1);
        if (y2 > y1 ? lhs < rhs : lhs > rhs) {
            covered = !covered;
        }
    }
    return covered;
}

void fillHalfPolygon(Canvas& canvas, const std::vector<PixelPoint>& halfCorners, const Rgba colour)
{
    // Fewer than three corners enclose no area, so nothing is painted.
    if (halfCorners.size() < 3) {
        return;
    }
    // The whole canvas is scanned, not just the polygon's surroundings, so the cost grows with
    // canvas area times corner count.
    for (int y = 0; y < canvas.heightPx(); ++y) {
        for (int x = 0; x < canvas.widthPx(); ++x) {
            if (polygonCovers(halfCorners, 2 * x + 1, 2 * y + 1)) {
                canvas.setPixel(x, y, colour);
            }
        }
    }
}

}  // namespace

// Negative sizes become 0, which gives an empty canvas where reads are transparent and writes are
// dropped. m_pixels is sized from the two clamped members, so they must stay declared before it in
// the class.
Canvas::Canvas(const int widthPx, const int heightPx)
    : m_widthPx(std::max(widthPx, 0)),
      m_heightPx(std::max(heightPx, 0)),
      m_pixels(static_cast<std::size_t>(m_widthPx) * static_cast<std::size_t>(m_heightPx) * 4u, 0)
{
}

Rgba Canvas::pixel(const int x, const int y) const
{
    // Reading outside the canvas is allowed and never touches the buffer.
    if (!inside(x, y)) {
        return kTransparent;
    }
    // Four bytes per pixel, row by row: on a canvas 10 wide, pixel (3, 2) starts at (2 * 10 + 3) *
    // 4 = 92.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_widthPx) + static_cast<std::size_t>(x)) *
        4u;
    return Rgba{m_pixels[at], m_pixels[at + 1], m_pixels[at + 2], m_pixels[at + 3]};
}

void Canvas::setPixel(const int x, const int y, const Rgba colour)
{
    if (!inside(x, y)) {
        return;
    }
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_widthPx) + static_cast<std::size_t>(x)) *
        4u;
    // A transparent pixel is stored as all zeros, whatever colour was asked.
    const bool clear = colour.a == 0;
    // Painting {9, 9, 9, 0} thus leaves the same four zero bytes as a pixel that was never
    // painted.
    m_pixels[at] = clear ? 0 : colour.r;
    m_pixels[at + 1] = clear ? 0 : colour.g;
    m_pixels[at + 2] = clear ? 0 : colour.b;
    m_pixels[at + 3] = colour.a;
}

void Canvas::fill(const Rgba colour)
{
    fillRect(0, 0, m_widthPx, m_heightPx, colour);
}

void Canvas::fillRect(const int x, const int y, const int widthPx, const int heightPx, const Rgba colour)
{
    // A zero or negative size paints nothing; fillRoundedRect relies on this when its middle part
    // vanishes.
    for (int py = y; py < y + heightPx; ++py) {
        for (int px = x; px < x + widthPx; ++px) {
            setPixel(px, py, colour);
        }
    }
}

void Canvas::fillRoundedRect(const int x, const int y, const int widthPx, const int heightPx,
                             const int radiusPx, const Rgba colour)
{
    // The radius is cut to half the shorter side, so opposite corners cannot overlap: a 40 x 12
    // rectangle asked for radius 10 gets 6.
    const int r = std::clamp(radiusPx, 0, std::min(widthPx, heightPx) / 2);
    if (r == 0) {
        fillRect(x, y, widthPx, heightPx, colour);
        return;
    }
    // Two crossing rectangles cover everything but the four r x r corner squares, and a circle of
    // diameter 2r rounds each of those. The pieces overlap, which does not show even in a
    // translucent colour because pixels are replaced, not blended.
    fillRect(x + r, y, widthPx - 2 * r, heightPx, colour);
    fillRect(x, y + r, widthPx, heightPx - 2 * r, colour);
    const int d = 2 * r;
    fillEllipse(x, y, d, d, colour);
    fillEllipse(x + widthPx - d, y, d, d, colour);
    fillEllipse(x, y + heightPx - d, d, d, colour);
    fillEllipse(x + widthPx - d, y + heightPx - d, d, d, colour);
}

void Canvas::fillEllipse(const int x, const int y, const int widthPx, const int heightPx, const Rgba colour)
{
    if (widthPx <= 0 || heightPx <= 0) {
        return;
    }
    // In half pixels the centre is (2x + w, 2y + h) and the half-axes are w and h.
    const std::int64_t w = widthPx;
    const std::int64_t h = heightPx;
    // The ellipse equation dx²/w² + dy²/h² <= 1, multiplied out by w²h². For a 4 x 4 circle at the
    // origin the limit is 256: pixel (0, 0) gives 288 and stays out, pixel (1, 0) gives 160 and is
    // painted.
    const std::int64_t limit = w * w * h * h;
    for (int py = y; py < y + heightPx; ++py) {
        for (int px = x; px < x + widthPx; ++px) {
            const std::int64_t dx = 2 * px + 1 - (2 * static_cast<std::int64_t>(x) + w);
            const std::int64_t dy = 2 * py + 1 - (2 * static_cast<std::int64_t>(y) + h);
            if (dx * dx * h * h + dy * dy * w * w <= limit) {
                setPixel(px, py, colour);
            }
        }
    }
}

void Canvas::fillPolygon(const std::vector<PixelPoint>& corners, const Rgba colour)
{
    std::vector<PixelPoint> half;
    half.reserve(corners.size());
    for (const PixelPoint& p : corners) {
        // Doubled corners are even and pixel centres are odd, so no centre is ever level with a
        // corner here.
        half.push_back(PixelPoint{2 * p.x, 2 * p.y});
    }
    fillHalfPolygon(*this, half, colour);
}

void Canvas::fillStar(const int x, const int y, const int widthPx, const int heightPx, const Rgba colour)
{
    // The ten corners on the unit circle, in thousandths, from the top point
    // clockwise; odd corners are the inner ones.
    static constexpr std::array<PixelPoint, 10> kUnit = {{{0, -1000},
                                                          {588, -809},
                                                          {951, -309},
                                                          {951, 309},
                                                          {588, 809},
                                                          {0, 1000},
                                                          {-588, 809},
                                                          {-951, 309},
                                                          {-951, -309},
                                                          {-588, -809}}};
    // The inner corners lie at 0.4 of the outer radius, which sets how slim the points are.
    constexpr int kInnerPerMille = 400;
    // Half-pixel centre and radii; the star's points reach the rectangle's
    // top and sides, and its lower points sit at 0.81 of the radius.
    const int cx = 2 * x + widthPx;
    const int cy = 2 * y + heightPx;
    std::vector<PixelPoint> half;
    half.reserve(kUnit.size());
    for (std::size_t i = 0; i < kUnit.size(); ++i) {
        const int perMille = (i % 2 == 0) ? 1000 : kInnerPerMille;
        // The division cuts towards zero, so left and right corners mirror each other. For a width
        // of 20, corner 2 lies 951 * 20 * 1000 / 1000000 = 19 half pixels from the centre. The
        // product is an int, which holds for sides up to 2147 pixels.
        half.push_back(PixelPoint{cx + kUnit[i].x * widthPx * perMille / 1000000,
                                  cy + kUnit[i].y * heightPx * perMille / 1000000});
    }
    fillHalfPolygon(*this, half, colour);
}

void Canvas::paste(const Canvas& picture, const int x, const int y)
{
    for (int py = 0; py < picture.heightPx(); ++py) {
        for (int px = 0; px < picture.widthPx(); ++px) {
            // Transparent pixels are copied too, so they erase what lay beneath them.
            setPixel(x + px, y + py, picture.pixel(px, py));
        }
    }
}

}  // namespace content
