#pragma once

#include <string>
#include <vector>

#include "tools/content_generator/Canvas.h"

namespace content {

// The canvas as PNG bytes (8-bit straight RGBA, no time stamp or other
// chunk that would change from run to run); empty when libpng fails.
std::vector<unsigned char> encodePng(const Canvas& canvas);

// Writes bytes to a file, replacing it. False when it cannot be written.
bool writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool writeFileText(const std::string& path, const std::string& text);

}  // namespace content
