#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Board/CPlayBoardRule.h"

class CBlock;
class CPlayBoardBlitzItemBase;
class CPlayBoardBlitzRuleDelegate;

// The rule of the timed mode. Every removal scores by chain length, removed blocks, fever level and item
// use. Combos fill a three-level fever (the top level lasts 10 s) that multiplies the score and widens
// plain removals to the chain's neighbours. The equipped board items come in as item blocks, and a chain
// that holds one is handed to that item; the equipped start items add time and speed up the fever. The
// game's clock belongs to the play layer, which reads the play time from here once.
//
// Reports through a CPlayBoardBlitzRuleDelegate; a delegate of the shared interface only gets the shared
// calls.
class CPlayBoardBlitzRule : public CPlayBoardRule
{
public:
    static constexpr int kTopFeverLevel = 3;
    static constexpr float kTopFeverSeconds = 10.0f;

    CPlayBoardBlitzRule();
    ~CPlayBoardBlitzRule() override;

    // The five items, the multiples, and the equipped items of the player's three slots.
    void Init() override;
    void SetPlayBoardImpl() override;
    // Applies the start items: 5 s more per time item, a fever step 2 shorter per fever-fast item.
    void Start() override;
    // The combo and score roll, then the fever clock.
    void Update(float dt) override;
    // The combo and score, then the fever gauge.
    void RemoveBlocks() override;
    // Hands a chain with an item block to its item; otherwise removes the chain, widened while a fever runs.
    void CheckBlockRemove(std::vector<CBlock*>& list, CPlayBoard::stConfig& config) override;
    // An equipped board item's block with a chance of 26 in 100 per equipped item (always for a remix);
    // plain without board items.
    int GetCreateBlockType(bool force) override;
    int GetCreateBlockTypeCount() override;
    void ComboReset() override;
    int GetNowScore() override;

    // The score multiples of the current fever level: 1.0, 1.5, 2.0, 3.0 for plain removals and 2.0,
    // 3.0, 4.0, 5.0 for removals with an item block.
    float GetBlockMultiple() const;
    float GetItemMultiple() const;

    // The item's neighbour helpers, on this rule's board.
    CBlock* GetNearBlock(int direction, const CBlock* block) const;
    static void InputAvoidList(CBlock* block, std::vector<CBlock*>& list);
    void GetNearCrossBlock(CBlock* block, std::vector<CBlock*>& list) const;
    static void InputOriginList(std::vector<CBlock*>& out, const std::vector<CBlock*>& in);

    const std::vector<int>& GetBoardItems() const { return m_vecBoardItem; }
    const std::vector<int>& GetStartItems() const { return m_vecStartItem; }
    int GetFeverStep() const { return m_nFeverStep; }
    int GetFeverGauge() const { return m_nFeverGauge; }
    int GetFeverLevel() const { return m_nFeverLevel; }
    float GetFeverTimer() const { return m_fFeverTimer; }
    int GetCurrentItemID() const { return m_nCurrentItemID; }
    // The item object of a board item id (1 to 5), or null.
    CPlayBoardBlitzItemBase* GetItem(int itemId) const;

private:
    CPlayBoardBlitzRuleDelegate* BlitzDelegate() const;

    int m_nPointsPerBlock = 0;
    std::vector<int> m_vecBoardItem;  // equipped item ids of kind 1, in slot order
    std::vector<int> m_vecStartItem;  // equipped item ids of kind 2, in slot order

public:
    float m_fPlayTime = 60.0f;  // seconds of play; read by the play layer once after loading

private:
    int m_nFeverStep = 10;                                              // combo removals per fever level
    std::map<int, std::unique_ptr<CPlayBoardBlitzItemBase>> m_mapItem;  // owned, by item id
    std::map<int, float> m_mapBlockMultiple;                            // by fever level
    std::map<int, float> m_mapItemMultiple;                             // by fever level
    int m_nFeverGauge = 0;                   // combo removals counted towards the fever
    int m_nFeverLevel = 0;                   // 0 to 3
    bool m_bComboBroken = false;             // set by ComboReset, handled by the next Update
    float m_fFeverTimer = kTopFeverSeconds;  // seconds left at the top level
    int m_nCurrentItemID = 0;                // the item of the last released chain; 0 none

    // Scratch of one release, reserved once: the chain as released and the widened fever removal.
    std::vector<CBlock*> m_vecChain;
    std::vector<CBlock*> m_vecCross;
};
