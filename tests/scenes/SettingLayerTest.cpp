/*
 * Drives the settings layer through simulated taps and checks what each one leaves behind: the
 * saved configuration, the audio and Java call records, popups, and the view or scene now current.
 * The fixture loads the layer from its scene file into the test scene and shows another view
 * first, so that leaving the settings has somewhere to go back to. Configuration values and the
 * log-in type live in shared singletons, so a test sets them before opening the layer, which takes
 * its look from them while loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/input/KeyDispatcher.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CConfigManager.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "Scenes/MenuScene/SettingLayer/CSettingCBLayer.h"
#include "Services/CBridgeSettings.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/MenuScreenTest.h"

namespace {

using Lines = std::vector<std::string>;

// The view ID is what ViewLayer switches to, while the tag is the number the layer's node gets on
// loading. They differ, so one can't stand in for the other.
constexpr int kSettingView = 8;
constexpr int kSettingTag = 4;
// Tap positions, which have to agree with the button layout in Setting.ccbi.
const engine::Point kSoundButton{110, 330};
const engine::Point kBgmButton{210, 330};
const engine::Point kMailButton{160, 225};
const engine::Point kInfoButton{160, 170};
const engine::Point kLogOutButton{160, 115};
const engine::Point kBackButton{160, 60};

std::string Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

CConfigManager* Config()
{
    return CSingleton<CConfigManager>::GetSingleton();
}

class SettingLayerTest : public screens_test::MenuScreenTest
{
protected:
    static CUserDataManager* User() { return CSingleton<CUserDataManager>::GetSingleton(); }
    // Shows view 4 for the menu and view 3 for any other value of from, then the settings on top.
    // The order matters: the view shown first is the one that the back button and back key return
    // to.
    CSettingCBLayer* Open(const int from = CSceneManager::eSCENE_ID_MENU)
    {
        m_pLayer = dynamic_cast<CSettingCBLayer*>(
            Load<CSettingCBLayerLoader>("Setting.ccbi", "CSettingCBLayer", kSettingTag, kSettingView));
        // A fatal assertion can't be used in a function that returns a value, so callers wrap the
        // call in ASSERT_NE themselves before they use the layer.
        EXPECT_NE(m_pLayer, nullptr);
        m_pScene->ViewLayer(from == CSceneManager::eSCENE_ID_MENU ? 4 : 3, true);
        m_pScene->ViewLayer(kSettingView, true);
        Step();
        return m_pLayer;
    }
    // Gives -1 for a missing child, a value no real opacity has, so a wrong tag fails the
    // comparison instead of crashing. The layer must be open already.
    int Opacity(const int tag) const
    {
        const engine::Node* const button = m_pLayer->childByTag(tag);
        return button != nullptr ? button->opacity() : -1;
    }
    std::string Label(const int tag) const
    {
        const engine::TextLabel* const label = engine::TextLabel::fromNode(m_pLayer->childByTag(tag));
        return label != nullptr ? label->string() : "<none>";
    }
    // Has to run before Open where the log-out button's title is checked, since that title depends
    // on the log-in type.
    static void LogInAs(const int socialType)
    {
        CSingleton<CSocialManager>::GetSingleton()->SendSocialMessage(
            new CSocialDefalutMessage(eSOCIAL_MESSAGE_LOGIN, "", "", socialType));
        Step();
    }

    CSettingCBLayer* m_pLayer = nullptr;  // kept by the scene
};

// The two switches, each from on and from off, pressed once and twice: the value, the button's look,
// the sound manager's mute and the menu music follow, and "set" holds the same after every press.
TEST_F(SettingLayerTest, EachSwitchTogglesItsValueLookMuteAndFile)
{
    // One row: the config index and its button and tag, the value before, the number of presses,
    // and what must hold after the last one.
    struct Case
    {
        int index;
        engine::Point button;
        int tag;
        int start;
        int presses;
        int value;
        int opacity;
        bool musicStarted;
    };
    // An odd number of presses flips the start value and an even number restores it; opacity is
    // 255 for on and 100 for off. Music counts as started if any press turned it on: from 0 with
    // two presses the value goes 0, 1, 0, so it ends off with musicStarted still true.
    const Case cases[] = {
        {2, kSoundButton, 10, 1, 1, 0, 100, false}, {2, kSoundButton, 10, 0, 1, 1, 255, false},
        {2, kSoundButton, 10, 1, 2, 1, 255, false}, {3, kBgmButton, 11, 1, 1, 0, 100, false},
        {3, kBgmButton, 11, 0, 1, 1, 255, true},    {3, kBgmButton, 11, 0, 2, 0, 100, true},
        {3, kBgmButton, 11, 1, 2, 1, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " from " + std::to_string(c.start) + ", " +
                     std::to_string(c.presses) + " presses");
        Config()->SetValue(c.index, c.start);
        Config()->Save();
        // The layer is opened once, after the first row's value is in place, and serves all later
        // rows.
        if (m_pLayer == nullptr) {
            Open();
        }
        // The start value was written straight to the configuration, not through the button, so
        // the layer is told to take it over.
        m_pLayer->SetConfigEnalbe(c.index, c.tag);
        engine::AudioEngine::shared().clearRecord();
        for (int press = 0; press < c.presses; ++press) {
            Tap(c.button);
            // A second manager that loads from the file, so the comparison sets what was saved
            // against what the singleton holds in memory.
            CConfigManager fresh;
            fresh.Load();
            EXPECT_EQ(fresh.GetValue(c.index), Config()->GetValue(c.index)) << "press " << press + 1;
        }
        EXPECT_EQ(Config()->GetValue(c.index), c.value);
        EXPECT_EQ(Opacity(c.tag), c.opacity);
        const Lines played = PlayedFiles();
        const bool menuMusic = std::any_of(played.begin(), played.end(), [](const std::string& line) {
            // A match at position 0 is a prefix test; whatever the record adds after the track
            // name is ignored.
            return line.rfind("music BGM_Menu001", 0) == 0;
        });
        EXPECT_EQ(menuMusic, c.musicStarted) << ::testing::PrintToString(played);
        // Muted exactly when off: a sound asked for now reaches the audio engine only when on.
        CSoundManager* const sounds = CSingleton<CSoundManager>::GetSingleton();
        Step();
        // Drops what the presses played, so that only the sound requested next can fill the
        // record.
        engine::AudioEngine::shared().clearRecord();
        if (c.index == 2) {
            sounds->PlayEffect(1);
        } else {
            sounds->PlayBackgroundMusic(1);
        }
        EXPECT_EQ(PlayedFiles().empty(), c.value == 0) << ::testing::PrintToString(PlayedFiles());
    }
}

TEST_F(SettingLayerTest, LoadingShowsTheCaptionsTheVersionAndTheSwitchesAndEnablingIsReported)
{
    Config()->SetValue(CConfigManager::eCONFIG_INDEX_SOUND, 0);
    ASSERT_NE(Open(), nullptr);
    // A member that fails to bind raises a box, so an empty list means the scene file and the
    // class agree.
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    ASSERT_NE(m_pLayer->m_pVersionLabel, nullptr);
    EXPECT_EQ(m_pLayer->m_pVersionLabel->string(), "202");
    EXPECT_EQ(Label(17), Text(8));
    EXPECT_EQ(Label(18), Text(9));
    EXPECT_EQ(Label(15), Text(14));
    EXPECT_EQ(Opacity(10), 100);
    EXPECT_EQ(Opacity(11), 255);
    EXPECT_EQ(Analytics(), (Lines{"view 설정"}));
    EXPECT_TRUE(m_pLayer->isKeypadEnabled());
}

TEST_F(SettingLayerTest, MailAndPageGoToTheJavaSideWithTheirAddresses)
{
    ASSERT_NE(Open(), nullptr);
    Tap(kMailButton);
    Tap(kInfoButton);
    EXPECT_EQ(JavaCalls("sendMail"),
              (Lines{"\"" + GetSupportMailAddress() + "\" | \"" + Text(48) + "\" | \"" + Text(49) + "\""}));
    EXPECT_EQ(JavaCalls("openURL"), (Lines{"\"" + GetMakerPage() + "\""}));
}

TEST_F(SettingLayerTest, BackButtonAndBackKeyReturnToTheViewBefore)
{
    for (const int before : {4, 3}) {
        SCOPED_TRACE(before);
        ASSERT_NE(Open(before == 4 ? CSceneManager::eSCENE_ID_MENU : CSceneManager::eSCENE_ID_LOGIN),
                  nullptr);
        Tap(kBackButton);
        EXPECT_EQ(m_pScene->m_nCurViewID, before);
        EXPECT_FALSE(m_pLayer->m_bEnable);
        // Shows the same layer a second time, so the back key is tested from the same starting
        // point as the button.
        m_pScene->ViewLayer(kSettingView, true);
        engine::KeyDispatcher::shared().backKey();
        EXPECT_EQ(m_pScene->m_nCurViewID, before);
        // Undoes the round completely: the next Open loads a new layer under the same tag, and
        // leftover history or a leftover current view would affect where back leads.
        m_pScene->removeChild(m_pLayer);
        m_pLayer = nullptr;
        m_pScene->m_listViewHistory.clear();
        m_pScene->m_nCurViewID = 0;
    }
}

TEST_F(SettingLayerTest, TheGuestIsAskedToLogInAndOKLeavesForTheLogInScene)
{
    LogInAs(eSOCIAL_TYPE_GUEST);
    ASSERT_NE(Open(), nullptr);
    const auto* const button = dynamic_cast<engine::ControlButton*>(m_pLayer->childByTag(16));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->titleForState(engine::ControlState::Normal), Text(1));

    Tap(kLogOutButton);
    EXPECT_EQ(PopupText(), Text(94));
    TapPopupCancel();
    EXPECT_EQ(User()->m_nFacebookLogin, 0);
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);

    // Taken after the cancelled popup and before OK, so the later comparison covers just the
    // confirmed log-out: m_nFacebookLogin goes from 0 to 1 in memory while the file stays the
    // same.
    const std::string record = ReadSaveFile("user");
    Tap(kLogOutButton);
    TapPopupOK();
    EXPECT_EQ(User()->m_nFacebookLogin, 1);
    EXPECT_EQ(ReadSaveFile("user"), record) << "the log-in type is not saved here";
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_LOGIN);
}

TEST_F(SettingLayerTest, TheSocialPlayerIsAskedToLogOutAndOKAsksTheNetworkUnderTheOverlay)
{
    LogInAs(eSOCIAL_TYPE_FACEBOOK);
    ASSERT_NE(Open(), nullptr);
    const auto* const button = dynamic_cast<engine::ControlButton*>(m_pLayer->childByTag(16));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->titleForState(engine::ControlState::Normal), Text(10));

    Tap(kLogOutButton);
    EXPECT_EQ(PopupText(), Text(95));
    TapPopupCancel();
    // The confirmed case below expects its request within two frames, so the same wait here shows
    // that cancelling sends none, not even late.
    Step(2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(JavaCalls("facebookLogout").empty());

    // Removes the entry made by opening the view, leaving the log-out event as the sole expected
    // line.
    Analytics().clear();
    Tap(kLogOutButton);
    TapPopupOK();
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(Analytics(), (Lines{"event 로그아웃|선택|<none>|0"}));
    Step(2);
    EXPECT_EQ(JavaCalls("facebookLogout").size(), 1u);
}

TEST_F(SettingLayerTest, AVersionLabelOfTheWrongKindRaisesOneBoxAndTheLayerStillWorks)
{
    std::ifstream in(std::string(QVX_SOURCE_DIR) + "/Resources/ccb/Setting.ccbi");
    std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t at = file.find("\"m_pVersionLabel\"");
    ASSERT_NE(at, std::string::npos);
    // Searches backwards from the member name to the nearest class entry before it, which relies
    // on the file writing a node's class ahead of its member.
    const std::size_t classAt = file.rfind("\"class\": \"SystemFontLabel\"", at);
    ASSERT_NE(classAt, std::string::npos);
    file.replace(classAt, std::string("\"class\": \"SystemFontLabel\"").size(), "\"class\": \"Sprite\"");
    // Must come before Open, which then reads the altered text in place of the real file.
    UseSceneFileText("Setting.ccbi", file);

    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_NE(engine::MessageBox::shown().front().text.find("SettingLayer/CSettingCBLayer"),
              std::string::npos)
        << engine::MessageBox::shown().front().text;
    EXPECT_NE(engine::MessageBox::shown().front().text.find("bindMember"), std::string::npos);
    EXPECT_EQ(m_pLayer->m_pVersionLabel, nullptr);
    // One press turns the sound from on to 0, which shows the buttons still work though the label
    // stayed null.
    Tap(kSoundButton);
    EXPECT_EQ(Config()->GetValue(CConfigManager::eCONFIG_INDEX_SOUND), 0);
}

}  // namespace
