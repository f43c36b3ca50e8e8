/*
 * Turns font names into full paths and reads a font file whole into memory, handing back either
 * every byte or none.
 */
#include "Engine/text/FontFiles.h"
#include "Engine/platform/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

std::string fontFullPath(const std::string& name)
{
    return FileUtils::shared().fullPathFor(name);
}

std::optional<std::string> readFontFile(const std::string& fullPath)
{
    std::error_code error;
    if (fullPath.empty() || !std::filesystem::is_regular_file(fullPath, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(fullPath, error);
    if (error || size > kMaxFontFileBytes) {
        return std::nullopt;
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken gives a short count and is refused, so a caller
    // never gets a tail of zero bytes.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
