/*
 * Handles the three buttons of the pause screen: continue, menu and help. The scene file's loader
 * creates the layer, bindMember and resolveControlHandler connect its buttons by name, and
 * nodeLoaded gives them their captions. Continue and help lift the pause through the parent scene,
 * while the menu button changes scene through the scene manager. Help then freezes the play layer
 * alone, so that the tutorial can run above a game that stands still.
 */
#include "Scenes/PlayScene/PauseLayer/CPauseCBLayer.h"

#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Services/CTutorialManager.h"

namespace {

constexpr int kTagPlayLayer = 1;

CGameScene* CurrentScene()
{
    return CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
}

}  // namespace

// Gives back the references held on the three bound buttons.
CPauseCBLayer::~CPauseCBLayer()
{
    ReleaseMemberNode(m_pMenuCtrlBt);
    ReleaseMemberNode(m_pContinueCtrlBt);
    ReleaseMemberNode(m_pHelpCtrlBt);
}

void CPauseCBLayer::_btContinue(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
        scene->SetGamePause(false);
    }
}

void CPauseCBLayer::_btGotoMenu(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_MENU);
}

// The order matters: the scene's pause is lifted first, then the tutorial opens, and the play
// layer is paused last, so that lifting the pause cannot undo it.
void CPauseCBLayer::_btHelp(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
        scene->SetGamePause(false);
    }
    int tutorialId = 0;
    switch (CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID) {
        case CSceneManager::eSCENE_ID_PLAY_BLITZ:
            tutorialId = CTutorialManager::eTUTORIAL_ID_PLAY_ITEM;
            break;
        case CSceneManager::eSCENE_ID_PLAY_BOMB:
            tutorialId = CTutorialManager::eTUTORIAL_ID_PLAY_BOMB;
            break;
        default:
            // In other scenes the pause has already been lifted by now, so help acts like continue
            // and shows nothing.
            return;
    }
    CSingleton<CTutorialManager>::GetSingleton()->ShowTutorial(tutorialId, false);
    // The game stays frozen under the tutorial; closing it resumes through the scene.
    if (CGameScene* const scene = CurrentScene()) {
        if (CGameLayer* const play = scene->GetLayer(kTagPlayLayer)) {
            play->SetPause(true);
        }
    }
}

// The buttons follow the layer, so they take no presses while it is switched off. A button the
// file did not supply is skipped.
void CPauseCBLayer::SetEnableImpl(const bool enable)
{
    for (engine::ControlButton* const button : {m_pMenuCtrlBt, m_pContinueCtrlBt, m_pHelpCtrlBt}) {
        if (button != nullptr) {
            button->setEnabled(enable);
        }
    }
}

std::span<const char* const> CPauseCBLayer::BoundMemberNames() const
{
    // The order here may differ from bindMember's, which goes by name. The array is static, so the
    // span outlives the call.
    static constexpr const char* kNames[] = {"m_pContinueCtrlBt", "m_pMenuCtrlBt", "m_pHelpCtrlBt"};
    return kNames;
}

bool CPauseCBLayer::bindMember(engine::RefCounted* const target, const std::string& name,
                               engine::Node* const node)
{
    if (target != this) {
        return false;
    }
    if (name == "m_pMenuCtrlBt") {
        return BindMemberNode(m_pMenuCtrlBt, node);
    }
    if (name == "m_pContinueCtrlBt") {
        return BindMemberNode(m_pContinueCtrlBt, node);
    }
    if (name == "m_pHelpCtrlBt") {
        return BindMemberNode(m_pHelpCtrlBt, node);
    }
    return false;
}

// Matches the handler names written in the scene file; an unknown name or another target gets an
// empty handler.
engine::ControlHandler CPauseCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                            const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btGotoMenu") {
        return MakeControlHandler(this, &CPauseCBLayer::_btGotoMenu);
    }
    if (name == "_btContinue") {
        return MakeControlHandler(this, &CPauseCBLayer::_btContinue);
    }
    if (name == "_btHelp") {
        return MakeControlHandler(this, &CPauseCBLayer::_btHelp);
    }
    return {};
}

void CPauseCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    const CTextManager* const texts = CSingleton<CTextManager>::GetSingleton();
    // Pairs each button with its caption so that one loop can set the title or log the missing
    // button. It reads the members, so they must be bound before this runs.
    const struct
    {
        engine::ControlButton* button;
        int textId;
    } titles[] = {
        {m_pMenuCtrlBt, kMenuTextID}, {m_pContinueCtrlBt, kContinueTextID}, {m_pHelpCtrlBt, kHelpTextID}};
    for (const auto& title : titles) {
        if (title.button != nullptr) {
            title.button->setTitleForState(texts->GetText(title.textId), engine::ControlState::Normal);
        } else {
            GameLog("pause layer: the button for text %d is missing", title.textId);
        }
    }
}

engine::Node* CPauseCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    // The node comes back autoreleased, so the caller has to retain it or add it to a parent to
    // keep it.
    return engine::createAutoreleased<CPauseCBLayer>();
}
