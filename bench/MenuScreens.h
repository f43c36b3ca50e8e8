#pragma once

// What the menu benchmarks share: a social player the menu shows no popup to, the menu scene made
// current as the scene manager makes it, and a list scrolled down and back one frame a step.

#include <algorithm>

#include "Engine/lists/TableView.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameClock.h"
#include "GameWorld.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

namespace bench_support {

// A social player with today's coins taken and the log-in reward had: no popup over the menu.
inline void SetUpSocialPlayer()
{
    CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_FACEBOOK;
    CSingleton<CTourManager>::GetSingleton()->SetTourLeftTime(86400);
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    const stDateInfo today = *GetDateInfo();
    user->m_nDailyCoinYear = today.nYear;
    user->m_nDailyCoinMonth = today.nMonth;
    user->m_nDailyCoinDay = today.nDay;
    user->m_bFacebookLoginReward = true;
}

// The menu scene as the scene manager makes it current; the caller keeps the reference.
inline CMenuScene* NewMenuScene()
{
    auto* const scene = new CMenuScene();
    scene->init();
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    scenes->m_pCurScene = scene;
    scenes->m_nCurSceneID = CSceneManager::eSCENE_ID_MENU;
    return scene;
}

// A list's table scrolled 7 points a frame from its top to its bottom and back, turning at each end.
class ListScroll
{
public:
    explicit ListScroll(engine::TableView& table)
        : m_table(table), m_top(table.minContentOffset().y), m_bottom(table.maxContentOffset().y), m_y(m_top)
    {
    }

    // The next offset, and one frame stepped.
    void OneFrame()
    {
        m_y += m_step;
        if (m_y > m_bottom || m_y < m_top) {
            m_step = -m_step;
            m_y = std::clamp(m_y, m_top, m_bottom);
        }
        m_table.setContentOffset({0, m_y});
        engine::Director::shared().stepFrame(kFrameSeconds);
    }

    // One pass down, which makes every cell the list will ever need, `afterEachFrame` run after each
    // of its frames; the scroll then turns back up.
    template <typename AfterEachFrame>
    void PassDown(AfterEachFrame afterEachFrame)
    {
        while (m_y + m_step <= m_bottom) {
            OneFrame();
            afterEachFrame();
        }
        m_step = -m_step;
    }

private:
    engine::TableView& m_table;
    const float m_top;
    const float m_bottom;
    float m_y;
    float m_step = 7.0f;
};

}  // namespace bench_support
