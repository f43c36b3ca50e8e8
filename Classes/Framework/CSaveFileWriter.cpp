/*
 * Replaces a file's content in one step: the bytes go to a sibling file that is then renamed over
 * the target. The constructor creates the sibling, Write appends through stdio, and Commit forces
 * the data to disk before the rename. An open m_pFile means writing is still possible; a non-empty
 * m_strTemporary means there is a file left to unlink. A short write is remembered in m_bFailed,
 * so a caller may check Commit alone.
 */
#include "Framework/CSaveFileWriter.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace {

std::size_t WriteThroughStdio(const void* data, std::size_t size, std::size_t count, std::FILE* stream)
{
    return std::fwrite(data, size, count, stream);
}

CSaveFileWriter::WriteFunction g_writeFunction = &WriteThroughStdio;

// A signal can interrupt fsync with EINTR; that is retried, while another error ends the loop and
// comes back as non-zero.
int SyncRetrying(const int fd)
{
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Makes the rename itself durable. Best effort: by now the target already holds the new content.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        SyncRetrying(fd);
        ::close(fd);
    }
}

}  // namespace

CSaveFileWriter::CSaveFileWriter(const std::string& targetPath) : m_strTarget(targetPath)
{
    const std::size_t slash = m_strTarget.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : m_strTarget.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? m_strTarget : m_strTarget.substr(slash + 1);
    // The temporary lies in the target's own folder because rename cannot cross file systems. For
    // "data/slot1" the pattern is "data/.slot1.XXXXXX".
    std::string pattern = folder + "." + base + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    m_strTemporary = pattern;
    m_pFile = ::fdopen(fd, "wb");
    if (m_pFile == nullptr) {
        ::close(fd);
        ::unlink(m_strTemporary.c_str());
        m_strTemporary.clear();
    }
}

CSaveFileWriter::~CSaveFileWriter()
{
    Discard();
}

bool CSaveFileWriter::Write(const void* const data, const std::size_t size, const std::size_t count)
{
    if (m_pFile == nullptr || m_bFailed) {
        return false;
    }
    // fwrite returns 0 when either factor is 0, so size 0 with count 5 would look like a short
    // write and fail the whole save.
    if (size == 0 || count == 0) {
        return true;
    }
    if (g_writeFunction(data, size, count, m_pFile) != count) {
        m_bFailed = true;
    }
    return !m_bFailed;
}

bool CSaveFileWriter::Commit()
{
    if (m_pFile == nullptr) {
        return false;
    }
    bool ok = !m_bFailed;
    ok = ok && std::fflush(m_pFile) == 0;
    // fsync covers only what the kernel already has, so stdio's buffer is flushed first; the
    // descriptor is gone after fclose.
    ok = ok && SyncRetrying(::fileno(m_pFile)) == 0;
    // Closed whatever happened above, and checked: a failing close can mean lost data.
    ok = std::fclose(m_pFile) == 0 && ok;
    m_pFile = nullptr;
    ok = ok && std::rename(m_strTemporary.c_str(), m_strTarget.c_str()) == 0;
    if (!ok) {
        ::unlink(m_strTemporary.c_str());
        m_strTemporary.clear();
        return false;
    }
    m_strTemporary.clear();
    const std::size_t slash = m_strTarget.rfind('/');
    SyncFolder(slash == std::string::npos ? std::string() : m_strTarget.substr(0, slash + 1));
    return true;
}

std::string CSaveFileWriter::TargetOfTemporaryName(const std::string& fileName)
{
    // mkostemp replaces the six X of the pattern with letters and digits.
    constexpr std::size_t kUniqueChars = 6;
    if (fileName.size() < 1 + 1 + 1 + kUniqueChars || fileName.front() != '.' ||
        fileName[fileName.size() - kUniqueChars - 1] != '.') {
        return {};
    }
    for (std::size_t at = fileName.size() - kUniqueChars; at < fileName.size(); ++at) {
        const char c = fileName[at];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return {};
        }
    }
    // Drops the leading dot and the last seven characters: ".save.a1B2c3" has 12, so 4 are taken
    // from index 1, giving "save".
    return fileName.substr(1, fileName.size() - kUniqueChars - 2);
}

void CSaveFileWriter::SetWriteFunctionForTest(const WriteFunction function)
{
    g_writeFunction = function != nullptr ? function : &WriteThroughStdio;
}

// Does nothing after Commit, which leaves both members empty on success and on failure.
void CSaveFileWriter::Discard()
{
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!m_strTemporary.empty()) {
        ::unlink(m_strTemporary.c_str());
        m_strTemporary.clear();
    }
}
