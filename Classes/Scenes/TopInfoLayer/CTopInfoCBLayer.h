#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

namespace engine {
class BitmapFontLabel;
class Sprite;
}  // namespace engine

class CMaskNode;

// The strip at the top of the menu and of both play scenes: the player's coins, level and experience, and
// the coin-charge button. New values do not jump in: a coin change is counted over half a second and the
// experience bar runs forward 0.6 of a level per second, raising the level number as it passes each
// boundary.
//
// Built from "TopInfo.ccbi" as layer tag 3 (z-order 20). The file's members: the labels "m_pCoinLabel",
// "m_pLevelLabel", "m_pExpRateLabel" (bitmap-font labels), the sprites "m_pExpBarBack", "m_pExpBar" (its
// horizontal scale in the file is a full bar) and "m_pExpMask", all three direct children of the root and
// taken out of the tree at load; tag 10 the coin-charge button ("_btCoinCharge"); tags 11 and 12
// decorations that stay above the bar. The bar is drawn through two mask nodes built on the first frame
// and again on the first frame after the graphics context came back.
class CTopInfoCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_COIN_CHARGE = 10,
        eTAG_DECORATION_UPPER = 11,
        eTAG_DECORATION_LOWER = 12,
    };

    static constexpr float kExpBarLevelsPerSecond = 0.6f;
    static constexpr int kMaxLevel = 99;

    CTopInfoCBLayer() = default;
    ~CTopInfoCBLayer() override;

    const char* kindName() const override { return "CTopInfoCBLayer"; }

    // The current scene's layer tag 3 when it is a top bar, else none. For the credits that reach the bar
    // from outside any screen (billing, rewards); a screen of a scene takes its own scene's tag 3.
    static CTopInfoCBLayer* OfCurrentScene();

    // Counts the coin label from `from` to `from + delta` over half a second, starting with the next
    // frame; a change of 0 starts nothing. Callers pass the change they actually applied (what
    // CUserDataManager::AddCoin returned), so the label ends on the stored coins.
    void UpdateCoinLabel(int from, int delta);
    // Runs the bar from `fromRate` within `oldLevel` by `amount` levels to `toRate` within `newLevel`.
    // Nothing at an old level of 99; an amount of 0 or less starts no animation.
    void UpdateExpBar(int oldLevel, int newLevel, float fromRate, float amount, float toRate);
    // Shows the player's present level and progress at once ("MAX" and a full bar at level 99).
    void UpdateExpBar();
    // Builds (or rebuilds) the two mask nodes, then UpdateExpBar().
    void CreateExpBar();
    // One experience value on the bar and the labels: the whole part counts levels above the start level.
    void SetExpBarAndLabel(float value);
    // The level number; at 99 the rate label reads "MAX".
    void SetLevelLable(int level);
    // The coins with thousands commas.
    void SetCoinLabel(int coins);

    // Only in the menu scene: opens the coin shop (view 9), remembering the view for Back.
    void _btCoinCharge(engine::RefCounted* sender, engine::ControlEvent event);

    // The per-frame step: experience, then coins, then the bar's rebuild when due.
    void Update(float dt) override;
    // Coming back (false) rebuilds the bar on the next frame; going away does nothing.
    void SetBackground(bool background) override;
    // The coin-charge button follows the layer; the counts go on whatever the state.
    void SetEnableImpl(bool enable) override;

    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;

    std::span<const char* const> BoundMemberNames() const override;
    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // For the tests and the screens that read what is shown.
    int GetShownCoins() const { return m_nShowCoin; }
    bool IsExpBarBuilt() const { return m_bCreateExpBar; }
    CMaskNode* GetExpBarMask() const { return m_pExpBarMaskNode; }
    CMaskNode* GetExpBarBackMask() const { return m_pExpBarBackMaskNode; }
    float GetFullBarScale() const { return m_fExpBarFullScale; }

    engine::BitmapFontLabel* m_pCoinLabel = nullptr;     // retained
    engine::BitmapFontLabel* m_pLevelLabel = nullptr;    // retained
    engine::BitmapFontLabel* m_pExpRateLabel = nullptr;  // retained
    engine::Sprite* m_pExpBarBack = nullptr;             // retained; out of the tree after load
    engine::Sprite* m_pExpBar = nullptr;                 // retained; out of the tree after load
    engine::Sprite* m_pExpMask = nullptr;                // retained; out of the tree after load

private:
    static void SetLabel(engine::BitmapFontLabel* label, const char* text);

    CMaskNode* m_pExpBarMaskNode = nullptr;      // borrowed: a child of this layer, or null
    CMaskNode* m_pExpBarBackMaskNode = nullptr;  // borrowed: a child of this layer, or null
    float m_fRemainExp = 0.0f;                   // still to show of the running experience animation
    float m_fExpBarFullScale = 0.0f;
    float m_fShowExp = 0.0f;
    float m_fTargetExp = 0.0f;
    int m_nStartLevel = 0;
    int m_nEndLevel = 0;
    int m_nShowCoin = 0;
    int m_nRemainCoin = 0;  // absolute coin change still to count; 0 when none runs
    int m_nFinalCoin = 0;
    bool m_bCoinUp = true;
    float m_fCoinSpeed = 0.0f;  // coins per second
    bool m_bCreateExpBar = false;
};

// The top bar's loader, registered under "CTopInfoCBLayer".
class CTopInfoCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
