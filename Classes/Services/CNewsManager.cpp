#include "Services/CNewsManager.h"

#include "Framework/CGameFile.h"
#include "Services/UserDataFileFields.h"

namespace {

constexpr int kScrambledRead = 1;

}  // namespace

void CNewsManager::Load()
{
    const CGameFile file(NEWS_FILE_NAME, kScrambledRead, true);
    if (!file.IsEnalbe()) {
        return;
    }
    const cJSON* const root = file.GetJsonObj("root");
    if (!cJSON_IsObject(root)) {
        return;
    }
    UserDataFileFields::ReadInt(root, "NewsVersion", m_nLocalVersion);
    UserDataFileFields::ReadBool(root, "NewNews", m_bNewNews);
    m_bShowMenu = m_bNewNews;
}
