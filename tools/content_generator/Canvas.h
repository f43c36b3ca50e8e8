#pragma once

#include <cstdint>
#include <vector>

namespace content {

// A straight (not premultiplied) RGBA colour.
struct Rgba
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

inline constexpr Rgba kTransparent{0, 0, 0, 0};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};

// A point in whole pixels, origin at the top-left corner, y down.
struct PixelPoint
{
    int x = 0;
    int y = 0;
};

// A picture in memory, rows from the top down, transparent when made.
//
// Every shape paints the pixels whose centres it covers and replaces what
// was there (no blending), and all coverage tests use whole numbers, so the
// same calls give the same pixels on every machine and compiler.
class Canvas
{
public:
    Canvas(int widthPx, int heightPx);

    int widthPx() const { return m_widthPx; }
    int heightPx() const { return m_heightPx; }
    // widthPx x heightPx x 4 bytes, rows from the top down.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    Rgba pixel(int x, int y) const;

    void setPixel(int x, int y, Rgba colour);
    void fill(Rgba colour);
    void fillRect(int x, int y, int widthPx, int heightPx, Rgba colour);
    // A rectangle with quarter-circle corners of the given radius.
    void fillRoundedRect(int x, int y, int widthPx, int heightPx, int radiusPx, Rgba colour);
    // The ellipse inscribed in the rectangle.
    void fillEllipse(int x, int y, int widthPx, int heightPx, Rgba colour);
    // A closed polygon through the given corners (even-odd rule).
    void fillPolygon(const std::vector<PixelPoint>& corners, Rgba colour);
    // A five-pointed star, point up, inside the rectangle.
    void fillStar(int x, int y, int widthPx, int heightPx, Rgba colour);
    // Copies another canvas in, its top-left corner at (x, y), clipped.
    void paste(const Canvas& picture, int x, int y);

private:
    bool inside(const int x, const int y) const
    {
        return x >= 0 && y >= 0 && x < m_widthPx && y < m_heightPx;
    }

    int m_widthPx = 0;
    int m_heightPx = 0;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace content
