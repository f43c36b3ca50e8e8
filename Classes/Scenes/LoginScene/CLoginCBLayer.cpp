/*
 * Runs the log-in screen, from the start button or an automatic start to the hub's EndLogin. A
 * social log-in passes through three results in turn (log-in, own profile, playing friends), and
 * the listener in this code answers each by asking for the next. The third result calls
 * ServerLogin, which queues the server log-in and the friend score requests; ServerRecvData
 * watches their replies and calls EndLogin after the last one needed. A guest skips that chain:
 * _btStart fills in a fixed identity and saves it. Each failure or cancel ends in HideLoading,
 * which brings the start button back for another attempt.
 */
#include "Scenes/LoginScene/CLoginCBLayer.h"

#include <string>

#include "Engine/actions/Actions.h"
#include "Engine/runtime/Director.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CConfigManager.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Services/CServerManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"

namespace {

// The same number as CSoundManager::eBGM_ID_MENU; the two must change together.
constexpr int kMenuMusic = 2;
// Values of m_nFacebookLogin. Only 1 selects the social path; _btStart treats every other value as
// a guest.
constexpr int kLoginTypeSocial = 1;
constexpr int kLoginTypeGuest = 0;

// What the guest is known by. std::strings: assigning a bare literal to a string trips a false
// -Wrestrict warning of GCC 12 in release builds.
const std::string kGuestServerId = "0";
const std::string kGuestDisplayName = "Player";

CUserDataManager* User()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

CSocialManager* Hub()
{
    return CSingleton<CSocialManager>::GetSingleton();
}

void QueueServerMessage(const int type)
{
    CSingleton<CServerManager>::GetSingleton()->SendMessage(new CServerMessage(type));
}

}  // namespace

// Each successful result starts the next step, so a step that gets no result leaves the loading
// notice up.
void CLogin_SocialDelegate::SocialMessage(CSocialMessage* const message)
{
    if (message == nullptr || m_pOwner == nullptr) {
        return;
    }
    const CUserDataManager* const user = User();
    switch (message->m_nType) {
        case eSOCIAL_MESSAGE_LOGIN:
            // A known profile is answered here, without asking the network again.
            if (!user->m_MyInfo.strFBID.empty()) {
                Hub()->RecvSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_ME));
            } else {
                Hub()->SendSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_ME));
            }
            break;
        case eSOCIAL_MESSAGE_ME:
            // An empty friend map counts as not yet fetched, so a player without playing friends
            // goes through the request on every log-in.
            if (!user->m_mapPlayFriend.empty()) {
                Hub()->RecvSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_FRINED_PLAYING));
            } else {
                Hub()->SendSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_FRINED_PLAYING));
            }
            break;
        case eSOCIAL_MESSAGE_FRINED_PLAYING:
            m_pOwner->ServerLogin();
            break;
        // The player's own choice, so the button returns without the popup that an error brings.
        case eSOCIAL_MESSAGE_LOGOUT:
        case eSOCIAL_MESSAGE_CANCEL:
            m_pOwner->HideLoading();
            break;
        case eSOCIAL_MESSAGE_ERROR:
            m_pOwner->HideLoading();
            CSingleton<CSceneManager>::GetSingleton()->ShowPopup(
                CSceneManager::ePOPUP_TYPE_OK,
                CSingleton<CTextManager>::GetSingleton()->GetText(CLoginCBLayer::kErrorTextID));
            break;
        default:
            break;
    }
}

CLoginCBLayer::CLoginCBLayer()
{
    auto* const delegate = new CLogin_SocialDelegate(this);
    if (Hub()->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_LOGIN, delegate)) {
        // Recorded only once the hub has accepted the listener; the destructor compares against it
        // before removing anything.
        m_pDelegate = delegate;
    } else {
        GameLog("log-in layer: social listener key %d is taken; this layer hears no social results",
                static_cast<int>(eSOCIAL_DELEGATE_KEY_LOGIN));
    }
}

CLoginCBLayer::~CLoginCBLayer()
{
    // Only our own listener: a newer log-in layer may hold the key by now.
    CSocialManager* const hub = CSingleton<CSocialManager>::m_pInstance;
    // The instance is read directly because GetSingleton would create a hub just to take a
    // listener out of it.
    if (m_pDelegate != nullptr && hub != nullptr &&
        hub->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_LOGIN) == m_pDelegate) {
        hub->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_LOGIN);
    }
}

engine::Node* CLoginCBLayer::Notice() const
{
    return childByTag(eTAG_NOTICE);
}

// Null when the node is missing or is not a control button, so callers must test the result.
engine::ControlButton* CLoginCBLayer::StartButton() const
{
    return dynamic_cast<engine::ControlButton*>(childByTag(eTAG_START));
}

void CLoginCBLayer::ShowLoading()
{
    if (engine::Node* const notice = Notice()) {
        // Stopping first keeps a repeated call from stacking a second endless fade on the notice.
        // One blink lasts a second: half down to opacity 80, half back up to 255.
        notice->stopAllActions();
        notice->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeTo::create(0.5f, 80), engine::FadeTo::create(0.5f, 255)})));
        notice->setVisible(true);
    }
    if (engine::ControlButton* const start = StartButton()) {
        start->setEnabled(false);
        start->setVisible(false);
    }
}

void CLoginCBLayer::HideLoading()
{
    if (engine::Node* const notice = Notice()) {
        // The opacity stays wherever the fade had got to; the next ShowLoading fades on from
        // there.
        notice->stopAllActions();
        notice->setVisible(false);
    }
    if (engine::ControlButton* const start = StartButton()) {
        start->setEnabled(true);
        start->setVisible(true);
    }
}

void CLoginCBLayer::Connect()
{
    // Cleared only here, so every new attempt has one retry of its own, while the retry itself,
    // which calls ServerLogin directly, does not renew it.
    m_bNonIDRetried = false;
    ShowLoading();
    Hub()->SendSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_LOGIN, "", "", eSOCIAL_TYPE_FACEBOOK));
}

// Logs in by the stored server id when there is one, else by the social id; the second argument (0
// or 1) tells which kind is sent.
void CLoginCBLayer::ServerLogin()
{
    const CUserDataManager::stUserInfo& me = User()->m_MyInfo;
    CServerManager* const server = CSingleton<CServerManager>::GetSingleton();
    if (!me.strDBID.empty()) {
        server->SendMessage(new CLogin_Message(me.strDBID, 0));
    } else {
        server->SendMessage(new CLogin_Message(me.strFBID, 1));
    }
    // The item scores are queued last because ServerRecvData takes their reply as the sign that
    // this group is complete.
    QueueServerMessage(eMESSAGE_FRIEND_DBID_AUTO);
    QueueServerMessage(eMESSAGE_FRIEND_BOMB_BEST_SCORE_AUTO);
    QueueServerMessage(eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO);
}

void CLoginCBLayer::_btStart(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    CUserDataManager* const user = User();
    if (user->m_nFacebookLogin == kLoginTypeSocial) {
        Connect();
        return;
    }
    // The guest back-end switches to the menu on the next frame.
    Hub()->SendSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_LOGIN, "", "", eSOCIAL_TYPE_GUEST));
    // The save name is set before the save and load calls that follow it. The guest id and name
    // come after LoadUserData so that loaded data cannot replace them, and the log-in type is set
    // before the configuration is saved.
    user->m_strSaveName = CUserDataManager::GUEST_NAME;
    user->SaveUserFile();
    user->LoadUserData();
    user->m_MyInfo.strDBID = kGuestServerId;
    user->m_MyInfo.strName = kGuestDisplayName;
    user->m_nFacebookLogin = kLoginTypeGuest;
    CSingleton<CConfigManager>::GetSingleton()->Save();
    CSingleton<CTutorialManager>::GetSingleton()->Load();
}

void CLoginCBLayer::backKeyPressed()
{
    engine::Director::shared().end();
}

void CLoginCBLayer::SetEnableImpl(const bool enable)
{
    setKeypadEnabled(enable);
    if (!enable) {
        return;
    }
    const bool consentNeeded =
        CSingleton<CTextManager>::GetSingleton()->m_bKorean && !User()->m_bAgreePrivacy;
    // A social player connects at once, without a press. On a Korean device with m_bAgreePrivacy
    // still false the start button is shown instead. Each enabling that connects counts as a new
    // attempt.
    if (User()->m_nFacebookLogin == kLoginTypeSocial && !consentNeeded) {
        Connect();
    } else {
        HideLoading();
    }
}

void CLoginCBLayer::ServerRecvData(const CServerMessage* const message, const CServerParser* const parser)
{
    if (message == nullptr || parser == nullptr) {
        return;
    }
    CServerManager* const server = CSingleton<CServerManager>::GetSingleton();
    if (const char* const error = parser->GetData(eSERVER_KEY_ERROR)) {
        // Must come before the retry: ServerLogin queues a fresh set of requests, which a later
        // clearing would throw away.
        server->RemoveAllSendMessage();
        // One silent retry by the social id per attempt; a second "nonID" would loop for ever.
        if (CServerManager::ERROR_NONID == error && !m_bNonIDRetried) {
            m_bNonIDRetried = true;
            CUserDataManager* const user = User();
            // With the refused id emptied, ServerLogin takes its other branch and sends strFBID
            // with 1. For example, a stored "57" answered by "nonID" is cleared and saved, then
            // the social id is tried.
            user->m_MyInfo.strDBID.clear();
            user->SaveUserData();
            ServerLogin();
            return;
        }
        HideLoading();
        CSingleton<CSceneManager>::GetSingleton()->ShowPopup(
            CSceneManager::ePOPUP_TYPE_OK, CSingleton<CTextManager>::GetSingleton()->GetText(kErrorTextID));
        return;
    }
    // Errors are handled above for any chunk, but progress counts only once the whole reply is in.
    if (message->m_nState != CServerMessage::STATE_LAST_CHUNK) {
        return;
    }
    if (message->m_nType == eMESSAGE_FRIEND_ITEM_BEST_SCORE) {
        // Without m_bTourEnd the log-in is complete here. With it, two more requests go out and
        // EndLogin waits for the reply to the second, in the branch below.
        if (!CSingleton<CTourManager>::GetSingleton()->m_bTourEnd) {
            Hub()->EndLogin();
        } else {
            QueueServerMessage(eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE_AUTO);
            QueueServerMessage(eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE_AUTO);
        }
    } else if (message->m_nType == eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE) {
        Hub()->EndLogin();
    }
}

// Binds the scene file's handler name to _btStart; any other name or target gets an empty handler.
engine::ControlHandler CLoginCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                            const std::string& name)
{
    if (target == this && name == "_btStart") {
        return MakeControlHandler(this, &CLoginCBLayer::_btStart);
    }
    return {};
}

// Sets the texts in the chosen language. A missing node is logged and the rest of the set-up goes
// on.
void CLoginCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    const CTextManager* const texts = CSingleton<CTextManager>::GetSingleton();
    if (engine::ControlButton* const start = StartButton()) {
        start->setTitleForState(texts->GetText(kStartTextID), engine::ControlState::Normal);
        start->needsLayout();
    } else {
        GameLog("log-in layer: the start button (node %d) is missing", static_cast<int>(eTAG_START));
    }
    if (engine::TextLabel* const notice = engine::TextLabel::fromNode(Notice())) {
        notice->setString(texts->GetText(kNoticeTextID));
    } else {
        GameLog("log-in layer: the notice label (node %d) is missing", static_cast<int>(eTAG_NOTICE));
    }
    // Menu music that is already playing carries on without a restart.
    CSingleton<CSoundManager>::GetSingleton()->PlayBackgroundMusic(kMenuMusic);
}

engine::Node* CLoginCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CLoginCBLayer>();
}
