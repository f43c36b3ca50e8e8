#include "Framework/CTutorialCBLayer.h"

#include "Engine/base/RefCounted.h"
#include "Engine/text/TextLabel.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Services/CTutorialManager.h"

namespace {

constexpr int kCommonTextId = 79;

struct stTutorialPage
{
    int nTutorialID;
    int nPageTag;
    int aTextID[3];  // of the page's labels 10, 11, 12
};

// The text ids do not follow the page order: the item set-up's page holds 86 to 88, the Blitz page 83 to 85.
constexpr stTutorialPage kPages[] = {
    {CTutorialManager::eTUTORIAL_ID_GIFT, CTutorialCBLayer::eTAG_PAGE_GIFT, {80, 81, 82}},
    {CTutorialManager::eTUTORIAL_ID_ITEMSET, CTutorialCBLayer::eTAG_PAGE_ITEMSET, {86, 87, 88}},
    {CTutorialManager::eTUTORIAL_ID_PLAY_ITEM, CTutorialCBLayer::eTAG_PAGE_PLAY_BLITZ, {83, 84, 85}},
    {CTutorialManager::eTUTORIAL_ID_PLAY_BOMB, CTutorialCBLayer::eTAG_PAGE_PLAY_BOMB, {116, 117, 118}},
};

constexpr int kPageLabelTags[] = {10, 11, 12};

void SetLabelText(engine::Node* const node, const int textId)
{
    if (engine::TextLabel* const label = engine::TextLabel::fromNode(node)) {
        label->setString(CSingleton<CTextManager>::GetSingleton()->GetText(textId));
    }
}

bool IsPlayTutorial(const int tutorialId)
{
    return tutorialId == CTutorialManager::eTUTORIAL_ID_PLAY_ITEM ||
           tutorialId == CTutorialManager::eTUTORIAL_ID_PLAY_BOMB;
}

CGameScene* CurrentScene()
{
    return CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
}

}  // namespace

void CTutorialCBLayer::ShowTutorial(const int tutorialId)
{
    SetEnableImpl(true);
    for (const stTutorialPage& page : kPages) {
        if (engine::Node* const node = childByTag(page.nPageTag)) {
            node->setVisible(false);
        }
    }
    m_nTutorialID = tutorialId;
    for (const stTutorialPage& page : kPages) {
        if (page.nTutorialID != tutorialId) {
            continue;
        }
        if (engine::Node* const node = childByTag(page.nPageTag)) {
            node->setVisible(true);
        }
    }
}

void CTutorialCBLayer::HideTutorial()
{
    // A close that reaches an overlay already taken down (say, a Back key that was on its way to it) must
    // not take down an overlay shown since.
    if (parent() == nullptr) {
        return;
    }
    // The scene's child list may hold the only reference: the overlay outlives its own removal.
    const engine::ScopedRetain keepAlive(this);
    if (IsPlayTutorial(m_nTutorialID)) {
        if (CGameScene* const scene = CurrentScene()) {
            scene->SetGamePause(false);
            scene->PlayGame();
        }
    }
    if (CGameScene* const scene = CurrentScene()) {
        scene->HideTutorial();
    }
}

void CTutorialCBLayer::TouchEnded(const engine::Point& /*location*/)
{
    HideTutorial();
}

void CTutorialCBLayer::SetEnableImpl(const bool enable)
{
    setTouchEnabled(enable);
    setKeypadEnabled(enable);
}

void CTutorialCBLayer::backKeyPressed()
{
    HideTutorial();
}

void CTutorialCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    m_nTouchPriority = kTouchPriority;
    m_bSwallowTouch = true;
    SetLabelText(childByTag(eTAG_COMMON_LABEL), kCommonTextId);
    // The pages keep the visibility the file gives them until ShowTutorial.
    for (const stTutorialPage& page : kPages) {
        engine::Node* const node = childByTag(page.nPageTag);
        if (node == nullptr) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            SetLabelText(node->childByTag(kPageLabelTags[i]), page.aTextID[i]);
        }
    }
}

engine::Node* CTutorialCBLayerLoader::createNode(engine::Node* /*parent*/,
                                                 engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CTutorialCBLayer>();
}
