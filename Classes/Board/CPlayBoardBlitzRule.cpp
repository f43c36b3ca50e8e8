/*
 * Runs scoring, fever and item use for a timed game. A released chain goes through
 * CheckBlockRemove, which either hands it to an item object or removes it directly, and notes the
 * item id that GetNowScore later uses to choose the multiple. RemoveBlocks raises the fever gauge
 * and level, while Update ends the fever on a timeout or a broken combo. Init has to fill the item
 * map before SetPlayBoardImpl passes the board on, since that call reaches just the items already
 * in the map.
 */
#include "Board/CPlayBoardBlitzRule.h"

#include <algorithm>

#include "Board/CBlock.h"
#include "Board/CPlayBoardBlitzItemBase.h"
#include "Board/CPlayBoardBlitzItemBlackHole.h"
#include "Board/CPlayBoardBlitzItemLaser.h"
#include "Board/CPlayBoardBlitzItemMeteor.h"
#include "Board/CPlayBoardBlitzItemNuclear.h"
#include "Board/CPlayBoardBlitzItemPaint.h"
#include "Board/CPlayBoardBlitzRuleDelegate.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/UTIL.h"
#include "Services/CItemDataManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kPointsPerBlock = 200;
constexpr int kPointsPerChainBlock = 200;
constexpr int kScoreOffset = 600;
constexpr float kTimeItemSeconds = 5.0f;
constexpr int kFeverFastStep = 2;
constexpr int kItemChancePerItem = 25;  // a draw of 0 to 25 x items (of 0 to 99) brings an item block
constexpr int kItemKindBoard = 1;
constexpr int kItemKindStart = 2;
// The gauge is at least one removal per level, so that the level division is always defined.
constexpr int kMinFeverStep = 1;

// The removal look of a plain chain by fever level 0 to 3.
constexpr int kRemoveSound[] = {CSoundManager::eSOUND_ID_BROKEN01, CSoundManager::eSOUND_ID_BROKEN02,
                                CSoundManager::eSOUND_ID_BROKEN02, CSoundManager::eSOUND_ID_BROKEN02};
constexpr int kRemoveEffect[] = {CEffectManager::eEFFECT_ID_BOOM_001, CEffectManager::eEFFECT_ID_BOOM_002,
                                 CEffectManager::eEFFECT_ID_BOOM_003, CEffectManager::eEFFECT_ID_BOOM_004};

bool Holds(const std::vector<CBlock*>& list, const CBlock* const block)
{
    return std::find(list.begin(), list.end(), block) != list.end();
}

}  // namespace

CPlayBoardBlitzRule::CPlayBoardBlitzRule() = default;

CPlayBoardBlitzRule::~CPlayBoardBlitzRule() = default;

void CPlayBoardBlitzRule::Init()
{
    m_mapItem[CItemDataManager::eITEM_ID_PAINT] = std::make_unique<CPlayBoardBlitzItemPaint>();
    m_mapItem[CItemDataManager::eITEM_ID_BLACKHOLE] = std::make_unique<CPlayBoardBlitzItemBlackHole>();
    m_mapItem[CItemDataManager::eITEM_ID_LASER] = std::make_unique<CPlayBoardBlitzItemLaser>();
    m_mapItem[CItemDataManager::eITEM_ID_METEOR] = std::make_unique<CPlayBoardBlitzItemMeteor>();
    m_mapItem[CItemDataManager::eITEM_ID_NUCLEAR] = std::make_unique<CPlayBoardBlitzItemNuclear>();
    // Keyed by fever level. Level 0 has no entry because the two getters answer it before they
    // look here.
    m_mapBlockMultiple = {{1, 1.5f}, {2, 2.0f}, {3, 3.0f}};
    m_mapItemMultiple = {{1, 1.5f}, {2, 2.0f}, {3, 2.5f}};
    m_nPointsPerBlock = kPointsPerBlock;

    const CItemDataManager* const items = CSingleton<CItemDataManager>::GetSingleton();
    // A slot whose id has no item info is skipped, and so is any kind other than these two. The
    // same id in two slots is stored twice and therefore counts twice, both in Start and in the
    // draw for item blocks.
    for (const int itemId : CSingleton<CUserDataManager>::GetSingleton()->m_arrEquipSlot) {
        const CItemDataManager::stItemInfo* const info = items->GetItemInfo(itemId);
        if (info == nullptr) {
            continue;
        }
        if (info->nKind == kItemKindBoard) {
            m_vecBoardItem.push_back(itemId);
        } else if (info->nKind == kItemKindStart) {
            m_vecStartItem.push_back(itemId);
        }
    }

    // A removal never grows these past the chain and its neighbours on the grid.
    m_vecChain.reserve(64);
    m_vecCross.reserve(64);
}

void CPlayBoardBlitzRule::SetPlayBoardImpl()
{
    for (const auto& [id, item] : m_mapItem) {
        item->SetPlayBoard(m_pPlayBoard);
    }
}

// Changes the stored play time and fever step in place, so a second call would apply the items
// again. One time item turns 60 s into 65 s, and one fever-fast item turns a step of 10 into 8.
void CPlayBoardBlitzRule::Start()
{
    for (const int itemId : m_vecStartItem) {
        if (itemId == CItemDataManager::eITEM_ID_TIME) {
            m_fPlayTime += kTimeItemSeconds;
        } else if (itemId == CItemDataManager::eITEM_ID_FEVERFAST) {
            m_nFeverStep = std::max(m_nFeverStep - kFeverFastStep, kMinFeverStep);
        }
    }
}

void CPlayBoardBlitzRule::Update(const float dt)
{
    CPlayBoardRule::Update(dt);  // may break the combo
    // Below the top level there is no clock to run, but a broken combo must still get through to
    // the reset.
    if (m_nFeverLevel != kTopFeverLevel && !m_bComboBroken) {
        return;
    }
    m_fFeverTimer -= dt;
    CPlayBoardBlitzRuleDelegate* const delegate = BlitzDelegate();
    // A broken combo ends the fever at any level, a timeout just at the top one. The timer is
    // refilled here so that the next top level starts with its full time.
    if (m_fFeverTimer <= 0.0f || m_bComboBroken) {
        m_fFeverTimer = kTopFeverSeconds;
        m_nFeverGauge = 1;
        m_nFeverLevel = 0;
        if (delegate != nullptr) {
            delegate->ResetFeverMode();
        }
    } else if (delegate != nullptr) {
        delegate->MaxFeverCountdown(m_fFeverTimer / kTopFeverSeconds);
    }
    m_bComboBroken = false;
}

void CPlayBoardBlitzRule::RemoveBlocks()
{
    CPlayBoardRule::RemoveBlocks();
    // Removals of two blocks or fewer leave the gauge and the level as they are.
    if (m_pPlayBoard == nullptr || m_pPlayBoard->m_nRemoveCount <= 2) {
        return;
    }
    CPlayBoardBlitzRuleDelegate* const delegate = BlitzDelegate();
    if (m_nCombo <= 1) {
        // This removal starts a new run.
        m_nFeverLevel = 0;
        m_nFeverGauge = 1;
        if (delegate != nullptr) {
            delegate->StartFever(m_nFeverStep);
        }
        return;
    }
    ++m_nFeverGauge;
    // With a step of 10, gauge 9 is level 0, 10 is level 1 and 30 is level 3; at 45 the division
    // gives 4 and min holds it at 3. The gauge starts a run at 1, so the first removal already
    // counts.
    const int level = std::min(m_nFeverGauge / m_nFeverStep, kTopFeverLevel);
    if (level != m_nFeverLevel) {
        m_nFeverLevel = level;
        if (delegate != nullptr) {
            delegate->UpgradeFever(m_nFeverLevel);
        }
    }
    if (delegate == nullptr) {
        return;
    }
    if (m_nFeverLevel < kTopFeverLevel) {
        delegate->UpdateFeverGage(m_nFeverLevel, m_nFeverGauge, m_nFeverStep);
    } else if (m_nFeverGauge % m_nFeverStep == 0) {
        // At the top level the report comes on multiples of the step: at 30, 40 and 50 for a step
        // of 10. On reaching level 3 the delegate gets UpgradeFever first and then this call.
        delegate->MaxFever(kTopFeverLevel);
    }
}

// The list comes in as the chain and goes out as the blocks being removed. Both the items and the
// fever path clear it, so the chain is copied first and read from the copy.
void CPlayBoardBlitzRule::CheckBlockRemove(std::vector<CBlock*>& list, CPlayBoard::stConfig& config)
{
    // Cleared for each release; a leftover id would give a plain chain the item multiple in
    // GetNowScore.
    m_nCurrentItemID = 0;
    m_vecChain.assign(list.begin(), list.end());
    for (CBlock* const block : m_vecChain) {
        block->ChangeBlockOrigin();  // the selected look ends
        block->StopAction();         // and so does the shake
    }

    CBlock* itemBlock = nullptr;
    // The first item block in chain order decides the item. Further ones in the same chain do not
    // start theirs here.
    for (CBlock* const block : m_vecChain) {
        if (block->GetItemType() != CBlock::eBLOCK_TYPE_NORMAL) {
            itemBlock = block;
            break;
        }
    }
    if (itemBlock != nullptr) {
        m_nCurrentItemID = CItemDataManager::GetBlockTypeToItemID(itemBlock->GetItemType());
    }

    // Id 0 has no entry in the map, so a chain without an item block falls through to the plain
    // removal.
    if (CPlayBoardBlitzItemBase* const item = GetItem(m_nCurrentItemID)) {
        item->CheckBlockRemove(itemBlock, m_vecChain, list, config);
        // The chain blocks the item leaves where they are return to their idle look and place.
        for (CBlock* const block : m_vecChain) {
            if (block->GetState() == CBlock::eBLOCK_STATE_IDLE && !Holds(list, block)) {
                block->Reset();
            }
        }
        return;
    }

    // From level 1 on the chain is replaced by the blocks gathered around each of its members.
    // They are collected in a separate vector because the list is emptied before it is refilled.
    if (m_nFeverLevel > 0) {
        m_vecCross.clear();
        for (CBlock* const block : m_vecChain) {
            GetNearCrossBlock(block, m_vecCross);
        }
        list.clear();
        InputOriginList(list, m_vecCross);
    }
    const int level = std::clamp(m_nFeverLevel, 0, kTopFeverLevel);
    int sound = kRemoveSound[level];
    const int effect = kRemoveEffect[level];
    for (std::size_t j = 0; j < list.size(); ++j) {
        // Each block starts one delay step after the one before it, so the list order is the order
        // of removal.
        list[j]->Removing(static_cast<float>(j) * config.fDelayStep, config.fRemoveTime, sound, effect);
        if (config.bSingleSound) {
            sound = 0;
        }
    }
}

int CPlayBoardBlitzRule::GetCreateBlockType(const bool force)
{
    if (m_vecBoardItem.empty()) {
        return CBlock::eBLOCK_TYPE_NORMAL;
    }
    const int count = static_cast<int>(m_vecBoardItem.size());
    const int chance = UTIL::GetRand100();
    // With draws of 0 to 99, one item passes 26 of 100, two pass 51 and three pass 76. A forced
    // call ignores the result.
    if (chance > kItemChancePerItem * count && !force) {
        return CBlock::eBLOCK_TYPE_NORMAL;
    }
    // A second draw picks the slot. With three items the draws 0 to 99 split 34, 33 and 33.
    const int itemId = m_vecBoardItem[static_cast<std::size_t>(UTIL::GetRand100() % count)];
    return CItemDataManager::GetItemIDToBlockType(itemId);
}

int CPlayBoardBlitzRule::GetCreateBlockTypeCount()
{
    return 1;  // at most one item block per removal
}

// Raises a flag and leaves the fever values alone, so the reset and its report to the delegate
// happen in one place, Update.
void CPlayBoardBlitzRule::ComboReset()
{
    m_bComboBroken = true;
}

int CPlayBoardBlitzRule::GetNowScore()
{
    if (m_pPlayBoard == nullptr) {
        return 0;
    }
    // Three selected and three removed blocks give 600 + 600 - 600 = 600.
    const int base = kPointsPerChainBlock * m_pPlayBoard->m_nSelectCount +
                     m_nPointsPerBlock * m_pPlayBoard->m_nRemoveCount - kScoreOffset;
    const float multiple = m_nCurrentItemID != 0 ? GetItemMultiple() : GetBlockMultiple();
    // The multiple is added on top of the base, so 600 becomes 600 + 900 = 1500 at 1.5. A multiple
    // of 1.0 stands for no bonus and returns the base unchanged.
    if (multiple > 1.0f) {
        const float value = static_cast<float>(base);
        return static_cast<int>(value + value * multiple);
    }
    return base;
}

float CPlayBoardBlitzRule::GetBlockMultiple() const
{
    if (m_nFeverLevel == 0) {
        return 1.0f;
    }
    const auto found = m_mapBlockMultiple.find(m_nFeverLevel);
    return found != m_mapBlockMultiple.end() ? found->second : 1.0f;
}

// The result is at least 2.0, so a removal with an item takes the bonus branch of GetNowScore even
// without a fever: a base of 600 becomes 1800.
float CPlayBoardBlitzRule::GetItemMultiple() const
{
    if (m_nFeverLevel == 0) {
        return 2.0f;
    }
    const auto found = m_mapItemMultiple.find(m_nFeverLevel);
    return found != m_mapItemMultiple.end() ? 2.0f * found->second : 2.0f;
}

// This and the next three methods forward to the helpers of the item base class, so that the
// fever's widening and the items agree on what a neighbour is.
CBlock* CPlayBoardBlitzRule::GetNearBlock(const int direction, const CBlock* const block) const
{
    return CPlayBoardBlitzItemBase::NearBlockOf(m_pPlayBoard, direction, block);
}

void CPlayBoardBlitzRule::InputAvoidList(CBlock* const block, std::vector<CBlock*>& list)
{
    CPlayBoardBlitzItemBase::InputAvoidList(block, list);
}

void CPlayBoardBlitzRule::GetNearCrossBlock(CBlock* const block, std::vector<CBlock*>& list) const
{
    CPlayBoardBlitzItemBase::NearCrossBlockOf(m_pPlayBoard, block, list);
}

void CPlayBoardBlitzRule::InputOriginList(std::vector<CBlock*>& out, const std::vector<CBlock*>& in)
{
    CPlayBoardBlitzItemBase::InputOriginList(out, in);
}

// The map keeps ownership; the pointer is valid for as long as this rule keeps the entry.
CPlayBoardBlitzItemBase* CPlayBoardBlitzRule::GetItem(const int itemId) const
{
    const auto found = m_mapItem.find(itemId);
    return found != m_mapItem.end() ? found->second.get() : nullptr;
}

// Null when no delegate is set or when it implements just the shared interface. Callers test for
// that and keep the fever state up to date either way.
CPlayBoardBlitzRuleDelegate* CPlayBoardBlitzRule::BlitzDelegate() const
{
    return dynamic_cast<CPlayBoardBlitzRuleDelegate*>(m_pDelegate);
}
