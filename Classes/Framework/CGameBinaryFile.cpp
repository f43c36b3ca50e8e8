#include "Framework/CGameBinaryFile.h"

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
        m_pFile = std::fopen(path->c_str(), "rb");
        return;
    }
    m_pWriter = std::make_unique<CSaveFileWriter>(*path);
    if (!m_pWriter->IsOpen()) {
        m_pWriter.reset();
    }
}

CGameBinaryFile::~CGameBinaryFile()
{
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
    }
    if (m_pWriter) {
        m_pWriter->Commit();
    }
}

bool CGameBinaryFile::Read(void* const buffer, const unsigned int size, const unsigned int count)
{
    if (m_pFile == nullptr) {
        return false;
    }
    return std::fread(buffer, size, count, m_pFile) >= 1;
}

void CGameBinaryFile::Write(const void* const buffer, const unsigned int size, const unsigned int count)
{
    if (m_pWriter) {
        m_pWriter->Write(buffer, size, count);
    }
}
