/*
 * Checks PNG decoding into Image and the shared cache that hands out one Texture per file path.
 * The tests write tiny PNGs to a temporary directory, load them, then change or delete the files
 * to show when the cache goes back to disk: on a first request, after a failed load, after a
 * removal and on a full reload. Exact texture and reload counts are expected from the shared
 * cache, so these tests rely on it starting out unused.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/graphics/Image.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "GraphicsTestSupport.h"

using namespace engine;
using namespace graphics_test;

namespace {

TEST(GraphicsImage, DecodesPngAsStraightRgbaFromTheTopRowDown)
{
    // A half-transparent pixel keeps its colour (no premultiplication), and
    // the first row of the file is the first row of the pixels.
    const std::vector<std::uint8_t> rgba = {200, 100, 50, 128, 0,   0,   255, 255,  //
                                            10,  20,  30, 0,   255, 255, 255, 255};
    const std::vector<unsigned char> bytes = pngBytes(2, 2, rgba);
    // The same array is encoder input and expected output. Premultiplying would turn 200,100,50 at
    // alpha 128 into about 100,50,25, and the pixel with alpha 0 into black, so either change
    // would fail the comparison.
    const std::optional<Image> image = Image::decodePng(bytes.data(), bytes.size());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->widthPx(), 2);
    EXPECT_EQ(image->heightPx(), 2);
    EXPECT_EQ(image->pixels(), rgba);
}

TEST(GraphicsImage, MissingOrCorruptFilesGiveNoImage)
{
    const TempDir dir;
    const std::vector<unsigned char> good = pngBytes(4, 4, solid(4, 4, {1, 2, 3, 4}));
    std::vector<unsigned char> damaged = good;
    // The PNG signature (8 bytes) and header chunk (25) end at byte 33, and the closing IEND chunk
    // fills the last 12. Both stay whole, so the file still looks like a PNG until its data is
    // decoded. XOR with a nonzero value changes each byte it touches.
    for (std::size_t i = 40; i < damaged.size() - 12; ++i) {
        damaged[i] = static_cast<unsigned char>(damaged[i] ^ 0x5a);  // the compressed data
    }
    const std::vector<unsigned char> truncated(good.begin(),
                                               good.begin() + static_cast<long>(good.size() / 2));
    // Eight bytes are exactly the PNG signature, with no chunk after it.
    const std::vector<unsigned char> headerOnly(good.begin(), good.begin() + 8);
    const std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    writeBytes(dir.file("damaged.png"), damaged);
    writeBytes(dir.file("truncated.png"), truncated);
    writeBytes(dir.file("header.png"), headerOnly);
    writeBytes(dir.file("text.png"), text);
    writeBytes(dir.file("empty.png"), {});
    std::filesystem::create_directory(dir.file("folder.png"));

    // missing.png is never written and folder.png is a directory, so failures to open or read are
    // covered as well as bad contents.
    for (const char* name : {"missing.png", "damaged.png", "truncated.png", "header.png", "text.png",
                             "empty.png", "folder.png"}) {
        EXPECT_FALSE(Image::loadPng(dir.file(name)).has_value()) << name;
    }
    EXPECT_FALSE(Image::decodePng(nullptr, 0).has_value());
}

TEST(GraphicsImage, TextureOfAFailedImageIsValidEmptyAndNotCached)
{
    const TempDir dir;
    // The file does not exist yet. A failed load still returns a texture object, empty and not
    // null, but nothing is stored under the key, which is what lets a later request try again.
    Texture* const texture = TextureCache::shared().addImage(dir.file("photo.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isEmpty());
    EXPECT_EQ(texture->widthPx(), 0);
    EXPECT_EQ(texture->heightPx(), 0);
    EXPECT_TRUE(texture->pixels().empty());
    EXPECT_EQ(TextureCache::shared().textureForKey(dir.file("photo.png")), nullptr);

    // The file arrives later (a download): the next request loads it.
    writePng(dir.file("photo.png"), 3, 2, solid(3, 2, {9, 9, 9, 255}));
    Texture* const loaded = TextureCache::shared().addImage(dir.file("photo.png"));
    EXPECT_EQ(loaded->widthPx(), 3);
    EXPECT_EQ(TextureCache::shared().textureForKey(dir.file("photo.png")), loaded);
}

TEST(GraphicsImage, CacheLoadsAFileOnceAndKeepsItUntilRemoved)
{
    const TempDir dir;
    const std::string path = dir.file("icon.png");
    writePng(path, 2, 2, solid(2, 2, {10, 20, 30, 255}));
    TextureCache& cache = TextureCache::shared();
    Texture* const first = cache.addImage(path);
    // This extra reference keeps the texture alive after the cache drops it, so its count can
    // still be read below. The release() further down balances it.
    first->retain();

    // Gone from disk, still served from the cache.
    std::filesystem::remove(path);
    EXPECT_EQ(cache.addImage(path), first);
    EXPECT_EQ(cache.textureCount(), 1u);

    // Taken as a baseline, so the check is that removal gives up exactly one reference, whatever
    // the total is.
    const int referencesWhileCached = first->referenceCount();
    cache.removeTextureForKey(path);
    EXPECT_EQ(cache.textureForKey(path), nullptr);
    EXPECT_EQ(first->referenceCount(), referencesWhileCached - 1) << "the cache let go of its reference";
    first->release();

    // The file was deleted above and its key removed, so it has to be written again before the
    // cache can load it for removeAll() to clear.
    writePng(path, 2, 2, solid(2, 2, {1, 1, 1, 255}));
    cache.addImage(path);
    cache.removeAll();
    EXPECT_EQ(cache.textureCount(), 0u);
}

TEST(GraphicsImage, ReloadAllDecodesEveryCachedFileIntoTheSameTexture)
{
    const TempDir dir;
    writePng(dir.file("a.png"), 1, 1, solid(1, 1, {10, 20, 30, 255}));
    writePng(dir.file("b.png"), 1, 1, solid(1, 1, {40, 50, 60, 255}));
    TextureCache& cache = TextureCache::shared();
    Texture* const a = cache.addImage(dir.file("a.png"));
    Texture* const b = cache.addImage(dir.file("b.png"));

    // One file changes and the other disappears between load and reload, covering both outcomes in
    // a single pass.
    writePng(dir.file("a.png"), 1, 1, solid(1, 1, {70, 80, 90, 255}));
    std::filesystem::remove(dir.file("b.png"));
    TextureCache::reloadAllTextures();

    // The counter goes up once per reload call, not once per texture: two textures are cached and
    // it reads 1. Pointers taken before the reload stay valid, since new pixels go into the
    // existing objects.
    EXPECT_EQ(cache.reloadCount(), 1);
    EXPECT_EQ(a->texel(0, 0), (Color4{70, 80, 90, 255}));
    EXPECT_EQ(b->texel(0, 0), (Color4{40, 50, 60, 255})) << "a file that went missing keeps its pixels";
}

}  // namespace
