#include "Services/CTutorialManager.h"

#include <cjson/cJSON.h>

#include <string>

#include "Framework/CGameFile.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kScrambledRead = 1;
constexpr int kScrambledWrite = 2;

struct stTutorialKey
{
    int nID;
    const char* szKey;
};

// File keys, in the order they are written.
constexpr stTutorialKey kTutorialKeys[] = {
    {CTutorialManager::eTUTORIAL_ID_GIFT, "gift"},
    {CTutorialManager::eTUTORIAL_ID_ITEMSET, "itemset"},
    {CTutorialManager::eTUTORIAL_ID_PLAY_ITEM, "play_item"},
    {CTutorialManager::eTUTORIAL_ID_PLAY_BOMB, "play_bomb"},
};

const std::string& SaveName()
{
    return CSingleton<CUserDataManager>::GetSingleton()->m_strSaveName;
}

std::string TutorialFileName()
{
    return SaveName() + ".trl";
}

// Asks the current scene to show the tutorial overlay; with no current scene (nothing launched yet) the
// tutorial is only recorded. The scene manager is looked at, not created.
void ShowOnCurrentScene(const int id)
{
    const CSceneManager* const scenes = CSingleton<CSceneManager>::m_pInstance;
    if (scenes != nullptr && scenes->m_pCurScene != nullptr) {
        scenes->m_pCurScene->ShowTutorial(id);
    }
}

}  // namespace

CTutorialManager::CTutorialManager()
{
    for (const stTutorialKey& key : kTutorialKeys) {
        m_mapTutorial.emplace(key.nID, false);
    }
}

bool CTutorialManager::IsCompleteTutorial(const int id) const
{
    const auto found = m_mapTutorial.find(id);
    return found != m_mapTutorial.end() && found->second;
}

void CTutorialManager::CompleteTutorial(const int id, const bool save)
{
    const auto found = m_mapTutorial.find(id);
    if (found == m_mapTutorial.end()) {
        return;
    }
    found->second = true;
    if (save) {
        Save();
    }
}

void CTutorialManager::ShowTutorial(const int id, const bool save)
{
    ShowOnCurrentScene(id);
    CompleteTutorial(id, save);
}

void CTutorialManager::Save() const
{
    if (SaveName().empty()) {
        return;
    }
    CGameFile file(TutorialFileName(), kScrambledWrite, true);
    for (const stTutorialKey& key : kTutorialKeys) {
        file.AddNumber("root", key.szKey, IsCompleteTutorial(key.nID) ? 1 : 0);
    }
}

void CTutorialManager::Load()
{
    if (SaveName().empty()) {
        return;
    }
    const CGameFile file(TutorialFileName(), kScrambledRead, true);
    if (!file.IsEnalbe()) {
        return;
    }
    const cJSON* const root = file.GetJsonObj("root");
    for (const stTutorialKey& key : kTutorialKeys) {
        // A key that is missing (or holds no number) leaves the flag as it is.
        const cJSON* const value = cJSON_GetObjectItemCaseSensitive(root, key.szKey);
        if (cJSON_IsNumber(value)) {
            m_mapTutorial[key.nID] = JsonNumberToInt(value) != 0;
        }
    }
}
