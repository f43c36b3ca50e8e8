#include "Framework/CInitObject.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "Engine/platform/Application.h"
#include "Engine/platform/FileUtils.h"
#include "Framework/CConfigManager.h"
#include "Framework/CSaveFileWriter.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/SpriteTable.h"
#include "Framework/CTextManager.h"
#include "Framework/UTIL.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CBillingManager.h"
#include "Services/CContentManager.h"
#include "Services/CItemDataManager.h"
#include "Services/CNewsManager.h"
#include "Services/CServiceSettings.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kIdleAnimationId = 100;
constexpr const char* kIdleAnimationName = "idle";

struct stItemRow
{
    int nID;
    int nKind;  // 1 board or Bomb item, 2 Blitz start item, 3 the unknown item
    int nPrice;
    int nIconSpriteID;
    int nModeMask;  // 2 Blitz, 4 Bomb, 6 both; 0 offered nowhere
};

// In the order the item lists show them. The last, item 11, is offered in no mode: only the game-over
// reward box gives it.
constexpr stItemRow kItemRows[] = {
    {3, 1, 30, 46, 6}, {1, 1, 40, 44, 2}, {2, 1, 50, 45, 2}, {6, 2, 60, 49, 6},
    {8, 1, 60, 51, 4}, {9, 1, 60, 52, 4}, {7, 2, 60, 50, 2}, {10, 1, 70, 53, 4},
    {5, 1, 80, 48, 2}, {4, 1, 90, 47, 2}, {11, 3, 0, 56, 0},
};

// A kill in the middle of a save leaves the writer's temporary beside the file; the file itself is whole.
// Only the temporaries of the game's own files go, whatever else shares the folder.
void RemoveLeftoverSaveTemporaries()
{
    std::error_code failed;
    const std::filesystem::path folder(engine::FileUtils::shared().writablePath());
    for (std::filesystem::directory_iterator entry(folder, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        const std::string name = entry->path().filename().string();
        const std::string target = CSaveFileWriter::TargetOfTemporaryName(name);
        std::error_code notRegular;
        if (target.empty() || !CUserDataManager::IsGameSaveFileName(target) ||
            !entry->is_regular_file(notRegular)) {
            continue;
        }
        std::error_code ignored;
        std::filesystem::remove(entry->path(), ignored);
    }
}

bool DeviceLanguageIsKorean()
{
    const engine::Application* const application = engine::Application::shared();
    return application != nullptr && application->currentLanguage() == engine::Language::Korean;
}

}  // namespace

CInitObject::CInitObject()
{
    // The language first: the texts and the coin prices depend on it.
    CTextManager* const text = CSingleton<CTextManager>::GetSingleton();
    text->m_bKorean = DeviceLanguageIsKorean();
    text->LoadText();

    CSingleton<CAnalyticsManager>::GetSingleton()->Start();

    // After the language flag, which sets the coin prices.
    CSingleton<CBillingManager>::GetSingleton()->Init();

    // From here on an unreadable content file is logged, not shown: a missing text table above still
    // raised the notice.
    engine::FileUtils::shared().setPopupOnMissingFile(false);

    UTIL::ResetRand();

    CSingleton<CSoundManager>::GetSingleton()->Load();

    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    sprites->AddAnimationID(kIdleAnimationId, kIdleAnimationName);
    for (const stSpriteRow& row : kSpriteRows) {
        sprites->AddSpriteInfo(row.nID, row.szFrameName);
    }

    for (const stItemRow& row : kItemRows) {
        AddItemInfo(row.nID, row.nKind, row.nPrice, row.nIconSpriteID, row.nModeMask);
    }

    // The save name must be known before the record stored under it is read.
    RemoveLeftoverSaveTemporaries();
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    user->LoadUserFile();
    user->LoadUserData();

    // The settings switch the sounds the step above loaded.
    CSingleton<CConfigManager>::GetSingleton()->Load();
    CSingleton<CNewsManager>::GetSingleton()->Load();
    CSingleton<CServiceSettings>::GetSingleton()->Load();

    CSingleton<CTourManager>::GetSingleton()->Start();
}

void CInitObject::AddItemInfo(const int id, const int kind, const int price, const int iconSpriteId,
                              const int modeMask)
{
    CSingleton<CItemDataManager>::GetSingleton()->AddItemInfo({id, kind, price, iconSpriteId});
    // The content row goes in whether or not the record was new: the lists follow the content rows.
    if (modeMask != 0) {
        CSingleton<CContentManager>::GetSingleton()->AddContenctInfo(CContentManager::eCONTENT_TYPE_ITEM, id,
                                                                     modeMask);
    }
}
