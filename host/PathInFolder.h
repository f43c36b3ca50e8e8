#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

namespace host {

// Whether a path names a file inside the folder it is read from: relative, and no "..". A script or a
// profile may name its own files, never one elsewhere on the machine.
inline bool staysInFolder(const std::string& path)
{
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) {
        return false;
    }
    return std::none_of(relative.begin(), relative.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

}  // namespace host
