/*
 * Runs the social hub: requests and results wait in two queues, and an update handles at most one
 * of each. A log-in request creates the back-end that later requests go to. A result first changes
 * the player data and then goes to the listeners, which may remove themselves or others while
 * being called. A log-out request clears the player data at once, but the back-end stays until the
 * log-out result arrives.
 */
#include "Services/CSocialManager.h"

#include <cstdio>

#include "Engine/graphics/Image.h"
#include "Engine/graphics/Texture.h"
#include "Engine/runtime/Scheduler.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Services/CGiftManager.h"
#include "Services/CNewsManager.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialFacebook.h"
#include "Services/CSocialFeedMessage.h"
#include "Services/CSocialLocal.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

namespace {

// More than the six keys the game uses, so registering never makes a round allocate.
constexpr std::size_t kRoundCapacity = 16;

constexpr int kInviteLoadingText = 23;
constexpr int kFriendsView = 7;

// Whether the object carries what its kind needs. A message that does not is handled as carrying
// nothing: a request is dropped, a result changes no data but still reaches the listeners.
bool FitsRequest(const CSocialMessage& message)
{
    // The log-in step and the back-ends use static_cast, which is undefined for a wrong type, so
    // each kind they cast must be checked here.
    switch (message.m_nType) {
        case eSOCIAL_MESSAGE_LOGIN:
        case eSOCIAL_MESSAGE_INVITE_FRIEND:
            return dynamic_cast<const CSocialDefalutMessage*>(&message) != nullptr;
        case eSOCIAL_MESSAGE_FEED:
        case eSOCIAL_MESSAGE_FEED_FRIEND:
            return dynamic_cast<const CSocialFeedMessage*>(&message) != nullptr;
        default:
            return true;
    }
}

// The friend record of a friend result: a new record (level 1, server id "0", no scores) with the id and
// the name.
CUserDataManager::stUserInfo FriendRecord(const CSocialDefalutMessage& message)
{
    CUserDataManager::stUserInfo info;
    info.strFBID = message.m_strID;
    info.strName = message.m_strText;
    return info;
}

}  // namespace

CSocialUpdate::CSocialUpdate(CSocialManager& owner) : m_owner(owner)
{
    engine::Scheduler::shared().schedule(this, "Update", [this](const float dt) { Update(dt); });
}

CSocialUpdate::~CSocialUpdate()
{
    engine::Scheduler::shared().unscheduleAll(this);
}

void CSocialUpdate::Update(const float dt)
{
    m_owner.Update(dt);
}

CSocialManager::CSocialManager() : m_pUpdate(std::make_unique<CSocialUpdate>(*this))
{
    m_vecRound.reserve(kRoundCapacity);
    m_vecRemoved.reserve(kRoundCapacity);
}

CSocialManager::~CSocialManager()
{
    // Gives back the reference GetPhotoTexture took for each cached picture.
    for (auto& [name, texture] : m_mapPhoto) {
        texture->release();
    }
}

void CSocialManager::SendSocialMessage(CSocialMessage* const message)
{
    // Takes ownership, so the message must come from new. Requests leave in order of arrival, one
    // per update: three of them need three updates.
    if (message != nullptr) {
        m_listSend.emplace_back(message);
    }
}

void CSocialManager::RecvSocialMessage(CSocialMessage* const message)
{
    if (message != nullptr) {
        m_queueRecv.push(std::unique_ptr<CSocialMessage>(message));
    }
}

bool CSocialManager::AddSocialDelegate(const int key, CSocialDelegate* const delegate)
{
    // Owned from here on, so a refused listener is deleted on return and the caller must not use
    // its pointer after false.
    std::unique_ptr<CSocialDelegate> owned(delegate);
    if (!owned) {
        return false;
    }
    if (m_mapDelegate.contains(key)) {
        return false;  // the newcomer goes now; the registered listener stays
    }
    m_mapDelegate.emplace(key, std::move(owned));
    return true;
}

void CSocialManager::RemoveSocialDelegate(const int key)
{
    const auto found = m_mapDelegate.find(key);
    if (found == m_mapDelegate.end()) {
        return;
    }
    // Leaves the map before it is destroyed, so a destructor that calls the hub finds the key
    // gone. Outside a round it dies on return.
    std::unique_ptr<CSocialDelegate> removed = std::move(found->second);
    m_mapDelegate.erase(found);
    if (m_bInRound) {
        // It may be the listener being called right now: it goes when the round ends.
        m_vecRemoved.push_back(std::move(removed));
    }
}

CSocialDelegate* CSocialManager::GetSocialDelegate(const int key) const
{
    const auto found = m_mapDelegate.find(key);
    return found != m_mapDelegate.end() ? found->second.get() : nullptr;
}

void CSocialManager::Update(float /*dt*/)
{
    // A result the back-end queues while it handles this frame's request waits for the next frame, so a
    // request and its answer never share a frame.
    const bool resultWaiting = !m_queueRecv.empty();
    if (!m_listSend.empty()) {
        std::unique_ptr<CSocialMessage> request = std::move(m_listSend.front());
        m_listSend.pop_front();
        SendActionSocialMessage(std::move(request));
    }
    // When a guest asks for the profile and no result is waiting, the back-end has just queued its
    // answer above; this return leaves it for the next update.
    if (!resultWaiting) {
        return;
    }
    if (std::optional<std::unique_ptr<CSocialMessage>> result = m_queueRecv.takeOne()) {
        RecvActionSocialMessage(std::move(*result));
    }
}

void CSocialManager::SendActionSocialMessage(std::unique_ptr<CSocialMessage> message)
{
    if (!message) {
        return;
    }
    if (!FitsRequest(*message)) {
        GameLog("social request %d dropped: it does not carry what its kind needs", message->m_nType);
        return;
    }
    if (message->m_nType == eSOCIAL_MESSAGE_LOGIN) {
        const int type = static_cast<const CSocialDefalutMessage&>(*message).m_nValue;
        m_nSocialType = type;
        if (type == eSOCIAL_TYPE_FACEBOOK) {
            m_pSocial = std::make_unique<CSocialFacebook>();
            ++m_nSocialGeneration;
        } else if (type == eSOCIAL_TYPE_GUEST) {
            m_pSocial = std::make_unique<CSocialLocal>();
            ++m_nSocialGeneration;
        }
    } else if (message->m_nType == eSOCIAL_MESSAGE_LOGOUT) {
        // Runs before the back-end is told and even without one, so clearing the data depends on
        // no answer.
        LogOutPlayer();
        m_nLogoutGeneration = m_pSocial ? m_nSocialGeneration : 0;
    }
    if (m_pSocial) {
        m_pSocial->SocialMessage(message.get());
    }
}

void CSocialManager::LogOutPlayer()
{
    // The order matters: the log-in flag is cleared before the first save, SaveUserData runs while
    // the save name is still set, and both saves come before the records are reset.
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    user->m_nFacebookLogin = 0;
    user->SaveUserData();
    user->m_strSaveName.clear();
    user->SaveUserFile();
    user->ResetMyInfo();
    user->ResetFriendInfo();
    CSingleton<CGiftManager>::GetSingleton()->Reset();
    CSingleton<CNewsManager>::GetSingleton()->Reset();
    // The last player's tournament scores are his friends' scores; the next player must not see them.
    CSingleton<CTourManager>::GetSingleton()->m_vecBestScoreInfo.clear();
}

void CSocialManager::RecvActionSocialMessage(std::unique_ptr<CSocialMessage> message)
{
    if (!message) {
        return;
    }
    ApplyResult(*message);
    OfferToListeners(*message);
}

void CSocialManager::ApplyResult(const CSocialMessage& message)
{
    const int kind = message.m_nType;
    if (kind == eSOCIAL_MESSAGE_LOGOUT) {
        // Drops only the back-end that was asked to log out. If number 1 got the log-out and a
        // log-in created number 2 before the result came, 1 differs from 2 and the new back-end
        // stays.
        if (m_pSocial && m_nLogoutGeneration == m_nSocialGeneration) {
            m_pSocial.reset();
            m_nLogoutGeneration = 0;
        }
        return;
    }
    if (kind != eSOCIAL_MESSAGE_ME && kind != eSOCIAL_MESSAGE_FRINED_NOT_PLAYING_ING &&
        kind != eSOCIAL_MESSAGE_FRINED_PLAYING_ING) {
        return;
    }
    const auto* const data = dynamic_cast<const CSocialDefalutMessage*>(&message);
    if (data == nullptr) {
        GameLog("social result %d carries no id or name: the player data stays as it is", kind);
        return;
    }
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    if (kind == eSOCIAL_MESSAGE_ME) {
        // The first profile wins: once an id such as "101010" is set, a further profile result
        // changes neither id nor name.
        if (user->m_MyInfo.strFBID.empty()) {
            user->m_MyInfo.strFBID = data->m_strID;
            user->m_MyInfo.strName = data->m_strText;
        }
        return;
    }
    if (data->m_strID.empty()) {
        GameLog("social result %d names a friend without a social id: not added", kind);
        return;
    }
    if (kind == eSOCIAL_MESSAGE_FRINED_NOT_PLAYING_ING) {
        user->AddFriendInfo(FriendRecord(*data));
    } else {
        user->AddPlayFriendInfo(FriendRecord(*data));
    }
}

void CSocialManager::OfferToListeners(CSocialMessage& message)
{
    // A nested round would clear the m_vecRound that the outer round is still walking.
    if (m_bInRound) {
        GameLog("social result %d offered from inside a listener: not offered again", message.m_nType);
        return;
    }
    m_bInRound = true;
    m_vecRound.clear();
    // Walks a copy, because a listener may add or remove keys while it is called. One added
    // meanwhile first hears the next result.
    for (const auto& [key, delegate] : m_mapDelegate) {
        m_vecRound.push_back({key, delegate.get()});
    }
    // Key and address must both match, so a listener removed or replaced under its key is skipped.
    // Those removed by key stay allocated until the round ends, so a replacement cannot reuse the
    // address and pass for the old one.
    const auto stillRegistered = [this](const stRoundEntry& entry) -> CSocialDelegate* {
        CSocialDelegate* const current = GetSocialDelegate(entry.nKey);
        return current == entry.pDelegate ? current : nullptr;
    };
    for (const stRoundEntry& entry : m_vecRound) {
        if (CSocialDelegate* const delegate = stillRegistered(entry)) {
            delegate->SocialMessage(&message);
        }
    }
    // A second pass, so every listener still registered has heard the result before one-shot ones
    // go. With the default EndsWait, a friend result leaves the boast listener (key 5) in place
    // and a feed result removes it.
    for (const stRoundEntry& entry : m_vecRound) {
        CSocialDelegate* const delegate = stillRegistered(entry);
        if (delegate != nullptr && delegate->m_bRemove && delegate->EndsWait(message.m_nType)) {
            // Out of the map first: a listener's destructor may remove other keys.
            const auto found = m_mapDelegate.find(entry.nKey);
            const std::unique_ptr<CSocialDelegate> done = std::move(found->second);
            m_mapDelegate.erase(found);
        }
    }
    m_vecRound.clear();
    m_bInRound = false;
    // The flag is already off, so a destructor that removes another key here has that listener
    // deleted at once instead of adding to this list.
    while (!m_vecRemoved.empty()) {
        const std::unique_ptr<CSocialDelegate> removed = std::move(m_vecRemoved.back());
        m_vecRemoved.pop_back();
    }
}

engine::Texture* CSocialManager::GetPhotoTexture(const std::string& socialId)
{
    // Guests get a placeholder whatever the id. For others the back-end decides, and without one
    // the result is null.
    if (m_nSocialType != eSOCIAL_TYPE_GUEST) {
        return m_pSocial ? m_pSocial->GetTexture(socialId.c_str()) : nullptr;
    }
    if (m_nGuestPhotoNumber < 0) {
        // Picked once, so all ids show the same picture. A roll of 37 gives 37 % 5 + 1 = 3, hence
        // "tempPhoto3.png"; the names run from 1 to 5.
        m_nGuestPhotoNumber = UTIL::GetRand100() % 5 + 1;
    }
    char name[32] = {};
    std::snprintf(name, sizeof(name), "tempPhoto%d.png", m_nGuestPhotoNumber);
    const auto cached = m_mapPhoto.find(name);
    if (cached != m_mapPhoto.end()) {
        return cached->second;
    }
    std::optional<engine::Image> image = engine::Image::loadPng(name);
    if (!image) {
        // Not cached, so a placeholder that appears later is still found.
        GameLog("guest photo %s is missing", name);
        return engine::Texture::create(std::nullopt);
    }
    engine::Texture* const texture = engine::Texture::create(std::move(image));
    // The new texture is autoreleased; without this reference the map would keep a dangling
    // pointer.
    texture->retain();
    m_mapPhoto.emplace(name, texture);
    return texture;
}

void CSocialManager::InviteFriends()
{
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    // The flag is set when the request is queued, not when friends arrive. While it is set, a call
    // opens the view and sends nothing.
    if (m_bFriendsRequested) {
        if (scenes->m_pCurScene != nullptr) {
            scenes->m_pCurScene->ViewLayer(kFriendsView, true);
        }
        return;
    }
    scenes->ShowLoading(kInviteLoadingText);
    SendSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_FRINED_NOT_PLAYING));
    m_bFriendsRequested = true;
}

void CSocialManager::EndLogin()
{
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_MENU);
}

void CSocialManager::applicationDidBecomeActive()
{
    // There is no back-end before the first log-in or after a log-out result has dropped it.
    if (m_pSocial) {
        m_pSocial->HandleDidBecomeActive();
    }
}
