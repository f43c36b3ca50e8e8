#pragma once

#include <list>
#include <string>

#include "Engine/scene/Layer.h"

namespace engine {
class NodeLoaderLibrary;
}

class CGameLayer;
class CLoadingCBLayer;
class CServerMessage;
class CServerParser;
class CTutorialCBLayer;

// The base of every scene: a root of the scene graph whose children are screen layers.
//
// It builds layers from scene files (CreateNode), shows one view at a time with a Back history (ViewLayer,
// ViewBeforeLayer, ViewLayerRefresh), shows and hides the loading and tutorial overlays and passes every
// game-server reply on to its enabled layers. Which layers and views exist belongs to the concrete scenes.
//
// Entering the running scene: the engine's entering first (the layers enter), then onEnterImpl. Leaving:
// Destory, then onExitImpl, then the engine's leaving, so the scene's own hooks run while its layers are
// still in the running scene. Nothing ticks a scene: Update and InitLayers have no caller in the game.
class CGameScene : public engine::Scene
{
public:
    // Tags shared by every scene; their z-orders lie above every screen layer (below 100).
    enum eLAYER_TAG : int
    {
        eLAYER_TAG_POPUP = 100,
        eLAYER_TAG_TUTORIAL = 101,
        eLAYER_TAG_LOADING = 102,
    };
    static constexpr int kPopupZOrder = 100;
    static constexpr int kTutorialZOrder = 300;
    static constexpr int kLoadingZOrder = 200;

    CGameScene() = default;
    ~CGameScene() override = default;

    const char* kindName() const override { return "CGameScene"; }

    // Calls Update(dt) on every child layer in child order.
    virtual void Update(float dt);
    virtual void Destory() {}
    virtual void onEnterImpl() {}
    virtual void onExitImpl() {}
    virtual void SetScenePause(bool /*pause*/) {}
    virtual void SetBackground(bool /*background*/) {}
    virtual void ViewLayerImpl(int /*viewId*/) {}
    // Reads "ccb/" + `fileName` through `library` (the engine's default loaders plus the file's layer
    // loader, made by the caller for this call and not kept), with the scene as owner. The file's root must
    // be a CGameLayer. With `keepAnimationManager` the layer gets the reader's animation manager; then its
    // bound members are checked (CheckBoundMembers), it gets `tag` and is added at `zOrder`. Gives the
    // layer, which the child list keeps alive, or none when the file yields no layer (then nothing is
    // added).
    virtual CGameLayer* CreateNode(engine::NodeLoaderLibrary* library, const std::string& fileName,
                                   int zOrder, int tag, bool keepAnimationManager);
    // CreateNode for a layer that must be of class T (an overlay, the popup layer): a root of another
    // CGameLayer class is taken out again with a log line and none is given, since such a layer would be
    // added again at every show and no hide would ever remove it.
    template <class T>
    T* CreateNodeOfClass(engine::NodeLoaderLibrary* const library, const std::string& fileName,
                         const int zOrder, const int tag, const bool keepAnimationManager,
                         const char* const className)
    {
        CGameLayer* const layer = CreateNode(library, fileName, zOrder, tag, keepAnimationManager);
        if (auto* const wanted = dynamic_cast<T*>(layer)) {
            return wanted;
        }
        RefuseLayer(layer, fileName, className);
        return nullptr;
    }
    virtual void SetGamePause(bool /*pause*/) {}
    virtual void PlayGame() {}

    // Switches to a view. The scene's first view is recorded in the history whatever `remember` says; later
    // with `remember` the view left is recorded unless it is the one last recorded. The id already shown
    // does nothing at all.
    void ViewLayer(int viewId, bool remember);
    // Back: takes ids off the end of the history until one differs from the current view, and shows it.
    void ViewBeforeLayer();
    // Applies the current view again; ids and history stay.
    void ViewLayerRefresh();
    // The child layer with that tag, or none.
    CGameLayer* GetLayer(int tag) const;
    // Hands the reply to the enabled child layers in child order: to a snapshot of them taken when the
    // reply arrives, each kept alive for the walk and reached only if, at its turn, it is still a child of
    // this scene and still enabled. So a handler that takes itself or another layer out never makes a
    // later layer miss the reply, and a layer added or enabled during the walk does not get it.
    void ServerRecvData(const CServerMessage* message, const CServerParser* parser);
    // Takes out (with clean-up) a layer CreateNodeOfClass refused; none does nothing.
    void RefuseLayer(CGameLayer* layer, const std::string& fileName, const char* className);

    // The overlays, built from "Loading.ccbi" (tag 102, z-order 200) and "Tutorial.ccbi" (tag 101, z-order
    // 300) by a show and removed by the matching hide, without clean-up: actions running on the overlay are
    // not stopped by its removal. A show while the overlay is up keeps the one shown with its first notice
    // or page; a hide without one does nothing; the next show after a hide builds a new overlay. When the
    // file yields no overlay nothing is shown, and a later show tries again.
    void ShowLoading(int noticeTextId);
    void HideLoading();
    void ShowTutorial(int tutorialId);
    void HideTutorial();

    // Calls Init() on every child layer in child order.
    void InitLayers();

    void onEnter() override;
    void onExit() override;

    int m_nCurViewID = 0;     // 0 until the first view is shown
    int m_nBeforeViewID = 0;  // the id last appended to or taken from the history
    std::list<int> m_listViewHistory;

protected:
    // SetEnable on the child layer with the tag; a layer that does not exist is skipped.
    void SetLayerEnable(int tag, bool enable) const;

    // Not owned: the child list keeps the overlays alive from a show to the matching hide.
    CTutorialCBLayer* m_pTutorialLayer = nullptr;
    CLoadingCBLayer* m_pLoadingLayer = nullptr;
};
