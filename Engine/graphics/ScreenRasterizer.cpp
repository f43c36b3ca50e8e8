/*
 * Draws one recorded command at a time onto an RGBA surface whose alpha stays 255. clearScreen
 * sets up that opaque black surface; rasterizeToScreen then inverts the command's transform, works
 * out for each row which pixel centres fall inside the visible part and the clip, and walks the
 * texture along that span. The span goes through drawSpanOf and drawSpanWith, which pick a
 * drawSpan loop specialised by blend, tint and clamping. Spans and clips are half-open, while the
 * sampler's limits are inclusive. Blending is integer arithmetic on bytes, texture steps are 16.16
 * fixed point, and the geometry is in doubles.
 */
#include "Engine/graphics/ScreenRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/Surface.h"
#include "Engine/graphics/Texture.h"

namespace engine {

namespace {

// round(x / 255) for x >= 0: 255 is odd, so there is never a tie.
inline int div255(const int x)
{
    // 127 gives 254 / 255 = 0 and 128 gives 255 / 255 = 1, so the switch falls at one half.
    return (x + 127) / 255;
}

// The blends with a loop of their own; anything else takes the general one.
enum class BlendPath
{
    Alpha,           // (SrcAlpha, OneMinusSrcAlpha): every sprite's
    Additive,        // (SrcAlpha, One): glows
    Premultiplied,   // (One, OneMinusSrcAlpha)
    General
};

// A command with a colour channel switched off goes to the general loop whatever its blend,
// because the other loops write red, green and blue without looking at the mask. The mask's alpha
// flag plays no part, as the surface's alpha does not change.
BlendPath pathOf(const BlendFunc& blend, const ColorMask& mask)
{
    if (!(mask.red && mask.green && mask.blue)) {
        return BlendPath::General;
    }
    if (blend == BlendFunc::alphaBlend()) {
        return BlendPath::Alpha;
    }
    if (blend == BlendFunc{BlendFactor::SrcAlpha, BlendFactor::One}) {
        return BlendPath::Additive;
    }
    if (blend == BlendFunc{BlendFactor::One, BlendFactor::OneMinusSrcAlpha}) {
        return BlendPath::Premultiplied;
    }
    return BlendPath::General;
}

// A factor as a byte for one colour channel; the screen's alpha is always 255.
inline int factorOf(const BlendFactor factor, const int src, const int srcAlpha, const int dst)
{
    // Because the destination alpha is fixed at 255, DstAlpha acts as One and OneMinusDstAlpha as
    // Zero.
    switch (factor) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcColor:
            return src;
        case BlendFactor::OneMinusSrcColor:
            return 255 - src;
        case BlendFactor::SrcAlpha:
            return srcAlpha;
        case BlendFactor::OneMinusSrcAlpha:
            return 255 - srcAlpha;
        case BlendFactor::DstColor:
            return dst;
        case BlendFactor::OneMinusDstColor:
            return 255 - dst;
        case BlendFactor::DstAlpha:
            return 255;
        case BlendFactor::OneMinusDstAlpha:
            return 0;
    }
    // Reached only by a value outside the enumeration; it then counts as Zero.
    return 0;
}

// Where a span reads its texels. The pointer is borrowed from the texture's pixel vector, which
// must stay unchanged while the draw runs.
struct Sampler
{
    const std::uint8_t* texels = nullptr;
    std::size_t rowBytes = 0;
    // The limits are texel indices and both ends belong to the range: a rectangle from 10 to 20
    // gives columns 10..19.
    std::int64_t colMin = 0;
    std::int64_t colMax = 0;
    std::int64_t rowMin = 0;
    std::int64_t rowMax = 0;
};

// How a texel is altered before and during blending; the same for all spans of one command.
struct Paint
{
    int tintR = 255;
    int tintG = 255;
    int tintB = 255;
    int opacity = 255;
    // True when a tint channel differs from 255, so untinted draws skip three multiplications per
    // pixel.
    bool tinted = false;
    BlendFunc blend;
    ColorMask mask;
};

// Texture coordinates in 16.16 fixed point along a span.
struct Walk
{
    // Position and step per pixel, in texels times 65536: 2.5 texels is 163840, and shifting right
    // by 16 gives column 2. The shift rounds down for negative positions too, so -0.5 becomes
    // column -1 and can be clamped.
    std::int64_t u = 0;
    std::int64_t v = 0;
    std::int64_t du = 0;
    std::int64_t dv = 0;
};

// kPlain: no tint and full opacity, so a texel is the source as it stands.
// kClamp: some sample of the span falls past the texture rectangle.
template <BlendPath kPath, bool kPlain, bool kClamp>
void drawSpan(std::uint8_t* out, const int count, Walk walk, const Sampler& sampler, const Paint& paint)
{
    // The advance sits in the loop header, so the continue statements below still move on to the
    // next pixel and texel.
    for (int i = 0; i < count; ++i, out += 4, walk.u += walk.du, walk.v += walk.dv) {
        std::int64_t col = walk.u >> 16;
        std::int64_t row = walk.v >> 16;
        if constexpr (kClamp) {
            col = std::clamp(col, sampler.colMin, sampler.colMax);
            row = std::clamp(row, sampler.rowMin, sampler.rowMax);
        }
        const std::uint8_t* const t =
            sampler.texels + static_cast<std::size_t>(row) * sampler.rowBytes + static_cast<std::size_t>(col) * 4u;
        int sa = t[3];
        int sr = t[0];
        int sg = t[1];
        int sb = t[2];
        if constexpr (!kPlain) {
            if (paint.opacity != 255) {
                sa = div255(sa * paint.opacity);
            }
            if (paint.tinted) {
                sr = div255(sr * paint.tintR);
                sg = div255(sg * paint.tintG);
                sb = div255(sb * paint.tintB);
            }
        }
        if constexpr (kPath == BlendPath::Alpha) {
            // A transparent texel leaves the pixel as it is, and an opaque one replaces it, so the
            // blend below runs for partial alpha alone.
            if (sa == 0) {
                continue;
            }
            if (sa == 255) {
                if constexpr (kPlain) {
                    std::memcpy(out, t, 4);  // its alpha is 255, as the screen's
                } else {
                    out[0] = static_cast<std::uint8_t>(sr);
                    out[1] = static_cast<std::uint8_t>(sg);
                    out[2] = static_cast<std::uint8_t>(sb);
                }
                continue;
            }
            // The two weights add up to 255, so the result cannot pass 255 and needs no cap.
            // Source 200 at alpha 128 over 100: (200 x 128 + 100 x 127) / 255 rounds to 150.
            const int keep = 255 - sa;
            out[0] = static_cast<std::uint8_t>(div255(sr * sa + out[0] * keep));
            out[1] = static_cast<std::uint8_t>(div255(sg * sa + out[1] * keep));
            out[2] = static_cast<std::uint8_t>(div255(sb * sa + out[2] * keep));
        } else if constexpr (kPath == BlendPath::Additive) {
            if (sa == 0) {
                continue;
            }
            // Sums can pass a byte: 200 plus 100 at full alpha is 300 and is held at 255 instead
            // of wrapping to 44.
            out[0] = static_cast<std::uint8_t>(std::min(255, out[0] + div255(sr * sa)));
            out[1] = static_cast<std::uint8_t>(std::min(255, out[1] + div255(sg * sa)));
            out[2] = static_cast<std::uint8_t>(std::min(255, out[2] + div255(sb * sa)));
        } else if constexpr (kPath == BlendPath::Premultiplied) {
            // There is no early exit for alpha 0 here: the source colour is added unweighted, so
            // such a texel can still brighten the pixel.
            const int keep = 255 - sa;
            out[0] = static_cast<std::uint8_t>(std::min(255, sr + div255(out[0] * keep)));
            out[1] = static_cast<std::uint8_t>(std::min(255, sg + div255(out[1] * keep)));
            out[2] = static_cast<std::uint8_t>(std::min(255, sb + div255(out[2] * keep)));
        } else {
            const int src[3] = {sr, sg, sb};
            const bool on[3] = {paint.mask.red, paint.mask.green, paint.mask.blue};
            for (int ch = 0; ch < 3; ++ch) {
                if (!on[ch]) {
                    continue;
                }
                // Both factors are taken from the pixel's value before this write. Each channel
                // depends on its own old value and the source alone, so the order of channels does
                // not matter.
                const int dst = out[ch];
                const int s = factorOf(paint.blend.source, src[ch], sa, dst);
                const int d = factorOf(paint.blend.destination, src[ch], sa, dst);
                out[ch] = static_cast<std::uint8_t>(std::min(255, div255(src[ch] * s + dst * d)));
            }
        }
    }
}

// Chooses the loop once per span, so the per-pixel code carries no test for clamping or plain
// paint. count must be at least 1.
template <BlendPath kPath>
void drawSpanWith(std::uint8_t* out, const int count, const Walk& walk, const Sampler& sampler,
                  const Paint& paint)
{
    // The coordinates move in a straight line: the ends tell whether any
    // sample of the span needs clamping.
    const std::int64_t steps = count - 1;
    const std::int64_t col0 = walk.u >> 16;
    const std::int64_t col1 = (walk.u + walk.du * steps) >> 16;
    const std::int64_t row0 = walk.v >> 16;
    const std::int64_t row1 = (walk.v + walk.dv * steps) >> 16;
    // With a rectangle of columns 4..7, a span running from column 3 to 6 takes the clamping loop,
    // and one from 4 to 7 does not. Rows are tested in the same way, since a rotated node moves
    // through both.
    const bool clamp = std::min(col0, col1) < sampler.colMin || std::max(col0, col1) > sampler.colMax ||
                       std::min(row0, row1) < sampler.rowMin || std::max(row0, row1) > sampler.rowMax;
    const bool plain = paint.opacity == 255 && !paint.tinted;
    if (plain) {
        clamp ? drawSpan<kPath, true, true>(out, count, walk, sampler, paint)
              : drawSpan<kPath, true, false>(out, count, walk, sampler, paint);
    } else {
        clamp ? drawSpan<kPath, false, true>(out, count, walk, sampler, paint)
              : drawSpan<kPath, false, false>(out, count, walk, sampler, paint);
    }
}

// Turns the run-time blend path into a template argument. A new BlendPath value needs a case here
// as well as a branch in drawSpan, otherwise its spans are not drawn.
void drawSpanOf(const BlendPath path, std::uint8_t* out, const int count, const Walk& walk,
                const Sampler& sampler, const Paint& paint)
{
    switch (path) {
        case BlendPath::Alpha:
            drawSpanWith<BlendPath::Alpha>(out, count, walk, sampler, paint);
            return;
        case BlendPath::Additive:
            drawSpanWith<BlendPath::Additive>(out, count, walk, sampler, paint);
            return;
        case BlendPath::Premultiplied:
            drawSpanWith<BlendPath::Premultiplied>(out, count, walk, sampler, paint);
            return;
        case BlendPath::General:
            drawSpanWith<BlendPath::General>(out, count, walk, sampler, paint);
            return;
    }
}

constexpr double kFar = 1.0e9;  // beyond any surface; keeps conversions defined

// Callers pass values already rounded with floor or ceil; the cast alone would cut toward zero and
// shift negative positions by one.
std::int64_t toIndex(const double v)
{
    return static_cast<std::int64_t>(std::clamp(v, -kFar, kFar));
}

// Narrows [first, end) to the integers X with lo <= base + step * X < hi.
void narrowSpan(const double base, const double step, const double lo, const double hi, std::int64_t& first,
                std::int64_t& end)
{
    // The value is the same for all X, so the span is either kept whole or emptied. Unrotated
    // nodes come here for their vertical test, and dividing by the step would not work.
    if (step == 0.0) {
        if (!(base >= lo && base < hi)) {
            end = first;
        }
        return;
    }
    const double atLo = (lo - base) / step;
    const double atHi = (hi - base) / step;
    if (step > 0.0) {
        // Base 0.5, step 1 and range 2..5 give 1.5 and 4.5, so the span is [2, 5): the values 2.5,
        // 3.5 and 4.5.
        first = std::max(first, toIndex(std::ceil(atLo)));
        end = std::min(end, toIndex(std::ceil(atHi)));
    } else {
        // A falling value swaps the ends, and the open side is now the first one. Base 10, step -2
        // and range 2..8 give X > 1 and X <= 4, so the span is [2, 5).
        first = std::max(first, toIndex(std::floor(atHi)) + 1);
        end = std::min(end, toIndex(std::floor(atLo)) + 1);
    }
}

// The first index whose pixel centre lies at or after `edge`.
std::int64_t firstCentreFrom(const double edge)
{
    // Edge 2.5 gives pixel 2, whose centre lies exactly on it; edge 2.6 gives 3. Used for a right
    // edge, the result is the exclusive end.
    return toIndex(std::ceil(edge - 0.5));
}

// Clockwise angle from straight up, in [0, 2 pi).
double clockwiseFromUp(const double dx, const double dy)
{
    // The arguments are swapped from the usual atan2(y, x), which puts zero at straight up and
    // makes the angle grow to the right: (1, 0) gives a quarter turn, and (-1, 0) gives three
    // quarters once the negative result is wrapped.
    double angle = std::atan2(dx, dy);
    if (angle < 0.0) {
        angle += 2.0 * std::numbers::pi;
    }
    return angle;
}

// Limiting to kFar first keeps the product near 6.6e13, well within 64 bits.
std::int64_t toFixed(const double v)
{
    return static_cast<std::int64_t>(std::llround(std::clamp(v, -kFar, kFar) * 65536.0));
}

}  // namespace

// Has to run before the first draw on a new surface: the blend loops rely on the alpha of 255 set
// here and do not repair it.
void clearScreen(Surface& surface)
{
    std::uint8_t* p = surface.rgba.data();
    const std::size_t count = surface.rgba.size() / 4u;
    static constexpr std::uint8_t kBlack[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        std::memcpy(p, kBlack, 4);
    }
}

// Returns the number of pixels in the spans it walked, which includes texels that turn out
// transparent; 0 means the command was dropped or missed the clip.
long long rasterizeToScreen(const DrawCommand& command, Surface& surface, const ScreenPlacement& placement)
{
    if (command.texture == nullptr || surface.widthPx <= 0 || surface.heightPx <= 0) {
        return 0;
    }
    // Reading the pixels decodes a picture on its first draw; one that fails
    // to decode becomes empty and draws nothing.
    const std::vector<std::uint8_t>& texels = command.texture->pixels();
    const Texture& texture = *command.texture;
    const int texW = texture.widthPx();
    const int texH = texture.heightPx();
    if (texW <= 0 || texH <= 0 ||
        texels.size() < static_cast<std::size_t>(texW) * static_cast<std::size_t>(texH) * 4u) {
        return 0;
    }

    // The part of the surface the draw may change, half-open.
    std::int64_t clipX0 = std::max(placement.clipX0, 0);
    std::int64_t clipY0 = std::max(placement.clipY0, 0);
    std::int64_t clipX1 = std::min(placement.clipX1, surface.widthPx);
    std::int64_t clipY1 = std::min(placement.clipY1, surface.heightPx);
    // The command's clip can only shrink the area given by the placement and the surface, since
    // each side takes the tighter of the two limits.
    if (command.clipped) {
        const Rect& c = command.clipWindow;
        clipX0 = std::max(clipX0, firstCentreFrom(placement.left + c.minX()));
        clipX1 = std::min(clipX1, firstCentreFrom(placement.left + c.maxX()));
        // Window y runs up: the clip's bottom edge is inside, its top edge
        // outside, so on the surface a centre may lie on the lower edge.
        const double top = static_cast<double>(placement.bottom) - c.maxY();
        const double bottom = static_cast<double>(placement.bottom) - c.minY();
        // With placement.bottom 10 and a clip from 2 to 5 in window y, top is 5 and bottom is 8,
        // which gives rows 5, 6 and 7.
        clipY0 = std::max(clipY0, toIndex(std::floor(top - 0.5)) + 1);
        clipY1 = std::min(clipY1, toIndex(std::floor(bottom - 0.5)) + 1);
    }
    if (clipX0 >= clipX1 || clipY0 >= clipY1) {
        return 0;
    }

    // Node space to surface pixels, and back.
    const AffineTransform& m = command.nodeToWindow;
    const double a = m.a;
    // Surface rows run down while window y runs up, so the y terms change sign and are measured
    // from placement.bottom: with bottom 320, window y 20 becomes surface y 300.
    const double b = -static_cast<double>(m.b);
    const double c = m.c;
    const double d = -static_cast<double>(m.d);
    const double e = static_cast<double>(m.tx) + placement.left;
    const double f = static_cast<double>(placement.bottom) - m.ty;
    const double det = a * d - c * b;
    // A node scaled to zero along an axis has no inverse and covers no area.
    if (det == 0.0 || !std::isfinite(det)) {
        return 0;
    }
    // These six values take a surface point back to node space: x = ia * X + ic * Y + itx and y =
    // ib * X + id * Y + ity. Moving one pixel to the right therefore adds ia and ib, which the row
    // loop uses as its steps.
    const double ia = d / det;
    const double ic = -c / det;
    const double ib = -b / det;
    const double id = a / det;
    const double itx = -(ia * e + ic * f);
    const double ity = -(ib * e + id * f);

    // Texture coordinates: u = uA + uB * x, v = vA + vB * y of the node point.
    const Rect& quad = command.quad;
    const Rect& texRect = command.textureRectPx;
    const double su = static_cast<double>(texRect.size.width) / quad.size.width;
    const double sv = static_cast<double>(texRect.size.height) / quad.size.height;
    // Texels 10..20 on a quad 0..5 wide give su = 2. Node x = 1 then reads u = 12, or 20 - 2 = 18
    // when flipped.
    const double uB = command.flipX ? -su : su;
    const double uA = command.flipX ? texRect.minX() + quad.maxX() * su : texRect.minX() - quad.minX() * su;
    // The vertical sign is the reverse of the horizontal one: texel rows run down and node y up,
    // so it is the unflipped picture that needs the negative step.
    const double vB = command.flipY ? sv : -sv;
    const double vA = command.flipY ? texRect.minY() - quad.minY() * sv : texRect.minY() + quad.maxY() * sv;

    // A sample that rounds past the rectangle takes its edge texel, so
    // neighbours in an atlas never bleed in.
    Sampler sampler;
    sampler.texels = texels.data();
    sampler.rowBytes = static_cast<std::size_t>(texW) * 4u;
    // The minimum is limited to the texture first, and the maximum is then limited to start from
    // it. The range thus holds at least one texel, and clamped reads stay within the pixel vector
    // even for a rectangle that reaches outside the texture.
    sampler.colMin = std::clamp<std::int64_t>(toIndex(std::floor(texRect.minX())), 0, texW - 1);
    sampler.colMax = std::clamp<std::int64_t>(toIndex(std::ceil(texRect.maxX())) - 1, sampler.colMin, texW - 1);
    sampler.rowMin = std::clamp<std::int64_t>(toIndex(std::floor(texRect.minY())), 0, texH - 1);
    sampler.rowMax = std::clamp<std::int64_t>(toIndex(std::ceil(texRect.maxY())) - 1, sampler.rowMin, texH - 1);

    Paint paint;
    paint.tintR = command.color.r;
    paint.tintG = command.color.g;
    paint.tintB = command.color.b;
    paint.opacity = command.color.a;
    paint.tinted = paint.tintR != 255 || paint.tintG != 255 || paint.tintB != 255;
    paint.blend = command.blend;
    paint.mask = command.colorMask;
    const BlendPath path = pathOf(command.blend, command.colorMask);
    if (!(paint.mask.red || paint.mask.green || paint.mask.blue)) {
        return 0;  // the screen keeps no alpha: nothing left to write
    }

    // Local copies, because the content bounds may narrow them below; the command itself is const.
    double visX0 = command.visible.minX();
    double visX1 = command.visible.maxX();
    double visY0 = command.visible.minY();
    double visY1 = command.visible.maxY();
    // Under these blends a transparent source changes nothing: a draw at
    // opacity 0 is skipped, and so is the part of the quad that shows only
    // transparent texels (a mostly empty render target, a picture's margins).
    if (path == BlendPath::Alpha || path == BlendPath::Additive) {
        if (paint.opacity == 0) {
            return 0;
        }
        // The texels that can show are the overlap of the content bounds and the drawn rectangle.
        const Rect bounds = texture.contentBoundsPx();
        const double bx0 = std::max<double>(bounds.minX(), texRect.minX());
        const double bx1 = std::min<double>(bounds.maxX(), texRect.maxX());
        const double by0 = std::max<double>(bounds.minY(), texRect.minY());
        const double by1 = std::min<double>(bounds.maxY(), texRect.maxY());
        // Besides an empty overlap, this catches a zero texture step, by which the next lines
        // divide.
        if (!(bx0 < bx1 && by0 < by1) || uB == 0.0 || vB == 0.0) {
            return 0;
        }
        // Texel edges taken back to node space. A negative step turns them round, as vB does for
        // an unflipped picture, hence the min and max when they are applied.
        const double nx0 = (bx0 - uA) / uB;
        const double nx1 = (bx1 - uA) / uB;
        const double ny0 = (by0 - vA) / vB;
        const double ny1 = (by1 - vA) / vB;
        visX0 = std::max(visX0, std::min(nx0, nx1));
        visX1 = std::min(visX1, std::max(nx0, nx1));
        visY0 = std::max(visY0, std::min(ny0, ny1));
        visY1 = std::min(visY1, std::max(ny0, ny1));
        if (!(visX0 < visX1 && visY0 < visY1)) {
            return 0;
        }
    }
    // A rotated quad's highest and lowest points are corners, so four transformed corners bound
    // the rows to visit. The columns are worked out row by row.
    double minY = kFar;
    double maxY = -kFar;
    const double cornersX[4] = {visX0, visX1, visX0, visX1};
    const double cornersY[4] = {visY0, visY0, visY1, visY1};
    for (int k = 0; k < 4; ++k) {
        const double y = b * cornersX[k] + d * cornersY[k] + f;
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // One spare row on either side absorbs rounding; narrowSpan still decides exactly, so a spare
    // row that misses the quad costs an empty span.
    const std::int64_t rowFirst = std::max(clipY0, toIndex(std::floor(minY)) - 1);
    const std::int64_t rowEnd = std::min(clipY1, toIndex(std::ceil(maxY)) + 1);

    long long covered = 0;
    // A full pie takes the ordinary span path, which skips the angle test for each pixel.
    const bool pie = command.radial && command.radialFraction < 1.0f;
    // A fraction of 0.25 gives half pi, the sector from 12 to 3 o'clock when clockwise.
    const double sweep = static_cast<double>(command.radialFraction) * 2.0 * std::numbers::pi;

    for (std::int64_t y = rowFirst; y < rowEnd; ++y) {
        const double cy = static_cast<double>(y) + 0.5;
        // The node point under the centre of column 0 in this row; column x lies x steps of (ia,
        // ib) further on.
        const double lx0 = ia * 0.5 + ic * cy + itx;
        const double ly0 = ib * 0.5 + id * cy + ity;
        std::int64_t first = clipX0;
        std::int64_t end = clipX1;
        // Each call cuts the span left by the one before, so what remains satisfies the clip and
        // both node axes. For a rotated node this yields the slanted edges.
        narrowSpan(lx0, ia, visX0, visX1, first, end);
        narrowSpan(ly0, ib, visY0, visY1, first, end);
        if (first >= end) {
            continue;
        }
        const double lx = lx0 + ia * static_cast<double>(first);
        const double ly = ly0 + ib * static_cast<double>(first);
        Walk walk;
        // The start is computed afresh in doubles for each row, so the rounding of the fixed-point
        // step builds up along one span alone: under 0.01 texel after 1000 pixels.
        walk.u = toFixed(uA + uB * lx);
        walk.v = toFixed(vA + vB * ly);
        walk.du = toFixed(uB * ia);
        walk.dv = toFixed(vB * ib);
        std::uint8_t* const row = surface.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.widthPx)) * 4u;
        // Added before the pie test, so a pie counts its whole span and not just the sector drawn.
        covered += end - first;
        if (!pie) {
            drawSpanOf(path, row + static_cast<std::size_t>(first) * 4u, static_cast<int>(end - first), walk, sampler,
                       paint);
            continue;
        }
        // A pie tests each centre's angle; pies are small gauges.
        for (std::int64_t x = first; x < end; ++x) {
            const double px = lx0 + ia * static_cast<double>(x);
            const double py = ly0 + ib * static_cast<double>(x);
            double angle = clockwiseFromUp(px - command.radialCentre.x, py - command.radialCentre.y);
            // Reversing mirrors the angle: a quarter turn becomes three quarters. Angle 0 is left
            // alone, because 2 pi would put the 12 o'clock line outside the sweep.
            if (command.radialCounterClockwise && angle > 0.0) {
                angle = 2.0 * std::numbers::pi - angle;
            }
            // The end of the sweep is outside, so a fraction of 0 draws nothing, not even the 12
            // o'clock line.
            if (angle >= sweep) {
                continue;
            }
            // A span of one pixel takes no step, so du and dv stay 0.
            Walk one;
            one.u = toFixed(uA + uB * px);
            one.v = toFixed(vA + vB * py);
            drawSpanOf(path, row + static_cast<std::size_t>(x) * 4u, 1, one, sampler, paint);
        }
    }
    return covered;
}

}  // namespace engine
