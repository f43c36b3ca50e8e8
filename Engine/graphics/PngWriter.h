#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// PNG files of straight-alpha RGBA8 pixels, rows from the top down (as a surface and a decoded image keep
// them). The same pixels always give the same bytes: no time stamp or other chunk that varies is written.

// The PNG bytes of `widthPx` x `heightPx` pixels; none for an empty size or too few pixels.
std::optional<std::vector<unsigned char>> encodePng(int widthPx, int heightPx,
                                                    const std::vector<std::uint8_t>& rgba);

// Writes the PNG to `path`, replacing a file that is there. False with a message naming the path and the
// reason when the pixels cannot be encoded or the file cannot be written whole.
bool writePngFile(const std::string& path, int widthPx, int heightPx, const std::vector<std::uint8_t>& rgba,
                  std::string& error);

}  // namespace engine
