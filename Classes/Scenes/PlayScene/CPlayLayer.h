#pragma once

#include <cstddef>
#include <string>

#include "Engine/scene/Node.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

namespace engine {
class BitmapFontLabel;
class ControlButton;
}  // namespace engine

class CChallengeCBNode;
class CPlayBoard;

// The play scene file's node that holds the board: it makes the board when loading has finished, with the
// rule of the current play mode. A board whose init() fails (no Blitz or Bomb mode set) is not kept: the
// node then stays without a board.
class CPlayCBNode : public engine::Node, public engine::NodeLoadedListener
{
public:
    // Autoreleased; none when init() fails (it never does).
    static CPlayCBNode* create();

    const char* kindName() const override { return "CPlayCBNode"; }
    bool init() override { return true; }
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    CPlayBoard* GetPlayBoard() const { return m_pPlayBoard; }

private:
    CPlayBoard* m_pPlayBoard = nullptr;  // borrowed: a child of this node, or null
};

// The play node's loader, registered under "CPlayCBNode".
class CPlayCBNodeLoader : public engine::NodeLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};

// The base of the two play layers, the heads-up displays over the board. It carries, once for both modes,
// the whole protocol of a game:
//
//   enabled (view 10): keypad off, paused; the play tutorial when it was never completed, else the
//     challenge (while it has a target) or straight the start animation
//   start animation: the board builds its blocks, timeline "GameStart" runs, buttons off, no input; the
//     start sounds 7 and 6 play at 0.6 s and 1.6 s of unpaused time
//   "GameStart" ended -> GameStart(): started, input, buttons and keypad on, the board's hint fields set
//   game over: input off, buttons off, the board paused where the mode says so, the end timeline runs and
//     the end sound plays after the mode's delay; the timeline's end -> ShowGameOverInfo()
//
// The start happens once: a second PlayChallengeAnimation() or PlayStartAnimation() does nothing. Input,
// buttons and keypad only ever come on with a resume or with GameStart() while the game is not held (no
// pause layer, no tutorial over it): a GameStart() under the pause layer only arms the game, and the
// player's Continue resumes it.
//
// A mode gives its row of the mode table as data (stModeInfo) and overrides the seams below: its own
// buttons (SetEnableButtons), whether the challenge has a target, its per-frame work, what follows a new
// score, the result step and what no moves means. The Bomb rule reaches the layer through the board's
// owner pointer: it clears m_bInputEnable when its explosion chain begins and calls GameOver() after it.
//
// Every member and the board may be missing (a file without them, a board whose init() failed): a missing
// one is logged once at load and its feature skipped.
class CPlayLayer : public CGameLayer
{
public:
    // The mode's row of the mode table.
    struct stModeInfo
    {
        float fBoardOriginY = 68.0f;          // handed to CreateBlocks
        bool bPauseBoardDuringStart = false;  // the board stands still until GameStart()
        bool bPauseBoardAtEnd = false;        // GameOver() first pauses the board
        int nHintEnable = 1;                  // the board's hint fields at GameStart()
        bool bHintPending = true;
        bool bClearHintOnTouch = false;  // every touch first disarms the board's hint, even without input
        int nEndSoundID = 8;             // played once the game-over timer passes the delay
        float fEndSoundDelay = 0.11f;
        int nTutorialID = 12;  // the mode's play tutorial
        // The end of NoMoves(); none: no moves does not end the game.
        const char* szNoMovesTimeline = nullptr;
    };

    static constexpr const char* kTimelineStart = "GameStart";
    static constexpr const char* kTimelineGameOver = "GameOver";
    static constexpr const char* kTimelineChallenge = "Challenge";
    static constexpr int kComboLabelZOrder = 100;
    static constexpr float kStartSoundReadySeconds = 0.6f;
    static constexpr float kStartSoundGoSeconds = 1.6f;
    static constexpr int kStartSoundReady = 7;
    static constexpr int kStartSoundGo = 6;
    static constexpr int kLevelUpCoins = 100;

    // The default row is Blitz's; the board's tests use a bare layer as the board's owner.
    CPlayLayer();
    explicit CPlayLayer(const stModeInfo& mode);
    ~CPlayLayer() override;

    const char* kindName() const override { return "CPlayLayer"; }

    // ---- engine keys and scene-file roles
    // Back and Menu pause the game while the pause button is enabled, else nothing.
    void backKeyPressed() override;
    void menuKeyPressed() override;
    // "_btPause", "_btRemix" and "_btChallengeOK"; the mode layers extend the list.
    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    // "m_pPlayCBNode", "m_pScoreLabel", "m_pComboLabel", "m_pRemixCtrlBt", "m_pPauseCtrlBt",
    // "m_pChallengeNode".
    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;
    // Schedules Update, switches touches on, score "0", combo label transparent at z-order 100.
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // ---- the play layer's own operations
    virtual void PlayEffectAction(int sound) { (void)sound; }
    virtual void RemixBlocks() {}
    virtual void UpdatedScore() {}
    virtual void UpdateNowScore(int score) { (void)score; }
    // The end of "GameStart" (see the class comment).
    virtual void GameStart();
    // The game has ended: input off, buttons off, the end timeline. Once only.
    virtual void GameOver();

    // ---- the seams of the modes
    // Base: the pause button and, when bound, the remix button.
    virtual void SetEnableButtons(bool enable);
    // Whether the challenge window has a target to show before the start: a bound, active window.
    virtual bool HasChallengeTarget() const;
    // The mode's per-frame work in play (unpaused, not over), after the board and the start sounds.
    virtual void ModeUpdate(float dt) { (void)dt; }
    // After the score label shows a new score: the challenge window's gauge and label follow it.
    virtual void OnScore(int score);
    // The result step, run once per game by ShowGameOverInfo(): the modes call ApplyGameResult.
    virtual void ShowGameOverInfoImpl() {}
    // No move is left: ends the game with the mode's no-moves timeline; a mode without one goes on.
    virtual void NoMoves();

    // ---- the protocol's steps
    void PlayChallengeAnimation();
    void PlayStartAnimation();
    // After the end timeline: ShowGameOverInfoImpl(), at most once per game and only after game over.
    void ShowGameOverInfo();
    // The result step both modes share, given the mode's week best before the game: the game-over view,
    // experience and coins credited, bests updated, the top bar counted up, the game-over layer told,
    // the record saved, the scene told, the new best posted and the week total reported. Without a
    // game-over layer the scene moves on at once.
    void ApplyGameResult(int previousWeekBest);
    // A combo of 2 or more flies up from the last removal, growing with the count up to 1.2.
    void UpdateComboLabel(int count);
    // The score with thousands commas, then OnScore.
    void UpdateScoreLabel(int score);
    // An action callback: plays the effect whose id is `data`, none for 0.
    void PlaySound(engine::Node* node, void* data);
    CPlayBoard* GetPlayBoard() const;
    // A timeline of the layer's file, when the layer holds its animation manager.
    void RunTimeline(const char* name);

    void _btPause(engine::RefCounted* sender, engine::ControlEvent event);
    void _btRemix(engine::RefCounted* sender, engine::ControlEvent event);
    // Closes the challenge window and starts the game; nothing while the pause popup is up, since
    // buttons take touches ahead of layers and OK could be pressed through it.
    void _btChallengeOK(engine::RefCounted* sender, engine::ControlEvent event);

    // ---- CGameLayer
    void Update(float dt) override;
    void TouchBegan(const engine::Point& location) override;
    void TouchMoved(const engine::Point& location) override;
    void TouchEnded(const engine::Point& location) override;
    // Buttons follow the layer; enabling starts the game's start sequence.
    void SetEnableImpl(bool enable) override;
    // Buttons, board and input follow the pause; a resume of a started game switches the keypad on, a
    // resume during the start animation switches nothing on.
    void SetPauseImpl(bool pause) override;

    const stModeInfo& GetModeInfo() const { return m_stMode; }

    CPlayCBNode* m_pPlayCBNode = nullptr;              // retained
    engine::BitmapFontLabel* m_pScoreLabel = nullptr;  // retained
    engine::BitmapFontLabel* m_pComboLabel = nullptr;  // retained
    engine::ControlButton* m_pRemixCtrlBt = nullptr;   // retained; Blitz only
    engine::ControlButton* m_pPauseCtrlBt = nullptr;   // retained
    CChallengeCBNode* m_pChallengeNode = nullptr;      // retained

    // Touches reach the board only while this is true; the Bomb rule clears it at its explosion chain.
    bool m_bInputEnable = true;
    // Set once the game has ended.
    bool m_bGameOver = false;
    // Set by GameStart(); the scene's resume reaches a game only once it has started.
    bool m_bStarted = false;
    // The start animation has begun.
    bool m_bStartAnimation = false;

protected:
    // The end of a game with a timeline of the mode; nothing once game over is set.
    void EndGame(const char* timeline);

private:
    // The play scene holds the game: its pause layer or a tutorial is up over the board.
    bool IsGameHeld() const;
    void StartSounds(float dt);

    stModeInfo m_stMode;
    float m_fTimer = 0.0f;  // the start animation's unpaused time, then the time since game over
    bool m_bReadySoundPlayed = false;
    bool m_bGoSoundPlayed = false;
    bool m_bEndSoundPlayed = false;
    bool m_bGameOverInfoShown = false;
    static constexpr std::size_t kTimelineNameRoom = 64;
    std::string m_strTimeline;  // the name handed to the animation manager by RunTimeline
};
