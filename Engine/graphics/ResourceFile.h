#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// How the picture classes find and read their files. A relative name is a
// resource name and goes through the file utilities' lookup; an absolute
// path (a file of the writable folder, a test's temporary folder) is used
// as it is.
std::string resolveResourcePath(const std::string& nameOrPath);

// The whole file, or none when it cannot be opened or read. Files above
// kMaxResourceFileBytes are refused: no picture or atlas of ours comes near.
inline constexpr std::size_t kMaxResourceFileBytes = 64u * 1024u * 1024u;
std::optional<std::vector<unsigned char>> readResourceFile(const std::string& path);

// The name with its last extension replaced ("ui/Play.plist" -> "ui/Play.png");
// a name without an extension gets the new one appended.
std::string replaceExtension(const std::string& name, const std::string& newExtension);

}  // namespace engine
