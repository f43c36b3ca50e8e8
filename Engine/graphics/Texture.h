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

    // For the render target that owns the pixels: written without resolving.
    std::vector<std::uint8_t>& writablePixels() { return m_pixels; }
    void setPixelSource(PixelSource* source) { m_source = source; }

private:
    Texture() = default;

    int m_widthPx = 0;
    int m_heightPx = 0;
    std::vector<std::uint8_t> m_pixels;
    std::string m_sourcePath;
    PixelSource* m_source = nullptr;  // borrowed: the render target clears it before it dies
};

}  // namespace engine
