/*
 * Keeps a tightly packed RGBA buffer and turns coordinates into addresses in it; callers keep x
 * and y inside the current size, and a resize can invalidate earlier pointers.
 */
#include "Engine/graphics/Surface.h"

#include <algorithm>
#include <cstddef>

namespace engine {

void Surface::resize(const int width, const int height)
{
    widthPx = std::max(width, 0);
    heightPx = std::max(height, 0);
    rgba.resize(static_cast<std::size_t>(widthPx) * static_cast<std::size_t>(heightPx) * 4u);
}

std::uint8_t* Surface::pixel(const int x, const int y)
{
    // With widthPx 4, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(widthPx) + static_cast<std::size_t>(x)) * 4u;
}

const std::uint8_t* Surface::pixel(const int x, const int y) const
{
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(widthPx) + static_cast<std::size_t>(x)) * 4u;
}

}  // namespace engine
