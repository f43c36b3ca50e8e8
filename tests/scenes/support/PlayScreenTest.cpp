/*
 * Enters play scenes in a chosen mode and drives them through taps, drags and frame steps. The
 * mode and tutorial state are set first, then the scene is entered, then the challenge window is
 * passed if nothing covers it. The accessors look up the current scene afresh at each call and
 * give null when it is not a play scene, so they follow scene changes. The counting scenes differ
 * from the real ones in the loader registered for the play layer.
 */
#include "scenes/support/PlayScreenTest.h"

#include <cstdlib>
#include <vector>

#include "Board/CPlayBoard.h"
#include "Engine/runtime/Director.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTutorialCBLayer.h"
#include "Scenes/PlayScene/CChallengeCBNode.h"
#include "Scenes/PlayScene/PauseLayer/CPauseCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CContentManager.h"
#include "Services/CTutorialManager.h"

namespace screens_test {

namespace {

// Registers under the mode layer's own class name, so the unchanged scene file builds the counting
// layer in its place.
template <class Layer>
void RegisterCounting(engine::NodeLoaderLibrary* const library, const char* const className)
{
    auto* const loader = new CCountingPlayLayerLoader<Layer>();
    library->registerLoader(className, loader);
    loader->release();
}

}  // namespace

void CCountingBlitzScene::AddPlayLayerLoaders(engine::NodeLoaderLibrary* const library) const
{
    RegisterCounting<CPlayBlitzCBLayer>(library, "CPlayBlitzCBLayer");
}

void CCountingBombScene::AddPlayLayerLoaders(engine::NodeLoaderLibrary* const library) const
{
    RegisterCounting<CPlayBombCBLayer>(library, "CPlayBombCBLayer");
}

// The fixed seed makes the drand48 family give the same sequence in every test, so random choices
// drawn from it repeat.
void PlayScreenTest::SetUp()
{
    ScreenTest::SetUp();
    ::srand48(20261227);
}

// Runs before the scene is made, so the scene starts with the mode already set. Passing false
// leaves the tutorial's state as it is; it does not undo a completed one.
void PlayScreenTest::PrepareMode(const PlayMode& mode, const bool tutorialDone) const
{
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = mode.playMode;
    if (tutorialDone) {
        CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(mode.tutorialId, false);
    }
}

CPlayScene* PlayScreenTest::EnterPlay(const PlayMode& mode, const bool tutorialDone)
{
    PrepareMode(mode, tutorialDone);
    auto* const scene = dynamic_cast<CPlayScene*>(EnterScene(mode.sceneId));
    if (tutorialDone) {
        PassChallenge();
    }
    return scene;
}

CPlayScene* PlayScreenTest::EnterPlayAtChallenge(const PlayMode& mode)
{
    PrepareMode(mode, true);
    return dynamic_cast<CPlayScene*>(EnterScene(mode.sceneId));
}

CPlayScene* PlayScreenTest::EnterCountingPlay(const PlayMode& mode, const bool tutorialDone)
{
    CPlayScene* const scene = EnterCountingPlayAtChallenge(mode, tutorialDone);
    if (tutorialDone) {
        PassChallenge();
    }
    return scene;
}

CPlayScene* PlayScreenTest::EnterCountingPlayAtChallenge(const PlayMode& mode)
{
    return EnterCountingPlayAtChallenge(mode, true);
}

// Does nothing unless the button exists, is enabled and visible, and neither a tutorial layer nor
// an enabled pause layer is over it. That lets StepUntilStarted call it on every frame.
void PlayScreenTest::PassChallenge()
{
    const engine::ControlButton* const ok = ChallengeOK();
    const bool covered = Tutorial() != nullptr || (Pause() != nullptr && Pause()->m_bEnable);
    if (ok != nullptr && ok->isEnabled() && ok->isVisibleInTree() && !covered) {
        PressChallengeOK();
    }
}

CPlayScene* PlayScreenTest::EnterCountingPlayAtChallenge(const PlayMode& mode, const bool tutorialDone)
{
    PrepareMode(mode, tutorialDone);
    // As CSceneManager::GetChangeScene, with the counting scene in place of the mode's own.
    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    sprites->RemoveAllSpriteFrames();
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    // The two classes are unrelated pointer types to the conditional operator, so one is cast to
    // the common base and the other converts to it.
    CPlayScene* const scene =
        mode.bomb ? static_cast<CPlayScene*>(new CCountingBombScene()) : new CCountingBlitzScene();
    scenes->m_nCurSceneID = mode.sceneId;
    scenes->m_pCurScene = scene;
    engine::Director::shared().runWithScene(scene);
    scene->release();
    // The director may take some frames to switch scenes, so this steps up to 120 times. The check
    // after it does not stop the test, and the scene is returned either way.
    for (int i = 0; i < 120 && engine::Director::shared().runningScene() != scene; ++i) {
        Step();
    }
    EXPECT_EQ(engine::Director::shared().runningScene(), scene);
    return scene;
}

// The state is checked before each step, and once more at the end so that a start on the 180th
// step still counts.
bool PlayScreenTest::StepUntilStarted()
{
    for (int i = 0; i < 180; ++i) {
        if (Play() != nullptr && Play()->m_bStarted) {
            return true;
        }
        PassChallenge();
        Step();
    }
    return Play() != nullptr && Play()->m_bStarted;
}

// Each mode layer has its own challenge member, so the type is tried in turn. The counting layers
// derive from these two and match as well.
CChallengeCBNode* PlayScreenTest::Challenge() const
{
    if (auto* const blitz = dynamic_cast<CPlayBlitzCBLayer*>(Play())) {
        return blitz->m_pChallengeNode;
    }
    if (auto* const bomb = dynamic_cast<CPlayBombCBLayer*>(Play())) {
        return bomb->m_pChallengeNode;
    }
    return nullptr;
}

engine::ControlButton* PlayScreenTest::ChallengeOK() const
{
    const CChallengeCBNode* const challenge = Challenge();
    engine::Node* const window =
        challenge != nullptr ? challenge->childByTag(CChallengeCBNode::eTAG_WINDOW) : nullptr;
    return window != nullptr
               ? dynamic_cast<engine::ControlButton*>(window->childByTag(CChallengeCBNode::eTAG_WINDOW_OK))
               : nullptr;
}

void PlayScreenTest::PressChallengeOK()
{
    TapButton(ChallengeOK());
}

// Adds in float as a frame timer does, so rounding falls the same way, which a division would not
// ensure. The comparison is strict: 0.5 s at 0.25 takes 3 frames, as the second only reaches 0.5.
// A dt of zero or less would never end the loop for a positive time.
int PlayScreenTest::FramesUntilAbove(const float seconds, const float dt)
{
    float timer = 0.0f;
    int frames = 0;
    while (!(timer > seconds)) {
        timer += dt;
        ++frames;
    }
    return frames;
}

CPlayScene* PlayScreenTest::Scene() const
{
    return dynamic_cast<CPlayScene*>(CurrentScene());
}

CPlayLayer* PlayScreenTest::Play() const
{
    const CPlayScene* const scene = Scene();
    return scene != nullptr ? scene->GetPlayLayer() : nullptr;
}

CPlayBoard* PlayScreenTest::Board() const
{
    const CPlayLayer* const play = Play();
    return play != nullptr ? play->GetPlayBoard() : nullptr;
}

CPauseCBLayer* PlayScreenTest::Pause() const
{
    return dynamic_cast<CPauseCBLayer*>(LayerOfCurrentScene(CPlayScene::eLAYER_TAG_PAUSE));
}

CTopInfoCBLayer* PlayScreenTest::TopInfo() const
{
    return dynamic_cast<CTopInfoCBLayer*>(LayerOfCurrentScene(CPlayScene::eLAYER_TAG_TOPINFO));
}

CTutorialCBLayer* PlayScreenTest::Tutorial() const
{
    return dynamic_cast<CTutorialCBLayer*>(LayerOfCurrentScene(CGameScene::eLAYER_TAG_TUTORIAL));
}

// Gives -1 when the play layer is not a counting one, which keeps that case apart from a count of
// 0.
int PlayScreenTest::GameOverInfoCount() const
{
    if (const auto* const blitz = dynamic_cast<const CCountingPlayLayer<CPlayBlitzCBLayer>*>(Play())) {
        return blitz->m_nGameOverInfo;
    }
    if (const auto* const bomb = dynamic_cast<const CCountingPlayLayer<CPlayBombCBLayer>*>(Play())) {
        return bomb->m_nGameOverInfo;
    }
    return -1;
}

// A null button fails the test and returns from here only; the caller carries on. The centre is
// taken in the button's own space, then converted, so (20, 10) is the start for a 40 by 20 button.
void PlayScreenTest::TapButton(const engine::ControlButton* const button)
{
    ASSERT_NE(button, nullptr);
    const engine::Point centre = button->convertToWorldSpace(
        {button->contentSize().width * 0.5f, button->contentSize().height * 0.5f});
    Tap(centre);
}

// Sets both the background flag and the pause, which ComeBack clears in the same order; without a
// current scene both do nothing.
void PlayScreenTest::GoToBackground()
{
    if (CGameScene* const scene = CurrentScene()) {
        scene->SetBackground(true);
        scene->SetScenePause(true);
    }
}

void PlayScreenTest::ComeBack()
{
    if (CGameScene* const scene = CurrentScene()) {
        scene->SetBackground(false);
        scene->SetScenePause(false);
    }
}

// True means that a drag was made, not that the board accepted it. The path holds raw block
// pointers, so it is used at once, before another frame can change the board.
bool PlayScreenTest::PlayAChain()
{
    if (Board() == nullptr) {
        return false;
    }
    const std::vector<CBlock*> path = m_player.AnyPath(3, 8);
    if (path.empty()) {
        return false;
    }
    m_player.Drag(path);
    return true;
}

}  // namespace screens_test
