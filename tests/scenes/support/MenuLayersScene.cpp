/*
 * Builds five menu layers from their scene files into one scene and switches them by view number.
 * Entering the scene creates each layer through its own loader and leaves it disabled; applying a
 * view records the number, then enables the matching screen together with the top bar. Layers are
 * looked up by tag, and a tag without a layer is passed over.
 */
#include "scenes/support/MenuLayersScene.h"

#include "Engine/runtime/Director.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Framework/CGameLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/GameSelectLayer/CGameSelectCBLayer.h"
#include "Scenes/MenuScene/GuestMenuLayer/CGuestMenuCBLayer.h"
#include "Scenes/MenuScene/ItemSetLayer/CItemSetCBLayer.h"
#include "Scenes/MenuScene/MenuLayer/CMenuCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"

namespace screens_test {

namespace {

// The library finds the loader by className, so the name has to be the one the scene file gives
// the layer. After release() it is the library's reference that keeps the loader alive.
template <typename Loader>
void Build(CGameScene& scene, const char* className, const char* file, const int zOrder, const int tag)
{
    engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
    auto* const loader = new Loader();
    library->registerLoader(className, loader);
    loader->release();
    scene.CreateNode(library, file, zOrder, tag, false);
}

}  // namespace

MenuLayersScene* MenuLayersScene::Enter(const int viewId)
{
    auto* const scene = new MenuLayersScene();
    scene->init();
    CSceneManager* const manager = CSingleton<CSceneManager>::GetSingleton();
    // Set before the director runs the scene, so code that asks the manager for the current scene
    // during entry gets this one.
    manager->m_pCurScene = scene;
    manager->m_nCurSceneID = CSceneManager::eSCENE_ID_MENU;
    engine::Director::shared().runWithScene(scene);
    scene->release();
    scene->ViewLayer(viewId, true);
    engine::Director::shared().stepFrame(1.0f / 60.0f);
    return scene;
}

void MenuLayersScene::onEnterImpl()
{
    Build<CGuestMenuCBLayerLoader>(*this, "CGuestMenuCBLayer", "GuestMenu.ccbi", 10, eTAG_GUESTMENU);
    Build<CMenuCBLayerLoader>(*this, "CMenuCBLayer", "Menu.ccbi", 10, eTAG_MENU);
    Build<CItemSetCBLayerLoader>(*this, "CItemSetCBLayer", "ItemSet.ccbi", 10, eTAG_ITEMSET);
    Build<CTopInfoCBLayerLoader>(*this, "CTopInfoCBLayer", "TopInfo.ccbi", 20, eTAG_TOPINFO);
    Build<CGameSelectCBLayerLoader>(*this, "CGameSelectCBLayer", "GameSelect.ccbi", 0, eTAG_GAMESELECT);
    for (const int tag : {eTAG_GUESTMENU, eTAG_MENU, eTAG_ITEMSET, eTAG_TOPINFO, eTAG_GAMESELECT}) {
        if (CGameLayer* const layer = GetLayer(tag)) {
            layer->SetEnable(false);
        }
    }
}

void MenuLayersScene::ViewLayerImpl(const int viewId)
{
    views.push_back(viewId);
    for (const int tag : {eTAG_TOPINFO, eTAG_GUESTMENU, eTAG_MENU, eTAG_ITEMSET, eTAG_GAMESELECT}) {
        if (CGameLayer* const layer = GetLayer(tag)) {
            layer->SetEnable(false);
        }
    }
    // View 5 gives tag 13, for example; a view outside 3 to 6 gives 0, which leaves all five
    // layers off although the view was recorded.
    const int shown = viewId == 3 ? eTAG_GUESTMENU : viewId == 4 ? eTAG_MENU : viewId == 5 ? eTAG_GAMESELECT
                    : viewId == 6 ? eTAG_ITEMSET : 0;
    if (shown == 0) {
        return;
    }
    // The cast makes both elements int, as the braced list must have a single type.
    for (const int tag : {static_cast<int>(eTAG_TOPINFO), shown}) {
        if (CGameLayer* const layer = GetLayer(tag)) {
            layer->SetEnable(true);
        }
    }
}

}  // namespace screens_test
