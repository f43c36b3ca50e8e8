/*
 * Plain value types for positions, areas, colours and transforms, passed around by value or const
 * reference and owning nothing. Default-constructed points, sizes and rects are zero, colours are
 * opaque or plain white, and a transform is the identity.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Point
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Point() = default;
    constexpr Point(const float px, const float py) : x(px), y(py) {}

    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(const float s) const { return {x * s, y * s}; }
    // Exact comparison without tolerance: coordinates reached by different arithmetic may differ
    // in the last bit and compare unequal.
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    float distanceTo(const Point& o) const;
};

struct Size
{
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(const float w, const float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

struct Rect
{
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(const float x, const float y, const float w, const float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Point& o, const Size& s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    // A negative width puts maxX() below minX(), and containsPoint() then rejects every point.
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr bool containsPoint(const Point& p) const
    {
        // All four edges count as inside, so a point on the border shared by two adjacent rects
        // lies in both, and a zero-sized rect contains its origin.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3
{
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    constexpr bool operator==(const Color3& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Color4
{
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr bool operator==(const Color4& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after `inner`.
    AffineTransform concat(const AffineTransform& inner) const;
    // Gives the identity when the determinant is exactly 0, so the result alone does not tell that
    // the inversion failed.
    AffineTransform inverted() const;
    // The upright box around the transformed corners, so it can be larger than the shape: a unit
    // square turned by 45 degrees gives a box about 1.41 wide.
    Rect applyToRect(const Rect& r) const;
};

}  // namespace engine
