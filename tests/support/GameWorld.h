#pragma once

// The world the game's screens run in, for the tests and the benchmarks alike: the source tree's
// resources (the phone's "iphone" folder, no box for a missing file), a 320 x 480 window shown whole,
// and the texts, the sounds and the sprite table loaded. What a caller needs besides (a writable
// folder, a record, the item table) it sets itself.

#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/SpriteTable.h"

namespace test_support {

inline void StartGameWorld()
{
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(QVX_SOURCE_DIR "/Resources");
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
}

}  // namespace test_support
