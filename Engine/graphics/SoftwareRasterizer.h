#pragma once

#include <cstdint>

namespace engine {

struct DrawCommand;

// Draws one recorded draw onto an RGBA pixel buffer of widthPx x heightPx
// (rows from the top down, as textures keep them; window pixel (x, y), y up,
// is row heightPx - 1 - y).
//
// Rules, kept simple so a test can work a result out by hand:
//  - a pixel is covered when its centre lies inside the draw's window
//    rectangle (left and bottom edges inside, right and top edges outside);
//    a rotated draw tests the centre against the quad in the node's space;
//  - the texel is the nearest one: the texel under the pixel centre;
//  - source = texel colour x tint / 255, source alpha = texel alpha x
//    opacity / 255 (straight alpha);
//  - result = source x S + destination x D for the draw's blend factors, the
//    same for colour and alpha, clamped to 0..1, rounded to bytes;
//  - a channel the colour mask switches off keeps its destination value.
void rasterizeDraw(const DrawCommand& command, std::uint8_t* pixels, int widthPx, int heightPx);

}  // namespace engine
