/*
 * Holds a picture's size and RGBA bytes, four per texel. Size and bytes are set together, so the
 * index worked out in texel() stays inside the buffer.
 */
#include "Engine/graphics/Texture.h"

#include <algorithm>

namespace engine {

Texture* Texture::create(std::optional<Image> image)
{
    Texture* texture = new Texture();
    // Without an image this changes nothing, and the new texture keeps its initial 0 x 0 size.
    texture->replaceWith(std::move(image));
    texture->autorelease();
    return texture;
}

Texture* Texture::createEmpty()
{
    return create(std::nullopt);
}

Texture* Texture::createBlank(const int widthPx, const int heightPx)
{
    Texture* texture = new Texture();
    texture->m_widthPx = std::max(widthPx, 0);
    texture->m_heightPx = std::max(heightPx, 0);
    texture->m_pixels.assign(
        static_cast<std::size_t>(texture->m_widthPx) * static_cast<std::size_t>(texture->m_heightPx) * 4u, 0);
    texture->autorelease();
    return texture;
}

const std::vector<std::uint8_t>& Texture::pixels() const
{
    if (m_source != nullptr) {
        // A pixel source may still have work to write into m_pixels, so it runs before the
        // reference is handed out.
        m_source->resolvePixels();
    }
    return m_pixels;
}

Color4 Texture::texel(const int x, const int y) const
{
    if (x < 0 || y < 0 || x >= m_widthPx || y >= m_heightPx) {
        return {0, 0, 0, 0};
    }
    const std::vector<std::uint8_t>& px = pixels();
    // Row first, then column: in a texture 4 wide, texel (1, 2) starts at byte (2 * 4 + 1) * 4 =
    // 36.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_widthPx) + static_cast<std::size_t>(x)) *
        4u;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

bool Texture::replaceWith(std::optional<Image> image)
{
    if (!image || image->widthPx() <= 0 || image->heightPx() <= 0) {
        return false;
    }
    m_widthPx = image->widthPx();
    m_heightPx = image->heightPx();
    m_pixels = image->takePixels();
    return true;
}

}  // namespace engine
