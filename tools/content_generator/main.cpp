// Writes the game's atlases, loading icons, logo image, bitmap font and guest photos.
//
//   content_generator [output folder]     (default: Resources/iphone)
//
// The output is the same, byte for byte, on every run.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/content_generator/ContentCatalogue.h"

int main(const int argc, char** const argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output folder]\n", argv[0]);
        return 2;
    }
    const std::string folder = argc == 2 ? argv[1] : "Resources/iphone";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "content_generator: cannot make %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    return content::ContentCatalogue::writeAll(folder) ? 0 : 1;
}
