#pragma once

// The world the screen tests run in: the game's own resources, a temporary writable folder holding the
// guest's record, the 320 x 480 design resolution, the texts, sounds, sprite table and item records as the
// start-up registers them, and the scene manager with no scene yet. Frames are stepped with a fixed dt,
// touches and keys go through the engine's real dispatch.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"

class CGameLayer;
class CGameScene;

namespace screens_test {

constexpr float kDt = 1.0f / 60.0f;

class ScreenTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // What SetUp builds in the fresh writable folder (m_root / "save"): the screen world above. A fixture
    // may start the whole application instead.
    virtual void StartWorld();

    static void Step(int frames = 1, float dt = kDt);
    // Touches in design points through the touch dispatch; each Began starts a new touch id.
    void Began(const engine::Point& point);
    void Moved(const engine::Point& point);
    void Ended(const engine::Point& point);
    void Tap(const engine::Point& point);
    static void BackKey();
    static void MenuKey();

    // Switches through the scene manager and steps frames until the new scene is on screen (the first
    // scene runs at once; later ones after their fade has ended).
    static CGameScene* EnterScene(int sceneId);
    static CGameScene* CurrentScene();
    static CGameLayer* LayerOfCurrentScene(int tag);

    // The sound-effect ids played since the last clear, from the audio stand-in's record.
    static std::vector<int> PlayedEffects();
    static void ClearSounds();

    // The raw bytes of a file in the writable folder.
    std::string ReadSaveFile(const std::string& name) const;
    std::filesystem::path SavePath(const std::string& name) const { return m_root / "save" / name; }

    std::filesystem::path m_root;
    // Step also advances the simulated wall clock by each frame's time, as the host does.
    static inline bool s_bAdvanceClock = false;

private:
    int m_nTouchId = 0;
};

}  // namespace screens_test
