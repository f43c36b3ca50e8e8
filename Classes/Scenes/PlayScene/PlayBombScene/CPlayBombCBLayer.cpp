/*
 * Runs the Bomb game's play layer: it wires up the loaded nodes, shows what the board's rule
 * reports and manages the item slots. The rule's calls pass through a delegate to the layer, which
 * turns them into score labels, multiplier flashes or the end of the game, while a second delegate
 * turns finished timelines into the start and the result. A slot press activates its item in the
 * rule and starts a cool-down whose last action makes the slot ready again. The board's lock gates
 * both input and slots. Rule delegate, slots and fonts must be set up by nodeLoaded before play
 * begins.
 */
#include "Scenes/PlayScene/PlayBombScene/CPlayBombCBLayer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardBombRule.h"
#include "Engine/actions/ColorActions.h"
#include "Engine/actions/InstantActions.h"
#include "Engine/actions/ProgressActions.h"
#include "Engine/actions/TimingActions.h"
#include "Engine/actions/TransformActions.h"
#include "Engine/graphics/ProgressTimer.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/scene/Layer.h"
#include "Engine/text/BitmapFont.h"
#include "Engine/text/BitmapFontCache.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/PlayScene/CChallengeCBNode.h"
#include "Services/CItemDataManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kPreloadedEffects[] = {1, 2, 20, 9};
constexpr int kChallengeMode = 3;
constexpr int kDefuseSound = 25;
constexpr int kMultipleSound = 5;
constexpr float kEffectDelay = 0.2f;
constexpr float kCoolStartPercent = 99.9f;
constexpr int kLabelZOrder = 100;
constexpr const char* kLabelFont = "Font_Godo.fnt";

// The multiplier's font for x2, x3 and x4 or more.
const std::string& MultipleFontFile(const std::size_t index)
{
    // Built once and kept for the program's life, so the returned reference stays valid. An index
    // above 2 is clamped: 5 gives the third file.
    static const std::string kFiles[] = {"Font_Godo_F1.fnt", "Font_Godo_F2.fnt", "Font_Godo_F3.fnt"};
    return kFiles[std::min<std::size_t>(index, 2)];
}

// Packs the sound number itself into the pointer-sized argument of a CallFunc. The result points
// to no object and must not be dereferenced.
void* SoundData(const int sound)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(sound));
}

// The colour is set on a label at once, while the scale is the size it grows to in RemoveBomb.
struct LabelLook
{
    engine::Color3 colour;
    float scale;
};

// Larger counts give brighter, bigger labels: a count of 1 is grey at 0.4, 3 is yellow at 0.6. The
// default takes 5 and above, and would take 0 too.
LabelLook LookOfBombCount(const int count)
{
    switch (count) {
        case 1:
            return {{166, 166, 166}, 0.4f};
        case 2:
            return {{255, 255, 255}, 0.5f};
        case 3:
            return {{255, 255, 0}, 0.6f};
        case 4:
            return {{0, 255, 0}, 0.7f};
        default:
            return {{255, 0, 255}, 0.8f};
    }
}

}  // namespace

// The constructor hands this table to the base class. Designated initializers must follow the
// order in which stModeInfo declares its fields, so a new entry has to go in at its declared
// place.
const CPlayLayer::stModeInfo CPlayBombCBLayer::kModeInfo = {
    .fBoardOriginY = 62.0f,
    .bPauseBoardDuringStart = true,  // the board stands still until the start animation has ended
    .bPauseBoardAtEnd = true,        // and again from the game's end
    .nHintEnable = 0,                // no hints
    .bHintPending = false,
    .bClearHintOnTouch = false,  // touches only go to the board
    .nEndSoundID = 10,
    .fEndSoundDelay = 0.14f,
    .nTutorialID = 13,
    .szNoMovesTimeline = CPlayBombCBLayer::kTimelineNoMoves,  // no moves ends the game
};

void CPlayBombLayerAnimationDelegate::animationSequenceEnded(const std::string& sequenceName)
{
    if (sequenceName == CPlayLayer::kTimelineStart) {
        m_owner.GameStart();
    } else if (sequenceName == CPlayLayer::kTimelineGameOver ||
               sequenceName == CPlayBombCBLayer::kTimelineNoMoves) {
        // Both endings meet here. The no-moves name is the same constant that kModeInfo gives as
        // its timeline, so renaming it in one place keeps the two in step.
        m_owner.ShowGameOverInfo();
    }
}

// ---------------------------------------------------------------- CBombPlayRuleDelegate

void CBombPlayRuleDelegate::ComboReset()
{
    m_owner.UpdateComboLabel(0);
}

// Running combo counts are dropped, so among these callbacks only ComboReset touches the combo
// label.
void CBombPlayRuleDelegate::UpdateComboCount(int /*combo*/) {}

void CBombPlayRuleDelegate::UpdateScore(const int shownScore)
{
    m_owner.UpdateScoreLabel(shownScore);
}

void CBombPlayRuleDelegate::NoMoves()
{
    // Goes through the layer's override, which ignores the report once the game is over.
    m_owner.NoMoves();
}

void CBombPlayRuleDelegate::UpdateMultiple(const int multiple)
{
    m_owner.UpdateMultiple(multiple);
}

void CBombPlayRuleDelegate::RemoveBomb(const engine::Point& point, const int score, const int count)
{
    m_owner.RemoveBomb(point, score, count);
}

// ---------------------------------------------------------------- CPlayBombCBLayer

CPlayBombCBLayer::CPlayBombCBLayer() : CPlayLayer(kModeInfo)
{
    CEffectManager* const effects = CSingleton<CEffectManager>::GetSingleton();
    for (const int id : kPreloadedEffects) {
        effects->PreLoad(id);
    }
    // Made before any node is loaded, because nodeLoaded gives the rule a plain pointer to it.
    m_pRuleDelegate = std::make_unique<CBombPlayRuleDelegate>(*this);
    // At most one entry per slot is waiting, so a press in play does not make this list allocate.
    m_vecCoolTimeToStart.reserve(kSlotCount);
}

CPlayBombCBLayer::~CPlayBombCBLayer()
{
    // Labels still in stock are outside the node tree, and the reference taken in MakeRemoveLabel
    // is the one to give back. Pool labels are not released here: they gave up that reference in
    // GrowRemoveLabels and belong to the layer as children.
    for (const auto& info : m_vecStockRemoveLabel) {
        if (info->pLabel != nullptr) {
            info->pLabel->release();
        }
    }
    for (engine::BitmapFont* const font : m_arrMultipleFont) {
        if (font != nullptr) {
            font->release();
        }
    }
    if (CPlayBoard* const board = GetPlayBoard()) {
        // The rule holds a plain pointer to a delegate that dies with this layer, so it is
        // cleared. The comparison leaves a delegate set by someone else in place.
        if (board->m_pRule != nullptr && board->m_pRule->m_pDelegate == m_pRuleDelegate.get()) {
            board->m_pRule->m_pDelegate = nullptr;
        }
    }
    ReleaseMemberNode(m_pMenuCtrlBt);
    ReleaseMemberNode(m_pRedLayer);
    ReleaseMemberNode(m_pFeverEffect);
}

engine::ControlHandler CPlayBombCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                               const std::string& name)
{
    // Only the item button's handler is resolved here, and only when this layer is the target.
    // Other names go to the base class.
    if (target == this && name == "_btSelectItem") {
        return MakeControlHandler(this, &CPlayBombCBLayer::_btSelectItem);
    }
    return CPlayLayer::resolveControlHandler(target, name);
}

std::span<const char* const> CPlayBombCBLayer::BoundMemberNames() const
{
    // Static storage keeps the array alive after the return, as the span only refers to it. A
    // member added to bindMember should have its name added here as well.
    static constexpr const char* kNames[] = {
        "m_pPlayCBNode", "m_pScoreLabel", "m_pComboLabel", "m_pPauseCtrlBt", "m_pMenuCtrlBt", "m_pRedLayer",
        "m_pFeverEffect", "m_pChallengeNode"
    };
    return kNames;
}

bool CPlayBombCBLayer::bindMember(engine::RefCounted* const target, const std::string& name,
                                  engine::Node* const node)
{
    // Names meant for another object are refused before any member is touched. The layer's own
    // three names are tried first, then the common ones in the base class.
    if (target != this) {
        return false;
    }
    if (name == "m_pMenuCtrlBt") {
        return BindMemberNode(m_pMenuCtrlBt, node);
    }
    if (name == "m_pRedLayer") {
        return BindMemberNode(m_pRedLayer, node);
    }
    if (name == "m_pFeverEffect") {
        return BindMemberNode(m_pFeverEffect, node);
    }
    return CPlayLayer::bindMember(target, name, node);
}

void CPlayBombCBLayer::nodeLoaded(engine::Node* const node, engine::NodeLoader* const loader)
{
    // 1.
    CPlayLayer::nodeLoaded(node, loader);
    // A missing node is only logged. Loading goes on, so later uses of these three members have to
    // keep their null checks.
    const struct
    {
        const void* member;
        const char* name;
    } members[] = {{m_pRedLayer, "m_pRedLayer"},
                   {m_pChallengeNode, "m_pChallengeNode"},
                   {m_pFeverEffect, "m_pFeverEffect"}};
    for (const auto& m : members) {
        if (m.member == nullptr) {
            GameLog("\"PlayBomb.ccbi\": no member %s; what needs it is left out", m.name);
        }
    }
    if (m_pChallengeNode != nullptr) {
        m_pChallengeNode->m_pOwner = this;
    }
    m_bInputEnable = false;

    // 2.
    CPlayBoard* const board = GetPlayBoard();
    if (board != nullptr) {
        // The values are matched to the config's fields by position, so their order must follow
        // its declaration.
        board->m_stTemplateConfig = {0.25f, 0.0f, 0.1f, true, false, true, kColorCount, true};
        board->m_pOwner = this;
    }

    // 3.
    if (m_pRedLayer != nullptr) {
        m_pRedLayer->setVisible(false);
    }
    // Only a direct child of the layer is reordered. With the score labels at 100, the flash at 90
    // is drawn below them and the red layer at 200 above them.
    if (m_pFeverEffect != nullptr && m_pFeverEffect->parent() == this) {
        reorderChild(m_pFeverEffect, 90);
    }
    if (m_pRedLayer != nullptr && m_pRedLayer->parent() == this) {
        reorderChild(m_pRedLayer, 200);
    }

    // 4.
    if (board != nullptr && board->m_pRule != nullptr) {
        // Attached only if the board already has its rule at this point; the destructor undoes it.
        board->m_pRule->m_pDelegate = m_pRuleDelegate.get();
    }
    if (engine::Node* const multiple = childByTag(kMultipleTag)) {
        multiple->setVisible(false);
        // The stock is made only when node 10 exists. Without it the pool still works, but creates
        // its labels during play, ten at a time.
        StockRemoveLabels();
        // The multiplier's fonts are held from here, so showing one in play looks nothing up.
        for (std::size_t i = 0; i < m_arrMultipleFont.size(); ++i) {
            if (m_arrMultipleFont[i] == nullptr) {
                m_arrMultipleFont[i] = engine::BitmapFontCache::shared().fontFor(MultipleFontFile(i));
                if (m_arrMultipleFont[i] != nullptr) {
                    // The array keeps its own reference, which the destructor gives back. The null
                    // check above stops a second load from retaining a font twice.
                    m_arrMultipleFont[i]->retain();
                }
            }
        }
        if (dynamic_cast<engine::BitmapFontLabel*>(multiple) == nullptr) {
            GameLog("\"PlayBomb.ccbi\": node 10 is not a bitmap-font label; no multiplier is shown");
        }
    } else {
        GameLog("\"PlayBomb.ccbi\": no multiplier label (node 10)");
    }

    // 5.
    for (int i = 0; i < kSlotCount; ++i) {
        // A record is added for each of the three positions even when nodes are missing, so that a
        // slot's index stays equal to its button's tag minus 11. For i = 1 the nodes are 12, 15
        // and 18.
        auto slot = std::make_unique<stBombItemInfo>();
        slot->pButton = dynamic_cast<engine::ControlButton*>(childByTag(kFirstSlotTag + i));
        slot->pIcon = dynamic_cast<engine::Sprite*>(childByTag(kFirstSlotTag + 3 + i));
        slot->pGauge = dynamic_cast<engine::Sprite*>(childByTag(kFirstSlotTag + 6 + i));
        if (slot->pButton == nullptr || slot->pIcon == nullptr || slot->pGauge == nullptr) {
            GameLog("\"PlayBomb.ccbi\": item slot %d lacks its button, icon or gauge (nodes %d, %d, %d)",
                    i + 1, kFirstSlotTag + i, kFirstSlotTag + 3 + i, kFirstSlotTag + 6 + i);
        }
        if (slot->pIcon != nullptr) {
            slot->pIcon->setVisible(false);
        }
        if (slot->pGauge != nullptr) {
            slot->pGauge->setVisible(false);
            // The timer draws the gauge's sprite as a radial sweep. The gauge itself stays hidden,
            // so the timer copies its position, scale and z-order to appear in the same spot.
            slot->pTimer = engine::ProgressTimer::create(slot->pGauge);
            if (slot->pTimer != nullptr) {
                slot->pTimer->setType(engine::ProgressTimer::Type::Radial);
                slot->pTimer->setReverseDirection(true);
                slot->pTimer->setPosition(slot->pGauge->position());
                slot->pTimer->setScaleX(slot->pGauge->scaleX());
                slot->pTimer->setScaleY(slot->pGauge->scaleY());
                addChild(slot->pTimer, slot->pGauge->zOrder());
            }
        }
        m_vecItemSlot.push_back(std::move(slot));
    }

    // 6., 7.
    if (const engine::Node* const icon = childByTag(kFirstSlotTag + 3)) {
        // The first icon's scale serves all three slots as the resting size after the pop in
        // ReEnableSlot. Without node 14 it stays 1.
        m_fItemIconScale = icon->scale();
    }
    PlaceItems();

    // 8.
    const CUserDataManager* const users = CSingleton<CUserDataManager>::GetSingleton();
    const CItemDataManager* const items = CSingleton<CItemDataManager>::GetSingleton();
    // Starts from all five colours and takes away one for each matching item. With both bomb items
    // equipped, {1, 4, 5} is left. The same item equipped twice does no harm, as the second erase
    // finds nothing.
    m_vecNewBlockColours = {1, 2, 3, 4, 5};
    for (const int id : users->m_arrEquipSlot) {
        if (items->GetItemInfo(id) == nullptr) {
            continue;
        }
        const int colour = id == CItemDataManager::eITEM_ID_BOMB_1   ? 2
                           : id == CItemDataManager::eITEM_ID_BOMB_2 ? 3
                                                                     : 0;
        if (colour != 0) {
            m_vecNewBlockColours.erase(
                std::remove(m_vecNewBlockColours.begin(), m_vecNewBlockColours.end(), colour),
                m_vecNewBlockColours.end());
        }
    }
    // The list goes to the board only after the equip slots have all been checked, so the board
    // gets the final set.
    if (board != nullptr) {
        board->SetNewBlockIDList(m_vecNewBlockColours);
    }

    // 9.
    if (m_pChallengeNode != nullptr) {
        m_pChallengeNode->UpdateNode(kChallengeMode);
        m_pChallengeNode->SetVisibleChallengeWindow(true);
    }
}

// Ids not listed get 10 seconds, so any item that PlaceItems accepts has a cool-down above zero.
float CPlayBombCBLayer::CoolTimeOfItem(const int itemId)
{
    switch (itemId) {
        case 3:
            return 30.0f;
        case 6:
            return 15.0f;
        case 8:
            return 20.0f;
        case 10:
            return 30.0f;
        default:
            return 10.0f;
    }
}

void CPlayBombCBLayer::PlaceItems()
{
    const CUserDataManager* const users = CSingleton<CUserDataManager>::GetSingleton();
    const CItemDataManager* const items = CSingleton<CItemDataManager>::GetSingleton();
    std::size_t next = 0;  // an empty equip slot uses up no button
    for (const int id : users->m_arrEquipSlot) {
        const CItemDataManager::stItemInfo* const info = items->GetItemInfo(id);
        // Ids without item data are skipped, and so are items beyond the last slot. If the first
        // equip slot is empty and the next two hold items 3 and 8, those land on buttons 11 and
        // 12.
        if (info == nullptr || next >= m_vecItemSlot.size()) {
            continue;
        }
        stBombItemInfo& slot = *m_vecItemSlot[next++];
        if (slot.pIcon != nullptr) {
            if (engine::SpriteFrame* const frame =
                    CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(info->nIconSpriteID)) {
                slot.pIcon->setDisplayFrame(frame);
            }
            // Visibility also marks the slot as filled: _btSelectItem ignores a slot whose icon is
            // hidden. It is set even when no frame was found, and the icon then keeps the picture
            // it had.
            slot.pIcon->setVisible(true);
        }
        slot.nItemID = info->nID;
        slot.bReady = true;
        // The button is not enabled here. SetEnableBombItemSlot does that from bReady.
        slot.fCoolTime = CoolTimeOfItem(info->nID);
    }
}

bool CPlayBombCBLayer::IsBoardLocked() const
{
    // A missing board or rule counts as not locked.
    const CPlayBoard* const board = GetPlayBoard();
    return board != nullptr && board->m_pRule != nullptr && board->m_pRule->IsBoardLocked();
}

void CPlayBombCBLayer::SetEnableButtons(const bool enable)
{
    CPlayLayer::SetEnableButtons(enable);
    SetEnableBombItemSlot(enable);
}

void CPlayBombCBLayer::SetEnableBombItemSlot(bool enable)
{
    // Once the explosion chain has locked the board no slot may start a cool-down for nothing.
    enable = enable && !IsBoardLocked();
    // Stored after the lock has been taken into account, because ReEnableSlot reads it when a
    // cool-down ends.
    m_bSlotsEnabled = enable;
    for (const auto& slot : m_vecItemSlot) {
        if (slot->pButton != nullptr) {
            // A slot that is cooling down stays disabled even when the slots are switched on.
            slot->pButton->setEnabled(enable && slot->bReady);
        }
        if (slot->pTimer != nullptr) {
            if (enable) {
                // Pausing the timer freezes its running cool-down, callback included. A 30-second
                // item paused after 12 seconds still has 18 to go on resuming.
                slot->pTimer->resumeSchedulerAndActions();
            } else {
                slot->pTimer->pauseSchedulerAndActions();
            }
        }
    }
}

void CPlayBombCBLayer::SetPauseImpl(const bool pause)
{
    // The base class goes first, so that whatever it sets for input on a resume is overruled while
    // the board is locked.
    CPlayLayer::SetPauseImpl(pause);
    if (IsBoardLocked()) {
        m_bInputEnable = false;
    }
}

// Checks the press, marks the slot as used, activates the item in the rule and then starts the
// cool-down. A press on a locked board or on an empty or cooling slot has no effect.
void CPlayBombCBLayer::_btSelectItem(engine::RefCounted* const sender, engine::ControlEvent /*event*/)
{
    const auto* const button = dynamic_cast<const engine::Node*>(sender);
    if (button == nullptr || IsBoardLocked()) {
        return;
    }
    // The tag gives the slot: button 13 is index 2. Senders with tags outside 11 to 13 are turned
    // away by the range check.
    const int index = button->tag() - kFirstSlotTag;
    if (index < 0 || index >= static_cast<int>(m_vecItemSlot.size())) {
        return;
    }
    stBombItemInfo& slot = *m_vecItemSlot[static_cast<std::size_t>(index)];
    if (slot.pIcon == nullptr || !slot.pIcon->isVisible() || !slot.bReady) {
        return;
    }
    // Cleared before anything else happens, so a second press during the cool-down is stopped by
    // the check above.
    slot.bReady = false;
    if (slot.pButton != nullptr) {
        slot.pButton->setEnabled(false);
    }
    if (CPlayBoard* const board = GetPlayBoard()) {
        if (auto* const rule = dynamic_cast<CPlayBoardBombRule*>(board->m_pRule.get())) {
            rule->ActiveBombItem(slot.nItemID);
        }
    }
    if (slot.nItemID == CItemDataManager::eITEM_ID_BOMB_1) {
        CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kDefuseSound);
    }
    m_vecCoolTimeToStart.push_back(&slot);
    StartCoolTimes();
}

// Starts the cool-down of each waiting slot and empties the list, so that no slot is started again
// by the next press.
void CPlayBombCBLayer::StartCoolTimes()
{
    for (stBombItemInfo* const slot : m_vecCoolTimeToStart) {
        if (slot->pTimer == nullptr) {
            // With no timer there is nothing to wait on, so the slot is ready again at once
            // instead of staying blocked.
            ReEnableSlot(*slot);
            continue;
        }
        slot->pTimer->stopAllActions();
        slot->pTimer->setPercentage(kCoolStartPercent);
        // The gauge runs down from 99.9 percent to 0 over the item's time, then the callback frees
        // the slot. The captured pointer stays valid because each record is a separate heap object
        // that is not removed from m_vecItemSlot.
        slot->pTimer->runAction(
            engine::Sequence::create({engine::ProgressTo::create(slot->fCoolTime, 0.0f),
                                      engine::CallFunc::create([this, slot] { ReEnableSlot(*slot); })}));
    }
    m_vecCoolTimeToStart.clear();
}

void CPlayBombCBLayer::ReEnableSlot(stBombItemInfo& slot)
{
    slot.bReady = true;
    if (slot.pButton != nullptr) {
        // The lock is asked for again because it may have come after the last
        // SetEnableBombItemSlot, in which case m_bSlotsEnabled is still true.
        slot.pButton->setEnabled(m_bSlotsEnabled && !IsBoardLocked());
    }
    if (slot.pIcon != nullptr) {
        // The icon pops for 0.4 seconds in all. Both targets are absolute: a resting scale of 0.8
        // goes to 1.04 and back to 0.8.
        slot.pIcon->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.3f * m_fItemIconScale),
                                      engine::ScaleTo::create(0.2f, m_fItemIconScale)}));
    }
    if (slot.pGauge != nullptr) {
        slot.pGauge->setVisible(false);
    }
}

void CPlayBombCBLayer::UpdateMultiple(const int multiple)
{
    // A multiplier of 1 or less is no bonus, so it gives neither label nor flash nor sound.
    if (multiple < 2) {
        return;
    }
    auto* const label = dynamic_cast<engine::BitmapFontLabel*>(childByTag(kMultipleTag));
    if (label != nullptr) {
        // Stops an earlier showing that is still running; otherwise its fade-out would also hide
        // the new number.
        label->stopAllActions();
        const std::size_t index = multiple == 2 ? 0 : multiple == 3 ? 1 : 2;
        if (m_arrMultipleFont[index] != nullptr) {
            label->setFont(m_arrMultipleFont[index], MultipleFontFile(index));
        } else {
            // Used when the font could not be held at load, so the label looks it up by file name.
            label->setFontFile(MultipleFontFile(index));
        }
        char text[16];
        // The longest int gives "x2147483647", 11 characters and the terminator, which fits the 16
        // bytes.
        std::snprintf(text, sizeof text, "x%d", multiple);
        label->setString(text);
        label->setVisible(true);
        // The previous showing ended with a fade-out, so full opacity has to be restored.
        label->setOpacity(255);
        // At scale 0 the label cannot be seen during the first 0.2 seconds. It then grows with the
        // multiplier: x2 reaches 1.7 and x4 reaches 1.9.
        label->setScale(0.0f);
        label->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.2f),
             engine::ScaleTo::create(0.3f, 1.5f + 0.1f * static_cast<float>(multiple)),
             engine::DelayTime::create(0.2f), engine::FadeOut::create(0.3f)}));
    }
    // Outside the label check, so the flash and sound come even without node 10.
    PlayEffectAction(kMultipleSound);
}

// Reuses the first idle label and grows the pool only when all are in use. The caller must set
// bUse itself, or the next call gets the same record.
CPlayBombCBLayer::stBombRemoveLabelInfo* CPlayBombCBLayer::TakeRemoveLabel()
{
    for (const auto& info : m_vecRemoveLabel) {
        if (!info->bUse) {
            return info.get();
        }
    }
    return GrowRemoveLabels();
}

CPlayBombCBLayer::stBombRemoveLabelInfo* CPlayBombCBLayer::GrowRemoveLabels()
{
    // The old size is the index of the first new record, which is idle and becomes the return
    // value. From a full pool of 10 that is index 10.
    const std::size_t first = m_vecRemoveLabel.size();
    for (int i = 0; i < kLabelPoolGrowth; ++i) {
        std::unique_ptr<stBombRemoveLabelInfo> info;
        if (!m_vecStockRemoveLabel.empty()) {
            info = std::move(m_vecStockRemoveLabel.back());
            m_vecStockRemoveLabel.pop_back();
        } else {
            info = MakeRemoveLabel();
        }
        if (info->pLabel != nullptr) {
            // The layer must take its reference before the stock's is released, otherwise the
            // label could be destroyed in between.
            addChild(info->pLabel, kLabelZOrder);
            info->pLabel->release();  // the stock's reference: the layer holds it now
        }
        m_vecRemoveLabel.push_back(std::move(info));
    }
    return m_vecRemoveLabel[first].get();
}

std::unique_ptr<CPlayBombCBLayer::stBombRemoveLabelInfo> CPlayBombCBLayer::MakeRemoveLabel()
{
    auto info = std::make_unique<stBombRemoveLabelInfo>();
    info->pLabel = engine::BitmapFontLabel::create("", kLabelFont);
    if (info->pLabel != nullptr) {
        info->pLabel->setVisible(false);
        // Keeps the label alive while it is in no tree. The reference is given back in
        // GrowRemoveLabels or, for unused stock, in the destructor.
        info->pLabel->retain();
    }
    return info;
}

void CPlayBombCBLayer::StockRemoveLabels()
{
    // Every bomb of the board can be removed at once, each showing its score: the labels for them are
    // made with the screen, and the pool still grows by ten from this stock as it fills.
    constexpr std::size_t kStock = 60;
    m_vecRemoveLabel.reserve(kStock);
    m_vecStockRemoveLabel.reserve(kStock);
    // Makes room for the whole stock among the layer's children, so adding those labels in play
    // need not enlarge the list.
    reserveChildren(childCount() + kStock);
    while (m_vecStockRemoveLabel.size() < kStock) {
        m_vecStockRemoveLabel.push_back(MakeRemoveLabel());
    }
}

void CPlayBombCBLayer::RemoveBomb(const engine::Point& point, const int score, const int count)
{
    stBombRemoveLabelInfo* const info = TakeRemoveLabel();
    info->bUse = true;
    engine::BitmapFontLabel* const label = info->pLabel;
    if (label == nullptr) {
        // A record without a label is handed back at once, and this bomb shows no score.
        info->bUse = false;
        return;
    }
    label->setVisible(true);
    label->stopAllActions();
    label->setString(UTIL::GetNumberString(score));
    // The rule's point is in the board's space.
    const CPlayBoard* const board = GetPlayBoard();
    // Board space is converted to world space and from there to this layer's space, because the
    // label is a child of the layer. Without a board the point is used unchanged.
    label->setPosition(board != nullptr ? convertToNodeSpace(board->convertToWorldSpace(point)) : point);
    label->setScale(0.0f);
    const LabelLook look = LookOfBombCount(count);
    label->setColor(look.colour);
    // A label is busy for 0.9 seconds: 0.2 waiting, 0.2 growing, 0.3 standing and 0.2 shrinking.
    // Eleven removals within that time therefore make a pool of ten grow.
    label->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.2f, look.scale),
                                  engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.2f, 0.0f),
                                  engine::CallFunc::create([info] {
                                      // The record can be captured by pointer because growing the
                                      // vector moves only the unique_ptrs, not the records they
                                      // own.
                                      info->pLabel->setVisible(false);
                                      info->bUse = false;
                                  })}));
}

void CPlayBombCBLayer::PlayEffectAction(const int sound)
{
    if (m_pFeverEffect != nullptr) {
        // Ends a flash still in progress and resets opacity and scale, so that each flash starts
        // from the same state.
        m_pFeverEffect->stopAllActions();
        m_pFeverEffect->setOpacity(0);
        m_pFeverEffect->setScale(1.0f);
        // Fading and growing run side by side: after the delay the sprite reaches opacity 240 and
        // scale 2.1 together at 0.5 seconds, and is gone at 0.6.
        m_pFeverEffect->runAction(
            engine::Sequence::create({engine::DelayTime::create(kEffectDelay),
                                      engine::FadeTo::create(0.3f, 240), engine::FadeTo::create(0.1f, 0)}));
        m_pFeverEffect->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kEffectDelay), engine::ScaleTo::create(0.3f, 2.1f)}));
    }
    if (sound != 0) {
        // Runs on the layer, not on the sprite, so the sound comes even without the sprite and a
        // following flash does not cancel it. Sound 0 means silence.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kEffectDelay),
             engine::CallFunc::create([this](engine::Node* node, void* data) { PlaySound(node, data); },
                                      SoundData(sound))}));
    }
}

void CPlayBombCBLayer::StopRedLayer()
{
    if (m_pRedLayer != nullptr) {
        m_pRedLayer->stopAllActions();
        m_pRedLayer->setVisible(false);
    }
}

void CPlayBombCBLayer::GameOver()
{
    // GameOver and NoMoves share this guard, so once the game has ended a later report of either
    // kind starts no second ending.
    if (m_bGameOver) {
        return;
    }
    CPlayLayer::GameOver();
    StopRedLayer();
}

void CPlayBombCBLayer::NoMoves()
{
    if (m_bGameOver) {
        return;
    }
    CPlayLayer::NoMoves();
    StopRedLayer();
}

void CPlayBombCBLayer::ShowGameOverInfoImpl()
{
    // The result is applied against the Bomb game's own weekly best score.
    ApplyGameResult(CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo.nBombWeekBestScore);
}

void CPlayBombCBLayer::Update(const float dt)
{
    if (m_pChallengeNode != nullptr) {
        // The challenge window is updated ahead of the common play update.
        m_pChallengeNode->Update(dt);
    }
    CPlayLayer::Update(dt);
}

void CPlayBombCBLayer::SetBackground(const bool background)
{
    // Only the return to the foreground counts. It merely raises a flag on the challenge node;
    // going to the background does nothing here.
    if (!background && m_pChallengeNode != nullptr) {
        m_pChallengeNode->m_bPhotoRefresh = true;
    }
}

void CPlayBombCBLayer::SetAnimationManagerImpl(engine::AnimationManager* const manager)
{
    // An earlier delegate is dropped first, so a null manager leaves the layer with none.
    m_pAnimationDelegate.reset();
    if (manager == nullptr) {
        return;
    }
    m_pAnimationDelegate = std::make_unique<CPlayBombLayerAnimationDelegate>(*this);
    manager->setDelegate(m_pAnimationDelegate.get());
}

void CPlayBombCBLayer::onExitImpl()
{
    m_pAnimationDelegate.reset();
}

engine::Node* CPlayBombCBLayerLoader::createNode(engine::Node* /*parent*/,
                                                 engine::SceneFileReader& /*reader*/)
{
    // The new layer is autoreleased, so the caller has to retain it or add it to a tree to keep
    // it.
    return engine::createAutoreleased<CPlayBombCBLayer>();
}
