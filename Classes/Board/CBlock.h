#pragma once

#include <cstddef>

#include "Board/CObject.h"
#include "Engine/base/Geometry.h"

namespace engine {
class Action;
class BitmapFontLabel;
class Sprite;
}  // namespace engine

class CPlayBoard;

// One cell of the play board: a coloured tile in the board's batch node, optionally carrying an item
// overlay (a Blitz board item) or a bomb overlay with a count-down label. The block owns its look and its
// timed animations and, for a bomb, the per-frame count-down; the board and the rules decide what happens.
//
// A missing picture or font never stops a block: it keeps its state and timing without the sprite,
// overlay or label that could not be made.
class CBlock : public CObject
{
public:
    enum eBLOCK_STATE
    {
        eBLOCK_STATE_REMOVED = 1,  // back in the spare pool: no colour, no cell, hidden
        eBLOCK_STATE_IDLE = 2,
        eBLOCK_STATE_DOWN = 3,  // falling
        eBLOCK_STATE_REMOVING = 4,
        eBLOCK_STATE_FLIP = 5,  // changing colour
    };

    enum eBLOCK_KIND
    {
        eBLOCK_KIND_NORMAL = 1,
        eBLOCK_KIND_ITEM = 2,
        eBLOCK_KIND_BOMB = 3,
    };

    enum eBLOCK_TYPE
    {
        eBLOCK_TYPE_NORMAL = 1,
        eBLOCK_TYPE_BLACK_HOLE = 2,
        eBLOCK_TYPE_LASER = 3,
        eBLOCK_TYPE_PAINT = 4,
        eBLOCK_TYPE_METEOR = 5,
        eBLOCK_TYPE_NUCLEAR = 6,
        eBLOCK_TYPE_ITEM8 = 7,  // the block of item 8; no board effect
        eBLOCK_TYPE_BOMB = 8,
        eBLOCK_TYPE_GOLD_BOMB = 9,
    };

    enum eBOMB_STATE
    {
        eBOMB_STATE_NORMAL = 1,   // more than 10 s shown
        eBOMB_STATE_WARNING = 2,  // 10 s or less shown
        eBOMB_STATE_FROZEN = 3,   // defused: never counts down or explodes
    };

    // Action tags on the block sprite and its overlay.
    static constexpr int kShakeTag = 11;
    static constexpr int kFlipTag = 12;
    static constexpr int kPulseTag = 13;
    static constexpr int kFallTag = 14;

    CBlock() = default;
    ~CBlock() override;

    // Sizes the action pools for `blocks` blocks all animating at once (see the count in CBlock.cpp),
    // so no frame of play makes an action.
    static void ReserveActions(std::size_t blocks);

    void Init() override;
    // The bomb count-down, run every frame between StartUpdate and StopUpdate.
    void Update(float dt) override;

    // --- set-up and plumbing
    // Also makes the bomb label ("Font_Godo.fnt", hidden, on the board at z 1000).
    void SetPlayBoard(CPlayBoard* board);
    void SetBlockSprite(engine::Sprite* sprite);
    void SetVisible(bool visible);
    void SetOpacity(int opacity);
    void SetPosition(const engine::Point& position);
    void RunAction(engine::Action* action);
    void StopAction();
    void SetPause(bool pause);
    void StartUpdate();
    void StopUpdate();
    void ChangeBlock(int spriteId);
    void ChangeBlockByID(int colour);
    void ChangeBlockOrigin();

    // --- look changes
    void Selected();
    void Reset();
    void Shake(float amount);
    // Ends a running shake only, back at the idle scale; other actions go on.
    void StopShake();

    // --- items and bombs
    void CreateBlockItem(int type);
    void ChangeBombItem(int type);
    void ChangeBombType(int type, float step);
    void RemoveBlockItem();
    void SetBombTime(float seconds);
    void ChangeBombState(int seconds);
    void AddBombTime(float seconds);
    void RemoveBombTime(float step);

    // --- timed animations
    void MoveDown(float delay, int index, int row, float targetY, int order, bool fall);
    void MoveDownEnd(int index);
    void Removing(float delay, float duration, int sound, int effect);
    void Boom(float delay, float duration, float scale, int sound, int effect);
    void ChangeBlockByIDAndFlip(int colour, float delay, float duration);
    void ChangeBlockByIDCallFunc(int colour);
    void RemoveEnd();
    void PlaySound(int soundId);
    void PlayEffect(int effectId);

    // --- reading and placing
    int GetColor() const { return m_nColor; }
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    void SetRow(const int row) { m_nRow = row; }
    void SetColumn(const int column) { m_nColumn = column; }
    int GetState() const { return m_nState; }
    int GetZOrder() const { return m_nZOrder; }
    int GetKind() const { return m_nKind; }
    int GetItemType() const { return m_nItemType; }
    bool IsBomb() const { return m_nKind == eBLOCK_KIND_BOMB; }
    bool IsBombMark() const { return m_bBombMark; }
    float GetBombTime() const { return m_fBombTime; }
    // The whole seconds the bomb's label shows.
    int GetShownBombSeconds() const;
    bool IsExplode() const { return m_bExplode; }
    int GetBombState() const { return m_nBombState; }
    bool IsPause() const { return m_bPause; }
    float GetSecondAccumulator() const { return m_fSecond; }
    // The sprite's position; the origin without a sprite.
    engine::Point GetPosition() const;
    engine::Sprite* GetBlockSprite() const { return m_pBlockSprite; }
    engine::Sprite* GetItemSprite() const { return m_pItemSprite; }
    engine::BitmapFontLabel* GetBombLabel() const { return m_pBombLabel; }

private:
    // Overlay of an item or bomb type, centred on the tile as its child; nothing for a type without one.
    void CreateItemSprite(int type);
    void SetItemSpriteFrame(int spriteId);
    void ShowBombLabel();
    void HideBombLabel();
    // The rule's answers for a new bomb (defaults without a board or rule).
    float RuleBombTime() const;
    bool RuleBombPaused() const;

    int m_nColor = 0;   // 1 to 5; 0 none
    int m_nRow = 0;     // 0 is the bottom row; -1 after removal
    int m_nColumn = 0;  // 0 is the left column; -1 after removal
    int m_nState = eBLOCK_STATE_IDLE;
    int m_nZOrder = 0;                                // draw order of the idle tile
    engine::Sprite* m_pBlockSprite = nullptr;         // retained; a child of the board's batch node
    engine::Sprite* m_pItemSprite = nullptr;          // retained; a child of the tile, or none
    engine::Sprite* m_pSpareItemSprite = nullptr;     // retained; the last overlay taken off, for the next item
    CPlayBoard* m_pPlayBoard = nullptr;               // borrowed: the board owns this block
    engine::BitmapFontLabel* m_pBombLabel = nullptr;  // retained; a child of the board, or none
    float m_fSecond = 0.0f;                           // time left until the next one-second tick; never reset
    engine::Point m_ptLabelOffset;                    // of the label from the tile
    float m_fLabelScale = 1.0f;
    bool m_bPause = false;
    float m_fBombTime = 10.0f;  // seconds left before the bomb explodes
    bool m_bExplode = false;    // the bomb time went below 0
    int m_nBombState = eBOMB_STATE_NORMAL;
    int m_nKind = eBLOCK_KIND_NORMAL;
    int m_nItemType = eBLOCK_TYPE_NORMAL;
    bool m_bBombMark = false;  // a bomb whose label shows; never picked by a touch
};
