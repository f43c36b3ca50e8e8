#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Board/CPlayBoardBombRuleDelegate.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Scenes/PlayScene/CPlayLayer.h"

class CPlayBombCBLayer;

namespace engine {
class BitmapFont;
class BitmapFontLabel;
class ColorLayer;
class ControlButton;
class ProgressTimer;
class Sprite;
}  // namespace engine

// Tells the Bomb layer the ends of its timelines: "GameStart" starts the game, "GameOver" and
// "GameNoMoves" lead to the result; any other name is ignored.
class CPlayBombLayerAnimationDelegate : public engine::AnimationDelegate
{
public:
    explicit CPlayBombLayerAnimationDelegate(CPlayBombCBLayer& owner) : m_owner(owner) {}
    void animationSequenceEnded(const std::string& sequenceName) override;

private:
    CPlayBombCBLayer& m_owner;  // the layer owns this delegate
};

// Turns the Bomb rule's reports into the layer's displays.
class CBombPlayRuleDelegate : public CPlayBoardBombRuleDelegate
{
public:
    explicit CBombPlayRuleDelegate(CPlayBombCBLayer& owner) : m_owner(owner) {}

    void ComboReset() override;
    void UpdateComboCount(int combo) override;
    void UpdateScore(int shownScore) override;
    void NoMoves() override;
    void UpdateMultiple(int multiple) override;
    void RemoveBomb(const engine::Point& point, int score, int count) override;

private:
    CPlayBombCBLayer& m_owner;  // the layer owns this delegate
};

// The play layer of the Bomb scene (tag 1 of scene 6, from "PlayBomb.ccbi"): the common play protocol
// with the Bomb row of the mode table, plus
//   - up to three item slots (buttons 11 to 13) filled in order from the equip slots, each with a radial
//     cool-down that stands still while the game is paused;
//   - the score multiplier after a removal with bombs, and a floating score at every removed bomb
//     (labels pooled ten at a time, never freed before the layer);
//   - the new-block colours from the equipped items (item 8 takes colour 2 away, item 9 colour 3);
//   - the challenge window (mode 3), shown before the start; its OK starts the game.
// Once the rule's explosion chain has locked the board, input and the item slots stay off through any
// pause and resume; the pause button stays usable.
class CPlayBombCBLayer : public CPlayLayer
{
public:
    // One item slot.
    struct stBombItemInfo
    {
        engine::ControlButton* pButton = nullptr;  // borrowed: nodes 11 to 13 of the layer
        engine::Sprite* pIcon = nullptr;           // borrowed: nodes 14 to 16; hidden while empty
        engine::Sprite* pGauge = nullptr;          // borrowed: nodes 17 to 19; drawn through the timer
        engine::ProgressTimer* pTimer = nullptr;   // borrowed: a child of the layer
        float fCoolTime = 0.0f;
        int nItemID = 0;
        bool bReady = false;
    };
    // One pooled bomb-score label.
    struct stBombRemoveLabelInfo
    {
        engine::BitmapFontLabel* pLabel = nullptr;  // borrowed: a child of the layer
        bool bUse = false;
    };

    static const stModeInfo kModeInfo;
    static constexpr int kColorCount = 2;
    static constexpr int kSlotCount = 3;
    static constexpr int kLabelPoolGrowth = 10;
    static constexpr int kFirstSlotTag = 11;
    static constexpr int kMultipleTag = 10;
    static constexpr const char* kTimelineNoMoves = "GameNoMoves";

    CPlayBombCBLayer();
    ~CPlayBombCBLayer() override;

    const char* kindName() const override { return "CPlayBombCBLayer"; }

    // ---- scene-file roles
    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;
    std::span<const char* const> BoundMemberNames() const override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    // Makes the animation delegate and hands it to the manager.
    void SetAnimationManagerImpl(engine::AnimationManager* manager) override;
    // Deletes the animation delegate (the manager was let go before).
    void onExitImpl() override;

    // ---- the play layer's operations
    // The flash of the fever-effect sprite and the sound, each after 0.2 s.
    void PlayEffectAction(int sound) override;
    void GameOver() override;
    void NoMoves() override;
    // The pause button and the item slots.
    void SetEnableButtons(bool enable) override;
    void ShowGameOverInfoImpl() override;
    void SetPauseImpl(bool pause) override;
    void Update(float dt) override;
    // A return from the background rebuilds the opponent photo.
    void SetBackground(bool background) override;

    // ---- the Bomb displays
    void SetEnableBombItemSlot(bool enable);
    void UpdateMultiple(int multiple);
    void RemoveBomb(const engine::Point& point, int score, int count);

    void _btSelectItem(engine::RefCounted* sender, engine::ControlEvent event);

    // Read by the tests and the benchmark.
    const std::vector<std::unique_ptr<stBombItemInfo>>& GetItemSlots() const { return m_vecItemSlot; }
    const std::vector<std::unique_ptr<stBombRemoveLabelInfo>>& GetRemoveLabels() const
    {
        return m_vecRemoveLabel;
    }
    const std::vector<int>& GetNewBlockColours() const { return m_vecNewBlockColours; }
    // The cool-down seconds of an item id.
    static float CoolTimeOfItem(int itemId);

    engine::ControlButton* m_pMenuCtrlBt = nullptr;  // retained; bound only
    engine::ColorLayer* m_pRedLayer = nullptr;       // retained
    engine::Sprite* m_pFeverEffect = nullptr;        // retained

private:
    bool IsBoardLocked() const;
    void PlaceItems();
    void StartCoolTimes();
    void ReEnableSlot(stBombItemInfo& slot);
    stBombRemoveLabelInfo* TakeRemoveLabel();
    stBombRemoveLabelInfo* GrowRemoveLabels();
    // A hidden label out of the tree, retained by its record.
    static std::unique_ptr<stBombRemoveLabelInfo> MakeRemoveLabel();
    void StockRemoveLabels();
    void StopRedLayer();

    std::unique_ptr<CPlayBombLayerAnimationDelegate> m_pAnimationDelegate;  // owned
    std::unique_ptr<CBombPlayRuleDelegate> m_pRuleDelegate;                 // owned
    std::vector<std::unique_ptr<stBombRemoveLabelInfo>> m_vecRemoveLabel;   // owned: the label pool
    // Owned, each label retained: made at load, moved into the pool as it grows.
    std::vector<std::unique_ptr<stBombRemoveLabelInfo>> m_vecStockRemoveLabel;
    // Retained: the multiplier's fonts for x2, x3 and x4 or more, held from load.
    std::array<engine::BitmapFont*, 3> m_arrMultipleFont{};
    std::vector<std::unique_ptr<stBombItemInfo>> m_vecItemSlot;             // owned: three after loading
    std::vector<stBombItemInfo*> m_vecCoolTimeToStart;                      // borrowed from the slots
    std::vector<int> m_vecNewBlockColours;
    float m_fItemIconScale = 1.0f;
    bool m_bSlotsEnabled = false;  // the slots' last SetEnableBombItemSlot
};

// The Bomb layer's loader, registered under "CPlayBombCBLayer".
class CPlayBombCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
