/*
 * Drives the scene manager through scene changes and compares the id and scene it names with what
 * the director is really running. The two can differ on purpose: the manager moves on at the call,
 * while the director needs frames to finish a fade. Time passes only through explicit steps, so
 * each check is tied to an exact frame count. The manager and the director are shared objects, and
 * the first test requires them to start with no scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "TempStorageFolders.h"

namespace {

// Thirty of these steps add up to the 0.5 s fade, so the 31 frames stepped after a switch end just
// past it.
constexpr float kFrame = 1.0f / 60;

// The game's own content, with a throw-away writable folder.
class SceneManagerTest : public TempStorageFolders
{
protected:
    void SetUp() override
    {
        // The base goes first so that the resource root and folder set after it have the last
        // word.
        TempStorageFolders::SetUp();
        engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
        engine::FileUtils::shared().setResourceFolder("iphone");
    }

    static CSceneManager& Manager() { return *CSingleton<CSceneManager>::GetSingleton(); }
    static engine::Director& Director() { return engine::Director::shared(); }
    static void Step(const int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Director().stepFrame(kFrame);
        }
    }
    // Returning a std::string makes the checks compare text, not pointers; with no running scene
    // the result is "none".
    static std::string RunningKind()
    {
        return Director().runningScene() != nullptr ? Director().runningScene()->kindName() : "none";
    }
};

TEST_F(SceneManagerTest, FirstSceneRunsAtOnceWithoutAFade)
{
    // No scene id used in these tests is -1, so the first request cannot pass for a repeat of the
    // current scene.
    EXPECT_EQ(Manager().m_nCurSceneID, -1);
    EXPECT_EQ(Manager().m_pCurScene, nullptr);
    Manager().ChangeScene(CSceneManager::eSCENE_ID_LOGO);
    EXPECT_EQ(Manager().m_nCurSceneID, 1);
    ASSERT_NE(Manager().m_pCurScene, nullptr);
    EXPECT_EQ(Director().runningScene(), Manager().m_pCurScene);
    EXPECT_TRUE(Manager().m_pCurScene->isRunning());
    EXPECT_FALSE(Director().isFading());
    EXPECT_EQ(RunningKind(), "CLogoScene");
}

// The manager names the new scene at the call; the director fades for 0.5 s through black: the new scene
// enters in the first frame, is on screen from frame 16 and the old one leaves in frame 31.
TEST_F(SceneManagerTest, LaterSwitchFadesThroughBlackWhileTheManagerAlreadyNamesTheNewScene)
{
    Manager().ChangeScene(CSceneManager::eSCENE_ID_LOGO);
    CGameScene* const logo = Manager().m_pCurScene;
    Manager().ChangeScene(CSceneManager::eSCENE_ID_LOGIN);
    CGameScene* const login = Manager().m_pCurScene;
    EXPECT_EQ(Manager().m_nCurSceneID, 2);
    EXPECT_STREQ(login->kindName(), "CLoginScene");
    EXPECT_EQ(Director().runningScene(), logo);
    EXPECT_TRUE(Director().isFading());
    EXPECT_FALSE(login->isRunning());

    Step(1);
    EXPECT_TRUE(login->isRunning());
    EXPECT_EQ(Director().fadeColor(), (engine::Color3{0, 0, 0}));
    // Frames so far: 1 + 14 = 15, the last one that still shows the old scene.
    Step(14);
    EXPECT_EQ(Director().runningScene(), logo);
    Step(1);
    EXPECT_EQ(Director().runningScene(), login);
    // This makes 16 + 14 = 30 frames, and the fade still counts as running; the next frame ends
    // it.
    Step(14);
    EXPECT_TRUE(Director().isFading());
    Step(1);
    EXPECT_FALSE(Director().isFading());
}

TEST_F(SceneManagerTest, EachIdBuildsItsSceneAndOtherIdsChangeNothing)
{
    const struct
    {
        int id;
        const char* kind;
    } scenes[] = {{1, "CLogoScene"},
                  {2, "CLoginScene"},
                  {3, "CMenuScene"},
                  {5, "CPlayBlitzScene"},
                  {6, "CPlayBombScene"}};
    for (const auto& expected : scenes) {
        Manager().ChangeScene(expected.id);
        ASSERT_NE(Manager().m_pCurScene, nullptr);
        EXPECT_STREQ(Manager().m_pCurScene->kindName(), expected.kind);
        EXPECT_EQ(Manager().m_nCurSceneID, expected.id);
        // Lets the fade finish, so the next id is requested from a settled director.
        Step(31);
        EXPECT_EQ(Director().runningScene(), Manager().m_pCurScene);
    }
    CGameScene* const bomb = Manager().m_pCurScene;
    // Ids outside the table, including the gap at 4: no scene is built, the current one stays and
    // no fade starts.
    for (const int id : {0, 4, 7, -1}) {
        Manager().ChangeScene(id);
        EXPECT_EQ(Manager().m_nCurSceneID, 6) << id;
        EXPECT_EQ(Manager().m_pCurScene, bomb) << id;
        EXPECT_EQ(Manager().GetChangeScene(id), nullptr) << id;
        EXPECT_FALSE(Director().isFading()) << id;
    }
}

TEST_F(SceneManagerTest, EverySwitchUnloadsTheSheetsAndTheNewSceneLoadsItsOwn)
{
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    Manager().ChangeScene(CSceneManager::eSCENE_ID_PLAY_BLITZ);
    EXPECT_TRUE(frames.isSheetLoaded("Play.plist"));
    EXPECT_TRUE(frames.isSheetLoaded("PlayUI.plist"));
    EXPECT_TRUE(frames.isSheetLoaded("ItemIcon.plist"));

    // The current id again: nothing is unloaded.
    Manager().ChangeScene(CSceneManager::eSCENE_ID_PLAY_BLITZ);
    EXPECT_TRUE(frames.isSheetLoaded("Play.plist"));

    Manager().ChangeScene(CSceneManager::eSCENE_ID_MENU);
    // Unloading happens inside the call, but the new scene loads its sheets on entering, which
    // waits for the first fade frame. Between the two the cache is empty.
    EXPECT_EQ(frames.frameCount(), 0u);
    Step(1);
    EXPECT_TRUE(frames.isSheetLoaded("Menu.plist"));
    EXPECT_TRUE(frames.isSheetLoaded("TopInfo.plist"));
    EXPECT_FALSE(frames.isSheetLoaded("Play.plist"));
}

// A second name for the same id is ignored, and an id without a name gives an empty string.
TEST_F(SceneManagerTest, AnimationNamesKeepTheFirstRegistration)
{
    Manager().AddAnimationID(100, "idle");
    Manager().AddAnimationID(100, "other");
    EXPECT_EQ(Manager().GetAnimationIDName(100), "idle");
    EXPECT_EQ(Manager().GetAnimationIDName(7), "");
}

}  // namespace
