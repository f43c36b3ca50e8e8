#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Font files are content; a font file larger than this is not one of ours
// and is refused rather than read into memory.
inline constexpr std::size_t kMaxFontFileBytes = 8u * 1024u * 1024u;

// The full path of a font file name. Every font lookup goes through here so
// that resource folders apply in one place.
std::string fontFullPath(const std::string& name);

// The whole of a file given by its full path, or none when it is missing,
// unreadable, not a regular file or larger than kMaxFontFileBytes.
std::optional<std::string> readFontFile(const std::string& fullPath);

}  // namespace engine
