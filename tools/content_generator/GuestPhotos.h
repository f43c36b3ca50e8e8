#pragma once

#include <string>

#include "tools/content_generator/Canvas.h"

namespace content {

// The placeholder photos shown for every friend in guest play, "tempPhoto1.png" to "tempPhoto5.png": a
// head and shoulders on a background of its own colour, with its number.
class GuestPhotos
{
public:
    static constexpr int kCount = 5;
    static constexpr int kSidePx = 50;

    // The photo of a number 1 to 5 (others give photo 1).
    static Canvas photo(int number);
    // Writes the five files into the folder (which must exist). False when one could not be written.
    static bool writeAll(const std::string& folder);
};

}  // namespace content
