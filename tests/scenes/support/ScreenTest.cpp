/*
 * Gives each screen test a game world with its own temporary save folder, and the means to drive
 * and observe it. SetUp builds the folder and the world; a test then enters a scene, sends touches
 * and keys through the engine's shared dispatchers and steps the frames itself. The effects played
 * are read back from the audio engine's record, their file names turned into ids.
 */
#include "scenes/support/ScreenTest.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Engine/input/KeyDispatcher.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/platform/WallClock.h"
#include "Engine/runtime/Director.h"
#include "Framework/CGameLayer.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/SpriteTable.h"
#include "Services/CItemDataManager.h"
#include "Services/CUserDataManager.h"
#include "support/GameWorld.h"

namespace screens_test {

namespace {

// The effects the screens play, by the file names of the sound table.
struct EffectRow
{
    int id;
    const char* file;
};
constexpr EffectRow kEffects[] = {
    {1, "SE_Broken01"},     {2, "SE_Broken02"},  {3, "SE_Down"},  {4, "SE_BombLastBoom"},
    {5, "SE_BombMultiple"}, {6, "SE_Go"},        {7, "SE_Ready"}, {8, "SE_TimeUp"},
    {9, "SE_Fever"},        {10, "SE_GameOver"}, {11, "SE_Good"}, {25, "SE_Freeze"},
    {21, "SE_GetStar"},     {22, "SE_GetCoin"},
};

// Drops the folder and everything from the first dot, so a path ending in /SE_Go.ogg gives 6; a
// name outside the table gives 0.
int EffectIdOf(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    for (const EffectRow& row : kEffects) {
        if (name == row.file) {
            return row.id;
        }
    }
    return 0;
}

void RegisterItems()
{
    struct Row
    {
        int id;
        int kind;
        int price;
        int icon;
    };
    // The start-up's item rows: id, kind, price, icon sprite id.
    constexpr Row kRows[] = {{3, 1, 30, 46}, {1, 1, 40, 44}, {2, 1, 50, 45}, {6, 2, 60, 49},
                             {8, 1, 60, 51}, {9, 1, 60, 52}, {7, 2, 60, 50}, {10, 1, 70, 53},
                             {5, 1, 80, 48}, {4, 1, 90, 47}, {11, 3, 0, 56}};
    CItemDataManager* const items = CSingleton<CItemDataManager>::GetSingleton();
    for (const Row& row : kRows) {
        items->AddItemInfo({row.id, row.kind, row.price, row.icon});
    }
}

}  // namespace

void ScreenTest::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qvx-screens-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    std::filesystem::create_directory(m_root / "save");
    StartWorld();
    // Cleared after the world has started, so that sounds and messages of the start-up do not
    // count as the test's own.
    engine::AudioEngine::shared().clearRecord();
    engine::MessageBox::clearRecord();
}

// The writable path is set first, so that the save made at the end lands in the test's folder,
// which must exist by then.
void ScreenTest::StartWorld()
{
    engine::FileUtils::shared().setWritablePath((m_root / "save").string() + "/");
    test_support::StartGameWorld();
    RegisterItems();

    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    user->m_strSaveName = CUserDataManager::GUEST_NAME;
    user->SaveUserData();
}

void ScreenTest::TearDown()
{
    // The dispatcher is shared by the whole process, so a touch left down could reach into the
    // next test.
    engine::TouchDispatcher::shared().cancelAllTouches();
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void ScreenTest::Step(const int frames, const float dt)
{
    for (int i = 0; i < frames; ++i) {
        engine::Director::shared().stepFrame(dt);
        // The clock moves after the frame, so a frame sees the time before its own dt; Step(3,
        // 0.5) moves it 1.5 s in all.
        if (s_bAdvanceClock) {
            engine::WallClock::shared().advance(dt);
        }
    }
}

// Ids count up from 1001 over the whole process. Only the latest is kept, so Moved and Ended act
// on the last Began, and two fingers cannot be driven at once.
void ScreenTest::Began(const engine::Point& point)
{
    static int s_nextTouchId = 1000;
    m_nTouchId = ++s_nextTouchId;
    engine::TouchDispatcher::shared().touchBegan(m_nTouchId, point);
}

void ScreenTest::Moved(const engine::Point& point)
{
    engine::TouchDispatcher::shared().touchMoved(m_nTouchId, point);
}

void ScreenTest::Ended(const engine::Point& point)
{
    engine::TouchDispatcher::shared().touchEnded(m_nTouchId, point);
}

void ScreenTest::Tap(const engine::Point& point)
{
    Began(point);
    Ended(point);
}

void ScreenTest::BackKey()
{
    engine::KeyDispatcher::shared().backKey();
}

void ScreenTest::MenuKey()
{
    engine::KeyDispatcher::shared().menuKey();
}

// Steps through the fade for at most 120 frames, so a fade that does not end cannot hang the test.
// A mismatch is recorded as a failure, but the scene is still returned.
CGameScene* ScreenTest::EnterScene(const int sceneId)
{
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(sceneId);
    CGameScene* const scene = CurrentScene();
    for (int i = 0; i < 120 && engine::Director::shared().isFading(); ++i) {
        Step();
    }
    EXPECT_EQ(engine::Director::shared().runningScene(), scene);
    return scene;
}

CGameScene* ScreenTest::CurrentScene()
{
    return CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
}

CGameLayer* ScreenTest::LayerOfCurrentScene(const int tag)
{
    CGameScene* const scene = CurrentScene();
    return scene != nullptr ? scene->GetLayer(tag) : nullptr;
}

// Ids in the order played; an effect outside the table stays in the list as 0, so the length still
// equals the number of effect calls.
std::vector<int> ScreenTest::PlayedEffects()
{
    std::vector<int> ids;
    for (const engine::AudioEngine::Event& event : engine::AudioEngine::shared().record()) {
        if (event.call == engine::AudioEngine::Call::PlayEffect) {
            ids.push_back(EffectIdOf(event.path));
        }
    }
    return ids;
}

void ScreenTest::ClearSounds()
{
    engine::AudioEngine::shared().clearRecord();
}

// Read in binary to keep the bytes as they are; a file that cannot be opened gives an empty
// string, the same as an empty file.
std::string ScreenTest::ReadSaveFile(const std::string& name) const
{
    std::ifstream in(SavePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace screens_test
