/*
 * Counts down on the frame clock and changes to the log-in scene at the end. nodeLoaded schedules
 * Update and sets the time by the language; m_fRemainTime is both the clock and the sign that the
 * count is running.
 */
#include "Scenes/LogoScene/CLogoCBLayer.h"

#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"

void CLogoCBLayer::Update(const float dt)
{
    // Zero or less means not started or already finished. With 0.01 s left, a frame of 0.016 s
    // ends at -0.006 and changes the scene; the next frame stops here.
    if (m_fRemainTime <= 0.0f) {
        return;
    }
    m_fRemainTime -= dt;
    if (m_fRemainTime <= 0.0f) {
        CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_LOGIN);
    }
}

void CLogoCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    schedule("Update", [this](const float dt) { Update(dt); });
    m_fRemainTime = kShowSeconds;
    engine::Node* const koreanOnly = childByTag(eTAG_KOREAN_ONLY);
    if (koreanOnly != nullptr) {
        // Hidden first, so the node shows only if the Korean branch below turns it on.
        koreanOnly->setVisible(false);
    } else {
        GameLog("logo layer: node %d is missing", static_cast<int>(eTAG_KOREAN_ONLY));
    }
    if (CSingleton<CTextManager>::GetSingleton()->m_bKorean) {
        m_fRemainTime = kShowSecondsKorean;
        if (koreanOnly != nullptr) {
            koreanOnly->setVisible(true);
        }
    }
}

engine::Node* CLogoCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CLogoCBLayer>();
}
