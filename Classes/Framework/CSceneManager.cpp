/*
 * Switches the current scene and routes popups and loading requests to it. ChangeScene filters the
 * id, lets GetChangeScene tear down what belonged to the old scene and build the new one, then
 * hands the result to the director. The popup layer is built on demand by ShowPopup and forgotten
 * at the next switch, so m_pPopupLayer is non-null only while it belongs to m_pCurScene. Both
 * pointers are borrowed, which is why neither is released here when it is replaced.
 */
#include "Framework/CSceneManager.h"

#include "Engine/runtime/Director.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Framework/CGameScene.h"
#include "Framework/CPopupCBLayer.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Scenes/LoginScene/CLoginScene.h"
#include "Scenes/LogoScene/CLogoScene.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzScene.h"
#include "Scenes/PlayScene/PlayBombScene/CPlayBombScene.h"

namespace {

// A new scene of the id with one reference for the caller, or none.
CGameScene* NewScene(const int sceneId)
{
    switch (sceneId) {
        case CSceneManager::eSCENE_ID_LOGO:
            return new CLogoScene();
        case CSceneManager::eSCENE_ID_LOGIN:
            return new CLoginScene();
        case CSceneManager::eSCENE_ID_MENU:
            return new CMenuScene();
        case CSceneManager::eSCENE_ID_PLAY_BLITZ:
            return new CPlayBlitzScene();
        case CSceneManager::eSCENE_ID_PLAY_BOMB:
            return new CPlayBombScene();
        default:
            return nullptr;
    }
}

// Must accept exactly the ids that NewScene can build: ChangeScene relies on it and uses the new
// scene without a null check.
bool NamesScene(const int sceneId)
{
    switch (sceneId) {
        case CSceneManager::eSCENE_ID_LOGO:
        case CSceneManager::eSCENE_ID_LOGIN:
        case CSceneManager::eSCENE_ID_MENU:
        case CSceneManager::eSCENE_ID_PLAY_BLITZ:
        case CSceneManager::eSCENE_ID_PLAY_BOMB:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CSceneManager::ChangeScene(const int sceneId)
{
    // An id that names no scene would leave nothing to hand to the director.
    if (sceneId == m_nCurSceneID || !NamesScene(sceneId)) {
        return;
    }
    // Set before the scene is built, so a scene constructor that reads the id finds the incoming
    // one; m_pCurScene still names the old scene until that constructor has returned.
    m_nCurSceneID = sceneId;
    CGameScene* const scene = GetChangeScene(sceneId);
    engine::Director& director = engine::Director::shared();
    // The first scene has no predecessor to fade from, so it is run directly.
    if (director.runningScene() != nullptr) {
        director.replaceSceneWithFade(scene, kFadeSeconds, engine::Color3{0, 0, 0});
    } else {
        director.runWithScene(scene);
    }
    // Gives back the reference from NewScene; from here on the director keeps the scene alive.
    scene->release();
}

CGameScene* CSceneManager::GetChangeScene(const int sceneId)
{
    if (!NamesScene(sceneId)) {
        return nullptr;
    }
    // Runs before NewScene, since sheets loaded by the new scene's constructor would otherwise be
    // unloaded again at once.
    CSingleton<CSpriteManager>::GetSingleton()->RemoveAllSpriteFrames();
    if (m_pPopupLayer != nullptr) {
        // Without clean-up; the popups waiting in the layer go with it.
        m_pPopupLayer->removeFromParent(false);
        // Cleared so that the next ShowPopup builds a layer in the new scene instead of using the
        // removed one.
        m_pPopupLayer = nullptr;
    }
    m_pCurScene = NewScene(sceneId);
    return m_pCurScene;
}

void CSceneManager::ShowPopup(const ePOPUP_TYPE type, const std::string& text, CPopupDelegate* const delegate,
                              engine::Node* const node, const engine::Point offset)
{
    if (m_pPopupLayer == nullptr && m_pCurScene != nullptr) {
        engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
        auto* const loader = new CPopupCBLayerLoader();
        library->registerLoader("CPopupCBLayer", loader);
        loader->release();
        m_pPopupLayer = m_pCurScene->CreateNodeOfClass<CPopupCBLayer>(
            library, "Popup.ccbi", CGameScene::kPopupZOrder, CGameScene::eLAYER_TAG_POPUP, false,
            "CPopupCBLayer");
    }
    // Reached before the first switch or after a failed build. The pointer stays null, so a later
    // request tries again.
    if (m_pPopupLayer == nullptr) {
        // Nobody could ever answer it; the queue would have owned the delegate.
        delete delegate;
        return;
    }
    const int mappedType = type == ePOPUP_TYPE_OK ? 1 : type == ePOPUP_TYPE_OK_CANCEL ? 2 : 0;
    m_pPopupLayer->ShowPopup(mappedType, text, delegate, node, offset);
}

void CSceneManager::ShowLoading(const int noticeTextId)
{
    // Before the first switch there is no scene; the request is then dropped, not kept for later.
    if (m_pCurScene != nullptr) {
        m_pCurScene->ShowLoading(noticeTextId);
    }
}

void CSceneManager::HideLoading()
{
    if (m_pCurScene != nullptr) {
        m_pCurScene->HideLoading();
    }
}

void CSceneManager::AddAnimationID(const int animationId, const std::string& name)
{
    m_mapAnimationID.emplace(animationId, name);
}

std::string CSceneManager::GetAnimationIDName(const int animationId) const
{
    const auto found = m_mapAnimationID.find(animationId);
    return found != m_mapAnimationID.end() ? found->second : std::string();
}
