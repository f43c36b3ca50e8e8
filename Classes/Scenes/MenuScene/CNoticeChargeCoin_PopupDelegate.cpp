/*
 * OK looks up the current scene at the moment of the press and switches it to view 9, or does
 * nothing when there is none.
 */
#include "Scenes/MenuScene/CNoticeChargeCoin_PopupDelegate.h"

#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"

namespace {

constexpr int kViewCoinShop = 9;

}  // namespace

void CNoticeChargeCoin_PopupDelegate::OK()
{
    if (CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene) {
        scene->ViewLayer(kViewCoinShop, true);
    }
}
