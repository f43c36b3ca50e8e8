#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Writes one file so that a failed or interrupted save never costs the old content: the bytes go to a
// temporary file beside the target whose unique name starts with "." (so it is never a save file's own
// name, and two writers of one file never share it), and only a save in which every write, the flush, the
// sync and the close succeeded is renamed over the target. On any failure the temporary is removed and the
// target stays as it was. A writer committed with nothing written leaves an empty target.
class CSaveFileWriter
{
public:
    // Same contract as std::fwrite: returns the number of whole items written.
    using WriteFunction = std::size_t (*)(const void* data, std::size_t size, std::size_t count,
                                          std::FILE* stream);

    // Creates the temporary at once; IsOpen() tells whether that worked. The target is not touched yet.
    explicit CSaveFileWriter(const std::string& targetPath);
    // Discards the temporary unless Commit() ran.
    ~CSaveFileWriter();
    CSaveFileWriter(const CSaveFileWriter&) = delete;
    CSaveFileWriter& operator=(const CSaveFileWriter&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }

    // Appends count items of size bytes. False when the writer is not open, when this write came out
    // short, or when an earlier one did; after a failure nothing more is written and Commit() fails.
    bool Write(const void* data, std::size_t size, std::size_t count);

    // Flushes, syncs and closes the temporary and renames it over the target. True when the target now
    // holds exactly what was written. Runs once; later calls return false.
    bool Commit();

    // The name of the file whose temporary `fileName` is: a name of the form "." + target + "." + six
    // letters or digits, as the writer makes them; empty for any other name. A kill during a save leaves
    // such a temporary behind.
    static std::string TargetOfTemporaryName(const std::string& fileName);

    // Test-only fault injection: every writer uses this in place of std::fwrite. Null restores
    // std::fwrite. Production code never calls it.
    static void SetWriteFunctionForTest(WriteFunction function);

private:
    void Discard();

    std::string m_strTarget;
    std::string m_strTemporary;
    std::FILE* m_pFile = nullptr;  // owned; the open temporary, null once closed or when creation failed
    bool m_bFailed = false;
};
