/*
 * Fills and starts the level-up screen whenever the layer is enabled, and hands the button press
 * on to the parent play scene. Loading sets the fixed captions once, while the level and its bonus
 * are read from the user data at each showing, so the new level must be stored there before the
 * layer is enabled. Nodes are looked up by tag at each use and no pointer is kept, so there is
 * nothing to release.
 */
#include "Scenes/PlayScene/LevelUpLayer/CLevelUpCBLayer.h"

#include <cstdio>

#include "Engine/scenefile/AnimationManager.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/PlayScene/CPlayScene.h"
#include "Scenes/PlayScene/EndScreenActions.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CUserDataManager.h"

void CLevelUpCBLayer::_btGotoMenu(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    // Under a parent that is not a play scene the press does nothing.
    if (auto* const scene = dynamic_cast<CPlayScene*>(parent())) {
        scene->Next();
    }
}

engine::ControlButton* CLevelUpCBLayer::GotoMenuButton() const
{
    return dynamic_cast<engine::ControlButton*>(childByTag(eTAG_GOTO_MENU));
}

void CLevelUpCBLayer::SetEnableImpl(const bool enable)
{
    // Set before the early return below, so that hiding the layer also disables the button.
    if (engine::ControlButton* const button = GotoMenuButton()) {
        button->setEnabled(enable);
    }
    if (!enable) {
        return;
    }
    const CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    const int level = user->m_MyInfo.nLevel;
    if (auto* const label = dynamic_cast<engine::TextLabel*>(childByTag(eTAG_LEVEL))) {
        label->setString(UTIL::GetNumberString(level));
    }
    if (auto* const label = dynamic_cast<engine::TextLabel*>(childByTag(eTAG_BONUS))) {
        char text[32] = {};
        // The rate is a fraction, shown rounded to a whole percent: 0.05 gives "+5%".
        std::snprintf(text, sizeof(text), "+%0.0f%%",
                      static_cast<double>(user->GetCurrentLevelBonusRate()) * 100.0);
        label->setString(text);
    }
    if (engine::AnimationManager* const manager = GetAnimationManager()) {
        manager->runAnimations(kTimeline);
    }
    end_screen::TurnForever(childByTag(eTAG_DECORATION));
    CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kSoundLevelUp);

    char label[32] = {};
    // Uses the level read above, so the report matches the number on screen.
    std::snprintf(label, sizeof(label), kLevelLabelFormat, level);
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackEvent(
        CAnalyticsManager::eANALYTICS_CATEGORY_AUTO_EVENT, CAnalyticsManager::eANALYTICS_ACTION_LEVELUP,
        label, 0);
}

engine::ControlHandler CLevelUpCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                              const std::string& name)
{
    if (target == this && name == "_btGotoMenu") {
        return MakeControlHandler(this, &CLevelUpCBLayer::_btGotoMenu);
    }
    return {};
}

void CLevelUpCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    const CTextManager* const texts = CSingleton<CTextManager>::GetSingleton();
    if (auto* const title = dynamic_cast<engine::TextLabel*>(childByTag(eTAG_TITLE))) {
        // The cast is to the base label type, so the scene file may use a bitmap-font or a
        // system-font label here.
        title->setString(texts->GetText(kTitleTextID));
    } else {
        GameLog("level-up layer: no title label (tag %d)", eTAG_TITLE);
    }
    if (engine::ControlButton* const button = GotoMenuButton()) {
        button->setTitleForState(texts->GetText(kGotoMenuTextID), engine::ControlState::Normal);
        button->needsLayout();
    } else {
        GameLog("level-up layer: no lead-on button (tag %d)", eTAG_GOTO_MENU);
    }
}

engine::Node* CLevelUpCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    // Autoreleased: the caller must retain the layer, as adding it to a parent does, to keep it.
    return engine::createAutoreleased<CLevelUpCBLayer>();
}
