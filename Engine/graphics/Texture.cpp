/*
 * Holds a picture either as decoded RGBA bytes or as PNG data that is decoded on the first request
 * for pixels. Size and content bounds are provisional while the PNG waits: decoding replaces them
 * with the image's real size and the box of its visible texels. Readers therefore go through
 * pixels(), which brings the state up to date before handing out the buffer.
 */
#include "Engine/graphics/Texture.h"

#include <algorithm>

#include "Engine/platform/DebugLog.h"

namespace engine {

Texture* Texture::create(std::optional<Image> image)
{
    Texture* texture = new Texture();
    // A missing or empty image is refused here, which leaves the texture as constructed.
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
    texture->m_contentBounds = Rect();  // all transparent
    texture->autorelease();
    return texture;
}

namespace {
Texture::DecodeFailureHandler g_decodeFailure = nullptr;

// The smallest rectangle holding every texel with alpha above 0.
Rect visibleBounds(const std::vector<std::uint8_t>& pixels, const int widthPx, const int heightPx)
{
    // Starts inverted, so a picture with no visible texel keeps x0 >= x1 and gives an empty
    // rectangle. One visible texel at (3, 5) gives x 3..4 and y 5..6, hence {3, 5, 1, 1}.
    int x0 = widthPx;
    int y0 = heightPx;
    int x1 = 0;
    int y1 = 0;
    const std::uint8_t* p = pixels.data();
    for (int y = 0; y < heightPx; ++y) {
        for (int x = 0; x < widthPx; ++x, p += 4) {
            if (p[3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
        }
    }
    if (x0 >= x1 || y0 >= y1) {
        return {};
    }
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
}
}  // namespace

Texture* Texture::createFromPng(std::vector<unsigned char> encoded, const int widthPx, const int heightPx)
{
    Texture* texture = new Texture();
    texture->replaceWithPng(std::move(encoded), widthPx, heightPx);
    texture->autorelease();
    return texture;
}

void Texture::setDecodeFailureHandler(const DecodeFailureHandler handler)
{
    g_decodeFailure = handler;
}

void Texture::replaceWithPng(std::vector<unsigned char> encoded, const int widthPx, const int heightPx)
{
    // Unusable input leaves the current picture in place.
    if (encoded.empty() || widthPx <= 0 || heightPx <= 0) {
        return;
    }
    m_encoded = std::move(encoded);
    m_widthPx = widthPx;
    m_heightPx = heightPx;
    // Transparent borders are unknown until decode() scans the alpha, so the whole picture counts
    // as content.
    m_contentBounds = wholeRect();
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

void Texture::decode() const
{
    std::optional<Image> image = Image::decodePng(m_encoded.data(), m_encoded.size());
    // Dropped before the result is checked, so a failed decode is not tried again by the next
    // pixels() call.
    m_encoded.clear();
    m_encoded.shrink_to_fit();
    if (image && image->widthPx() > 0 && image->heightPx() > 0) {
        m_widthPx = image->widthPx();
        m_heightPx = image->heightPx();
        m_pixels = image->takePixels();
        m_contentBounds = visibleBounds(m_pixels, m_widthPx, m_heightPx);
        return;
    }
    m_contentBounds = Rect();
    m_widthPx = 0;
    m_heightPx = 0;
    m_pixels.clear();
    DebugLog::print(LogPriority::Warn, "graphics", "\"%s\" is not a readable PNG", m_sourcePath.c_str());
    // Runs last, on a texture already emptied; a picture the handler puts in with replaceWith() is
    // what pixels() then returns.
    if (g_decodeFailure != nullptr) {
        g_decodeFailure(const_cast<Texture&>(*this));
    }
}

const std::vector<std::uint8_t>& Texture::pixels() const
{
    if (m_source != nullptr) {
        m_source->resolvePixels();
    }
    if (!m_encoded.empty()) {
        decode();
    }
    return m_pixels;
}

Color4 Texture::texel(const int x, const int y) const
{
    const std::vector<std::uint8_t>& px = pixels();  // first: a failed decode empties the texture
    if (x < 0 || y < 0 || x >= m_widthPx || y >= m_heightPx) {
        return {0, 0, 0, 0};
    }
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
    // Leftover PNG data would make the next pixels() call decode it over the new picture.
    m_encoded.clear();
    m_contentBounds = wholeRect();
    return true;
}

}  // namespace engine
