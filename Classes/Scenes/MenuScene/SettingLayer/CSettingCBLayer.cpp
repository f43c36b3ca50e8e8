/*
 * Runs the settings screen: it fills the captions and switch states once the scene nodes are
 * loaded, then turns button presses into configuration changes, a mail, a web page, a popup or a
 * step back. The scene loader reaches the layer by name, through bindMember for the version label
 * and resolveControlHandler for the buttons. The configuration singleton holds the switch values,
 * and the buttons' opacity is redrawn from it after each change. SetEnableImpl decides when the
 * Back key and the buttons react.
 */
#include "Scenes/MenuScene/SettingLayer/CSettingCBLayer.h"

#include <string>

#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CConfigManager.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Scenes/MenuScene/CRequestFacebook_PopupDelegate.h"
#include "Scenes/MenuScene/SettingLayer/CLogOut_PopupDelegate.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CBridgeSettings.h"
#include "Services/CSocialManager.h"
#include "Services/GameMail.h"
#include "Services/PlatformBridges.h"

namespace {

constexpr int kSoundCaptionText = 8;
constexpr int kBgmCaptionText = 9;
constexpr int kVersionCaptionText = 14;
constexpr int kLogOutText = 10;
constexpr int kLogInText = 1;
constexpr int kMailSubjectText = 48;
constexpr int kMailBodyText = 49;
constexpr int kAskLogInText = 94;
constexpr int kAskLogOutText = 95;
constexpr int kAnalyticsView = 4;
constexpr int kMenuMusic = 2;

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

// Both the log-out button's caption and the question it asks depend on this test, so a change here
// moves the two together.
bool IsGuestPlay()
{
    return CSingleton<CSocialManager>::GetSingleton()->GetSocialType() == eSOCIAL_TYPE_GUEST;
}

}  // namespace

CSettingCBLayer::~CSettingCBLayer()
{
    // Pairs with BindMemberNode in bindMember, which took the reference on the label.
    ReleaseMemberNode(m_pVersionLabel);
}

engine::ControlButton* CSettingCBLayer::Button(const int tag) const
{
    // Gives null for a missing child and also for a child of another kind, so callers have to test
    // the result.
    return dynamic_cast<engine::ControlButton*>(childByTag(tag));
}

void CSettingCBLayer::SetConfigEnalbe(const int configIndex, const int buttonTag)
{
    engine::ControlButton* const button = Button(buttonTag);
    if (button == nullptr) {
        GameLog("settings: button %d is missing", buttonTag);
        return;
    }
    // Any value other than 0 counts as on, the same split Toggle uses, so the picture and the next
    // press agree.
    const bool on = CSingleton<CConfigManager>::GetSingleton()->GetValue(configIndex) != 0;
    button->setOpacity(static_cast<std::uint8_t>(on ? kOnOpacity : kOffOpacity));
}

void CSettingCBLayer::Toggle(const int configIndex, const int buttonTag)
{
    CConfigManager* const config = CSingleton<CConfigManager>::GetSingleton();
    // Writes only 0 or 1: 0 becomes 1, and anything else, such as 2, becomes 0. The button is
    // redrawn last because SetConfigEnalbe reads the value back from the configuration.
    config->SetValue(configIndex, config->GetValue(configIndex) == 0 ? 1 : 0);
    config->Save();
    SetConfigEnalbe(configIndex, buttonTag);
}

void CSettingCBLayer::_btSoundEnable(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    Toggle(CConfigManager::eCONFIG_INDEX_SOUND, eTAG_SOUND);
}

void CSettingCBLayer::_btBgmEnable(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    Toggle(CConfigManager::eCONFIG_INDEX_BGM, eTAG_BGM);
    // Read after Toggle, so this is the new state. Comparing with 1 is enough because Toggle
    // stores nothing but 0 and 1; a press that ends at 0 starts no music.
    if (CSingleton<CConfigManager>::GetSingleton()->GetValue(CConfigManager::eCONFIG_INDEX_BGM) == 1) {
        // Muting stopped the music and forgot it, so this starts it afresh.
        CSingleton<CSoundManager>::GetSingleton()->PlayBackgroundMusic(kMenuMusic);
    }
}

void CSettingCBLayer::_btMailSend(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    GameSendMail(GetSupportMailAddress().c_str(), Text(kMailSubjectText), Text(kMailBodyText));
}

void CSettingCBLayer::_btInfo(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    GameOpenURL(GetMakerPage().c_str());
}

void CSettingCBLayer::_btFacebookLogout(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    if (IsGuestPlay()) {
        scenes->ShowPopup(CSceneManager::ePOPUP_TYPE_OK_CANCEL, Text(kAskLogInText),
                          new CRequestFacebook_PopupDelegate());
    } else {
        scenes->ShowPopup(CSceneManager::ePOPUP_TYPE_OK_CANCEL, Text(kAskLogOutText),
                          new CLogOut_PopupDelegate());
    }
}

void CSettingCBLayer::GoBack()
{
    // The cast gives null when the layer has no parent or its parent is not a game scene; Back
    // then does nothing.
    if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
        scene->ViewBeforeLayer();
    }
}

void CSettingCBLayer::_btBack(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    GoBack();
}

void CSettingCBLayer::backKeyPressed()
{
    GoBack();
}

void CSettingCBLayer::SetEnableImpl(const bool enable)
{
    setKeypadEnabled(enable);
    // A new button of this screen has to be added to this list too, or it would keep its own
    // enabled state when the layer is switched off. A tag without a button is skipped.
    for (const int tag : {eTAG_SOUND, eTAG_BGM, eTAG_MAIL, eTAG_INFO, eTAG_BACK, eTAG_LOGOUT}) {
        if (engine::ControlButton* const button = Button(tag)) {
            button->setEnabled(enable);
        }
    }
    // Sent on each enabling, not just the first, so coming back to the screen counts as another
    // view.
    if (enable) {
        CSingleton<CAnalyticsManager>::GetSingleton()->TrackView(kAnalyticsView);
    }
}

std::span<const char* const> CSettingCBLayer::BoundMemberNames() const
{
    // Static because the returned span only points at the array and must stay valid after the
    // call. Each name here needs its branch in bindMember.
    static constexpr const char* kNames[] = {"m_pVersionLabel"};
    return kNames;
}

bool CSettingCBLayer::bindMember(engine::RefCounted* const target, const std::string& name,
                                 engine::Node* const node)
{
    // Names meant for another target are refused, as are unknown names; false tells the caller
    // that nothing was bound here.
    if (target != this) {
        return false;
    }
    if (name == "m_pVersionLabel") {
        return BindMemberNode(m_pVersionLabel, node);
    }
    return false;
}

engine::ControlHandler CSettingCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                              const std::string& name)
{
    if (target != this) {
        return {};
    }
    // Maps the names used in the scene file to methods. A renamed or added button callback needs
    // its entry here, since a name not found yields an empty handler.
    const struct
    {
        const char* name;
        void (CSettingCBLayer::*method)(engine::RefCounted*, engine::ControlEvent);
    } handlers[] = {
        {"_btSoundEnable", &CSettingCBLayer::_btSoundEnable},
        {"_btBgmEnable", &CSettingCBLayer::_btBgmEnable},
        {"_btMailSend", &CSettingCBLayer::_btMailSend},
        {"_btInfo", &CSettingCBLayer::_btInfo},
        {"_btFacebookLogout", &CSettingCBLayer::_btFacebookLogout},
        {"_btBack", &CSettingCBLayer::_btBack},
    };
    for (const auto& handler : handlers) {
        if (name == handler.name) {
            return MakeControlHandler(this, handler.method);
        }
    }
    return {};
}

// Relies on the child nodes and the version label being in place already, as it looks up the
// former by tag and reads the latter as a member.
void CSettingCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    const struct
    {
        int tag;
        int textId;
    } captions[] = {{eTAG_SOUND_CAPTION, kSoundCaptionText},
                    {eTAG_BGM_CAPTION, kBgmCaptionText},
                    {eTAG_VERSION_CAPTION, kVersionCaptionText}};
    for (const auto& caption : captions) {
        if (engine::TextLabel* const label = engine::TextLabel::fromNode(childByTag(caption.tag))) {
            label->setString(Text(caption.textId));
        } else {
            GameLog("settings: label %d is missing", caption.tag);
        }
    }
    if (engine::ControlButton* const logOut = Button(eTAG_LOGOUT)) {
        // The caption is chosen once, at load, and only for the normal state; in guest play the
        // button offers the log-in instead.
        logOut->setTitleForState(Text(IsGuestPlay() ? kLogInText : kLogOutText),
                                 engine::ControlState::Normal);
        logOut->needsLayout();
    } else {
        GameLog("settings: button %d is missing", static_cast<int>(eTAG_LOGOUT));
    }
    // The number comes from the configuration, not from a constant in the code. A label that was
    // not bound is passed over without a log line, unlike the captions and buttons.
    if (m_pVersionLabel != nullptr) {
        const int version =
            CSingleton<CConfigManager>::GetSingleton()->GetValue(CConfigManager::eCONFIG_INDEX_VERSION);
        m_pVersionLabel->setString(std::to_string(version));
    }
    // Brings both switches in line with the stored values; without this they would show the scene
    // file's opacity until first pressed.
    SetConfigEnalbe(CConfigManager::eCONFIG_INDEX_SOUND, eTAG_SOUND);
    SetConfigEnalbe(CConfigManager::eCONFIG_INDEX_BGM, eTAG_BGM);
}

engine::Node* CSettingCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    // The layer is handed over autoreleased, so the receiver has to retain it, for example by
    // adding it to a parent, to keep it alive.
    return engine::createAutoreleased<CSettingCBLayer>();
}
