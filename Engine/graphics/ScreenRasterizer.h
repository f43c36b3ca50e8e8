#pragma once

#include "Engine/base/Geometry.h"

namespace engine {

struct DrawCommand;
struct Surface;

// Where window pixels (origin at the design area's lower-left corner, y up,
// as a DrawContext gives them) lie on a surface (origin top left, y down),
// and the part of the surface a draw may change.
struct ScreenPlacement
{
    float left = 0.0f;    // surface x of window x 0
    float bottom = 0.0f;  // surface y (from the top) of window y 0
    // Half-open, surface pixels: the show-all viewport, so the letterbox
    // strips are never drawn on.
    int clipX0 = 0;
    int clipY0 = 0;
    int clipX1 = 0;
    int clipY1 = 0;
};

// Draws one recorded draw onto an opaque screen surface, span by span with
// an integer inner loop. The rules (docs/engine/graphics.md, "The screen"):
//  - a pixel is covered when its centre lies inside the draw's visible
//    rectangle in the node's space (left and bottom edges inside), under
//    any affine transform; and inside the draw's clip and the placement's;
//  - the texel is the nearest one, the one under the pixel centre;
//  - source colour = round(texel x tint / 255), source alpha =
//    round(texel alpha x opacity / 255);
//  - result = round((source x S + destination x D) / 255) with the draw's
//    blend factors as bytes, clamped to 255; the screen has no alpha
//    channel (as the phone's RGB surface): destination alpha reads as 255
//    and every pixel stays opaque;
//  - a colour channel the mask switches off keeps its value.
// Returns the number of pixels the draw covered (its spans' lengths).
long long rasterizeToScreen(const DrawCommand& command, Surface& surface, const ScreenPlacement& placement);

// Fills the surface opaque black.
void clearScreen(Surface& surface);

}  // namespace engine
