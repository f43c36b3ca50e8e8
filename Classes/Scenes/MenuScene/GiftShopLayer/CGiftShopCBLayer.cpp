/*
 * Lets the player pick an item and a friend and sends the one to the other as a gift. The pick is
 * charged at once, against the shown stock or in coins, so a way out of the screen has to give it
 * back through UpdateUserItemInfo or settle it through SendComplete. A send runs from _btSendGift,
 * which asks, through BeginSend, which copies the picks, and SetGiftPosted, which marks the gift
 * as gone out, to SendComplete. m_bAsking and m_bSending tell the stage, and SetEnableImpl reads
 * them to decide what outlives a change of view.
 */
#include "Scenes/MenuScene/GiftShopLayer/CGiftShopCBLayer.h"

#include <algorithm>

#include "Engine/graphics/Sprite.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameClock.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/CNoticeChargeCoin_PopupDelegate.h"
#include "Scenes/MenuScene/GiftShopLayer/CGiftShopSend_PopupDelegate.h"
#include "Scenes/MenuScene/GiftShopLayer/CGiftShopSend_SocialDelegate.h"
#include "Scenes/MenuScene/PendingItemPayment.h"
#include "Scenes/MenuScene/Tables/CUserCardTableLayer.h"
#include "Scenes/MenuScene/Tables/ItemStrip.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CContentManager.h"
#include "Services/CGiftManager.h"
#include "Services/CItemDataManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CSocialManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kTextWait = 26;
constexpr int kTextNotEnoughCoins = 59;
constexpr int kTextSend = 70;
constexpr int kTextCaption = 71;
constexpr int kTextNoFriend = 73;
constexpr int kTextNoItem = 74;
constexpr int kTextAskSend = 75;
constexpr int kAnalyticsView = 6;
constexpr int kAnalyticsCategoryGift = 2;
constexpr int kEffectSent = 21;
constexpr int kTopInfoTag = 3;
constexpr int kEitherMode = CContentManager::ePLAY_MODE_BLITZ | CContentManager::ePLAY_MODE_BOMB;

CUserDataManager* User()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

const CItemDataManager::stItemInfo* ItemInfo(const int itemId)
{
    return CSingleton<CItemDataManager>::GetSingleton()->GetItemInfo(itemId);
}

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

CSceneManager* Scenes()
{
    return CSingleton<CSceneManager>::GetSingleton();
}

}  // namespace

CGiftShopCBLayer::~CGiftShopCBLayer() = default;

engine::Node* CGiftShopCBLayer::ListHolder()
{
    // Without the holder the lists hang on the layer itself, so they still appear, placed from the
    // layer's origin.
    if (engine::Node* const holder = childByTag(eTAG_LIST_HOLDER)) {
        return holder;
    }
    return this;
}

void CGiftShopCBLayer::SetControlsEnabled(const bool enable)
{
    // Covers the back key, Send and Back. The lists have a lock of their own in SetListsLocked,
    // because a question locks them while these controls stay as they are.
    setKeypadEnabled(enable);
    for (const int tag : {static_cast<int>(eTAG_SEND), static_cast<int>(eTAG_BACK)}) {
        if (auto* const button = dynamic_cast<engine::ControlButton*>(childByTag(tag))) {
            button->setEnabled(enable);
        }
    }
}

void CGiftShopCBLayer::SetListsLocked(const bool locked)
{
    if (m_pGiftItemTableLayer != nullptr) {
        m_pGiftItemTableLayer->m_bCellTouchEnable = !locked;
    }
    if (m_pUserCardTableLayer != nullptr) {
        m_pUserCardTableLayer->m_bCellTouchEnable = !locked;
    }
}

void CGiftShopCBLayer::ReloadLists()
{
    if (m_pGiftItemTableLayer != nullptr) {
        m_pGiftItemTableLayer->Reload();
    }
    if (m_pUserCardTableLayer != nullptr) {
        m_pUserCardTableLayer->Reload();
    }
}

void CGiftShopCBLayer::RemoveSendListener()
{
    CSocialManager* const hub = CSingleton<CSocialManager>::GetSingleton();
    // Tests the class first, so a listener of another kind under this key stays registered.
    if (dynamic_cast<CGiftShopSend_SocialDelegate*>(
            hub->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND)) != nullptr) {
        hub->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND);
    }
}

void CGiftShopCBLayer::RebuildListsLocked()
{
    m_ShownStock.Fill();
    // The owned count still includes the picked piece, since UseItem waits for SendComplete, so
    // the piece is taken off for display: with 3 owned the strip shows 2. A pick paid in coins
    // took no owned piece and needs no correction.
    if (m_nPickPaidCoin == 0 && m_nSelectItemID != 0) {
        m_ShownStock.Set(m_nSelectItemID, User()->GetItemCount(m_nSelectItemID) - 1);
    }
    CreateGiftItemTable();
    CreateUserCardTable();
    // The lock is a flag on the tables themselves, so it has to follow their creation; set
    // earlier, it would miss the new ones.
    SetListsLocked(true);
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackView(kAnalyticsView);
}

void CGiftShopCBLayer::SetEnableImpl(const bool enable)
{
    const auto* const menu = dynamic_cast<const CMenuScene*>(parent());
    // Under a parent that is no CMenuScene both flags are false: a flight then outlives a disable,
    // but a question does not.
    const bool leaving = menu != nullptr && menu->IsLeaving();
    const bool reapplying = menu != nullptr && menu->IsReapplyingView();
    // A view applied again (a background return) keeps what holds the picks: during the flight the picks,
    // the locks and the overlay stay; while the send question shows, its picks, their payment and its
    // listener stay, so its OK can still send. Only a departure from the menu ends a flight; a question
    // ends with any real leave. The lists are rebuilt locked over the stock the picks leave.
    const bool flightStays = m_bSending && !(leaving && !enable);
    // Enabling alone is enough here, because a real leave has already cleared m_bAsking. If it is
    // still set, the picks are still held too.
    const bool questionStays = !m_bSending && m_bAsking && (reapplying || enable);
    if (flightStays || questionStays) {
        // The tables go on a disable, but the picks and their payment are not touched, as this
        // path returns before the refund below.
        SetControlsEnabled(enable && !m_bSending);
        if (!enable) {
            RemoveGiftItemTable();
            RemoveUserCardItemTable();
            return;
        }
        RebuildListsLocked();
        return;
    }
    // Reached with a send in flight only when the menu is being left and the layer disabled; the
    // other cases returned above.
    if (m_bSending) {
        // Leaving the menu with a send in flight. Before the post nothing has gone out: the listener goes
        // and the disable below refunds the pick. After it the gift may reach the friend: it is final.
        if (m_bGiftPosted) {
            // This clears the picks, so the disable below calls UpdateUserItemInfo with item 0 and
            // gives nothing back for the gift just settled.
            SendComplete(true, true);
        } else {
            RemoveSendListener();
            m_bSending = false;
            Scenes()->HideLoading();
        }
    }

    SetControlsEnabled(enable);
    m_ShownStock.Clear();
    if (enable) {
        m_ShownStock.Fill();
        CreateGiftItemTable();
        CreateUserCardTable();
        CTutorialManager* const tutorials = CSingleton<CTutorialManager>::GetSingleton();
        if (!tutorials->IsCompleteTutorial(CTutorialManager::eTUTORIAL_ID_GIFT)) {
            // Has to follow SetControlsEnabled, which has just switched the key on.
            setKeypadEnabled(false);
            tutorials->ShowTutorial(CTutorialManager::eTUTORIAL_ID_GIFT, true);
        }
        CSingleton<CAnalyticsManager>::GetSingleton()->TrackView(kAnalyticsView);
    } else {
        // A real leave: a question left unanswered (its popup may outlive the view) must not leave a
        // listener behind, and its OK finds no picks and sends nothing.
        m_bAsking = false;
        RemoveSendListener();
        // The refund needs the item id, so it comes before the picks are cleared at the end.
        UpdateUserItemInfo(m_nSelectItemID, false);
        RemoveGiftItemTable();
        RemoveUserCardItemTable();
    }
    m_strSelectUser.clear();
    m_nSelectItemID = 0;
    m_nPickPaidCoin = 0;
}

void CGiftShopCBLayer::CreateGiftItemTable()
{
    // A second call keeps the present strip and its count; to take a new count the strip must be
    // removed first.
    if (m_pGiftItemTableLayer != nullptr) {
        return;
    }
    const int count = CSingleton<CContentManager>::GetSingleton()->GetContentTypeSize(
        CContentManager::eCONTENT_TYPE_ANY, kEitherMode);
    m_pGiftItemTableLayer = AddItemStrip<CGiftItemTableLayer>(*ListHolder(), this, count, 105);
}

void CGiftShopCBLayer::CreateUserCardTable()
{
    if (m_pUserCardTableLayer != nullptr) {
        return;
    }
    const std::size_t friends = User()->m_mapPlayFriend.size();
    CUserCardTableLayer* const table = CUserCardTableLayer::create();
    // Set before CreateTableView, so that a row built during that call finds its owner.
    table->m_pOwner = this;
    // One row more than there are friends, so the list has a row even when the map is empty. At 50
    // a row, the height of 197 shows just under four.
    table->CreateTableView(static_cast<unsigned int>(friends + 1), {14, 194}, {293, 197}, {293, 50},
                           engine::ScrollDirection::Vertical);
    // Over the holder's nodes, as the item strip.
    ListHolder()->addChild(table, kItemStripZOrder);
    m_pUserCardTableLayer = table;
}

void CGiftShopCBLayer::RemoveGiftItemTable()
{
    // The member must be null afterwards, as CreateGiftItemTable builds nothing while it points to
    // a table.
    RemoveOwnedList(m_pGiftItemTableLayer);
}

void CGiftShopCBLayer::RemoveUserCardItemTable()
{
    RemoveOwnedList(m_pUserCardTableLayer);
}

int CGiftShopCBLayer::GetItemOwnCount(const int itemId)
{
    // This is the count on show, not the one in the user data: with 3 owned and one of them picked
    // it is 2.
    return m_ShownStock.Get(itemId);
}

bool CGiftShopCBLayer::IsSelectedItem(const int itemId)
{
    // 0 stands for "nothing picked", so without the first test an item id of 0 would count as
    // selected whenever there is no pick.
    return itemId != 0 && itemId == m_nSelectItemID;
}

bool CGiftShopCBLayer::IsSelectedUser(const std::string& serverId) const
{
    return !m_strSelectUser.empty() && serverId == m_strSelectUser;
}

void CGiftShopCBLayer::SelectUser(const std::string& serverId)
{
    // Pressing the chosen friend again changes nothing, whereas a second press on the chosen item
    // drops it.
    if (m_bSending || serverId == m_strSelectUser) {
        return;
    }
    m_strSelectUser = serverId;
    ReloadLists();
}

void CGiftShopCBLayer::SelectItem(const int itemId)
{
    // Such a gift could never be taken from the receiver's message box.
    if (m_bSending || CGiftManager::GetGiftID(itemId) == CGiftManager::eGIFT_ID_NONE) {
        return;
    }
    // The old pick is undone before the new item is looked at, so the tests below see the state
    // without it. The id is zeroed first because the undo reloads the strip, which must no longer
    // find the item selected.
    const int remembered = m_nSelectItemID;
    m_nSelectItemID = 0;
    UpdateUserItemInfo(remembered, false);
    // A second press on the picked item ends here, with the pick undone and nothing in its place.
    if (itemId == remembered) {
        return;
    }
    const CItemDataManager::stItemInfo* const info = ItemInfo(itemId);
    CUserDataManager* const user = User();
    // A refusal from here on leaves the player with no pick at all, since the earlier one is
    // already given back.
    if (info == nullptr || user->CheckAlreadySetItem(itemId)) {
        return;
    }
    // The price matters only when no owned piece is left. With none left and a price of 300, 299
    // coins bring the popup and 300 are enough.
    if (GetItemOwnCount(itemId) <= 0 && user->m_nCoin < info->nPrice) {
        Scenes()->ShowPopup(CSceneManager::ePOPUP_TYPE_OK_CANCEL, Text(kTextNotEnoughCoins),
                            new CNoticeChargeCoin_PopupDelegate());
        return;
    }
    m_nSelectItemID = itemId;
    if (m_pGiftItemTableLayer != nullptr) {
        m_pGiftItemTableLayer->Reload();
    }
    UpdateUserItemInfo(itemId, true);
}

void CGiftShopCBLayer::UpdateUserItemInfo(const int itemId, const bool select)
{
    auto* const scene = dynamic_cast<CGameScene*>(parent());
    // A missing scene or top bar leaves this null, and the pick is applied all the same.
    auto* const topBar = scene != nullptr ? dynamic_cast<CTopInfoCBLayer*>(scene->GetLayer(kTopInfoTag)) : nullptr;
    const int paid = m_ShownStock.ApplyPick(itemId, select, topBar);
    // Above 0 means the pick was paid in coins, 0 that it came from the stock or was undone.
    // RebuildListsLocked and, through BeginSend's copy, SendComplete tell the two kinds apart by
    // this.
    m_nPickPaidCoin = select ? paid : 0;
    if (m_pGiftItemTableLayer != nullptr) {
        m_pGiftItemTableLayer->Reload();
    }
}

void CGiftShopCBLayer::_btSendGift(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (m_bSending) {
        return;
    }
    CSceneManager* const scenes = Scenes();
    // The friend is checked before the item, so a player who has chosen neither is told about the
    // friend first.
    if (m_strSelectUser.empty()) {
        scenes->ShowPopup(CSceneManager::ePOPUP_TYPE_OK, Text(kTextNoFriend));
        return;
    }
    const CUserDataManager::stUserInfo* const receiver = User()->GetPlayFriendInfoAtDBID(m_strSelectUser);
    if (receiver == nullptr) {
        // The friend left the records since he was chosen.
        m_strSelectUser.clear();
        ReloadLists();
        scenes->ShowPopup(CSceneManager::ePOPUP_TYPE_OK, Text(kTextNoFriend));
        return;
    }
    const CItemDataManager::stItemInfo* const info = ItemInfo(m_nSelectItemID);
    if (info == nullptr) {
        scenes->ShowPopup(CSceneManager::ePOPUP_TYPE_OK, Text(kTextNoItem));
        return;
    }
    // Locked while the question shows, so that the picks cannot change under the listener and the
    // text built from them. BeginSend and SendComplete rely on this and lift the lock when the
    // matter ends.
    SetListsLocked(true);

    // Key 7 is the send's alone; a waiting invitation (key 4) is abandoned, since a request's result
    // names no friend and would otherwise be taken for this one's.
    CSocialManager* const hub = CSingleton<CSocialManager>::GetSingleton();
    hub->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND);
    hub->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST);
    hub->AddSocialDelegate(
        eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND,
        new CGiftShopSend_SocialDelegate(receiver->strDBID, CGiftManager::GetGiftID(m_nSelectItemID), this));

    engine::Sprite* const icon =
        CSingleton<CSpriteManager>::GetSingleton()->CreateSprite(info->nIconSpriteID);
    if (icon != nullptr) {
        icon->setPosition({160, 260});
    }
    // BeginSend takes an OK only while this is set; a real leave clears it, which makes a popup
    // left over from then harmless.
    m_bAsking = true;
    // The popup's delegate is given the friend's strFBID, while the listener above got his
    // strDBID; the two are not interchangeable.
    scenes->ShowPopup(CSceneManager::ePOPUP_TYPE_OK_CANCEL,
                      UTIL::FormatWithText(Text(kTextAskSend), receiver->strName),
                      new CGiftShopSend_PopupDelegate(receiver->strFBID, this), icon, {0, -30});
}

bool CGiftShopCBLayer::BeginSend()
{
    // A second OK during a flight is refused without disturbing the send under way.
    if (m_bSending) {
        return false;
    }
    if (!m_bAsking || ItemInfo(m_nSelectItemID) == nullptr || m_strSelectUser.empty()) {
        // The question outlived its picks (the view was left meanwhile): nothing to send, and no listener
        // may wait for a request that is never made.
        GameLog("gift shop: the send question was answered with no item or friend picked; nothing is sent");
        m_bAsking = false;
        RemoveSendListener();
        SetListsLocked(false);
        return false;
    }
    m_bAsking = false;
    m_bSending = true;
    m_bGiftPosted = false;
    // Item, friend and payment are copied here, and SendComplete settles by these copies rather
    // than by the current picks.
    m_nSendItemID = m_nSelectItemID;
    m_strSendUser = m_strSelectUser;
    m_nSendPaidCoin = m_nPickPaidCoin;
    // Must be read before the next line switches the key off. It may already be off, for instance
    // from the tutorial, and SendComplete puts back whichever state is found here.
    m_bBackKeyBeforeSend = isKeypadEnabled();
    SetControlsEnabled(false);
    SetListsLocked(true);
    Scenes()->ShowLoading(kTextWait);
    return true;
}

void CGiftShopCBLayer::SetGiftPosted()
{
    // Ignored with no send in flight, so a late call cannot mark the next send as posted.
    if (m_bSending) {
        m_bGiftPosted = true;
    }
}

void CGiftShopCBLayer::ServerRecvData(const CServerMessage* const message, const CServerParser* const parser)
{
    if (message == nullptr || parser == nullptr || message->m_nType != eMESSAGE_POST_GIFT) {
        return;
    }
    // A reply counts only between SetGiftPosted and SendComplete; one that comes after a leave has
    // settled the gift is logged and dropped.
    if (!m_bSending || !m_bGiftPosted) {
        GameLog("gift shop: a reply to a gift post that is not this screen's");
        return;
    }
    // No error entry in the reply means success. After a failure the item, the friend and the
    // payment stay picked, so Send can be pressed again.
    SendComplete(parser->GetData(eSERVER_KEY_ERROR) == nullptr);
    Scenes()->HideLoading();
}

void CGiftShopCBLayer::SendComplete(const bool success, const bool silent)
{
    // Remembered first, because the flag is cleared further down. A second report of success finds
    // no flight and charges nothing.
    const bool inFlight = m_bSending;
    m_bAsking = false;
    if (success && inFlight) {
        CUserDataManager* const user = User();
        const int itemId = m_nSendItemID;
        // One of the two is settled, not both. A pick paid with 300 coins adds -300 to the pending
        // spend and leaves the stock alone; an unpaid one uses up an owned piece.
        if (m_nSendPaidCoin > 0) {
            user->AddPendingSpend(-m_nSendPaidCoin);  // paid when picked: spent for good now
        } else {
            user->UseItem(itemId, 1);
        }
        user->SaveUserData();
        // Looked up anew, since the friend may have left the records during the flight. The gift
        // is still charged then, and just the cool-down is left out.
        if (const CUserDataManager::stUserInfo* const receiver =
                user->GetPlayFriendInfoAtDBID(m_strSendUser)) {
            user->SetFirendGiftRequestCheckTime(receiver->strFBID, GetIntervalSecond());
        } else {
            GameLog("gift shop: the gift's friend is gone from the records; no cool-down stamped");
        }
        CSingleton<CAnalyticsManager>::GetSingleton()->TrackEvent(
            kAnalyticsCategoryGift, 1, CAnalyticsManager::GetEventActionNameFromItemID(itemId), 0);
        m_strSelectUser.clear();
        m_nSelectItemID = 0;
        m_nPickPaidCoin = 0;
        // With 3 owned and one sent, UseItem has left 2, the number shown since the pick, so the
        // strip does not jump.
        m_ShownStock.Set(itemId, user->GetItemCount(itemId));
        ReloadLists();
        if (!silent) {
            CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kEffectSent);
        }
    }
    // Comes before the test for a flight, so a call for a question that never became a send still
    // unlocks the lists and keeps the picks.
    SetListsLocked(false);
    if (!inFlight) {
        return;
    }
    m_bSending = false;
    m_bGiftPosted = false;
    m_nSendItemID = 0;
    m_strSendUser.clear();
    m_nSendPaidCoin = 0;
    Scenes()->HideLoading();
    // A layer disabled meanwhile gets its controls at its next enabling. Here the back key is set
    // last, because SetControlsEnabled would overwrite the remembered state.
    if (m_bEnable) {
        SetControlsEnabled(true);
        setKeypadEnabled(m_bBackKeyBeforeSend);
    }
}

void CGiftShopCBLayer::_btBack(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    // Back is ignored until SendComplete has settled the gift.
    if (m_bSending) {
        return;
    }
    if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
        scene->ViewBeforeLayer();
    }
}

void CGiftShopCBLayer::backKeyPressed()
{
    if (m_bSending) {
        return;
    }
    if (CGameScene* const scene = Scenes()->m_pCurScene) {
        scene->ViewBeforeLayer();
    }
}

engine::ControlHandler CGiftShopCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                               const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btSendGift") {
        return MakeControlHandler(this, &CGiftShopCBLayer::_btSendGift);
    }
    if (name == "_btBack") {
        return MakeControlHandler(this, &CGiftShopCBLayer::_btBack);
    }
    return {};
}

void CGiftShopCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    if (engine::TextLabel* const caption = engine::TextLabel::fromNode(childByTag(eTAG_CAPTION))) {
        caption->setString(Text(kTextCaption));
    } else {
        GameLog("gift shop: label %d is missing", static_cast<int>(eTAG_CAPTION));
    }
    if (auto* const send = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_SEND))) {
        send->setTitleForState(Text(kTextSend), engine::ControlState::Normal);
        send->needsLayout();
    } else {
        GameLog("gift shop: button %d is missing", static_cast<int>(eTAG_SEND));
    }
    // A missing holder is logged but not fatal, as ListHolder falls back to the layer.
    for (const int tag : {static_cast<int>(eTAG_BACK), static_cast<int>(eTAG_LIST_HOLDER)}) {
        if (childByTag(tag) == nullptr) {
            GameLog("gift shop: node %d is missing", tag);
        }
    }
}

engine::Node* CGiftShopCBLayerLoader::createNode(engine::Node* /*parent*/,
                                                 engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CGiftShopCBLayer>();
}
