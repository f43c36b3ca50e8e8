#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/base/RefCounted.h"
#include "Engine/graphics/Image.h"

namespace engine {

// Something that computes a texture's pixels only when they are read (a
// render target with drawing still to rasterise).
class PixelSource
{
public:
    virtual void resolvePixels() = 0;

protected:
    ~PixelSource() = default;
};

// A picture ready for drawing. Keeps its straight RGBA pixels (rows from the
// top down) because the software rasteriser samples them. A texture made
// from an image that failed to load is a valid empty texture: 0 x 0, it
// draws nothing.
class Texture : public RefCounted
{
public:
    // Autoreleased; empty when there is no image.
    static Texture* create(std::optional<Image> image);
    static Texture* createEmpty();
    // Transparent black pixels; sides below 0 count as 0.
    static Texture* createBlank(int widthPx, int heightPx);
    // A picture decoded when its pixels are first read, of the size its PNG
    // header gave. If the bytes then fail to decode, the texture becomes
    // empty (it draws nothing), logs once and tells the decode-failure
    // handler.
    static Texture* createFromPng(std::vector<unsigned char> encoded, int widthPx, int heightPx);
    // False while the pixels wait for their first read.
    bool isDecoded() const { return m_encoded.empty(); }
    // Told of a texture whose bytes failed to decode (the texture cache
    // forgets it, so a later request reads the file again).
    using DecodeFailureHandler = void (*)(Texture& texture);
    static void setDecodeFailureHandler(DecodeFailureHandler handler);

    int widthPx() const { return m_widthPx; }
    int heightPx() const { return m_heightPx; }
    Size sizeInPixels() const { return {static_cast<float>(m_widthPx), static_cast<float>(m_heightPx)}; }
    bool isEmpty() const { return m_widthPx == 0 || m_heightPx == 0; }

    // Resolves pending drawing first.
    const std::vector<std::uint8_t>& pixels() const;
    // The texel at (x, y), origin at the top-left corner; transparent black
    // outside the texture.
    Color4 texel(int x, int y) const;

    // The file the pixels came from ("" when made in code); the cache reloads
    // from it.
    const std::string& sourcePath() const { return m_sourcePath; }
    void setSourcePath(const std::string& path) { m_sourcePath = path; }

    // Takes the image's pixels and size. An empty image is ignored, so a
    // reload from a file that went missing keeps what we have.
    bool replaceWith(std::optional<Image> image);
    // Takes new PNG bytes of that header size, decoded on the next read.
    void replaceWithPng(std::vector<unsigned char> encoded, int widthPx, int heightPx);

    // For the render target that owns the pixels: written without resolving.
    // The content bounds become the whole texture until told otherwise.
    std::vector<std::uint8_t>& writablePixels()
    {
        m_contentBounds = wholeRect();
        return m_pixels;
    }

    // Texels outside this rectangle (texel units, origin top left) are
    // transparent, as of the last decode or resolve, so a blend that leaves
    // a pixel unchanged under a transparent texel may skip them. The whole
    // texture unless known better: a decoded picture's bounds of its texels
    // with alpha above 0, a render target's draws since its last clear.
    Rect contentBoundsPx() const { return m_contentBounds; }
    void setContentBoundsPx(const Rect& bounds) { m_contentBounds = bounds; }
    void setPixelSource(PixelSource* source) { m_source = source; }

private:
    Texture() = default;
    void decode() const;
    Rect wholeRect() const { return {0.0f, 0.0f, static_cast<float>(m_widthPx), static_cast<float>(m_heightPx)}; }

    // Mutable: the first read of a lazily decoded picture fills them.
    mutable int m_widthPx = 0;
    mutable int m_heightPx = 0;
    mutable std::vector<std::uint8_t> m_pixels;
    mutable std::vector<unsigned char> m_encoded;  // PNG bytes still to decode
    mutable Rect m_contentBounds;
    std::string m_sourcePath;
    PixelSource* m_source = nullptr;  // borrowed: the render target clears it before it dies
};

}  // namespace engine
