#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A decoded picture: straight (not premultiplied) RGBA, 4 bytes a pixel,
// rows from the top of the picture down, as image files store them.
class Image
{
public:
    // Larger pictures are refused as corrupt: nothing of ours comes near,
    // and a forged header must not make us allocate gigabytes.
    static constexpr int kMaxSidePx = 4096;

    // The picture of PNG bytes, or none when they are not a readable PNG.
    static std::optional<Image> decodePng(const unsigned char* bytes, std::size_t size);
    // The size a PNG's header gives, without decoding its pixels; false when
    // the bytes do not start as a PNG or the size is refused as corrupt.
    static bool readPngSize(const unsigned char* bytes, std::size_t size, int& widthPx, int& heightPx);
    // How many PNGs this process has decoded (fully read), for the checks
    // that a session which draws nothing decodes nothing.
    static unsigned long long decodeCount();
    // The picture of a PNG file: a resource name or an absolute path (the
    // writable folder). None when the file is missing or not a readable PNG.
    static std::optional<Image> loadPng(const std::string& nameOrPath);
    // The same for a path that is already resolved: it is read as it
    // stands and never looked up again, so a relative resource root is not
    // joined twice.
    static std::optional<Image> loadPngFile(const std::string& path);

    int widthPx() const { return m_widthPx; }
    int heightPx() const { return m_heightPx; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // Hands the pixels over; the image keeps its size but no pixels.
    std::vector<std::uint8_t> takePixels() { return std::move(m_pixels); }

private:
    Image(const int widthPx, const int heightPx, std::vector<std::uint8_t> pixels)
        : m_widthPx(widthPx), m_heightPx(heightPx), m_pixels(std::move(pixels))
    {
    }

    int m_widthPx = 0;
    int m_heightPx = 0;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace engine
