#pragma once

// The world the game's screen benchmarks run in: the tests' game world (the source tree's resources, a
// 320 x 480 window, the texts, sounds and sprite table), loaded once per process, and the audio stand-in's
// record off (it would grow with every sound and count as the game's allocations). Beside it the few
// moves the scene benchmarks make: frames of a fixed step, a drag through the touch dispatch, a guest's
// record in a folder of its own, and a scene change waited out.

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"
#include "tests/support/GameWorld.h"

namespace bench_support {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Returns false when the world was already set up in this process.
inline bool SetUpGameWorld()
{
    static bool s_done = false;
    if (s_done) {
        return false;
    }
    s_done = true;
    test_support::StartGameWorld();
    engine::AudioEngine::shared().setRecording(false);
    return true;
}

inline void StepFrames(const int frames)
{
    for (int i = 0; i < frames; ++i) {
        engine::Director::shared().stepFrame(kFrameSeconds);
    }
}

// Began on the first point, a move onto each next one, ended on the last; nothing for no points.
inline void Drag(const std::vector<engine::Point>& points)
{
    static int s_touchId = 0;
    if (points.empty()) {
        return;
    }
    engine::TouchDispatcher& touches = engine::TouchDispatcher::shared();
    touches.touchBegan(++s_touchId, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        touches.touchMoved(s_touchId, points[i]);
    }
    touches.touchEnded(s_touchId, points.back());
}

// The world, and a guest's record in a writable folder of its own under the temporary folder, so the
// result step saves as in the game. Once per process.
inline void SetUpGuest(const std::string& folderName)
{
    static bool s_done = false;
    if (s_done) {
        return;
    }
    s_done = true;
    SetUpGameWorld();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    engine::FileUtils::shared().setWritablePath(folder.string() + "/");
    CSingleton<CUserDataManager>::GetSingleton()->m_strSaveName = CUserDataManager::GUEST_NAME;
    CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_GUEST;
}

// The scene through the scene manager, on screen once its fade is over (two seconds at most).
inline void ChangeSceneAndWait(const int sceneId)
{
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(sceneId);
    for (int i = 0; i < 120 && engine::Director::shared().isFading(); ++i) {
        StepFrames(1);
    }
}

}  // namespace bench_support
