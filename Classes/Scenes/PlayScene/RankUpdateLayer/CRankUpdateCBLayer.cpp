/*
 * Shows the result of passing a friend in the ranking and lets the player post a boast about it
 * for coins. Enabling the layer plays its timeline and fills two rows from the parent play scene's
 * m_stRankUpInfo. A boast runs through three objects: the button opens a question, the popup
 * delegate's OK registers a share delegate and sends the feed, and the answer comes back to
 * CompleteBoast. The boast button is off from the question until a cancel or a failed share turns
 * it on again. Leaving the layer removes the share delegate, which holds a plain pointer to it.
 */
#include "Scenes/PlayScene/RankUpdateLayer/CRankUpdateCBLayer.h"

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/platform/Application.h"
#include "Engine/runtime/Director.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/PlayScene/CPlayScene.h"
#include "Scenes/PlayScene/EndScreenActions.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CSocialFeedMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"
#include "Services/CUserDataManager.h"

namespace {

// The photo sprite under a row's holder, so that showing the screen again replaces it.
constexpr int kPhotoSpriteTag = 1;

// The cast yields null both for a missing child and for one that is not a text label, so such a
// row simply lacks that text.
void SetLabel(engine::Node* const row, const int tag, const std::string& text)
{
    if (auto* const label = dynamic_cast<engine::TextLabel*>(row->childByTag(tag))) {
        label->setString(text);
    }
}

float PhotoScale()
{
    // Either condition is enough for the large scale: a tablet at factor 1.0 gets it, and so does
    // another device at exactly 2.0, while a non-tablet at 1.0 or 1.5 gets the normal one. Without
    // an application object only the factor decides.
    const engine::Application* const application = engine::Application::shared();
    const bool tablet =
        application != nullptr && application->targetPlatform() == engine::TargetPlatform::Tablet;
    return tablet || engine::Director::shared().contentScaleFactor() == 2.0f
               ? CRankUpdateCBLayer::kPhotoScaleLarge
               : CRankUpdateCBLayer::kPhotoScale;
}

}  // namespace

// Gives null when the tag is absent or belongs to a node of another class, so callers test the
// result before use.
engine::ControlButton* CRankUpdateCBLayer::ButtonOfTag(const int tag) const
{
    return dynamic_cast<engine::ControlButton*>(childByTag(tag));
}

void CRankUpdateCBLayer::_btGotoMenu(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_MENU);
}

void CRankUpdateCBLayer::_btBoast(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    const auto* const scene = dynamic_cast<const CPlayScene*>(parent());
    if (scene == nullptr) {
        return;
    }
    // The friend must be found among the playing friends before the question is shown; otherwise
    // the tap is only logged and the button stays on.
    const std::string& friendId = scene->m_stRankUpInfo.strFriendFBID;
    if (CSingleton<CUserDataManager>::GetSingleton()->GetPlayFriendInfoAtFBID(friendId) == nullptr) {
        GameLog("rank-up boast: \"%s\" is not among the playing friends", friendId.c_str());
        return;
    }
    CSingleton<CSceneManager>::GetSingleton()->ShowPopup(
        CSceneManager::ePOPUP_TYPE_OK_CANCEL,
        CSingleton<CTextManager>::GetSingleton()->GetText(kBoastQuestionTextID),
        new CFriendBoast_PopupDelegate(friendId, this));
    // Blocks a second question while this one is open. Cancel turns the button on again, as does
    // OK when it cannot register the share.
    SetEanbleBoastBt(false);
    // Counts the tap that opened the question, whether or not the player goes on to post.
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackEvent(
        CAnalyticsManager::eANALYTICS_CATEGORY_RANKUP_BOAST, CAnalyticsManager::eANALYTICS_ACTION_SELECT,
        nullptr, 0);
}

void CRankUpdateCBLayer::SetEanbleBoastBt(const bool enable)
{
    if (engine::ControlButton* const button = ButtonOfTag(eTAG_BOAST)) {
        button->setEnabled(enable);
    }
}

// Ends a boast with the outcome of the share. A failed or cancelled post only gives the button
// back for another try; a successful one keeps it off and also fades the button, its sprite and
// its label.
void CRankUpdateCBLayer::CompleteBoast(const bool posted)
{
    SetEanbleBoastBt(!posted);
    if (!posted) {
        return;
    }
    for (const int tag : {eTAG_BOAST, eTAG_BOAST_SPRITE, eTAG_BOAST_LABEL}) {
        if (engine::Node* const node = childByTag(tag)) {
            node->setOpacity(kPostedOpacity);
        }
    }
}

void CRankUpdateCBLayer::FillRow(const int rowTag, const std::string& name, const int total,
                                 const int oldRank, const int newRank, const std::string& socialId)
{
    engine::Node* const row = childByTag(rowTag);
    if (row == nullptr) {
        return;
    }
    SetLabel(row, eROW_TAG_NAME, name);
    SetLabel(row, eROW_TAG_TOTAL, UTIL::GetNumberStringByComma(total));
    SetLabel(row, eROW_TAG_OLD_RANK, UTIL::GetNumberString(oldRank));
    SetLabel(row, eROW_TAG_NEW_RANK, UTIL::GetNumberString(newRank));

    engine::Node* const holder = row->childByTag(eROW_TAG_PHOTO);
    if (holder == nullptr) {
        return;
    }
    // The old photo goes before the texture is checked, so a player without a usable picture gets
    // an empty holder and not the photo left from the previous showing.
    if (engine::Node* const old = holder->childByTag(kPhotoSpriteTag)) {
        holder->removeChild(old, true);
    }
    engine::Texture* const texture = CSingleton<CSocialManager>::GetSingleton()->GetPhotoTexture(socialId);
    if (texture == nullptr || texture->isEmpty()) {
        return;
    }
    if (engine::Sprite* const photo = engine::Sprite::createWithTexture(texture)) {
        photo->setScale(PhotoScale());
        holder->addChild(photo, 0, kPhotoSpriteTag);
    }
}

void CRankUpdateCBLayer::SetEnableImpl(const bool enable)
{
    // Runs for both values of the flag; everything after the early return below belongs to showing
    // the screen only.
    for (const int tag : {eTAG_GOTO_MENU, eTAG_BOAST}) {
        if (engine::ControlButton* const button = ButtonOfTag(tag)) {
            button->setEnabled(enable);
        }
    }
    if (!enable) {
        return;
    }
    if (engine::AnimationManager* const manager = GetAnimationManager()) {
        manager->runAnimations(kTimeline);
    }
    // Under a parent that is not a CPlayScene the rows keep their present content, while the
    // timeline, the turning decoration and the sound still run.
    if (const auto* const scene = dynamic_cast<const CPlayScene*>(parent())) {
        const CPlayScene::stRankUpInfo& r = scene->m_stRankUpInfo;
        FillRow(eTAG_MY_ROW, r.strMyName, r.nMyTotal, r.nMyBeforeRank, r.nMyRank, r.strMyFBID);
        FillRow(eTAG_FRIEND_ROW, r.strFriendName, r.nFriendTotal, r.nFriendBeforeRank, r.nFriendRank,
                r.strFriendFBID);
    }
    end_screen::TurnForever(childByTag(eTAG_DECORATION));
    CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kSoundShown);
}

void CRankUpdateCBLayer::onExitImpl()
{
    // Takes the instance pointer directly and tests it, since without a hub there is no delegate
    // to remove. The removal matters because the share delegate calls its owner without checking
    // that it still exists, so an answer arriving after the exit must not reach it.
    if (CSocialManager* const hub = CSingleton<CSocialManager>::m_pInstance) {
        hub->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_SHARE);
    }
}

engine::ControlHandler CRankUpdateCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                                 const std::string& name)
{
    if (target != this) {
        return {};
    }
    // These strings are matched by spelling, so renaming a method does not change the name that
    // has to be requested here.
    if (name == "_btGotoMenu") {
        return MakeControlHandler(this, &CRankUpdateCBLayer::_btGotoMenu);
    }
    if (name == "_btBoast") {
        return MakeControlHandler(this, &CRankUpdateCBLayer::_btBoast);
    }
    return {};
}

void CRankUpdateCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    const CTextManager* const texts = CSingleton<CTextManager>::GetSingleton();
    if (auto* const title = dynamic_cast<engine::TextLabel*>(childByTag(eTAG_TITLE))) {
        title->setString(texts->GetText(kTitleTextID));
    } else {
        GameLog("rank-up layer: no title label (tag %d)", eTAG_TITLE);
    }
    // Pairs each button tag with its text id. A missing button is logged and the loop goes on to
    // the next pair.
    for (const auto& [tag, textId] :
         {std::pair{eTAG_GOTO_MENU, kGotoMenuTextID}, std::pair{eTAG_BOAST, kBoastTextID}}) {
        if (engine::ControlButton* const button = ButtonOfTag(tag)) {
            button->setTitleForState(texts->GetText(textId), engine::ControlState::Normal);
            button->needsLayout();
        } else {
            GameLog("rank-up layer: no button of tag %d", static_cast<int>(tag));
        }
    }
}

// Returns the layer only while the current scene still holds that same object under the rank-up
// tag. The popup can outlast the layer, so the stored pointer is compared first and used by OK and
// Cancel only after a match; after a change to the menu scene, for example, both do nothing.
CRankUpdateCBLayer* CFriendBoast_PopupDelegate::LiveOwner() const
{
    const CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
    if (scene == nullptr || m_pOwner == nullptr ||
        scene->GetLayer(CPlayScene::eLAYER_TAG_RANKUP) != static_cast<CGameLayer*>(m_pOwner)) {
        return nullptr;
    }
    return m_pOwner;
}

void CFriendBoast_PopupDelegate::OK()
{
    CRankUpdateCBLayer* const owner = LiveOwner();
    if (owner == nullptr) {
        return;
    }
    const auto* const scene = dynamic_cast<const CPlayScene*>(owner->parent());
    if (scene == nullptr) {
        return;
    }
    CSocialManager* const hub = CSingleton<CSocialManager>::GetSingleton();
    // The delegate is registered before the message is sent, so that the answer finds a receiver.
    // A refusal means nothing is sent, and the button is turned on again for a later try.
    if (!hub->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_SHARE,
                                new CShare_SocialDelegate(m_strFriendID, owner))) {
        GameLog("rank-up boast: a share still waits for its answer; nothing posted");
        owner->SetEanbleBoastBt(true);
        return;
    }
    const CPlayScene::stRankUpInfo& r = scene->m_stRankUpInfo;
    hub->SendSocialMessage(end_screen::NewBoastFeed(eSOCIAL_MESSAGE_FEED_FRIEND, m_strFriendID,
                                                    CRankUpdateCBLayer::kFeedDescriptionTextID,
                                                    {r.strMyName, UTIL::GetNumberStringByComma(r.nMyTotal)}));
}

void CFriendBoast_PopupDelegate::Cancel()
{
    if (CRankUpdateCBLayer* const owner = LiveOwner()) {
        owner->SetEanbleBoastBt(true);
    }
}

// Handles the answer to a posted boast. Coins are given only for the friend-feed kind, and an
// error and a cancel are treated alike; other kinds change nothing.
void CShare_SocialDelegate::SocialMessage(CSocialMessage* const message)
{
    if (message == nullptr) {
        return;
    }
    switch (message->m_nType) {
        case eSOCIAL_MESSAGE_FEED_FRIEND: {
            m_pOwner->CompleteBoast(true);
            CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
            // The top bar is hidden on this screen: nothing to count.
            user->AddCoin(CRankUpdateCBLayer::kBoastCoins);
            // Saves right after the coins are added, before the popup and the sound, so the reward
            // is already handed over for storing when the player is told of it.
            user->SaveUserData();
            CSingleton<CSceneManager>::GetSingleton()->ShowPopup(
                CSceneManager::ePOPUP_TYPE_OK,
                CSingleton<CTextManager>::GetSingleton()->GetText(CRankUpdateCBLayer::kBoastRewardedTextID));
            CSingleton<CSoundManager>::GetSingleton()->PlayEffect(CRankUpdateCBLayer::kSoundBoastRewarded);
            break;
        }
        case eSOCIAL_MESSAGE_ERROR:
        case eSOCIAL_MESSAGE_CANCEL:
            m_pOwner->CompleteBoast(false);
            break;
        default:
            break;
    }
}

// True for exactly the three kinds that SocialMessage acts on; a kind added to one of the two
// lists belongs in the other as well.
bool CShare_SocialDelegate::EndsWait(const int kind) const
{
    return kind == eSOCIAL_MESSAGE_FEED_FRIEND || kind == eSOCIAL_MESSAGE_ERROR ||
           kind == eSOCIAL_MESSAGE_CANCEL;
}

engine::Node* CRankUpdateCBLayerLoader::createNode(engine::Node* /*parent*/,
                                                   engine::SceneFileReader& /*reader*/)
{
    // The layer comes back autoreleased, so whoever receives it must add it to a parent or retain
    // it to keep it.
    return engine::createAutoreleased<CRankUpdateCBLayer>();
}
