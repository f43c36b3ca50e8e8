/*
 * Computes on the CPU what a recorded draw does to a pixel buffer. rasterizeDraw narrows the work
 * to the pixel centres inside the window rectangle, carries each centre back into node space,
 * tests it against the visible part and the pie, and maps it to a texel. The tinted texel is then
 * blended with the stored pixel, channel by channel. Window and node space have y up while both
 * pixel buffers run from the top row down, so the vertical axis is turned over once when sampling
 * and once when writing.
 */
#include "Engine/graphics/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/Texture.h"

namespace engine {

namespace {

// Colour as fractions, used for source, destination and blend factors alike; values become bytes
// again only in toByte.
struct Rgba
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// Gives one factor for each channel. The colour factors use the alpha component for the alpha
// channel, so a single blend equation serves all four.
Rgba factorOf(const BlendFactor factor, const Rgba& src, const Rgba& dst)
{
    switch (factor) {
        case BlendFactor::Zero:
            return {0.0f, 0.0f, 0.0f, 0.0f};
        case BlendFactor::One:
            return {1.0f, 1.0f, 1.0f, 1.0f};
        case BlendFactor::SrcColor:
            return src;
        case BlendFactor::OneMinusSrcColor:
            return {1.0f - src.r, 1.0f - src.g, 1.0f - src.b, 1.0f - src.a};
        case BlendFactor::SrcAlpha:
            return {src.a, src.a, src.a, src.a};
        case BlendFactor::OneMinusSrcAlpha:
            return {1.0f - src.a, 1.0f - src.a, 1.0f - src.a, 1.0f - src.a};
        case BlendFactor::DstColor:
            return dst;
        case BlendFactor::OneMinusDstColor:
            return {1.0f - dst.r, 1.0f - dst.g, 1.0f - dst.b, 1.0f - dst.a};
        case BlendFactor::DstAlpha:
            return {dst.a, dst.a, dst.a, dst.a};
        case BlendFactor::OneMinusDstAlpha:
            return {1.0f - dst.a, 1.0f - dst.a, 1.0f - dst.a, 1.0f - dst.a};
    }
    return {};
}

std::uint8_t toByte(const float v)
{
    // Rounds to nearest rather than cutting off: 0.5 becomes 127.5 and is stored as 128. The clamp
    // comes first because additive blending can exceed 1.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The first pixel index in 0..limit whose centre is at or right of `edge`.
int firstCentreAtOrAfter(const float edge, const int limit)
{
    // Pixel i has its centre at i + 0.5. An edge at 2.5 gives 2, as a centre on the edge counts;
    // an edge at 2.6 gives 3.
    const float index = std::ceil(edge - 0.5f);
    if (!(index > 0.0f)) {  // NaN too
        return 0;
    }
    // The comparison is made in float, so a huge edge is limited before the conversion to int
    // could overflow.
    return index >= static_cast<float>(limit) ? limit : static_cast<int>(index);
}

// floor(v) as an index; values far outside any texture (or NaN) become -1,
// which samples transparent, rather than overflow the conversion.
int texelIndex(const float v)
{
    const float index = std::floor(v);
    if (!(index >= 0.0f) || index > 1.0e7f) {
        return -1;
    }
    return static_cast<int>(index);
}

bool insideHalfOpen(const Rect& r, const Point& p)
{
    return p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY();
}

// Clockwise angle of `d` from straight up, in [0, 2 pi).
float clockwiseFromUp(const float dx, const float dy)
{
    // The arguments are swapped from the usual atan2(y, x), which puts zero at straight up and
    // makes angles grow to the right: (1, 0) gives pi / 2, and (-1, 0) gives -pi / 2, raised to 3
    // pi / 2.
    float angle = std::atan2(dx, dy);
    if (angle < 0.0f) {
        angle += 2.0f * std::numbers::pi_v<float>;
    }
    return angle;
}

}  // namespace

void rasterizeDraw(const DrawCommand& command, std::uint8_t* const pixels, const int widthPx,
                   const int heightPx)
{
    if (command.texture == nullptr || command.texture->isEmpty() || pixels == nullptr || widthPx <= 0 ||
        heightPx <= 0) {
        return;
    }
    const AffineTransform& toWindow = command.nodeToWindow;
    // A zero determinant, for instance from a scale of 0, means the node covers no area and its
    // transform has no inverse.
    if (toWindow.a * toWindow.d - toWindow.b * toWindow.c == 0.0f) {
        return;
    }
    const AffineTransform toNode = toWindow.inverted();
    // Without rotation or skew the window rectangle is the exact shape and decides coverage.
    // Otherwise it only bounds the loop, and the visible rectangle is tested in node space.
    const bool axisAligned = toWindow.b == 0.0f && toWindow.c == 0.0f;
    const Rect& wr = command.windowRect;
    const int x0 = firstCentreAtOrAfter(wr.minX(), widthPx);
    // The end index is found by the same rule as the start and is exclusive, so two rectangles
    // that share an edge never both cover a pixel.
    const int x1 = firstCentreAtOrAfter(wr.maxX(), widthPx);
    const int y0 = firstCentreAtOrAfter(wr.minY(), heightPx);
    const int y1 = firstCentreAtOrAfter(wr.maxY(), heightPx);

    const Texture& texture = *command.texture;
    const int texW = texture.widthPx();
    const int texH = texture.heightPx();
    const std::uint8_t* const texels = texture.pixels().data();
    const Rect& quad = command.quad;
    const Rect& texRect = command.textureRectPx;
    // The texels of the rectangle; a sample that rounds past its edge takes
    // the edge texel, so neighbours in an atlas never bleed in.
    const int colMin = texelIndex(texRect.minX());
    // The last column is the one before the rounded-up edge: a rectangle of 10 to 14 ends at 13,
    // and so does 10 to 13.5. The max keeps the range valid for clamp when the rectangle has no
    // width.
    const int colMax = std::max(colMin, texelIndex(std::ceil(texRect.maxX()) - 1.0f));
    const int rowMin = texelIndex(texRect.minY());
    const int rowMax = std::max(rowMin, texelIndex(std::ceil(texRect.maxY()) - 1.0f));
    const float tintR = static_cast<float>(command.color.r) / 255.0f;
    const float tintG = static_cast<float>(command.color.g) / 255.0f;
    const float tintB = static_cast<float>(command.color.b) / 255.0f;
    const float opacity = static_cast<float>(command.color.a) / 255.0f;
    const float sweep = command.radialFraction * 2.0f * std::numbers::pi_v<float>;
    const ColorMask& mask = command.colorMask;

    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Point centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (axisAligned && !insideHalfOpen(wr, centre)) {
                continue;
            }
            Point local = toNode.apply(centre);
            if (!axisAligned && !insideHalfOpen(command.visible, local)) {
                continue;
            }
            // A full pie skips the angle test, since rounding can lift an angle to 2 pi itself and
            // would leave a hole in the picture.
            if (command.radial && command.radialFraction < 1.0f) {
                float angle =
                    clockwiseFromUp(local.x - command.radialCentre.x, local.y - command.radialCentre.y);
                // Straight up stays at 0 in both directions; mirrored it would become 2 pi and
                // drop out of every partial sweep.
                if (command.radialCounterClockwise && angle > 0.0f) {
                    angle = 2.0f * std::numbers::pi_v<float> - angle;
                }
                if (angle >= sweep) {
                    continue;
                }
            }
            // Flips come after the coverage tests and mirror about the quad's middle, so they
            // change which texel is shown but not which part of the node is filled.
            if (command.flipX) {
                local.x = quad.minX() + quad.maxX() - local.x;
            }
            if (command.flipY) {
                local.y = quad.minY() + quad.maxY() - local.y;
            }
            const float u = texRect.minX() + (local.x - quad.minX()) / quad.size.width * texRect.size.width;
            // Measured down from the quad's top, as texture rows are. With a quad 20 high from 0
            // and a texture rectangle 10 high from 0, local y = 19.5 gives v = 0.25, which is row
            // 0.
            const float v = texRect.minY() + (quad.maxY() - local.y) / quad.size.height * texRect.size.height;
            const int col = std::clamp(texelIndex(u), colMin, colMax);
            const int row = std::clamp(texelIndex(v), rowMin, rowMax);
            Color4 t{0, 0, 0, 0};  // outside the texture: transparent
            // Still needed after the clamp, because the texture rectangle itself may reach beyond
            // the texture.
            if (col >= 0 && row >= 0 && col < texW && row < texH) {
                const std::uint8_t* const texel =
                    texels + (static_cast<std::size_t>(row) * static_cast<std::size_t>(texW) +
                              static_cast<std::size_t>(col)) *
                                 4u;
                t = {texel[0], texel[1], texel[2], texel[3]};
            }

            const Rgba src{static_cast<float>(t.r) / 255.0f * tintR, static_cast<float>(t.g) / 255.0f * tintG,
                           static_cast<float>(t.b) / 255.0f * tintB,
                           static_cast<float>(t.a) / 255.0f * opacity};
            std::uint8_t* const out =
                pixels + (static_cast<std::size_t>(heightPx - 1 - y) * static_cast<std::size_t>(widthPx) +
                          static_cast<std::size_t>(x)) *
                             4u;
            // The old pixel is copied before any channel is written, since the factors for later
            // channels may depend on its earlier values.
            const Rgba dst{static_cast<float>(out[0]) / 255.0f, static_cast<float>(out[1]) / 255.0f,
                           static_cast<float>(out[2]) / 255.0f, static_cast<float>(out[3]) / 255.0f};
            const Rgba s = factorOf(command.blend.source, src, dst);
            const Rgba d = factorOf(command.blend.destination, src, dst);
            if (mask.red) {
                // With SrcAlpha and OneMinusSrcAlpha, red 1 at alpha 0.5 over opaque black gives
                // 0.5, stored as 128. Alpha follows the same equation: 0.25 + 0.5 = 0.75, stored
                // as 191.
                out[0] = toByte(src.r * s.r + dst.r * d.r);
            }
            if (mask.green) {
                out[1] = toByte(src.g * s.g + dst.g * d.g);
            }
            if (mask.blue) {
                out[2] = toByte(src.b * s.b + dst.b * d.b);
            }
            if (mask.alpha) {
                out[3] = toByte(src.a * s.a + dst.a * d.a);
            }
        }
    }
}

}  // namespace engine
