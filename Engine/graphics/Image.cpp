/*
 * Turns PNG bytes or files into RGBA pixels through libpng's simplified reader and counts the
 * decodes. loadPng resolves a name and hands the path to loadPngFile, which reads the file, logs
 * what went wrong and passes the bytes to decodePng. readPngSize stops after the header, so asking
 * for a size does not touch the decode counter.
 */
#include "Engine/graphics/Image.h"

#include <png.h>

#include <atomic>
#include <cstdio>

#include "Engine/graphics/ResourceFile.h"
#include "Engine/platform/DebugLog.h"

namespace engine {

namespace {
std::atomic<unsigned long long> g_decodes{0};
}  // namespace

unsigned long long Image::decodeCount()
{
    return g_decodes.load();
}

bool Image::readPngSize(const unsigned char* bytes, const std::size_t size, int& widthPx, int& heightPx)
{
    if (bytes == nullptr || size == 0) {
        return false;
    }
    // widthPx and heightPx are written only when the size is accepted, so a false result leaves
    // the caller's values alone.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    const bool read = png_image_begin_read_from_memory(&png, bytes, size) != 0;
    const bool fits = read && png.width > 0 && png.height > 0 && png.width <= kMaxSidePx && png.height <= kMaxSidePx;
    if (fits) {
        widthPx = static_cast<int>(png.width);
        heightPx = static_cast<int>(png.height);
    }
    // No finish call follows here, so the reader state has to be released by hand, whether the
    // header was accepted or not.
    png_image_free(&png);
    return fits;
}

// libpng's simplified reader reports every fault through the image's
// warning_or_error field instead of longjmp-ing through our frames.
std::optional<Image> Image::decodePng(const unsigned char* bytes, const std::size_t size)
{
    if (bytes == nullptr || size == 0) {
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes, size) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    // Checked before the buffer is sized: at the limit, 4096 x 4096 x 4 bytes, that is 64 MiB.
    if (png.width == 0 || png.height == 0 || png.width > kMaxSidePx || png.height > kMaxSidePx) {
        png_image_free(&png);
        return std::nullopt;
    }
    // Set after the header is read, because that step fills in the file's own format; libpng then
    // converts to RGBA.
    png.format = PNG_FORMAT_RGBA;
    g_decodes.fetch_add(1);
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // Row stride 0 means tightly packed rows from the top; libpng frees its state itself when this
    // succeeds.
    if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    return Image(static_cast<int>(png.width), static_cast<int>(png.height), std::move(pixels));
}

std::optional<Image> Image::loadPng(const std::string& nameOrPath)
{
    return loadPngFile(resolveResourcePath(nameOrPath));
}

std::optional<Image> Image::loadPngFile(const std::string& path)
{
    const std::optional<std::vector<unsigned char>> bytes = readResourceFile(path);
    if (!bytes) {
        DebugLog::print(LogPriority::Warn, "graphics", "cannot read image \"%s\"", path.c_str());
        return std::nullopt;
    }
    std::optional<Image> image = decodePng(bytes->data(), bytes->size());
    if (!image) {
        DebugLog::print(LogPriority::Warn, "graphics", "\"%s\" is not a readable PNG", path.c_str());
    }
    return image;
}

}  // namespace engine
