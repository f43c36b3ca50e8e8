/*
 * Checks the PNG writer by a round trip: pixels are encoded in memory or to a file, read back by
 * the engine's own decoder and compared byte for byte. The other tests cover repeatable output and
 * the two kinds of failure, input that cannot be encoded and a path that cannot be written, told
 * apart by the error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Engine/graphics/Image.h"
#include "Engine/graphics/PngWriter.h"

namespace {

// 3 x 2 pixels, each channel telling its pixel: opaque and see-through, straight alpha kept as it is.
std::vector<std::uint8_t> SmallPicture()
{
    // Six pixels of four bytes, 24 in all. Multiplying colour by alpha would show at once: the red
    // of 10 under alpha 40 would become about 2.
    return {255, 0,   0,   255, 0,  255, 0,  128, 0,   0,   255, 0,  //
            10,  20,  30,  40,  50, 60,  70, 80,  255, 255, 255, 255};
}

}  // namespace

TEST(GraphicsPngWriter, APictureReadsBackPixelForPixel)
{
    const std::vector<std::uint8_t> rgba = SmallPicture();
    const std::optional<std::vector<unsigned char>> bytes = engine::encodePng(3, 2, rgba);
    ASSERT_TRUE(bytes.has_value());
    const std::optional<engine::Image> image = engine::Image::decodePng(bytes->data(), bytes->size());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->widthPx(), 3);
    EXPECT_EQ(image->heightPx(), 2);
    EXPECT_EQ(image->pixels(), rgba);
}

TEST(GraphicsPngWriter, TheSamePixelsGiveTheSameBytes)
{
    // No time stamp: a picture regenerated from the same frame is the same file.
    EXPECT_EQ(engine::encodePng(3, 2, SmallPicture()), engine::encodePng(3, 2, SmallPicture()));
}

TEST(GraphicsPngWriter, EmptySizesAndMissingPixelsAreRefused)
{
    struct Case
    {
        int width;
        int height;
        std::size_t bytes;
    };
    // The first three have a bad side but 24 bytes, so the size alone must refuse them; the last
    // two have a good size but fewer than 3 * 2 * 4 = 24 bytes.
    const Case cases[] = {{0, 2, 24}, {3, 0, 24}, {-1, 2, 24}, {3, 2, 23}, {3, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.bytes));
        EXPECT_FALSE(engine::encodePng(c.width, c.height, std::vector<std::uint8_t>(c.bytes, 7)).has_value());
        std::string error;
        EXPECT_FALSE(engine::writePngFile("never.png", c.width, c.height, std::vector<std::uint8_t>(c.bytes, 7),
                                          error));
        EXPECT_NE(error.find("cannot encode"), std::string::npos) << error;
    }
    EXPECT_FALSE(std::filesystem::exists("never.png"));
}

TEST(GraphicsPngWriter, AFileIsWrittenWholeOrAnErrorNamesIt)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "png-writer-test";
    // A failed ASSERT leaves the test before the removal at its end, so leftovers are cleared here
    // first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "small.png").string();
    std::string error;
    ASSERT_TRUE(engine::writePngFile(path, 3, 2, SmallPicture(), error)) << error;
    const std::optional<engine::Image> image = engine::Image::loadPngFile(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixels(), SmallPicture());

    // The parent folder is never created, so the file cannot be opened.
    const std::string missing = (folder / "missing" / "small.png").string();
    EXPECT_FALSE(engine::writePngFile(missing, 3, 2, SmallPicture(), error));
    EXPECT_NE(error.find("cannot write \"" + missing + "\""), std::string::npos) << error;
    // On Linux this device opens normally and then refuses the data for lack of space, which may
    // show only when buffered bytes are flushed.
    if (std::filesystem::exists("/dev/full")) {
        // The bytes do not fit: the short write or the failing close is an error.
        EXPECT_FALSE(engine::writePngFile("/dev/full", 3, 2, SmallPicture(), error));
        EXPECT_NE(error.find("cannot write \"/dev/full\" whole"), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}
