/*
 * Sets up a play-scene test that records what the game does, and turns those records into plain
 * strings a test can compare. SetUp resets the Java record and starts the analytics tracker on top
 * of the base fixture, and TearDown undoes this in reverse. The popup methods all go through
 * Popups(), which looks the layer up afresh in the current scene, so they follow a scene change.
 */
#include "scenes/support/EndScreenTest.h"

#include <memory>

#include "Engine/platform/AudioEngine.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CPopupCBLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"
#include "scenes/support/RecordingAnalytics.h"
#include "services/JavaCallRecord.h"

namespace screens_test {

namespace {

constexpr int kPopupLayerTag = 100;

}  // namespace

void EndScreenTest::SetUp()
{
    PlayScreenTest::SetUp();
    java_calls::Reset();
    CSingleton<CAnalyticsManager>::GetSingleton()->Start(std::make_unique<RecordingAnalytics>(m_events));
}

void EndScreenTest::TearDown()
{
    // The tracker ends before the base teardown, while m_events still exists.
    CSingleton<CAnalyticsManager>::GetSingleton()->End();
    PlayScreenTest::TearDown();
}

std::vector<std::string> EndScreenTest::EffectFiles()
{
    std::vector<std::string> names;
    for (const engine::AudioEngine::Event& event : engine::AudioEngine::shared().record()) {
        if (event.call == engine::AudioEngine::Call::PlayEffect) {
            // With no slash, find_last_of gives npos and adding 1 wraps to 0, so the whole path is
            // kept. The next line cuts at the first dot: "snd/a.b.ogg" becomes "a.b.ogg", then
            // "a".
            std::string name = event.path.substr(event.path.find_last_of('/') + 1);
            names.push_back(name.substr(0, name.find('.')));
        }
    }
    return names;
}

CPopupCBLayer* EndScreenTest::Popups()
{
    CGameScene* const scene = CurrentScene();
    return scene != nullptr ? dynamic_cast<CPopupCBLayer*>(scene->GetLayer(kPopupLayerTag)) : nullptr;
}

std::vector<std::string> EndScreenTest::PopupTexts()
{
    // The list is empty both when there is no popup layer and when the layer holds no popup.
    std::vector<std::string> texts;
    if (const CPopupCBLayer* const popups = Popups()) {
        for (const auto& popup : popups->m_listPopup) {
            texts.push_back(std::to_string(popup->nType) + ":" + popup->strText);
        }
    }
    return texts;
}

void EndScreenTest::TapPopupButton(const bool ok)
{
    CPopupCBLayer* const popups = Popups();
    ASSERT_NE(popups, nullptr);
    ASSERT_FALSE(popups->m_listPopup.empty());
    // The front popup's type picks the button group, since the buttons hang under a group node
    // inside the frame. A failed ASSERT leaves only this method, so the calling test runs on.
    const int group = popups->m_listPopup.front()->nType == CSceneManager::ePOPUP_TYPE_OK_CANCEL
                          ? CPopupCBLayer::eTAG_GROUP_OK_CANCEL
                          : CPopupCBLayer::eTAG_GROUP_OK;
    engine::Node* const frame = popups->childByTag(CPopupCBLayer::eTAG_FRAME);
    ASSERT_NE(frame, nullptr);
    engine::Node* const buttons = frame->childByTag(group);
    ASSERT_NE(buttons, nullptr);
    TapButton(dynamic_cast<engine::ControlButton*>(
        buttons->childByTag(ok ? CPopupCBLayer::eTAG_BUTTON_OK : CPopupCBLayer::eTAG_BUTTON_CANCEL)));
}

void EndScreenTest::LogInToTheSocialNetwork()
{
    CSocialManager* const hub = CSingleton<CSocialManager>::GetSingleton();
    hub->SendSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_LOGIN, "", "", eSOCIAL_TYPE_FACEBOOK));
    Step(2);
    // EXPECT rather than ASSERT, so the Java record is cleared even when the log-in did not take.
    EXPECT_EQ(hub->GetSocialType(), eSOCIAL_TYPE_FACEBOOK);
    ClearJavaCalls();
}

std::vector<std::string> EndScreenTest::JavaCalls()
{
    std::vector<std::string> lines;
    for (const auto& call : java_calls::Bridge().calls()) {
        // A call without arguments gives just its name, with no trailing separator.
        std::string line = call.name;
        for (const auto& arg : call.args) {
            line += " | " + java_calls::Describe(arg);
        }
        lines.push_back(line);
    }
    return lines;
}

void EndScreenTest::ClearJavaCalls()
{
    java_calls::Bridge().clearRecord();
}

}  // namespace screens_test
