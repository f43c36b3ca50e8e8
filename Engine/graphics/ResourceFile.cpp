/*
 * Finds, reads and renames resource files for the picture loaders: a name is first resolved to a
 * path, then read whole into memory.
 */
#include "Engine/graphics/ResourceFile.h"

#include <fstream>

#include "Engine/platform/FileUtils.h"

namespace engine {

std::string resolveResourcePath(const std::string& nameOrPath)
{
    if (nameOrPath.empty() || nameOrPath.front() == '/') {
        return nameOrPath;
    }
    // A path the lookup already gave (it starts with a relative root) is not joined to the root again.
    const FileUtils& files = FileUtils::shared();
    const std::string root = files.resourceRoot();
    // With root "res/", "res/a.png" comes back unchanged while "a.png" goes through the lookup.
    if (!root.empty() && nameOrPath.compare(0, root.size(), root) == 0) {
        return nameOrPath;
    }
    return files.fullPathFor(nameOrPath);
}

std::optional<std::vector<unsigned char>> readResourceFile(const std::string& path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    // Opened at the end, so tellg gives the size; the read has to seek back to 0 first.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxResourceFileBytes) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    // A short read fails the whole call. An empty file skips the read and gives an empty vector,
    // not none.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return std::nullopt;
    }
    return bytes;
}

std::string replaceExtension(const std::string& name, const std::string& newExtension)
{
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder: "ui.v2/Play" gets the extension appended.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name + newExtension;
    }
    return name.substr(0, dot) + newExtension;
}

}  // namespace engine
