/*
 * Encodes RGBA pixels as PNG in memory and, on request, writes the result to disk. writePngFile
 * calls encodePng before it opens the path, so pixels that cannot be encoded leave an existing
 * file as it was. Failures come back as an empty optional or as false with a message.
 */
#include "Engine/graphics/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

// libpng's simplified writer reports its faults through the image's result instead of longjmp-ing
// through our frames.
std::optional<std::vector<unsigned char>> encodePng(const int widthPx, const int heightPx,
                                                    const std::vector<std::uint8_t>& rgba)
{
    // Widened to size_t before multiplying: 30000 x 30000 x 4 is 3.6 billion, more than a 32-bit
    // int holds. Surplus bytes in rgba are ignored.
    if (widthPx <= 0 || heightPx <= 0 ||
        rgba.size() < static_cast<std::size_t>(widthPx) * static_cast<std::size_t>(heightPx) * 4) {
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(widthPx);
    png.height = static_cast<png_uint_32>(heightPx);
    png.format = PNG_FORMAT_RGBA;
    // First the size the bytes need, then the bytes.
    png_alloc_size_t size = 0;
    // A null buffer makes libpng report the needed size instead of storing anything.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(size);
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    // The second call sets size to the bytes it really wrote, so the vector is cut to that.
    bytes.resize(size);
    return bytes;
}

bool writePngFile(const std::string& path, const int widthPx, const int heightPx,
                  const std::vector<std::uint8_t>& rgba, std::string& error)
{
    const std::optional<std::vector<unsigned char>> bytes = encodePng(widthPx, heightPx, rgba);
    if (!bytes) {
        error = "cannot encode a " + std::to_string(widthPx) + "x" + std::to_string(heightPx) +
                " picture as PNG for \"" + path + "\"";
        return false;
    }
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
    // Saved at once, since fclose may overwrite errno; the message uses it when the write failed
    // and the later errno when the close did.
    const int writeErrno = errno;
    // A full disk may show only when the last block is flushed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write \"" + path + "\" whole: " + std::strerror(written ? errno : writeErrno);
        // A partial file is removed, so that a truncated PNG is not picked up later.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
