/*
 * Turns resource names into paths, reads whole files and holds the path settings.
 * readContentFile() shows the full route: fullPathFor() resolves the name, readWholeFile() loads
 * the bytes, and reportUnreadableFile() handles a failure. The three path strings share one mutex,
 * held only while they are copied or assigned, so no disk access happens under it. The popup
 * switch is a separate atomic and needs no lock.
 */
#include "Engine/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Engine/platform/DebugLog.h"
#include "Engine/platform/MessageBox.h"

namespace engine {

namespace {

// "assets" becomes "assets/" and "assets/" stays. An empty path stays empty, since a lone slash
// would turn the working directory into the filesystem root.
std::string withTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// Falls through three bases: the data home, the home directory, then the temporary directory. It
// only builds the string; createWritableDirectory() makes the folder.
std::string defaultWritablePath()
{
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    const char* const dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return withTrailingSlash(dataHome) + "quorvix/";
    }
    const char* const home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return withTrailingSlash(home) + ".local/share/quorvix/";
    }
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return withTrailingSlash(error ? std::string("/tmp") : temp.string()) + "quorvix/";
}

bool isRegularFile(const std::string& path)
{
    // With an error_code the query does not throw, and a path that cannot be examined counts as
    // not a file.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

FileUtils& FileUtils::shared()
{
    static FileUtils* files = new FileUtils();
    return *files;
}

FileUtils::FileUtils() : m_writablePath(defaultWritablePath()) {}

std::string FileUtils::writablePath() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_writablePath;
}

void FileUtils::setWritablePath(const std::string& path)
{
    // Built before locking, because the default reads the environment and may query the
    // filesystem.
    std::string value = path.empty() ? defaultWritablePath() : withTrailingSlash(path);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = std::move(value);
}

bool FileUtils::createWritableDirectory() const
{
    const std::string path = writablePath();
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // create_directories() also returns false when the directory was already there, so success is
    // judged by looking for the directory afterwards.
    return std::filesystem::is_directory(path, error);
}

void FileUtils::setResourceRoot(const std::string& root)
{
    std::string value = withTrailingSlash(root);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceRoot = std::move(value);
}

std::string FileUtils::resourceRoot() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_resourceRoot;
}

void FileUtils::setResourceFolder(const std::string& folder)
{
    std::string value = folder;
    // "iphone//" is stored as "iphone", because fullPathFor() adds the separator itself. A name
    // made only of slashes ends up empty, which turns the folder lookup off.
    while (!value.empty() && value.back() == '/') {
        value.pop_back();
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceFolder = std::move(value);
}

std::string FileUtils::resourceFolder() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_resourceFolder;
}

std::string FileUtils::fullPathFor(const std::string& name) const
{
    if (name.empty() || name.front() == '/') {
        return name;
    }
    std::string root;
    std::string folder;
    {
        // Copied so that the lookup works on one snapshot and the file check below runs without
        // the lock.
        const std::lock_guard<std::mutex> lock(m_mutex);
        root = m_resourceRoot;
        folder = m_resourceFolder;
    }
    if (!folder.empty()) {
        // With root "assets/", folder "iphone" and name "a.png", this tries "assets/iphone/a.png";
        // if that is no regular file, the result is "assets/a.png", unchecked.
        std::string inFolder = root + folder + '/' + name;
        if (isRegularFile(inFolder)) {
            return inFolder;
        }
    }
    // The root-joined path is both the second place looked in and the
    // answer for a name found nowhere.
    return root + name;
}

bool FileUtils::fileExists(const std::string& path) const
{
    return isRegularFile(path);
}

long long FileUtils::fileSize(const std::string& path) const
{
    if (!isRegularFile(path)) {
        return -1;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<long long>(size);
}

std::optional<std::vector<unsigned char>> FileUtils::readWholeFile(const std::string& path) const
{
    // Opening a folder as a stream can succeed on some platforms, so folders are turned away
    // before the open.
    if (!isRegularFile(path)) {
        return std::nullopt;
    }
    // Opening at the end lets tellg() give the size; seekg(0) then goes back to the start for the
    // read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    // An empty file skips the read, as data() may then be null. A file that shrank since it was
    // measured fails the read and gives none, not partial bytes.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<unsigned char>> FileUtils::readContentFile(const std::string& name) const
{
    std::optional<std::vector<unsigned char>> bytes = readWholeFile(fullPathFor(name));
    // Tests whether there is a result, not whether it holds bytes, so an empty file is not
    // reported.
    if (!bytes) {
        reportUnreadableFile(name);
    }
    return bytes;
}

void FileUtils::reportUnreadableFile(const std::string& name) const
{
    DebugLog::print(LogPriority::Error, "files", "cannot read the content file \"%s\"", name.c_str());
    if (popupOnMissingFile()) {
        MessageBox::show("Cannot read the file \"" + name + "\".", "File missing");
    }
}

void FileUtils::setPopupOnMissingFile(const bool on)
{
    m_popupOnMissingFile.store(on);
}

bool FileUtils::popupOnMissingFile() const
{
    return m_popupOnMissingFile.load();
}

}  // namespace engine
