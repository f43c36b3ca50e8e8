/*
 * Turns pixel lists built in code into PNG bytes, files and textures, and turns drawn pixels back
 * into text a test can compare. solid and rowWithAlphas make RGBA bytes, pngBytes encodes them,
 * and writePng or textureOf carries the result to disk or through the engine's own decoder. On the
 * way back, drawAlone renders one node and rowOf reads a row as letters. Checks inside the helpers
 * are gtest expectations, so a failed one marks the running test and lets it go on.
 */
#pragma once

// Small fixtures for the picture tests: a temporary folder, PNG files
// written with libpng, atlas property lists.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/graphics/Image.h"
#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Texture.h"

namespace graphics_test {

// A folder of its own under the system's temporary folder, removed at the end.
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-graphics-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name afterwards.
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        m_path = pattern;
    }
    // Two copies would share one path, and the first to be destroyed would delete the folder under
    // the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir()
    {
        std::error_code ignored;
        // The overload with an error_code reports file errors without throwing; an exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// widthPx x heightPx pixels of one colour, rows from the top.
inline std::vector<std::uint8_t> solid(const int widthPx, const int heightPx, const engine::Color4 c)
{
    std::vector<std::uint8_t> px;
    for (int i = 0; i < widthPx * heightPx; ++i) {
        // The byte order r, g, b, a must match PNG_FORMAT_RGBA in pngBytes.
        px.insert(px.end(), {c.r, c.g, c.b, c.a});
    }
    return px;
}

// One row of pixels of one colour whose alphas are given.
inline std::vector<std::uint8_t> rowWithAlphas(const engine::Color3 c,
                                               const std::vector<std::uint8_t>& alphas)
{
    std::vector<std::uint8_t> px;
    for (const std::uint8_t a : alphas) {
        px.insert(px.end(), {c.r, c.g, c.b, a});
    }
    return px;
}

// Encodes 8-bit RGBA pixels, top row first, and returns the PNG in memory. rgba must hold widthPx
// * heightPx * 4 bytes, because libpng reads that many from the bare pointer.
inline std::vector<unsigned char> pngBytes(const int widthPx, const int heightPx,
                                           const std::vector<std::uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(widthPx);
    image.height = static_cast<png_uint_32>(heightPx);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer the call writes nothing and just stores the size needed; the second call
    // then fills a buffer of that size. The row stride 0 means that rows follow each other without
    // padding.
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr), 0);
    std::vector<unsigned char> bytes(size);
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr), 0);
    // The second call sets size to the number of bytes written, so anything left over is cut off
    // here.
    bytes.resize(size);
    return bytes;
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const std::string& path, const std::string& text)
{
    // Binary mode keeps line ends as they are, so the file holds exactly the bytes of text.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline void writePng(const std::string& path, const int widthPx, const int heightPx,
                     const std::vector<std::uint8_t>& rgba)
{
    writeBytes(path, pngBytes(widthPx, heightPx, rgba));
}

// One frame entry of an atlas property list; `extra` goes inside its dict.
inline std::string atlasFrame(const std::string& name, const std::string& frame,
                              const std::string& offset = "{0,0}", const std::string& sourceSize = "",
                              const std::string& extra = "")
{
    std::string s = "<key>" + name + "</key><dict><key>frame</key><string>" + frame + "</string>";
    s += "<key>offset</key><string>" + offset + "</string>";
    // An empty sourceSize leaves the key out altogether, so a test can also build an entry that
    // lacks it.
    if (!sourceSize.empty()) {
        s += "<key>sourceSize</key><string>" + sourceSize + "</string>";
    }
    // The strings are pasted in without escaping, so extra must be complete pairs of key and value
    // elements.
    s += extra + "<key>rotated</key><false/></dict>";
    return s;
}

inline std::string atlasPlist(const std::string& frames)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>\n";
}

inline constexpr engine::Color4 kClear{0, 0, 0, 0};

// A row of the target as letters: '.' transparent, 'r' red, 'g' green,
// 'b' blue, '?' anything else.
inline std::string rowOf(engine::RenderTarget& target, const int y)
{
    std::string s;
    for (int x = 0; x < target.widthPx(); ++x) {
        const engine::Color4 c = target.readPixel(x, y);
        // All four channels must match exactly: red at half alpha gives '?', so a slip in blending
        // or position shows up in the string.
        if (c == kClear) {
            s += '.';
        } else if (c == engine::Color4{255, 0, 0, 255}) {
            s += 'r';
        } else if (c == engine::Color4{0, 255, 0, 255}) {
            s += 'g';
        } else if (c == engine::Color4{0, 0, 255, 255}) {
            s += 'b';
        } else {
            s += '?';
        }
    }
    return s;
}

inline engine::Texture* textureOf(const int widthPx, const int heightPx,
                                  const std::vector<std::uint8_t>& rgba)
{
    // The pixels take the way of a real picture, encoded as PNG and decoded by the engine, so rgba
    // lists the top row first.
    const std::vector<unsigned char> bytes = pngBytes(widthPx, heightPx, rgba);
    return engine::Texture::create(engine::Image::decodePng(bytes.data(), bytes.size()));
}

// Clears the target to transparent black and draws one node into it.
inline void drawAlone(engine::Node* node, engine::RenderTarget* target)
{
    target->beginWithClear(0, 0, 0, 0);
    // The visit has to lie between beginWithClear and end and use the target's own context; pixels
    // the node doesn't touch keep the clear colour and read as '.'.
    node->visit(target->context());
    target->end();
}

}  // namespace graphics_test
