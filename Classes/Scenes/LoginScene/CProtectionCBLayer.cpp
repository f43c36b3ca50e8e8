/*
 * Holds the player on the consent page until the mark is set and OK is pressed. The mark's
 * visibility is itself the state: _btCheck flips it, _btOK reads it, and SetEnableImpl clears it.
 * An accepted OK stores the consent and then asks the parent scene for the log-in view; a refused
 * one plays the warning. Nodes are looked up by tag at each use, and a missing one is skipped or
 * logged.
 */
#include "Scenes/LoginScene/CProtectionCBLayer.h"

#include <string>

#include "Engine/actions/Actions.h"
#include "Engine/lists/ScrollView.h"
#include "Engine/runtime/Director.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSingleton.h"
#include "Framework/GameLog.h"
#include "Services/CBridgeSettings.h"
#include "Services/CUserDataManager.h"
#include "Services/PlatformBridges.h"

namespace {

// Must equal CLoginScene::eVIEW_ID_LOGIN, the id the parent scene expects.
constexpr int kLoginView = 1;

}  // namespace

engine::Node* CProtectionCBLayer::FindNode(const int tag) const
{
    return childByTag(tag);
}

void CProtectionCBLayer::_btOK(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    engine::Node* const mark = FindNode(eTAG_MARK);
    // A missing mark counts as not set, so a broken layout cannot give consent.
    if (mark == nullptr || !mark->isVisible()) {
        if (engine::Node* const warning = FindNode(eTAG_WARNING)) {
            // Restarts the warning from transparent on each press, so quick presses do not
            // overlap. One showing takes 0.3 + 1.0 + 0.3 = 1.6 s.
            warning->stopAllActions();
            warning->setOpacity(0);
            warning->runAction(engine::Sequence::create({engine::FadeIn::create(kWarningInSeconds),
                                                         engine::DelayTime::create(kWarningHoldSeconds),
                                                         engine::FadeOut::create(kWarningOutSeconds)}));
        }
        return;
    }
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    // Set before the view changes: the log-in layer reads this flag when it is enabled, and would
    // show its button instead of connecting a social player if it were still false.
    user->m_bAgreePrivacy = true;
    user->SaveUserFile();
    // The page's own scene: during a fade the manager's current scene is already the next one.
    if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
        scene->ViewLayer(kLoginView, true);
    }
}

void CProtectionCBLayer::_btCheck(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (engine::Node* const mark = FindNode(eTAG_MARK)) {
        mark->setVisible(!mark->isVisible());
    }
}

void CProtectionCBLayer::_btDetail(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    // Kept in a named string so that the characters from c_str() stay valid for the call.
    const std::string url = GetMakerPage() + kPrivacyPage;
    GameOpenURL(url.c_str());
}

void CProtectionCBLayer::backKeyPressed()
{
    engine::Director::shared().end();
}

void CProtectionCBLayer::SetEnableImpl(const bool enable)
{
    setKeypadEnabled(enable);
    if (auto* const ok = dynamic_cast<engine::ControlButton*>(FindNode(eTAG_OK))) {
        ok->setEnabled(enable);
    }
    // Clearing it in both directions makes each showing of the page start without a tick.
    if (engine::Node* const mark = FindNode(eTAG_MARK)) {
        mark->setVisible(false);
    }
}

engine::ControlHandler CProtectionCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                                 const std::string& name)
{
    // The handlers are methods of this layer, so a name aimed at another target is left
    // unresolved.
    if (target != this) {
        return {};
    }
    if (name == "_btOK") {
        return MakeControlHandler(this, &CProtectionCBLayer::_btOK);
    }
    if (name == "_btCheck") {
        return MakeControlHandler(this, &CProtectionCBLayer::_btCheck);
    }
    if (name == "_btDetail") {
        return MakeControlHandler(this, &CProtectionCBLayer::_btDetail);
    }
    return {};
}

void CProtectionCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    if (auto* const text = dynamic_cast<engine::ScrollView*>(FindNode(eTAG_TEXT))) {
        // Content is placed from its bottom edge, so the top shows when the offset is view height
        // minus content height: a view of 300 with text of 800 gives -500.
        const float viewHeight = text->boundingBox().size.height;
        text->setContentOffset({0.0f, viewHeight - text->scrollContentSize().height}, false);
    } else {
        GameLog("consent page: the text's scroll view (node %d) is missing", static_cast<int>(eTAG_TEXT));
    }
    // The scroll view has had its own check above; these three are just logged, as their users
    // test for null.
    for (const int tag : {static_cast<int>(eTAG_OK), static_cast<int>(eTAG_MARK), static_cast<int>(eTAG_WARNING)}) {
        if (FindNode(tag) == nullptr) {
            GameLog("consent page: node %d is missing", tag);
        }
    }
    if (engine::Node* const mark = FindNode(eTAG_MARK)) {
        mark->setVisible(false);
    }
    // Made transparent, not invisible, because the warning is shown by fading its opacity.
    if (engine::Node* const warning = FindNode(eTAG_WARNING)) {
        warning->setOpacity(0);
    }
    setKeypadEnabled(true);
}

engine::Node* CProtectionCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CProtectionCBLayer>();
}
