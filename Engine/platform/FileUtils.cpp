// temporary: a minimal body of the file utilities so the framework builds and tests; replaced by the real
// one.
#include "Engine/platform/FileUtils.h"

#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

struct FileState
{
    std::string writable;
    std::string root = ".";
    std::string folder;
    bool popupOnMissing = true;
};

FileState& state()
{
    static FileState s;
    return s;
}

std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

}  // namespace

FileUtils& FileUtils::shared()
{
    static FileUtils instance;
    return instance;
}

std::string FileUtils::writablePath() const
{
    if (state().writable.empty()) {
        const char* const home = std::getenv("HOME");
        return withSlash(std::string(home != nullptr ? home : ".") + "/.local/share/quorvix");
    }
    return state().writable;
}

void FileUtils::setWritablePath(const std::string& path)
{
    state().writable = withSlash(path);
}

void FileUtils::setResourceRoot(const std::string& root)
{
    state().root = root;
}

std::string FileUtils::resourceRoot() const
{
    return state().root;
}

void FileUtils::setResourceFolder(const std::string& folder)
{
    state().folder = folder;
}

std::string FileUtils::resourceFolder() const
{
    return state().folder;
}

std::string FileUtils::fullPathFor(const std::string& name) const
{
    if (!name.empty() && name.front() == '/') {
        return name;
    }
    const std::string root = withSlash(state().root);
    if (!state().folder.empty()) {
        const std::string inFolder = root + withSlash(state().folder) + name;
        if (fileExists(inFolder)) {
            return inFolder;
        }
    }
    return root + name;
}

bool FileUtils::fileExists(const std::string& path) const
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

long long FileUtils::fileSize(const std::string& path) const
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<long long>(info.st_size);
}

std::optional<std::vector<unsigned char>> FileUtils::readWholeFile(const std::string& path) const
{
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

void FileUtils::setPopupOnMissingFile(bool on)
{
    state().popupOnMissing = on;
}

bool FileUtils::popupOnMissingFile() const
{
    return state().popupOnMissing;
}

}  // namespace engine
