#include "Framework/CConfigManager.h"

#include <cjson/cJSON.h>

#include "Framework/CGameFile.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"

namespace {

constexpr int kScrambledRead = 1;
constexpr int kScrambledWrite = 2;
constexpr const char* kFileName = "set";

struct stConfigKey
{
    int nIndex;
    const char* szKey;
};

// Written in this order; every key but "version" is read back.
constexpr stConfigKey kWrittenKeys[] = {
    {CConfigManager::eCONFIG_INDEX_VERSION, "version"},
    {CConfigManager::eCONFIG_INDEX_SOUND, "sound"},
    {CConfigManager::eCONFIG_INDEX_BGM, "bgm"},
    {CConfigManager::eCONFIG_INDEX_GAMECENTER, "gamecenter"},
};

bool IsIndex(const int index)
{
    return static_cast<unsigned int>(index) < static_cast<unsigned int>(CConfigManager::eCONFIG_INDEX_MAX);
}

}  // namespace

CConfigManager::CConfigManager() : m_vecValue(eCONFIG_INDEX_MAX, 1)
{
    m_vecValue[eCONFIG_INDEX_VERSION] = 202;
    m_vecValue[eCONFIG_INDEX_SOUND] = 1;
    m_vecValue[eCONFIG_INDEX_BGM] = 1;
    m_vecValue[eCONFIG_INDEX_GAMECENTER] = 0;
}

int CConfigManager::GetValue(const int index) const
{
    return IsIndex(index) ? m_vecValue[static_cast<unsigned int>(index)] : -1;
}

void CConfigManager::SetValue(const int index, const int value)
{
    if (!IsIndex(index)) {
        return;
    }
    m_vecValue[static_cast<unsigned int>(index)] = value;
    if (index == eCONFIG_INDEX_SOUND) {
        CSingleton<CSoundManager>::GetSingleton()->SetEffectMute(value == 0);
    } else if (index == eCONFIG_INDEX_BGM) {
        CSingleton<CSoundManager>::GetSingleton()->SetBackgroundMute(value == 0);
    }
}

void CConfigManager::Load()
{
    const CGameFile file(kFileName, kScrambledRead, true);
    if (!file.IsEnalbe()) {
        return;
    }
    // A file that was read but gives no root object (damaged text, or a top value that is not an
    // object) counts as no file at all: a corrupted save should not switch sound and music off.
    const cJSON* const root = file.GetJsonObj("root");
    if (root == nullptr || !cJSON_IsObject(root)) {
        return;
    }
    for (const stConfigKey& key : kWrittenKeys) {
        if (key.nIndex == eCONFIG_INDEX_VERSION) {
            continue;  // the version is the build's, not the file's
        }
        // A member the file lacks reads as 0 (JsonNumberToInt of null).
        SetValue(key.nIndex, JsonNumberToInt(cJSON_GetObjectItem(root, key.szKey)));
    }
}

void CConfigManager::Save() const
{
    CGameFile file(kFileName, kScrambledWrite, true);
    for (const stConfigKey& key : kWrittenKeys) {
        file.AddNumber("root", key.szKey,
                       static_cast<double>(m_vecValue[static_cast<unsigned int>(key.nIndex)]));
    }
}
