#pragma once

// The world the game's screen benchmarks run in: the source tree's resources, a 320 x 480 window, the
// texts, sounds and sprite table loaded once per process, and the audio stand-in's record off (it would
// grow with every sound and count as the game's allocations).

#include <string>

#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/SpriteTable.h"

namespace bench_support {

// Returns false when the world was already set up in this process.
inline bool SetUpGameWorld()
{
    static bool s_done = false;
    if (s_done) {
        return false;
    }
    s_done = true;
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(std::string(QVX_SOURCE_DIR) + "/Resources");
    files.setResourceFolder("iphone");
    files.setPopupOnMissingFile(false);
    engine::GLView* const view = engine::GLView::shared();
    view->setFrameSize({320, 480});
    view->setDesignResolution({320, 480}, engine::GLView::Fit::ShowAll);
    engine::Director::shared().setGLView(view);
    CSingleton<CTextManager>::GetSingleton()->LoadText();
    CSingleton<CSoundManager>::GetSingleton()->Load();
    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    for (const stSpriteRow& row : kSpriteRows) {
        sprites->AddSpriteInfo(row.nID, row.szFrameName);
    }
    engine::AudioEngine::shared().setRecording(false);
    return true;
}

}  // namespace bench_support
