#include "Scenes/PlayScene/CPlayScene.h"

#include <array>

#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Framework/CGameLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Services/CUserDataManager.h"

namespace {

struct LayerFile
{
    int tag;
    int zOrder;
    const char* file;
    bool keepAnimationManager;
};

// In the order the layers are built.
constexpr std::array<LayerFile, 6> kLayers{{
    {CPlayScene::eLAYER_TAG_PLAY, 0, nullptr, true},  // the mode's own play layer
    {CPlayScene::eLAYER_TAG_GAMEOVER, 10, "GameOver.ccbi", true},
    {CPlayScene::eLAYER_TAG_TOPINFO, 20, "TopInfo.ccbi", false},
    {CPlayScene::eLAYER_TAG_PAUSE, 30, "Pause.ccbi", false},
    {CPlayScene::eLAYER_TAG_LEVELUP, 30, "LevelUp.ccbi", true},
    {CPlayScene::eLAYER_TAG_RANKUP, 30, "RankUpdate.ccbi", true},
}};

}  // namespace

void CPlayScene::onEnterImpl()
{
    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    sprites->CreateSpriteFrames("Play", false);
    sprites->CreateSpriteFrames("ItemIcon", false);
    sprites->CreateSpriteFrames("PlayUI", false);
    CSingleton<CSceneManager>::GetSingleton()->HideLoading();

    // Each layer's loader joins its library with the layer's class; until then its file yields nothing.
    for (const LayerFile& layer : kLayers) {
        const char* const file = layer.tag == eLAYER_TAG_PLAY ? m_szPlayLayerFile : layer.file;
        CreateNode(engine::NodeLoaderLibrary::createWithDefaults(), file, layer.zOrder, layer.tag,
                   layer.keepAnimationManager);
    }
    CSingleton<CUserDataManager>::GetSingleton()->SaveUserData();
    ViewLayer(eVIEW_ID_PLAY, true);
    CSingleton<CSoundManager>::GetSingleton()->PlayBackgroundMusic(1);
}

void CPlayScene::ViewLayerImpl(const int viewId)
{
    for (const int tag : {eLAYER_TAG_GAMEOVER, eLAYER_TAG_TOPINFO, eLAYER_TAG_PAUSE, eLAYER_TAG_LEVELUP,
                          eLAYER_TAG_PLAY, eLAYER_TAG_RANKUP}) {
        SetLayerEnable(tag, false);
    }
    const auto showTopInfo = [this](const bool visible) {
        if (CGameLayer* const topInfo = GetLayer(eLAYER_TAG_TOPINFO)) {
            topInfo->setVisible(visible);
        }
    };
    switch (viewId) {
        case eVIEW_ID_PLAY:
            SetLayerEnable(eLAYER_TAG_PLAY, true);
            break;
        case eVIEW_ID_GAMEOVER:
            showTopInfo(true);
            SetLayerEnable(eLAYER_TAG_GAMEOVER, true);
            break;
        case eVIEW_ID_LEVELUP:
            showTopInfo(false);
            SetLayerEnable(eLAYER_TAG_LEVELUP, true);
            break;
        case eVIEW_ID_RANKUP:
            showTopInfo(false);
            SetLayerEnable(eLAYER_TAG_RANKUP, true);
            break;
        default:
            break;
    }
}

void CPlayScene::SetScenePause(const bool pause)
{
    if (pause) {
        SetGamePause(true);
    }
}

void CPlayScene::SetBackground(const bool background)
{
    for (const int tag : {eLAYER_TAG_PLAY, eLAYER_TAG_TOPINFO}) {
        if (CGameLayer* const layer = GetLayer(tag)) {
            layer->SetBackground(background);
        }
    }
}

void CPlayScene::SetGamePause(const bool pause)
{
    // The play layer's game-over and started flags join this test with the play layer itself; until then a
    // resume only closes the pause layer.
    SetLayerEnable(eLAYER_TAG_PAUSE, pause);
    if (pause) {
        if (CGameLayer* const play = GetLayer(eLAYER_TAG_PLAY)) {
            play->SetPause(true);
        }
    }
}

void CPlayScene::PlayGame() {}

void CPlayScene::Next() {}
