#pragma once

#include <map>
#include <string>

#include "Engine/base/Geometry.h"

namespace engine {
class Node;
}

class CGameScene;
class CPopupCBLayer;
class CPopupDelegate;

// Decides which scene is the current one: switches between the five scenes by id through a fade, builds
// the popup layer in the current scene on the first popup after each switch, and forwards the loading
// overlay's requests to the current scene. One instance through CSingleton; game thread only.
//
// m_nCurSceneID and m_pCurScene change at the call of ChangeScene, before the fade: during a fade they
// already name the incoming scene, so popups and overlays asked for then land on it.
class CSceneManager
{
public:
    enum eSCENE_ID : int
    {
        eSCENE_ID_LOGO = 1,
        eSCENE_ID_LOGIN = 2,
        eSCENE_ID_MENU = 3,
        eSCENE_ID_PLAY_BLITZ = 5,
        eSCENE_ID_PLAY_BOMB = 6,
    };

    enum ePOPUP_TYPE : int
    {
        ePOPUP_TYPE_OK = 1,         // a notice with an OK button
        ePOPUP_TYPE_OK_CANCEL = 2,  // a question with OK and Cancel
    };

    static constexpr float kFadeSeconds = 0.5f;

    CSceneManager() = default;
    virtual ~CSceneManager() = default;
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;

    // Switches to the scene of the id: the first scene runs at once, every later one comes in through a
    // 0.5 s fade through black. The current id, and an id that names no scene, change nothing.
    void ChangeScene(int sceneId);
    // The second half of a switch: unloads every sprite sheet, drops the popup layer (and the popups
    // waiting in it), builds the scene of the id and makes it current. Gives the new scene with one
    // reference for the caller, or none (changing nothing) for an id that names no scene.
    CGameScene* GetChangeScene(int sceneId);

    // Queues a popup on the current scene; the queue owns `delegate` from here on. The first popup after a
    // switch builds the popup layer from "Popup.ccbi" (z-order 100, tag 100). When no layer can be built, or
    // there is no current scene, the delegate is deleted and nothing is shown. A type other than 1 or 2
    // reaches the layer as 0.
    void ShowPopup(ePOPUP_TYPE type, const std::string& text, CPopupDelegate* delegate = nullptr,
                   engine::Node* node = nullptr, engine::Point offset = {});
    // Forwarded to the current scene.
    void ShowLoading(int noticeTextId);
    void HideLoading();

    // The first name registered for an id stays. Nothing in the game uses this table.
    void AddAnimationID(int animationId, const std::string& name);
    // The empty text for an id never registered.
    std::string GetAnimationIDName(int animationId) const;

    int m_nCurSceneID = -1;
    // Borrowed: the director holds the scene. Read directly by the lifecycle, the overlays and the screens.
    CGameScene* m_pCurScene = nullptr;

private:
    std::map<int, std::string> m_mapAnimationID;
    CPopupCBLayer* m_pPopupLayer = nullptr;  // borrowed: the current scene's child list holds it
};
