/*
 * Runs the menu frame: its buttons, the rewards handed out on an enabling, and the replies to the
 * tournament check. SetEnableImpl switches the buttons, asks for the reward popups, refreshes the
 * badge and the news marker and pays for the stars; a wish for the news is only noted there, and
 * Update carries it out on a later frame. Coins go through CreditCoins, which changes the balance
 * and the top bar together, and each payer saves the user data itself afterwards. When the
 * tournament has ended, ServerRecvData resets the scores and asks for the previous ones, whose
 * last chunk opens the result view.
 */
#include "Scenes/MenuScene/MenuBackLayer/CMenuBackCBLayer.h"

#include <cstdio>
#include <string>

#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameAssert.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/CRequestFacebook_PopupDelegate.h"
#include "Scenes/MenuScene/NewsLayer/CNewsCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CGiftManager.h"
#include "Services/CNewsManager.h"
#include "Services/CServerManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

namespace {

// The buttons that follow the layer's enabled state. The gift count, its badge and the two news
// marks are left out, since they are only shown or hidden.
constexpr int kButtonTags[] = {CMenuBackCBLayer::eTAG_SET, CMenuBackCBLayer::eTAG_INVITE_FRIEND,
                               CMenuBackCBLayer::eTAG_MESSAGE_BOX, CMenuBackCBLayer::eTAG_GIFT,
                               CMenuBackCBLayer::eTAG_NEWS};
// What a guest has no use for: the message box, the gift shop and the news.
constexpr int kSocialOnlyTags[] = {CMenuBackCBLayer::eTAG_NEWS, CMenuBackCBLayer::eTAG_GIFT,
                                   CMenuBackCBLayer::eTAG_MESSAGE_BOX};
// Every tag the frame looks up, for the log of what its file lacks.
constexpr int kUsedTags[] = {16, 17, 18, 19, 20, 21, 22, 23, 24};

CUserDataManager* User()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

int SocialType()
{
    return CSingleton<CSocialManager>::GetSingleton()->GetSocialType();
}

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

// A notice of the text table with one number filled in.
std::string NumberNotice(const int textId, const int number)
{
    // A missing format, or one that does not take exactly one int, never reaches snprintf: the
    // notice shrinks to the bare number, so 50 coins would read "50".
    const char* const format = Text(textId);
    if (format == nullptr || !UTIL::IsFormatOf(format, "d")) {
        GameLog("text %d is not a one-number format", textId);
        return std::to_string(number);
    }
    // The size passed to snprintf bounds the text: a longer notice is cut to 511 bytes and the
    // terminator.
    char text[512] = {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Our own text table's format, checked above to take one int.
    std::snprintf(text, sizeof(text), format, number);
#pragma GCC diagnostic pop
    return text;
}

// Credits coins through the cap and lets the top bar of the current scene, when there is one, count what
// was really added.
void CreditCoins(const int coins)
{
    CUserDataManager* const user = User();
    // Read before AddCoin, because the top bar is handed the old balance together with the amount
    // added; after the call the old value would be gone.
    const int before = user->m_nCoin;
    const int added = user->AddCoin(coins);
    if (CTopInfoCBLayer* const bar = CTopInfoCBLayer::OfCurrentScene()) {
        bar->UpdateCoinLabel(before, added);
    }
}

void PlayCoinSound()
{
    CSingleton<CSoundManager>::GetSingleton()->PlayEffect(CMenuBackCBLayer::kCoinSound);
}

}  // namespace

// The coins are credited here and not when the popup is queued. The save comes after the credit,
// so the stored balance includes them.
void CDailyCoin_PopupDelegate::OK()
{
    CreditCoins(m_nCoin);
    User()->SaveUserData();
    PlayCoinSound();
}

CFacebookCoin_PopupDelegate::CFacebookCoin_PopupDelegate(const int coins, CMenuBackCBLayer* const frame)
    : m_nCoin(coins), m_frame(frame)
{
}

CFacebookCoin_PopupDelegate::~CFacebookCoin_PopupDelegate()
{
    // Cleared in the destructor and not in OK, so the frame may ask again however the popup ends:
    // answered, turned away by the check in OK, or dropped without an answer. The handle gives
    // null once the frame is gone.
    if (CMenuBackCBLayer* const frame = m_frame.get()) {
        frame->ClearFacebookRewardQueued();
    }
}

void CFacebookCoin_PopupDelegate::OK()
{
    CUserDataManager* const user = User();
    // ShowFacebookReward tested the same flag before queuing, but it may have been set while this
    // popup waited.
    if (user->m_bFacebookLoginReward) {
        return;
    }
    CreditCoins(m_nCoin);
    PlayCoinSound();
    // Set between the credit and the save, so coins and flag are stored together. A save before
    // this line would store the coins with the reward still open, and it could be paid again.
    user->m_bFacebookLoginReward = true;
    user->SaveUserData();
}

CMenuBackCBLayer::~CMenuBackCBLayer()
{
    ReleaseMemberNode(m_pStarChargeTimeLabel);
}

// Looks one level up only. The result is null while the frame has no parent or sits under
// something that is not a game scene, so callers test it before use.
CGameScene* CMenuBackCBLayer::Scene() const
{
    return dynamic_cast<CGameScene*>(parent());
}

// Gives null both for a missing node and for one that is not a button; callers skip the tag then.
engine::ControlButton* CMenuBackCBLayer::Button(const int tag) const
{
    return dynamic_cast<engine::ControlButton*>(childByTag(tag));
}

void CMenuBackCBLayer::SetNodeVisible(const int tag, const bool visible) const
{
    if (engine::Node* const node = childByTag(tag)) {
        node->setVisible(visible);
    }
}

void CMenuBackCBLayer::_btSet(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (CGameScene* const scene = Scene()) {
        scene->ViewLayer(CMenuScene::eVIEW_ID_SETTING, true);
    }
}

void CMenuBackCBLayer::_btGift(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (CGameScene* const scene = Scene()) {
        scene->ViewLayer(CMenuScene::eVIEW_ID_GIFT_SHOP, true);
    }
}

void CMenuBackCBLayer::_btMessageBox(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    CGameScene* const scene = Scene();
    if (scene == nullptr) {
        return;
    }
    scene->ViewLayer(CMenuScene::eVIEW_ID_MESSAGE_BOX, true);
    // The overlay goes up before the list is asked for, so a reply cannot arrive ahead of the
    // overlay it has to take down.
    scene->ShowLoading(kWaitTextID);
    CSingleton<CGiftManager>::GetSingleton()->GetGiftList();
}

void CMenuBackCBLayer::_btNews(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    CGameScene* const scene = Scene();
    if (scene == nullptr) {
        return;
    }
    if (auto* const news = dynamic_cast<CNewsCBLayer*>(scene->GetLayer(CMenuScene::eLAYER_TAG_NEWS))) {
        // Set before ViewLayer, so the news layer can already tell a press from the automatic
        // opening when it is shown; Update stores false at the same point.
        news->m_bOpenByButton = true;
    } else {
        GameLog("menu frame: no news layer");
    }
    scene->ViewLayer(CMenuScene::eVIEW_ID_NEWS, true);
}

void CMenuBackCBLayer::_btInviteFriend(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    // Only a Facebook user reaches the invitation. A guest gets the OK/cancel question instead,
    // answered by its own delegate, and any other type leaves the press without effect.
    switch (SocialType()) {
        case eSOCIAL_TYPE_FACEBOOK:
            CSingleton<CSocialManager>::GetSingleton()->InviteFriends();
            break;
        case eSOCIAL_TYPE_GUEST:
            CSingleton<CSceneManager>::GetSingleton()->ShowPopup(
                CSceneManager::ePOPUP_TYPE_OK_CANCEL, Text(kAskFacebookTextID), new CRequestFacebook_PopupDelegate());
            break;
        default:
            break;
    }
}

void CMenuBackCBLayer::Update(const float /*dt*/)
{
    if (!m_bNewsRequested || !m_bEnable) {
        return;
    }
    // Opened from a frame of its own, not inside the enabling that asked for it: the main menu enabled
    // after the frame would otherwise switch its Back key on under the news.
    CGameScene* const scene = Scene();
    // Under any other view the request stays set and is tried again on the next frame; it is
    // dropped only below, once the news is about to open.
    if (scene == nullptr || scene->m_nCurViewID < CMenuScene::eVIEW_ID_GUEST_MENU ||
        scene->m_nCurViewID > CMenuScene::eVIEW_ID_ITEM_SET) {
        return;
    }
    // Both flags go down before the view opens. Left set, m_bNewsRequested would open the news
    // again from a later Update, and m_bShowMenu would make the next enabling ask for it once
    // more.
    m_bNewsRequested = false;
    CSingleton<CNewsManager>::GetSingleton()->m_bShowMenu = false;
    if (auto* const news = dynamic_cast<CNewsCBLayer*>(scene->GetLayer(CMenuScene::eLAYER_TAG_NEWS))) {
        news->m_bOpenByButton = false;
    } else {
        GameLog("menu frame: no news layer");
    }
    scene->ViewLayer(CMenuScene::eVIEW_ID_NEWS, true);
}

void CMenuBackCBLayer::ShowDailyCoin()
{
    if (!User()->CheckDaliyCoin()) {
        return;
    }
    CSingleton<CSceneManager>::GetSingleton()->ShowPopup(CSceneManager::ePOPUP_TYPE_OK,
                                                         NumberNotice(kDailyTextID, kDailyCoins),
                                                         new CDailyCoin_PopupDelegate(kDailyCoins));
}

void CMenuBackCBLayer::ShowFacebookReward()
{
    // The queued flag is needed besides the reward flag: the frame can be enabled several times
    // before the player answers, and the reward flag is set only in OK.
    if (User()->m_bFacebookLoginReward || SocialType() != eSOCIAL_TYPE_FACEBOOK || m_bFacebookRewardQueued) {
        return;
    }
    // Set before the delegate is built, because the delegate's destructor clears it. In the other
    // order, a popup discarded at once would leave the flag set with nothing left to clear it.
    m_bFacebookRewardQueued = true;
    CSingleton<CSceneManager>::GetSingleton()->ShowPopup(
        CSceneManager::ePOPUP_TYPE_OK, Text(kFacebookTextID), new CFacebookCoin_PopupDelegate(kFacebookCoins, this));
}

void CMenuBackCBLayer::UpdateGiftBadge() const
{
    const int gifts = CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount;
    const bool show = gifts > 0;
    SetNodeVisible(eTAG_GIFT_COUNT, show);
    SetNodeVisible(eTAG_GIFT_BADGE, show);
    // At zero the label keeps its old number, which does not show because the label has just been
    // hidden.
    if (show) {
        if (engine::TextLabel* const label = engine::TextLabel::fromNode(childByTag(eTAG_GIFT_COUNT))) {
            label->setString(std::to_string(gifts));
        }
    }
}

// Unlike the daily and the log-in reward, the stars are paid at once: this popup has no delegate
// and only tells the amount.
void CMenuBackCBLayer::ChargeStars()
{
    CUserDataManager* const user = User();
    const int stars = user->m_nStarCount;
    if (stars <= 0) {
        return;
    }
    // With 100 coins a star, 7 stars give 700 and 10,000 give 1,000,000. From 10,001 on the amount
    // is MAX_COIN outright, so the product is never formed for a larger count.
    const int coins = stars > kMaxStarsCounted ? CUserDataManager::MAX_COIN : stars * kCoinsPerStar;
    CSingleton<CSceneManager>::GetSingleton()->ShowPopup(CSceneManager::ePOPUP_TYPE_OK,
                                                         NumberNotice(kStarTextID, coins));
    PlayCoinSound();
    CreditCoins(coins);
    // The count is cleared before the save, so the coins and the empty count are stored together;
    // an enabling that still found the old count would pay the same stars again.
    user->m_nStarCount = 0;
    user->RemoveStarCount();
    user->SaveUserData();
}

void CMenuBackCBLayer::SetEnableImpl(const bool enable)
{
    for (const int tag : kButtonTags) {
        if (engine::ControlButton* const button = Button(tag)) {
            button->setEnabled(enable);
        }
    }
    // Has to follow the loop above: the loop switches these three buttons on with the rest, and
    // this step takes them away again from a guest.
    if (SocialType() == eSOCIAL_TYPE_GUEST) {
        for (const int tag : kSocialOnlyTags) {
            if (engine::ControlButton* const button = Button(tag)) {
                button->setEnabled(false);
                button->setVisible(false);
            }
        }
    }
    if (!enable) {
        return;
    }
    ShowDailyCoin();
    ShowFacebookReward();
    UpdateGiftBadge();
    const bool newNews = CSingleton<CNewsManager>::GetSingleton()->m_bNewNews;
    SetNodeVisible(eTAG_NEWS_MARK, newNews);
    SetNodeVisible(eTAG_NEWS_MARK_TEXT, newNews);
    // Only noted here. A disabling does not clear the request, so it survives until Update finds
    // the frame enabled under a fitting view.
    if (CSingleton<CNewsManager>::GetSingleton()->m_bShowMenu) {
        m_bNewsRequested = true;
    }
    ChargeStars();
}

void CMenuBackCBLayer::ServerRecvData(const CServerMessage* const message, const CServerParser* const parser)
{
    if (message == nullptr || parser == nullptr) {
        return;
    }
    CGameScene* const scene = Scene();
    const auto hideLoading = [scene] {
        if (scene != nullptr) {
            scene->HideLoading();
        }
    };
    // An error reply of whatever type ends the wait and changes nothing else, so a failed
    // tournament check leaves the scores and the remaining time as they were.
    if (parser->GetData(eSERVER_KEY_ERROR) != nullptr) {
        hideLoading();
        return;
    }
    switch (message->m_nType) {
        case eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE:
            // Opening the result waits for the last chunk, since the scores are still incomplete
            // before it.
            if (message->m_nState == CServerMessage::STATE_LAST_CHUNK && scene != nullptr) {
                scene->ViewLayer(CMenuScene::eVIEW_ID_TOUR_END, true);
            }
            hideLoading();
            break;
        case eMESSAGE_CHECK_TOUR: {
            CTourManager* const tour = CSingleton<CTourManager>::GetSingleton();
            CUserDataManager* const user = User();
            // The best score and the time left are both optional: when a key is absent, the tour
            // manager keeps the value it has.
            if (const char* const best = parser->GetData(eSERVER_KEY_PRE_BS)) {
                tour->SetBestScoreInfo(user->m_MyInfo.strDBID, 1, CServerParser::ReadNumber(best));
            }
            if (const char* const left = parser->GetData(eSERVER_KEY_LEFT_TT)) {
                tour->SetTourLeftTime(CServerParser::ReadNumber(left));
            }
            // The end key counts by its presence alone; its value is not read.
            if (parser->GetData(eSERVER_KEY_END_T) != nullptr) {
                // The last chunk of the previous-week Blitz scores opens the result and hides the overlay.
                tour->m_bTourEnd = true;
                user->ResetMyUserBestScores();
                user->ResetFriendScore();
                // The ranking is rebuilt after both resets. Built before them, it would still be
                // ordered by the scores of the finished tournament, and the save would follow with
                // that order.
                user->UpdateRank(CUserDataManager::eRANK_SORT_TOTAL);
                user->SaveUserData();
                CServerManager* const server = CSingleton<CServerManager>::GetSingleton();
                // Of these two requests only the item scores have a case in this switch. They are
                // asked for second, so the bomb scores are already on request when the result
                // opens.
                server->SendMessage(new CServerMessage(eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE_AUTO));
                server->SendMessage(new CServerMessage(eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE_AUTO));
            } else {
                hideLoading();
            }
            break;
        }
        case eMESSAGE_GET_GIFT:
            // Only reaches the frame when the player left the message box before the list came: nothing
            // else takes the overlay down then.
            hideLoading();
            break;
        default:
            break;
    }
}

std::span<const char* const> CMenuBackCBLayer::BoundMemberNames() const
{
    // Static, so the returned span stays valid after the call. Each name here needs its branch in
    // bindMember, and the other way round.
    static constexpr const char* kNames[] = {"m_pStarChargeTimeLabel"};
    return kNames;
}

bool CMenuBackCBLayer::bindMember(engine::RefCounted* const target, const std::string& name,
                                  engine::Node* const node)
{
    if (target != this) {
        return false;
    }
    if (name == "m_pStarChargeTimeLabel") {
        return BindMemberNode(m_pStarChargeTimeLabel, node);
    }
    return false;
}

// The names must match those in the scene file letter for letter. An unknown name, or a target
// other than this layer, gives an empty handler.
engine::ControlHandler CMenuBackCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                               const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btSet") {
        return MakeControlHandler(this, &CMenuBackCBLayer::_btSet);
    }
    if (name == "_btInviteFriend") {
        return MakeControlHandler(this, &CMenuBackCBLayer::_btInviteFriend);
    }
    if (name == "_btMessageBox") {
        return MakeControlHandler(this, &CMenuBackCBLayer::_btMessageBox);
    }
    if (name == "_btGift") {
        return MakeControlHandler(this, &CMenuBackCBLayer::_btGift);
    }
    if (name == "_btNews") {
        return MakeControlHandler(this, &CMenuBackCBLayer::_btNews);
    }
    return {};
}

void CMenuBackCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    // SetEnableImpl does not stop this schedule, so Update has to test m_bEnable itself.
    schedule("Update", [this](const float dt) { Update(dt); });
    // A missing node is only logged: Button and SetNodeVisible pass over it, and the rest of the
    // frame goes on working.
    for (const int tag : kUsedTags) {
        if (childByTag(tag) == nullptr) {
            GameLog("menu frame: node %d is missing", tag);
        }
    }
    // Count and badge stay hidden until the first enabling has read the real number of gifts.
    SetNodeVisible(eTAG_GIFT_COUNT, false);
    SetNodeVisible(eTAG_GIFT_BADGE, false);
}

engine::Node* CMenuBackCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CMenuBackCBLayer>();
}
