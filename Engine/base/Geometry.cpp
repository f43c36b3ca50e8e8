/*
 * The geometry that needs more than a one-line formula: distances, and combining, inverting and
 * applying affine transforms.
 */
#include "Engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Point::distanceTo(const Point& o) const
{
    return std::hypot(x - o.x, y - o.y);
}

AffineTransform AffineTransform::concat(const AffineTransform& inner) const
{
    AffineTransform r;
    r.a = a * inner.a + c * inner.b;
    r.b = b * inner.a + d * inner.b;
    r.c = a * inner.c + c * inner.d;
    r.d = b * inner.c + d * inner.d;
    // The inner offset passes through this transform's matrix before its own offset is added:
    // scale 2 with tx 1 around an inner tx of 3 gives 7.
    r.tx = a * inner.tx + c * inner.ty + tx;
    r.ty = b * inner.tx + d * inner.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverted() const
{
    const float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale of 0, has no inverse; the identity is
    // returned instead.
    if (det == 0.0f) {
        return {};
    }
    const float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect AffineTransform::applyToRect(const Rect& r) const
{
    // All four corners are needed, since under rotation or mirroring any of them can become an
    // extreme.
    const Point p1 = apply({r.minX(), r.minY()});
    const Point p2 = apply({r.maxX(), r.minY()});
    const Point p3 = apply({r.minX(), r.maxY()});
    const Point p4 = apply({r.maxX(), r.maxY()});
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
