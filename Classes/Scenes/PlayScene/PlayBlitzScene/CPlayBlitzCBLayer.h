#pragma once

#include <array>
#include <memory>
#include <string>

#include "Board/CPlayBoardBlitzRuleDelegate.h"
#include "Engine/base/Geometry.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Scenes/PlayScene/CPlayLayer.h"

class CMaskNode;
class CPlayBlitzCBLayer;

namespace engine {
class BitmapFontLabel;
class ColorLayer;
class ControlButton;
class ParticleSystem;
class Sprite;
}  // namespace engine

// Tells the Blitz layer the ends of its timelines: "GameStart" starts the game, "GameOver" leads to the
// result; any other name is ignored.
class CPlayBlitzLayerAnimationDelegate : public engine::AnimationDelegate
{
public:
    explicit CPlayBlitzLayerAnimationDelegate(CPlayBlitzCBLayer& owner) : m_owner(owner) {}
    void animationSequenceEnded(const std::string& sequenceName) override;

private:
    CPlayBlitzCBLayer& m_owner;  // the layer owns this delegate
};

// Turns the Blitz rule's reports into the layer's displays.
class CBlitzPlayRuleDelegate : public CPlayBoardBlitzRuleDelegate
{
public:
    explicit CBlitzPlayRuleDelegate(CPlayBlitzCBLayer& owner) : m_owner(owner) {}

    void ComboReset() override;
    void UpdateComboCount(int combo) override;
    void UpdateScore(int shownScore) override;
    void NoMoves() override;
    void UpgradeFever(int level) override;
    void UpdateFeverGage(int level, int gauge, int step) override;
    void MaxFever(int level) override;
    void ResetFeverMode() override;
    void StartFever(int step) override;
    void MaxFeverCountdown(float fraction) override;

private:
    CPlayBlitzCBLayer& m_owner;  // the layer owns this delegate
};

// The play layer of the Blitz scene (tag 1 of scene 5, from "PlayBlitz.ccbi"): the common play protocol
// with the Blitz row of the mode table, plus
//   - the clock: the time bar (through a mask node) and the whole seconds left, a red blink in the last
//     five seconds, GameOver() at 0, and new blocks in 4 colours from 40 s left and 5 from 15 s;
//   - the fever: three gauges through mask nodes, edge particles, a flash, the "FeverN" timelines and
//     the fever figure's idle or fever motion;
//   - the remix button, which pulses while no move is left (the game goes on);
//   - the challenge window (mode 2), shown before the start; its OK starts the game.
// The masks live in graphics memory: after a return from the background they are rebuilt on the next
// frame, before the clock moves.
class CPlayBlitzCBLayer : public CPlayLayer
{
public:
    static const stModeInfo kModeInfo;
    static constexpr int kStartColorCount = 3;
    static constexpr int kMaxColorCount = 5;
    static constexpr int kFeverGaugeCount = 3;
    static constexpr int kRemixPulseTag = 0x52454d;  // the remix button's one pulse
    static constexpr int kWarningSeconds = 4;        // the whole part of the time left that starts the blink

    enum eTAG : int
    {
        eTAG_FEVER_GAUGE_0 = 10,
        eTAG_FEVER_FRONT = 11,
        eTAG_FEVER_MASK = 12,
        eTAG_FEVER_FIGURE = 13,
        eTAG_TIME_BAR = 14,
        eTAG_TIME_FRONT = 15,
        eTAG_TIME_MASK = 16,
        eTAG_PARTICLES = 17,
        eTAG_FEVER_GAUGE_1 = 18,
        eTAG_FEVER_GAUGE_2 = 19,
        eTAG_FRONT_0 = 20,
        eTAG_FRONT_1 = 21,
        eTAG_FRONT_2 = 22,
        eTAG_FIGURE_LIGHT = 10,  // child of the fever figure
    };

    CPlayBlitzCBLayer();
    ~CPlayBlitzCBLayer() override;

    const char* kindName() const override { return "CPlayBlitzCBLayer"; }

    // ---- scene-file roles
    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;
    std::span<const char* const> BoundMemberNames() const override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    // Makes the animation delegate and hands it to the manager.
    void SetAnimationManagerImpl(engine::AnimationManager* manager) override;
    // Deletes the animation delegate (the manager was let go before).
    void onExitImpl() override;

    // ---- the play layer's operations
    // The flash of the fever-effect sprite, with the sound at once (none for 0).
    void PlayEffectAction(int sound) override;
    // Clears the board's pending hint, then remixes.
    void RemixBlocks() override;
    void GameOver() override;
    void ModeUpdate(float dt) override;
    void ShowGameOverInfoImpl() override;
    // The remix button pulses until pressed; a repeat restarts the one pulse. The game goes on.
    void NoMoves() override;
    void Update(float dt) override;
    // A return from the background rebuilds the masks and the opponent photo.
    void SetBackground(bool background) override;

    // ---- the fever display
    void UpgradeFever(int level);
    void UpdateFeverGage(int level, int gauge, int step);
    void MaxFever(int level);
    void ResetFeverMode();
    void StartFever(int step);
    void MaxFeverCountdown(float fraction);
    // Gauge 0 to 2 := value (its horizontal scale), redrawn; other indices are ignored.
    void SetFeverGauge(int index, float value);
    float GetFeverGauge(int index) const;

    // Read by the tests and the benchmark.
    float GetTotalTime() const { return m_fTotalTime; }
    float GetRemainTime() const { return m_fRemainTime; }
    int GetFeverLook() const { return m_nFeverLook; }
    int GetFeverSoundsLeft() const { return m_nFeverSoundsLeft; }
    bool AreMasksReady() const { return m_bMasksReady; }
    CMaskNode* GetTimeMask() const { return m_pTimeMask; }
    CMaskNode* GetFeverMask(int index) const;
    engine::Sprite* GetTimeBar() const { return m_pTimeBar; }
    engine::ParticleSystem* GetFeverParticle(int index) const;

    int m_nColorCount = kStartColorCount;

    engine::Sprite* m_pTimeBar = nullptr;             // retained; also the kept node 14
    engine::BitmapFontLabel* m_pTimeLabel = nullptr;  // retained
    engine::ControlButton* m_pMenuCtrlBt = nullptr;   // retained; bound only
    engine::ColorLayer* m_pRedLayer = nullptr;        // retained
    engine::Sprite* m_pFeverEffect = nullptr;         // retained

private:
    void BuildFeverMasks();
    void BuildTimeMask();
    void RunClock(float dt);
    void SetFeverLook(int level);
    void ForgetParticles();
    void ReorderChildByTag(int tag, int zOrder);
    // The kept node of a tag, taken out of the tree; null (logged) when missing.
    engine::Sprite* TakeOutSprite(int tag);

    std::array<CMaskNode*, kFeverGaugeCount> m_arrFeverMask{};        // borrowed: children of this layer
    CMaskNode* m_pTimeMask = nullptr;                                 // borrowed: a child of this layer
    std::array<engine::Sprite*, kFeverGaugeCount> m_arrFeverGauge{};  // retained, out of the tree
    std::array<float, kFeverGaugeCount> m_arrFeverValue{};
    engine::Sprite* m_pFeverMaskSprite = nullptr;                            // retained, out of the tree
    engine::Sprite* m_pTimeMaskSprite = nullptr;                             // retained, out of the tree
    std::unique_ptr<CPlayBlitzLayerAnimationDelegate> m_pAnimationDelegate;  // owned
    std::array<engine::ParticleSystem*, 4> m_arrFeverParticle{};             // retained while shown
    std::unique_ptr<CBlitzPlayRuleDelegate> m_pRuleDelegate;                 // owned

    float m_fFullBarScale = 1.0f;
    float m_fTotalTime = 60.0f;
    float m_fRemainTime = 60.0f;
    float m_fSecondTimer = 0.0f;
    bool m_bWarningStarted = false;
    engine::Point m_ptFeverHome;
    int m_nFeverLook = 0;  // 0 no idle motion yet, 1 idle, 2 fever
    int m_nFeverSoundsLeft = 0;
    float m_fFeverSoundTimer = 0.0f;
    bool m_bMasksReady = true;
};

// The Blitz layer's loader, registered under "CPlayBlitzCBLayer".
class CPlayBlitzCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
