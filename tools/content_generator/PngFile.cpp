/*
 * Turns a canvas into PNG bytes in memory and writes bytes or text to disk, reporting a failure on
 * stderr and through an empty vector or false.
 */
#include "tools/content_generator/PngFile.h"

#include <png.h>

#include <cstdio>
#include <fstream>

namespace content {

std::vector<unsigned char> encodePng(const Canvas& canvas)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.widthPx());
    image.height = static_cast<png_uint_32>(canvas.heightPx());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const void* const rows = canvas.pixels().data();
    // Without a buffer this call just works out the size; the second one fills a buffer of that
    // size. The row stride of 0 stands for rows packed without gaps.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rows, 0, nullptr) == 0) {
        std::fprintf(stderr, "content_generator: %s\n", image.message);
        return {};
    }
    std::vector<unsigned char> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rows, 0, nullptr) == 0) {
        std::fprintf(stderr, "content_generator: %s\n", image.message);
        return {};
    }
    // libpng sets size to the bytes it really wrote, so the buffer is cut to match.
    bytes.resize(size);
    return bytes;
}

bool writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing flushes what is still buffered, so a test after it catches a failed open as well as
    // a full disk.
    if (!out) {
        std::fprintf(stderr, "content_generator: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writeFileText(const std::string& path, const std::string& text)
{
    return writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

}  // namespace content
