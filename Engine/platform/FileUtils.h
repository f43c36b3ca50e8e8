#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where files live and how to read them.
//
// Resource lookup: a relative name is looked for in the resource folder
// under the resource root first (root/<folder>/name), then in the root
// itself (root/name); only regular files count. An absolute path is itself.
// A name found nowhere gives the root-joined path (root/name), which then
// reads as none, so callers need no second failure path. An empty resource
// root means the working directory.
//
// The settings are guarded, so worker threads may read paths; they are set
// at start-up by the host and the application.
class FileUtils
{
public:
    static FileUtils& shared();

    // Always ends with '/'. Set by the host and tests; the default is
    // $XDG_DATA_HOME/quorvix/, else ~/.local/share/quorvix/. Setting an
    // empty path restores the default.
    std::string writablePath() const;
    void setWritablePath(const std::string& path);
    // Creates the writable directory (and its parents) if it is missing.
    // False when it could not be made.
    bool createWritableDirectory() const;

    void setResourceRoot(const std::string& root);
    std::string resourceRoot() const;
    void setResourceFolder(const std::string& folder);  // e.g. "iphone"
    std::string resourceFolder() const;

    // The full path of a resource name; see the lookup rules above.
    std::string fullPathFor(const std::string& name) const;
    // These take a path as it stands (as fullPathFor gives it, or a path in
    // the writable directory); they do not search.
    bool fileExists(const std::string& path) const;
    // Size in bytes, or -1.
    long long fileSize(const std::string& path) const;
    // The whole file, or none (also for a folder). An empty file gives an
    // empty vector.
    std::optional<std::vector<unsigned char>> readWholeFile(const std::string& path) const;

    // Reads a content file of the app package by resource name. When it
    // cannot be read the failure is logged and, while the switch below is
    // on, the platform message box reports it.
    std::optional<std::vector<unsigned char>> readContentFile(const std::string& name) const;
    // What readContentFile does on a failure, for readers that open content
    // files their own way.
    void reportUnreadableFile(const std::string& name) const;

    // The message box shown when a content file cannot be read; on until
    // switched off.
    void setPopupOnMissingFile(bool on);
    bool popupOnMissingFile() const;

private:
    FileUtils();

    mutable std::mutex m_mutex;
    std::string m_writablePath;    // guarded; ends with '/'
    std::string m_resourceRoot;    // guarded; empty or ends with '/'
    std::string m_resourceFolder;  // guarded; no trailing '/'
    std::atomic<bool> m_popupOnMissingFile{true};
};

}  // namespace engine
