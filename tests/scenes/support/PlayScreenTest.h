#pragma once

// Play scenes entered for real (through the scene manager, their own files and loaders) or as a test
// scene whose play layer counts its result steps; the board played by the board tests' test player
// through the engine's touch dispatch.

#include <ostream>
#include <string>

#include "Scenes/PlayScene/CPlayLayer.h"
#include "Scenes/PlayScene/CPlayScene.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzScene.h"
#include "Scenes/PlayScene/PlayBombScene/CPlayBombCBLayer.h"
#include "Scenes/PlayScene/PlayBombScene/CPlayBombScene.h"
#include "board/support/TestPlayer.h"
#include "scenes/support/ScreenTest.h"

class CChallengeCBNode;
class CPauseCBLayer;
class CTopInfoCBLayer;
class CTutorialCBLayer;

namespace engine {
class ControlButton;
}

namespace screens_test {

struct PlayMode
{
    const char* name;
    int sceneId;
    int playMode;
    int tutorialId;
    bool bomb;
};
inline void PrintTo(const PlayMode& mode, std::ostream* out)
{
    *out << mode.name;
}
inline constexpr PlayMode kBlitz{"Blitz", 5, 2, 12, false};
inline constexpr PlayMode kBomb{"Bomb", 6, 4, 13, true};

// A mode layer that counts its result steps.
template <class Layer>
class CCountingPlayLayer : public Layer
{
public:
    void ShowGameOverInfoImpl() override { ++m_nGameOverInfo; }
    int m_nGameOverInfo = 0;
};

template <class Layer>
class CCountingPlayLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/) override
    {
        return engine::createAutoreleased<CCountingPlayLayer<Layer>>();
    }
};

// The real scenes with the counting play layer under the mode's class name.
class CCountingBlitzScene : public CPlayBlitzScene
{
protected:
    void AddPlayLayerLoaders(engine::NodeLoaderLibrary* library) const override;
};
class CCountingBombScene : public CPlayBombScene
{
protected:
    void AddPlayLayerLoaders(engine::NodeLoaderLibrary* library) const override;
};

class PlayScreenTest : public ScreenTest
{
protected:
    void SetUp() override;

    // The mode's scene through CSceneManager::ChangeScene, with the play tutorial marked done or not; with
    // it done, the challenge window's OK is pressed, so the start animation runs.
    CPlayScene* EnterPlay(const PlayMode& mode, bool tutorialDone = true);
    // The same with the counting play layer, made as the scene manager makes a scene.
    CPlayScene* EnterCountingPlay(const PlayMode& mode, bool tutorialDone = true);
    // The scene entered with the tutorial done and the challenge window still up.
    CPlayScene* EnterPlayAtChallenge(const PlayMode& mode);
    CPlayScene* EnterCountingPlayAtChallenge(const PlayMode& mode);
    // Presses OK when the window is up and nothing covers it.
    void PassChallenge();
    // Steps until the play layer's game has started, pressing the challenge window's OK when it is up and
    // nothing covers it; false when the game has not started within 3 s.
    bool StepUntilStarted();
    // The challenge window of the play layer, and its OK button (node 1/6), or null.
    CChallengeCBNode* Challenge() const;
    engine::ControlButton* ChallengeOK() const;
    // Taps OK through the touch dispatch.
    void PressChallengeOK();
    // The frames after which a float timer summed frame by frame first exceeds `seconds`.
    static int FramesUntilAbove(float seconds, float dt = kDt);

    CPlayScene* Scene() const;
    CPlayLayer* Play() const;
    CPlayBoard* Board() const;
    CPauseCBLayer* Pause() const;
    CTopInfoCBLayer* TopInfo() const;
    CTutorialCBLayer* Tutorial() const;
    int GameOverInfoCount() const;

    // A tap at the button's centre through the touch dispatch.
    void TapButton(const engine::ControlButton* button);
    // What the application tells the current scene when the app leaves and when it comes back.
    static void GoToBackground();
    static void ComeBack();

    // Drags the longest chain the player finds (3 to 8 blocks); false when there is none.
    bool PlayAChain();
    board_test::TestPlayer& Player() { return m_player; }

private:
    CPlayScene* EnterCountingPlayAtChallenge(const PlayMode& mode, bool tutorialDone);
    void PrepareMode(const PlayMode& mode, bool tutorialDone) const;

    board_test::TestPlayer m_player{
        [this] { return Board(); },
        {[this](const engine::Point& p) { Began(p); }, [this](const engine::Point& p) { Moved(p); },
         [this](const engine::Point& p) { Ended(p); }}};
};

}  // namespace screens_test
