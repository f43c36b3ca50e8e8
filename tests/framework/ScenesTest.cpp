/*
 * Checks how each concrete scene drives its layers for a view id, a pause or a move to the
 * background, and what it loads and plays on entering. The view tests never run the scene: they
 * fill it with recording layers under the tags it looks up, call it directly and compare the
 * shared event log line by line. The entry tests hand a scene to the director and then look at the
 * sheet cache, the music record or the view state. Because the log is shared, clearing it marks
 * where a measured step begins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "SceneTestSupport.h"
#include "Scenes/LoginScene/CLoginScene.h"
#include "Scenes/LogoScene/CLogoScene.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzScene.h"
#include "Scenes/PlayScene/PlayBombScene/CPlayBombScene.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"

namespace {

using Events = std::vector<std::string>;

class ScenesTest : public TempStorageFolders
{
protected:
    void SetUp() override
    {
        TempStorageFolders::SetUp();
        engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
        engine::FileUtils::shared().setResourceFolder("iphone");
        // The log is a static that outlives a test, so lines left by an earlier one would break
        // the exact comparisons.
        EventLog().clear();
    }

    // Takes the scene's first reference; the director holds it from here on.
    static void Run(CGameScene* const scene)
    {
        engine::Director::shared().runWithScene(scene);
        // Must follow runWithScene: released earlier, the scene would lose its only reference and
        // be destroyed before it could run.
        scene->release();
    }

    // Expected log lines for layers being disabled, in tag order as given. Recording layers are
    // named after their tags, so {2, 3} yields "2:SetEnableImpl false", "3:SetEnableImpl false".
    static Events Disables(const std::vector<int>& tags)
    {
        Events events;
        for (const int tag : tags) {
            events.push_back(std::to_string(tag) + ":SetEnableImpl false");
        }
        return events;
    }
    // Takes the list by value, so one set of disables can serve every case of a table; only the
    // copy grows by the lines for the enabled layers.
    static Events Then(Events events, const std::vector<int>& enabled)
    {
        for (const int tag : enabled) {
            events.push_back(std::to_string(tag) + ":SetEnableImpl true");
        }
        return events;
    }
};

// Both play scenes: how to make one and the file of its play layer.
struct PlayScene
{
    const char* kind;
    // A factory rather than an instance, since each case needs a fresh scene that it releases at
    // its end.
    std::function<CGameScene*()> make;
};
const PlayScene kPlayScenes[] = {
    {"CPlayBlitzScene", [] { return new CPlayBlitzScene(); }},
    {"CPlayBombScene", [] { return new CPlayBombScene(); }},
};

// Layers 2, 3, 4, 5, then 1, then 6 are disabled before the view's layer is enabled; the top bar shows
// only over the game-over layer.
TEST_F(ScenesTest, PlayViewsDisableInTheirOrderThenEnableTheViewsLayer)
{
    const Events disables = Disables({2, 3, 4, 5, 1, 6});
    // View 14 enables no layer, so its expected log is the six disables alone.
    const struct
    {
        int view;
        std::vector<int> enabled;
        bool topBarVisible;
    } cases[] = {{10, {1}, false}, {11, {2}, true}, {12, {5}, false}, {13, {6}, false}, {14, {}, false}};
    for (const PlayScene& play : kPlayScenes) {
        for (const auto& c : cases) {
            CGameScene* const scene = play.make();
            for (int tag = 1; tag <= 6; ++tag) {
                AddTaggedLayer(scene, tag);
            }
            EventLog().clear();
            scene->ViewLayerImpl(c.view);
            // The whole log is compared, so an extra, missing or reordered call fails as well as a
            // wrong layer.
            EXPECT_EQ(EventLog(), Then(disables, c.enabled)) << play.kind << " view " << c.view;
            EXPECT_EQ(scene->GetLayer(3)->isVisible(), c.topBarVisible) << play.kind << " view " << c.view;
            // Being visible and being enabled are separate: view 11 shows layer 3 but leaves it
            // disabled.
            EXPECT_FALSE(scene->GetLayer(3)->m_bEnable);
            // The scene was never given to the director, so the test still owns the first
            // reference and has to drop it.
            scene->release();
        }
    }
}

TEST_F(ScenesTest, PlayPauseOpensThePauseLayerAndOnlyAPauseReachesThePlayLayer)
{
    for (const PlayScene& play : kPlayScenes) {
        CGameScene* const scene = play.make();
        for (int tag = 1; tag <= 6; ++tag) {
            AddTaggedLayer(scene, tag);
        }
        // Starts from the play view, in which layer 1 is enabled; the lines this logs are cleared
        // before the pause is measured.
        scene->ViewLayerImpl(10);
        EventLog().clear();

        scene->SetScenePause(true);
        scene->SetScenePause(false);  // coming back leaves the game paused
        // Both lines come from the pause, layer 4 opening before layer 1 is paused; the return
        // adds nothing.
        EXPECT_EQ(EventLog(), (Events{"4:SetEnableImpl true", "1:SetPauseImpl true"})) << play.kind;
        EventLog().clear();
        scene->SetGamePause(false);
        EXPECT_EQ(EventLog(), (Events{"4:SetEnableImpl false"})) << play.kind;
        // Ending the game pause closes layer 4 but sends nothing to layer 1, which keeps its
        // paused flag.
        EXPECT_TRUE(scene->GetLayer(1)->m_bPause);

        EventLog().clear();
        scene->SetBackground(true);
        EXPECT_EQ(EventLog(), (Events{"1:SetBackground true", "3:SetBackground true"})) << play.kind;
        scene->release();
    }
}

TEST_F(ScenesTest, PlaySceneEnteringLoadsItsSheetsShowsThePlayViewAndStartsThePlayMusic)
{
    CSingleton<CSoundManager>::GetSingleton()->Load();
    // Clearing after the sounds are loaded leaves only the calls made from here on in the record.
    engine::AudioEngine::shared().clearRecord();
    auto* const scene = new CPlayBombScene();
    Run(scene);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    EXPECT_TRUE(frames.isSheetLoaded("Play.plist"));
    EXPECT_TRUE(frames.isSheetLoaded("ItemIcon.plist"));
    EXPECT_TRUE(frames.isSheetLoaded("PlayUI.plist"));
    EXPECT_EQ(scene->m_nCurViewID, 10);
    std::vector<std::string> music;
    for (const auto& event : engine::AudioEngine::shared().record()) {
        if (event.call == engine::AudioEngine::Call::PlayMusic) {
            music.push_back(event.path);
        }
    }
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(music.size(), 1u);
    // A substring match, so the folder and extension of the path do not matter.
    EXPECT_NE(music[0].find("BGM_Play001"), std::string::npos) << music[0];
}

// The view table of the menu: every view but the news popup first disables all thirteen layers in a fixed
// order, then enables its own in the order given.
TEST_F(ScenesTest, MenuViewsFollowTheirTable)
{
    const Events disables = Disables({3, 1, 7, 6, 2, 4, 5, 8, 9, 10, 11, 12, 13});
    // Views 10, 13 and 99 enable nothing. View 7 shows that order counts: after the thirteen
    // disables come 8, then 3.
    const struct
    {
        int view;
        std::vector<int> enabled;
    } cases[] = {{3, {3, 1, 7}}, {4, {3, 1, 6}}, {5, {3, 1, 13}}, {6, {3, 1, 2}}, {7, {8, 3}},
                 {8, {4, 3}},    {9, {5}},       {14, {9}},       {15, {10}},     {16, {3, 11}},
                 {10, {}},       {13, {}},       {99, {}}};
    for (const auto& c : cases) {
        auto* const scene = new CMenuScene();
        for (int tag = 1; tag <= 13; ++tag) {
            AddTaggedLayer(scene, tag);
        }
        scene->ViewLayerImpl(c.view);
        EXPECT_EQ(EventLog(), Then(disables, c.enabled)) << "view " << c.view;
        // The coin shop shows the top bar for the coins without enabling it.
        EXPECT_EQ(scene->GetLayer(3)->isVisible(), c.view == 9 || scene->GetLayer(3)->m_bEnable);
        // Layer 1 has no exception like the one above: it is visible exactly when it is enabled.
        EXPECT_EQ(scene->GetLayer(1)->isVisible(), scene->GetLayer(1)->m_bEnable);
        // The next case compares the whole log, so this one must leave it empty; the first case
        // relies on SetUp for that.
        EventLog().clear();
        scene->release();
    }
}

TEST_F(ScenesTest, MenuNewsOpensOverTheViewAndComingBackReappliesTheView)
{
    auto* const scene = new CMenuScene();
    for (int tag = 1; tag <= 13; ++tag) {
        AddTaggedLayer(scene, tag);
    }
    // View 4 enables layers 3, 1 and 6, the state the news popup then opens over.
    scene->ViewLayer(4, true);
    EventLog().clear();
    scene->ViewLayer(17, true);
    EXPECT_EQ(EventLog(), (Events{"12:SetEnableImpl true"}));
    // Layer 6 belongs to view 4 and is still enabled, as opening view 17 disabled nothing.
    EXPECT_TRUE(scene->GetLayer(6)->m_bEnable);

    EventLog().clear();
    scene->SetScenePause(true);
    EXPECT_TRUE(EventLog().empty());
    // Goes back from view 17 to view 4. What that logs is cleared, so the lines checked next come
    // from the return from pause alone.
    scene->ViewBeforeLayer();
    EventLog().clear();
    scene->SetScenePause(false);
    EXPECT_EQ(EventLog(), Then(Disables({3, 1, 6}), {3, 1, 6}));

    // Before the first log-in the player is neither guest nor social: only the top bar hears it.
    EventLog().clear();
    scene->SetBackground(true);
    EXPECT_EQ(EventLog(), (Events{"3:SetBackground true"}));
    scene->release();
}

TEST_F(ScenesTest, MenuEnteringEmptiesTheEquipSlotsLoadsItsSheetsAndShowsTheMainMenu)
{
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    // Nonzero values, so that the zeros checked after entering can only come from the scene.
    user->m_arrEquipSlot = {3, 5, 8};
    auto* const scene = new CMenuScene();
    Run(scene);
    EXPECT_EQ(user->m_arrEquipSlot, (std::array<int, 3>{0, 0, 0}));
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    EXPECT_TRUE(frames.isSheetLoaded("Menu.plist"));
    EXPECT_TRUE(frames.isSheetLoaded("ItemIcon.plist"));
    EXPECT_TRUE(frames.isSheetLoaded("TopInfo.plist"));
    EXPECT_EQ(scene->m_nCurViewID, 4);
    // Entering records its view here, so the history holds 4 exactly once; the login scene records
    // none.
    EXPECT_EQ(scene->m_listViewHistory, (std::list<int>{4}));
}

TEST_F(ScenesTest, AGuestEntersTheMenuOnTheGuestMenu)
{
    // Has to be set before the scene runs, because the first view is chosen on entering: 3 for a
    // guest, against 4 in the test above.
    CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_GUEST;
    auto* const scene = new CMenuScene();
    Run(scene);
    EXPECT_EQ(scene->m_nCurViewID, 3);
}

TEST_F(ScenesTest, LoginViewsSwitchTheLogInLayerAndTheConsentPage)
{
    auto* const scene = new CLoginScene();
    AddTaggedLayer(scene, 1);
    scene->ViewLayerImpl(1);
    // The view's own layer is disabled first and then enabled, so both lines are expected.
    EXPECT_EQ(EventLog(), (Events{"1:SetEnableImpl false", "1:SetEnableImpl true"}));

    AddTaggedLayer(scene, 2);
    EventLog().clear();
    scene->ViewLayerImpl(2);
    EXPECT_EQ(EventLog(), (Events{"1:SetEnableImpl false", "2:SetEnableImpl false", "2:SetEnableImpl true"}));
    EventLog().clear();
    scene->ViewLayerImpl(3);
    // View 3 only closes layer 2. Layer 1, disabled by view 2, is not enabled again.
    EXPECT_EQ(EventLog(), (Events{"2:SetEnableImpl false"}));
    scene->release();
}

// The first view is applied directly: nothing is recorded, so Back on it does nothing.
TEST_F(ScenesTest, LoginEnteringRecordsNoView)
{
    CSingleton<CTextManager>::GetSingleton()->m_bKorean = true;
    auto* const scene = new CLoginScene();
    Run(scene);
    EXPECT_EQ(scene->m_nCurViewID, 0);
    EXPECT_TRUE(scene->m_listViewHistory.empty());
}

// A missing layer file does not stop the scene: it still becomes the running one, with no children
// and view id 0. The changed root is shared, and SetUp puts it back for the next test of this
// fixture.
TEST_F(ScenesTest, LogoSceneWithoutItsLayerFileRunsEmpty)
{
    // A resource root without the scene files.
    engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/tests");
    auto* const scene = new CLogoScene();
    Run(scene);
    EXPECT_EQ(engine::Director::shared().runningScene(), scene);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(scene->m_nCurViewID, 0);
}

}  // namespace
