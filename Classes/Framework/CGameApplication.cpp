/*
 * Brings the game up and carries it through leaving and returning to the screen. The launch sets
 * up the view, the resource folder and the scale before it changes to the first scene, so that
 * scene loads its pictures with these settings in place. The background and foreground hooks
 * mirror each other on the current scene and the sound manager.
 */
#include "Framework/CGameApplication.h"

#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Framework/CGameScene.h"
#include "Framework/CInitObject.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CSocialManager.h"
#include "Services/GameMail.h"

CGameApplication::~CGameApplication()
{
    CSingleton<CAnalyticsManager>::GetSingleton()->End();
    DestroyGameMail();
}

bool CGameApplication::applicationDidFinishLaunching()
{
    engine::Director& director = engine::Director::shared();
    engine::GLView* const view = engine::GLView::shared();
    // The director gets its view before the scale factor is set and any scene is shown.
    director.setGLView(view);
    view->setDesignResolution(kDesignResolutionSize, engine::GLView::Fit::ShowAll);
    engine::FileUtils::shared().setResourceFolder(kResource.directory);
    // The folder's design width over the design width: 1 on every device, whatever its frame size.
    director.setContentScaleFactor(kResource.size.width / kDesignResolutionSize.width);
    CSingleton<CSpriteManager>::GetSingleton()->m_bHDResource = false;
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);

    // The hub is created first of all, so its per-frame pump runs first in every frame.
    CSingleton<CSocialManager>::GetSingleton()->applicationDidBecomeActive();

    {
        // The registration object is built before the scene change and lives until that call has
        // returned; the braces end it there instead of at the end of the launch.
        const CInitObject registration;
        CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_LOGO);
    }
    return true;
}

void CGameApplication::applicationDidEnterBackground()
{
    // Without a current scene just the sound is paused.
    if (CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene) {
        scene->SetBackground(true);
        scene->SetScenePause(true);
    }
    CSoundManager* const sound = CSingleton<CSoundManager>::GetSingleton();
    sound->PauseBackgroundMusic();
    sound->PauseEffectSound();
}

void CGameApplication::applicationWillEnterForeground()
{
    if (CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene) {
        // The background flag is cleared before the pause is lifted, so the scene no longer counts
        // as in the background when it resumes.
        scene->SetBackground(false);
        scene->SetScenePause(false);
    }
    CSingleton<CSocialManager>::GetSingleton()->applicationDidBecomeActive();
    CSoundManager* const sound = CSingleton<CSoundManager>::GetSingleton();
    sound->ResumeBackgroundMusic();
    sound->ResumeEffectSound();
}
