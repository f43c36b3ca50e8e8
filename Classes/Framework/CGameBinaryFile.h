#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Framework/CGameFile.h"

class CSaveFileWriter;

// A raw file of one stream, opened for reading or for writing at construction and closed at destruction;
// bytes go in and out one field after another, with no format of its own. The path is built as for
// CGameFile (refused names open nothing).
//
// Writing goes to a temporary beside the file that replaces it at destruction only when every write and
// the close succeeded (see CSaveFileWriter); otherwise the old file stays. An object opened for writing
// and destroyed without any Write leaves an empty file.
class CGameBinaryFile
{
public:
    CGameBinaryFile(const std::string& name, bool read, bool inWritablePath);
    ~CGameBinaryFile();
    CGameBinaryFile(const CGameBinaryFile&) = delete;
    CGameBinaryFile& operator=(const CGameBinaryFile&) = delete;

    // Reads up to count items of size bytes; true when at least one whole item arrived. With no file open
    // for reading it reads nothing and leaves the buffer as it was.
    bool Read(void* buffer, unsigned int size, unsigned int count);
    // Read mode: how reading the file went (absent, unreadable or read).
    eStorageRead GetReadResult() const { return m_eRead; }
    // Appends count items of size bytes. Reports nothing: a failed write makes the whole save fail at
    // destruction, keeping the old file. With no file open for writing it does nothing.
    void Write(const void* buffer, unsigned int size, unsigned int count);

private:
    // A read takes the whole (small) file at construction and hands it out field by field.
    eStorageRead m_eRead = eStorageRead::eABSENT;
    std::vector<unsigned char> m_vecBytes;
    std::size_t m_nReadAt = 0;
    std::unique_ptr<CSaveFileWriter> m_pWriter;  // owned; the pending save of a write, else null
};
