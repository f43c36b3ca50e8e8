/*
 * Prepares the user's data so that no reward is due, then enters the menu scene and applies the
 * requested view.
 */
#include "scenes/support/MenuViewsTest.h"

#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameClock.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Services/CUserDataManager.h"

namespace screens_test {

CMenuScene* MenuViewsTest::EnterMenuAt(const int viewId)
{
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    // Copied by value, and written before the scene is entered, so the menu already finds today's
    // coins taken when it starts.
    const stDateInfo today = *GetDateInfo();
    user->m_nDailyCoinYear = today.nYear;
    user->m_nDailyCoinMonth = today.nMonth;
    user->m_nDailyCoinDay = today.nDay;
    user->m_bFacebookLoginReward = true;
    auto* const menu = dynamic_cast<CMenuScene*>(EnterScene(CSceneManager::eSCENE_ID_MENU));
    if (menu != nullptr && viewId != 0) {
        menu->ViewLayer(viewId, true);
    }
    Step();
    return menu;
}

}  // namespace screens_test
