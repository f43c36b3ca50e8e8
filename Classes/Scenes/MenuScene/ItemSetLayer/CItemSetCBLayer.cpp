/*
 * Lets the player fill the equip slots with items before a game, then starts the scene of the
 * chosen play mode. Equipping and unequipping both go through UpdateUserItemInfo, which books the
 * pick on the shown stock or the coins, and then UpdateSlot, which redraws the slots from the user
 * data's slot array. Disabling the layer takes every pick off again, and enabling it tries to put
 * the remembered ones back. Start turns the picks into used items, saves, and leaves the scene
 * change to a scheduled Update. From then on m_bStarted blocks every path that could change or
 * undo a pick.
 */
#include "Scenes/MenuScene/ItemSetLayer/CItemSetCBLayer.h"

#include <algorithm>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/MenuScene/CNoticeChargeCoin_PopupDelegate.h"
#include "Scenes/MenuScene/PendingItemPayment.h"
#include "Scenes/MenuScene/Tables/CItemTableLayerCell.h"
#include "Scenes/MenuScene/Tables/ItemStrip.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CContentManager.h"
#include "Services/CItemDataManager.h"
#include "Services/CSocialManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"

namespace {

// Slot icons count up from 10 and slot buttons from 13, so slot 2 has icon 12 and button 15. The
// ranges hold three slots; a fourth icon would take the first button's tag.
constexpr int kTagFirstSlotIcon = 10;
constexpr int kTagFirstSlotButton = 13;
constexpr int kTagTip = 16;
constexpr int kTagCaption = 17;
constexpr int kSlotCount = CUserDataManager::EQUIP_SLOT_COUNT;

constexpr int kTextStart = 5;
constexpr int kTextCaption = 11;
constexpr int kTextWait = 26;
constexpr int kTextNotEnoughCoins = 59;
constexpr int kViewGameSelect = 5;

constexpr engine::Color3 kDescriptionColour{0, 102, 204};
constexpr engine::Color3 kTipColour{255, 255, 255};

CUserDataManager* User()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

const CItemDataManager::stItemInfo* ItemInfo(const int itemId)
{
    return CSingleton<CItemDataManager>::GetSingleton()->GetItemInfo(itemId);
}

int PlayMode()
{
    return CSingleton<CContentManager>::GetSingleton()->m_nPlayMode;
}

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

// May be null, so callers check it before they change the view or show the loading overlay.
CGameScene* CurrentScene()
{
    return CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
}

bool IsGuestPlay()
{
    return CSingleton<CSocialManager>::GetSingleton()->GetSocialType() == eSOCIAL_TYPE_GUEST;
}

// The description text of an item in the current mode.
int DescriptionTextOf(const int itemId, const int mode)
{
    const bool bomb = mode == CContentManager::ePLAY_MODE_BOMB;
    // Items 3 and 6 have a text of their own in bomb mode: item 3 gives 114 there and 52 in other
    // modes. An id outside 1 to 10 falls back to the wait text.
    switch (itemId) {
        case 1: return 50;
        case 2: return 51;
        case 3: return bomb ? 114 : 52;
        case 4: return 53;
        case 5: return 54;
        case 6: return bomb ? 105 : 55;
        case 7: return 56;
        case 8: return 109;
        case 9: return 110;
        case 10: return 111;
        default: return kTextWait;
    }
}

}  // namespace

CItemSetCBLayer::~CItemSetCBLayer()
{
    ReleaseMemberNode(m_pStartCtrlBt);
    ReleaseMemberNode(m_pBackCtrlBt);
}

// Switches everything but the item strip, whose touches have their own flag, m_bCellTouchEnable.
// Nodes absent from the scene file are skipped.
void CItemSetCBLayer::SetControlsEnabled(const bool enable)
{
    setKeypadEnabled(enable);
    for (engine::ControlButton* const button : {m_pStartCtrlBt, m_pBackCtrlBt}) {
        if (button != nullptr) {
            button->setEnabled(enable);
        }
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (auto* const button = dynamic_cast<engine::ControlButton*>(childByTag(kTagFirstSlotButton + slot))) {
            button->setEnabled(enable);
        }
    }
}

void CItemSetCBLayer::SetEnableImpl(const bool enable)
{
    if (m_bStarted) {
        // The items are used and saved: nothing may be taken off, refunded or equipped again.
        SetControlsEnabled(false);
        if (m_pItemTableLayer != nullptr) {
            m_pItemTableLayer->m_bCellTouchEnable = false;
        }
        return;
    }
    SetControlsEnabled(enable);
    m_ShownStock.Clear();
    CUserDataManager* const user = User();
    if (!enable) {
        // Has to run before the loop below empties the slots, while the picks to remember are
        // still in them.
        user->SetEquipSlotItem();
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // Each pick is undone singly so that its coins or shown stock come back. An empty slot
            // returns at once. The strip is removed only afterwards, as undoing a pick still
            // reloads it.
            SetUnequipItem(slot);
        }
        RemoveItemTable();
        return;
    }

    // The slots are emptied directly, with no refund: picks were already undone by the disable.
    // The stock is filled before the strip is built, since GetItemOwnCount answers from it.
    user->m_arrEquipSlot.fill(0);
    m_ShownStock.Fill();
    CreateItemTable();
    UpdateSlot();

    // Only the remembered items this mode offers and the player does not own cost coins again; an item of
    // the other mode is not equipped here and must not keep the others out.
    const CContentManager* const content = CSingleton<CContentManager>::GetSingleton();
    // Remembered picks return all together or not at all. If two unowned ones cost 3000 and 2000,
    // price is 5000, and with 4000 coins nothing is equipped, not even an owned third item. The
    // sum is a long long so that adding int prices cannot overflow.
    long long price = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int id = user->GetEquipSlotItem(slot);
        const CItemDataManager::stItemInfo* const info = ItemInfo(id);
        if (id > 0 && info != nullptr && user->GetItemCount(id) < 1 &&
            content->CheckUnlock(CContentManager::eCONTENT_TYPE_ITEM, id, PlayMode())) {
            price += info->nPrice;
        }
    }
    // Checking the whole sum first also keeps SetEquipItem from raising the not-enough-coins
    // question while the screen is opening.
    if (user->m_nCoin >= price) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const int id = user->GetEquipSlotItem(slot);
            if (id > 0) {
                // Items the current mode does not offer are turned away inside SetEquipItem, so
                // they need no test here.
                SetEquipItem(id);
            }
        }
    }

    CTutorialManager* const tutorials = CSingleton<CTutorialManager>::GetSingleton();
    if (!tutorials->IsCompleteTutorial(CTutorialManager::eTUTORIAL_ID_ITEMSET)) {
        tutorials->ShowTutorial(CTutorialManager::eTUTORIAL_ID_ITEMSET, true);
    }
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackView(IsGuestPlay() ? 12 : 2);
    // Comes after the equipping, because SetEquipItem writes item descriptions into the same label
    // and the screen should open with a tip.
    SetTip();
}

void CItemSetCBLayer::CreateItemTable()
{
    if (m_pItemTableLayer != nullptr) {
        return;
    }
    // The strip is sized for the play mode at the moment it is built; a change of mode shows only
    // after a disable and a new enable.
    const int count =
        CSingleton<CContentManager>::GetSingleton()->GetContentTypeSize(CContentManager::eCONTENT_TYPE_ITEM, PlayMode());
    m_pItemTableLayer = AddItemStrip<CItemTableLayer>(*this, this, count, 145);
}

void CItemSetCBLayer::RemoveItemTable()
{
    RemoveOwnedList(m_pItemTableLayer);
}

int CItemSetCBLayer::GetItemOwnCount(const int itemId)
{
    return m_ShownStock.Get(itemId);
}

// Puts an item into a slot if one is free, the mode offers it, it is not equipped yet and it is
// owned or affordable. The description appears before most of these tests, so a refused item is
// still explained; only full slots or a started game leave the label alone.
void CItemSetCBLayer::SetEquipItem(const int itemId)
{
    if (m_bStarted) {
        return;
    }
    CUserDataManager* const user = User();
    // A slot counts as taken when its id has item data, so 0 or an unknown id leaves it free.
    const bool full = std::all_of(user->m_arrEquipSlot.begin(), user->m_arrEquipSlot.end(),
                                  [](const int id) { return ItemInfo(id) != nullptr; });
    if (full) {
        return;
    }
    SetItemContent(itemId);
    const CItemDataManager::stItemInfo* const info = ItemInfo(itemId);
    if (info == nullptr ||
        !CSingleton<CContentManager>::GetSingleton()->CheckUnlock(CContentManager::eCONTENT_TYPE_ITEM, itemId, PlayMode()) ||
        user->CheckAlreadySetItem(itemId)) {
        return;
    }
    // An item left in the shown stock costs nothing. Otherwise the coins must cover the price: 500
    // coins buy an item at 500, leaving 0, but not one at 501, where the player is offered the
    // coin shop question instead.
    if (GetItemOwnCount(itemId) < 1 && user->m_nCoin - info->nPrice < 0) {
        CSingleton<CSceneManager>::GetSingleton()->ShowPopup(CSceneManager::ePOPUP_TYPE_OK_CANCEL,
                                                             Text(kTextNotEnoughCoins),
                                                             new CNoticeChargeCoin_PopupDelegate());
        return;
    }
    user->EquipSlotItem(itemId);
    UpdateUserItemInfo(itemId, true);
    // Follows UpdateUserItemInfo because that reloads the strip; the cell states set here must be
    // the last ones applied.
    UpdateSlot();
}

void CItemSetCBLayer::SetUnequipItem(const int slot)
{
    CUserDataManager* const user = User();
    // The id is read before the slot is emptied, as the refund needs it. An index out of range
    // reads as item 0, which ends the call like an empty slot.
    const int itemId = slot >= 0 && slot < kSlotCount ? user->m_arrEquipSlot[static_cast<std::size_t>(slot)] : 0;
    if (ItemInfo(itemId) == nullptr) {
        return;
    }
    // Removal goes by item id, not by slot. That is unambiguous because SetEquipItem refuses an
    // item that is already set.
    user->UnequipSlotItemAtItemID(itemId);
    UpdateUserItemInfo(itemId, false);
    UpdateSlot();
    SetTip();
}

void CItemSetCBLayer::UpdateUserItemInfo(const int itemId, const bool equip)
{
    m_ShownStock.ApplyPick(itemId, equip, CTopInfoCBLayer::OfCurrentScene());
    if (m_pItemTableLayer != nullptr) {
        m_pItemTableLayer->Reload();
    }
}

// Redraws from scratch: all icons are hidden and all cells enabled, then each filled slot shows
// its icon and disables its item's cell. Callers therefore need not say which slot changed, and an
// equipped item cannot be picked from the strip again.
void CItemSetCBLayer::UpdateSlot()
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (engine::Node* const icon = childByTag(kTagFirstSlotIcon + slot)) {
            icon->setVisible(false);
        }
    }
    if (m_pItemTableLayer != nullptr) {
        m_pItemTableLayer->SetEnableAllCell(true);
    }
    const CUserDataManager* const user = User();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int itemId = user->m_arrEquipSlot[static_cast<std::size_t>(slot)];
        const CItemDataManager::stItemInfo* const info = ItemInfo(itemId);
        if (info == nullptr) {
            continue;
        }
        if (auto* const icon = dynamic_cast<engine::Sprite*>(childByTag(kTagFirstSlotIcon + slot))) {
            // Without a frame the icon keeps its former picture but is still shown, so the slot
            // reads as filled.
            if (engine::SpriteFrame* const frame =
                    CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(info->nIconSpriteID)) {
                icon->setDisplayFrame(frame);
            }
            icon->setVisible(true);
        }
        if (m_pItemTableLayer != nullptr) {
            if (CItemTableLayerCell* const cell = m_pItemTableLayer->GetItemTableLayerCell(itemId)) {
                cell->SetEnable(false);
            }
        }
    }
}

engine::SystemFontLabel* CItemSetCBLayer::TipLabel() const
{
    return dynamic_cast<engine::SystemFontLabel*>(childByTag(kTagTip));
}

// Descriptions and tips share label 16 and differ by colour, so each writer sets both text and
// colour.
void CItemSetCBLayer::SetItemContent(const int itemId)
{
    if (engine::SystemFontLabel* const tip = TipLabel()) {
        tip->setString(Text(DescriptionTextOf(itemId, PlayMode())));
        tip->setColor(kDescriptionColour);
    }
}

void CItemSetCBLayer::SetTip()
{
    engine::SystemFontLabel* const tip = TipLabel();
    if (tip == nullptr) {
        return;
    }
    static const std::vector<int> kBlitzTips{45, 46, 47, 96};
    static const std::vector<int> kBombTips{45, 46};
    static const std::vector<int> kNoTips;
    const int mode = PlayMode();
    const std::vector<int>& tips = mode == CContentManager::ePLAY_MODE_BLITZ  ? kBlitzTips
                                   : mode == CContentManager::ePLAY_MODE_BOMB ? kBombTips
                                                                              : kNoTips;
    tip->setColor(kTipColour);
    // Besides clearing the label for a mode without tips, this return keeps the remainder below
    // from dividing by zero.
    if (tips.empty()) {
        tip->setString("");
        return;
    }
    // The remainder keeps the index inside the list: a draw of 10 with the four blitz tips gives
    // 2, which is text 47.
    const int pick = UTIL::GetRand100() % static_cast<int>(tips.size());
    tip->setString(Text(tips[static_cast<std::size_t>(pick)]));
}

void CItemSetCBLayer::backKeyPressed()
{
    // The Back key takes the button's path, so the m_bStarted check covers both.
    _btBack(nullptr, engine::ControlEvent::TouchUpInside);
}

void CItemSetCBLayer::_btBack(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (m_bStarted) {
        return;
    }
    if (CGameScene* const scene = CurrentScene()) {
        // Picks are not undone here; that is the work of SetEnableImpl when the layer is disabled.
        scene->ViewLayer(kViewGameSelect, true);
    }
}

void CItemSetCBLayer::_btSlot001(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (!m_bStarted) {
        // Handler names count slots from 1, the slot array from 0.
        SetUnequipItem(0);
    }
}

void CItemSetCBLayer::_btSlot002(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (!m_bStarted) {
        SetUnequipItem(1);
    }
}

void CItemSetCBLayer::_btSlot003(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (!m_bStarted) {
        SetUnequipItem(2);
    }
}

void CItemSetCBLayer::_btStartBlitz(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    if (m_bStarted) {
        return;
    }
    // Set before anything is used, so a second touch on start or a re-applied view finds the lock
    // closed. No method here opens it again.
    m_bStarted = true;
    // A second finger, the Back key or a background return in the frame before the scene changes would
    // take the used items off and refund them.
    SetControlsEnabled(false);
    if (m_pItemTableLayer != nullptr) {
        m_pItemTableLayer->m_bCellTouchEnable = false;
    }

    CUserDataManager* const user = User();
    CAnalyticsManager* const analytics = CSingleton<CAnalyticsManager>::GetSingleton();
    // Resets the list of played items before the loop adds to it; with no item equipped it stays
    // "none".
    user->m_strPlayItem = "none";
    for (const int itemId : user->m_arrEquipSlot) {
        if (itemId <= 0) {
            continue;
        }
        user->UseItem(itemId, 1);
        analytics->TrackEvent(1, 1, CAnalyticsManager::GetEventActionNameFromItemID(itemId), 0);
        user->AddPlayItem(itemId);
    }
    user->m_mapSaveEquipSlot.clear();
    analytics->TrackView(IsGuestPlay() ? 13 : 3);
    if (CGameScene* const scene = CurrentScene()) {
        scene->ShowLoading(kTextWait);
    }
    // The scene change waits for this callback, so the loading overlay is up and the rest of this
    // method, with its save, is done first.
    schedule("Update", [this](const float dt) { Update(dt); });
    // The paid items are used now: their coins are spent for good.
    user->AddPendingSpend(-user->m_nPendingSpendCoin);
    // Saved last, so that the used items and the cleared pending spend are stored together. A
    // pending 300 plus -300 leaves 0, and no later refund can find these coins.
    user->SaveUserData();
}

// Acts once: m_bSceneChange stops a second call even if one arrives after the callback is
// unscheduled.
void CItemSetCBLayer::Update(const float /*dt*/)
{
    if (!m_bStarted || m_bSceneChange) {
        return;
    }
    m_bSceneChange = true;
    unschedule("Update");
    const int mode = PlayMode();
    if (mode == CContentManager::ePLAY_MODE_BLITZ) {
        CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_PLAY_BLITZ);
    } else if (mode == CContentManager::ePLAY_MODE_BOMB) {
        CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_PLAY_BOMB);
    } else {
        GameLog("item set-up: no play mode to start");
    }
}

std::span<const char* const> CItemSetCBLayer::BoundMemberNames() const
{
    static constexpr const char* kNames[] = {"m_pStartCtrlBt", "m_pBackCtrlBt"};
    return kNames;
}

bool CItemSetCBLayer::bindMember(engine::RefCounted* const target, const std::string& name, engine::Node* const node)
{
    if (target != this) {
        return false;
    }
    if (name == "m_pStartCtrlBt") {
        return BindMemberNode(m_pStartCtrlBt, node);
    }
    if (name == "m_pBackCtrlBt") {
        return BindMemberNode(m_pBackCtrlBt, node);
    }
    return false;
}

// The strings must match the handler names in the scene file. A foreign target or an unknown name
// gets an empty handler.
engine::ControlHandler CItemSetCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                              const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btStartBlitz") {
        return MakeControlHandler(this, &CItemSetCBLayer::_btStartBlitz);
    }
    if (name == "_btBack") {
        return MakeControlHandler(this, &CItemSetCBLayer::_btBack);
    }
    if (name == "_btSlot001") {
        return MakeControlHandler(this, &CItemSetCBLayer::_btSlot001);
    }
    if (name == "_btSlot002") {
        return MakeControlHandler(this, &CItemSetCBLayer::_btSlot002);
    }
    if (name == "_btSlot003") {
        return MakeControlHandler(this, &CItemSetCBLayer::_btSlot003);
    }
    return {};
}

void CItemSetCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    // The title can be set only if bindMember has already stored the button.
    if (m_pStartCtrlBt != nullptr) {
        m_pStartCtrlBt->setTitleForState(Text(kTextStart), engine::ControlState::Normal);
        m_pStartCtrlBt->needsLayout();
    }
    if (auto* const caption = dynamic_cast<engine::TextLabel*>(childByTag(kTagCaption))) {
        caption->setString(Text(kTextCaption));
    } else {
        GameLog("item set-up: label %d is missing", kTagCaption);
    }
    // Covers tags 10 to 16: icons, buttons and the tip label. The caption, 17, was checked above.
    // Gaps are only logged, as the other methods test each node before using it.
    for (int tag = kTagFirstSlotIcon; tag <= kTagTip; ++tag) {
        if (childByTag(tag) == nullptr) {
            GameLog("item set-up: node %d is missing", tag);
        }
    }
}

engine::Node* CItemSetCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CItemSetCBLayer>();
}
