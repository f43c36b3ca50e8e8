/*
 * Runs a scene as a stack of tagged CGameLayer children: it reads them from scene files, switches
 * between numbered views with a way back, and passes frame ticks and server replies down to them.
 * CreateNode is the path by which a file becomes a child, and the tag given there is what GetLayer
 * and SetLayerEnable later search by. View changes update the current id, the previous id and the
 * history list first, then leave the visible work to ViewLayerImpl. The loading and tutorial
 * overlays are each held by a pointer that is null while the overlay is down.
 */
#include "Framework/CGameScene.h"

#include <vector>

#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Engine/scenefile/SceneFileReader.h"
#include "Framework/CGameLayer.h"
#include "Framework/CLoadingCBLayer.h"
#include "Framework/CTutorialCBLayer.h"
#include "Framework/GameLog.h"

namespace {

// A fresh library of the engine's default loaders plus `loader` under `className`; autoreleased.
engine::NodeLoaderLibrary* LibraryWith(const char* const className, engine::NodeLoader* const loader)
{
    engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
    library->registerLoader(className, loader);
    // Gives up the reference the caller's new created; from here the library's registration keeps
    // the loader.
    loader->release();
    return library;
}

}  // namespace

// Reaches direct children only, and disabled layers too, since m_bEnable is not consulted.
void CGameScene::Update(const float dt)
{
    for (std::size_t i = 0; i < childCount(); ++i) {
        if (auto* const layer = dynamic_cast<CGameLayer*>(childAt(i))) {
            layer->Update(dt);
        }
    }
}

CGameLayer* CGameScene::CreateNode(engine::NodeLoaderLibrary* const library, const std::string& fileName,
                                   const int zOrder, const int tag, const bool keepAnimationManager)
{
    auto* const reader = new engine::SceneFileReader(library);
    CGameLayer* const layer =
        dynamic_cast<CGameLayer*>(reader->readNodeGraphFromFile("ccb/" + fileName, this));
    // Must happen before the reader is released: the layer takes its own reference to the manager,
    // which it then holds without the reader.
    if (layer != nullptr && keepAnimationManager) {
        layer->SetAnimationManager(reader->animationManager());
    }
    reader->release();
    if (layer != nullptr) {
        // Every layer's members are checked here, once, so a file that lacks one is reported alike.
        layer->CheckBoundMembers();
        layer->setTag(tag);
        addChild(layer, zOrder, tag);
    }
    return layer;
}

void CGameScene::ViewLayer(const int viewId, const bool remember)
{
    if (viewId == m_nCurViewID) {
        return;
    }
    // Both ids at 0 count as no view shown yet. The first view enters the history even when
    // remember is false, and the next condition is then false, so it is not added twice.
    if (m_nCurViewID == 0 && m_nBeforeViewID == 0) {
        m_nCurViewID = viewId;
        m_nBeforeViewID = viewId;
        m_listViewHistory.push_back(viewId);
    }
    // What is pushed is the view being left. Showing 1, 2, 3 with remember set gives the history
    // 1, then 1 1, then 1 1 2. Going straight back to the previous view adds no entry.
    if (viewId != m_nBeforeViewID && remember) {
        m_nBeforeViewID = m_nCurViewID;
        m_listViewHistory.push_back(m_nCurViewID);
    }
    m_nCurViewID = viewId;
    ViewLayerImpl(viewId);
}

void CGameScene::ViewBeforeLayer()
{
    if (m_listViewHistory.empty()) {
        return;
    }
    // Entries equal to the current view are dropped, as showing them would change nothing. With
    // history 1 1 2 and view 3 current, successive calls show 2, then 1; a third empties the list
    // and ViewLayer returns at once.
    while (!m_listViewHistory.empty()) {
        m_nBeforeViewID = m_listViewHistory.back();
        m_listViewHistory.pop_back();
        if (m_nBeforeViewID != m_nCurViewID) {
            break;
        }
    }
    ViewLayer(m_nBeforeViewID, false);
}

// Bypasses the same-view check of ViewLayer and leaves the history alone.
void CGameScene::ViewLayerRefresh()
{
    ViewLayerImpl(m_nCurViewID);
}

// Null when no child has the tag or the child that has it is not a CGameLayer.
CGameLayer* CGameScene::GetLayer(const int tag) const
{
    return dynamic_cast<CGameLayer*>(childByTag(tag));
}

void CGameScene::SetLayerEnable(const int tag, const bool enable) const
{
    if (CGameLayer* const layer = GetLayer(tag)) {
        layer->SetEnable(enable);
    }
}

void CGameScene::ServerRecvData(const CServerMessage* const message, const CServerParser* const parser)
{
    // Handlers change the child list (a layer leaves, the popup layer comes, a screen opens); the walk
    // goes over the layers there were when the reply came, each retained until the walk ends.
    std::vector<CGameLayer*> layers;
    layers.reserve(childCount());
    for (std::size_t i = 0; i < childCount(); ++i) {
        auto* const layer = dynamic_cast<CGameLayer*>(childAt(i));
        if (layer != nullptr && layer->m_bEnable) {
            layer->retain();
            layers.push_back(layer);
        }
    }
    for (CGameLayer* const layer : layers) {
        // Checked again because an earlier handler in this walk may have removed or disabled the
        // layer; such a layer no longer gets the reply.
        if (layer->parent() == this && layer->m_bEnable) {
            layer->ServerRecvData(message, parser);
        }
    }
    for (CGameLayer* const layer : layers) {
        layer->release();
    }
}

void CGameScene::RefuseLayer(CGameLayer* const layer, const std::string& fileName,
                             const char* const className)
{
    if (layer == nullptr) {
        return;
    }
    GameLog("ccb/%s: its root is a %s, not a %s; not shown", fileName.c_str(), layer->kindName(), className);
    layer->removeFromParent(true);
}

void CGameScene::ShowLoading(const int noticeTextId)
{
    // While the overlay is up a further call is ignored, its notice text included.
    if (m_pLoadingLayer != nullptr) {
        return;
    }
    m_pLoadingLayer = CreateNodeOfClass<CLoadingCBLayer>(
        LibraryWith("CLoadingCBLayer", new CLoadingCBLayerLoader()), "Loading.ccbi", kLoadingZOrder,
        eLAYER_TAG_LOADING, false, "CLoadingCBLayer");
    if (m_pLoadingLayer != nullptr) {
        m_pLoadingLayer->SetNotice(noticeTextId);
    }
}

void CGameScene::HideLoading()
{
    if (m_pLoadingLayer == nullptr) {
        return;
    }
    // Without clean-up: actions running on the overlay are not stopped by its removal.
    removeChild(m_pLoadingLayer, false);
    // Cleared so that the next ShowLoading builds a new overlay instead of returning early.
    m_pLoadingLayer = nullptr;
}

void CGameScene::ShowTutorial(const int tutorialId)
{
    if (m_pTutorialLayer != nullptr) {
        return;
    }
    m_pTutorialLayer = CreateNodeOfClass<CTutorialCBLayer>(
        LibraryWith("CTutorialCBLayer", new CTutorialCBLayerLoader()), "Tutorial.ccbi", kTutorialZOrder,
        eLAYER_TAG_TUTORIAL, false, "CTutorialCBLayer");
    if (m_pTutorialLayer != nullptr) {
        m_pTutorialLayer->ShowTutorial(tutorialId);
    }
}

void CGameScene::HideTutorial()
{
    if (m_pTutorialLayer == nullptr) {
        return;
    }
    // Usually called from the overlay's own touch or key handler; the dispatch, and the overlay itself,
    // keep it alive until that handler has returned.
    removeChild(m_pTutorialLayer, false);
    m_pTutorialLayer = nullptr;
}

// The child count is read anew on each pass, so layers appended by an Init are initialised as
// well.
void CGameScene::InitLayers()
{
    for (std::size_t i = 0; i < childCount(); ++i) {
        if (auto* const layer = dynamic_cast<CGameLayer*>(childAt(i))) {
            layer->Init();
        }
    }
}

void CGameScene::onEnter()
{
    engine::Scene::onEnter();
    onEnterImpl();
}

void CGameScene::onExit()
{
    // The reverse order of onEnter: both hooks run before the engine's own leaving.
    Destory();
    onExitImpl();
    engine::Scene::onExit();
}
