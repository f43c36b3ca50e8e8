#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where files live and how to read them.
//
// Resource lookup: a relative name is looked for in the resource folder
// under the resource root first (root/<folder>/name), then in the root
// itself (root/name). An absolute path is itself.
class FileUtils
{
public:
    static FileUtils& shared();

    // Always ends with '/'. Set by the host and tests; the default is a
    // folder under the user's data home.
    std::string writablePath() const;
    void setWritablePath(const std::string& path);

    void setResourceRoot(const std::string& root);
    std::string resourceRoot() const;
    void setResourceFolder(const std::string& folder);  // e.g. "iphone"
    std::string resourceFolder() const;

    // The full path of a resource name; see fullPathFor's definition for
    // what a name found nowhere gives.
    std::string fullPathFor(const std::string& name) const;
    bool fileExists(const std::string& path) const;
    // Size in bytes, or -1.
    long long fileSize(const std::string& path) const;
    // The whole file, or none. Takes a path as fullPathFor gives it.
    std::optional<std::vector<unsigned char>> readWholeFile(const std::string& path) const;

    // The message box shown when a content file cannot be read; on until
    // switched off.
    void setPopupOnMissingFile(bool on);
    bool popupOnMissingFile() const;
};

}  // namespace engine
