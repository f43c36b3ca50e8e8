/*
 * Moves raw fields between memory and one storage file, in the direction fixed at construction.
 * Nothing marks where a field ends, so a reader must ask for the same sizes in the same order as
 * they were written.
 */
#include "Framework/CGameBinaryFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "Framework/CGameFile.h"
#include "Framework/CSaveFileWriter.h"

CGameBinaryFile::CGameBinaryFile(const std::string& name, const bool read, const bool inWritablePath)
{
    const std::optional<std::string> path = GetStorageFilePath(name, inWritablePath);
    if (!path) {
        return;
    }
    if (read) {
        m_eRead = ReadStorageFileBytes(*path, m_vecBytes);
        return;
    }
    m_pWriter = std::make_unique<CSaveFileWriter>(*path);
    if (!m_pWriter->IsOpen()) {
        // Dropping the writer turns Write and the destructor's commit into no-ops.
        m_pWriter.reset();
    }
}

CGameBinaryFile::~CGameBinaryFile()
{
    if (m_pWriter) {
        m_pWriter->Commit();
    }
}

bool CGameBinaryFile::Read(void* const buffer, const unsigned int size, const unsigned int count)
{
    // A size of 0 has to be refused here, because the final comparison would otherwise report
    // success for 0 bytes.
    if (m_eRead != eStorageRead::eREAD || size == 0) {
        return false;
    }
    // Whole items only, as fread gives them; the bytes of a partial last item are copied too.
    const std::size_t left = m_vecBytes.size() - m_nReadAt;
    const std::size_t wanted = static_cast<std::size_t>(size) * count;
    const std::size_t copied = std::min(left, wanted);
    if (copied > 0) {
        std::memcpy(buffer, m_vecBytes.data() + m_nReadAt, copied);
    }
    m_nReadAt += copied;
    // With 10 bytes left, 3 items of 4 copy all 10 and give true; with 3 left, they copy 3 and
    // give false, yet the read position still advances.
    return copied >= size;
}

void CGameBinaryFile::Write(const void* const buffer, const unsigned int size, const unsigned int count)
{
    if (m_pWriter) {
        m_pWriter->Write(buffer, size, count);
    }
}
