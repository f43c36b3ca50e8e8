#pragma once

#include "Engine/base/Geometry.h"
#include "Engine/platform/Application.h"

// One resource record: the design size for which a folder's pictures are made, and the folder.
struct tagResource
{
    engine::Size size;
    char directory[100];
};

// Every device uses the one folder and the 320 x 480 portrait design area, shown whole (letterboxed).
inline constexpr tagResource kResource{engine::Size(320.0f, 480.0f), "iphone"};
inline constexpr engine::Size kDesignResolutionSize(320.0f, 480.0f);

// The game's application object: created once by the renderer's initialisation entry and never deleted
// while the process runs. The engine calls the launch once, and the background and foreground hooks
// whenever the app leaves or returns to the screen.
class CGameApplication : public engine::Application
{
public:
    CGameApplication() = default;
    ~CGameApplication() override;

    // Screen geometry, resource folder and frame rate, the first managers and the start-up registration,
    // then scene 1. Always true.
    bool applicationDidFinishLaunching() override;
    // The current scene's SetBackground(true) and SetScenePause(true), then music and effects pause.
    void applicationDidEnterBackground() override;
    // The current scene's SetBackground(false) and SetScenePause(false), the social hub hears the app
    // became active, then music and effects resume.
    void applicationWillEnterForeground() override;
};
