#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A frame's pixels: straight-alpha RGBA8, rows from the top down (as PNG and
// textures keep them).
struct Surface
{
    int widthPx = 0;
    int heightPx = 0;
    std::vector<std::uint8_t> rgba;  // widthPx * heightPx * 4

    // Keeps its capacity; contents unspecified. A negative size counts as 0.
    void resize(int widthPx, int heightPx);
    // x right, y down from the top-left.
    std::uint8_t* pixel(int x, int y);
    const std::uint8_t* pixel(int x, int y) const;
};

}  // namespace engine
