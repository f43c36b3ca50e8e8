#pragma once

#include "Engine/base/Geometry.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

namespace engine {
class Sprite;
}

// The loading overlay: a notice and a bouncing icon over the whole scene while the game waits for a reply.
// It takes every touch (priority -1000, swallowing) so nothing beneath can be operated, but never switches
// key input on: the Back key still reaches the screen beneath.
//
// Built by CGameScene::ShowLoading from "Loading.ccbi" and started by SetNotice; CGameScene::HideLoading
// takes it down. The file's direct children by tag: 10 the notice (any label), 11 the holder of the icon,
// which sits at the holder's origin.
class CLoadingCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_NOTICE = 10,
        eTAG_ICON_HOLDER = 11,
    };

    static constexpr int kTouchPriority = -1000;
    static constexpr int kIconZOrder = 10;
    static constexpr int kIconImageCount = 5;
    // One jump action of 240 hops, 0.5 s each: the icon bounces for two minutes, then rests.
    static constexpr float kJumpSeconds = 120.0f;
    static constexpr float kJumpHeight = 30.0f;
    static constexpr int kJumpCount = 240;

    CLoadingCBLayer() = default;
    ~CLoadingCBLayer() override = default;

    const char* kindName() const override { return "CLoadingCBLayer"; }

    // Starts the overlay (SetEnableImpl(true), leaving m_bEnable as it is) and shows the text of the id.
    void SetNotice(int noticeTextId);

    // On: touches on; the icon back at its rest position, bouncing anew with a freshly drawn image.
    // Off: touches off; the icon stops where it is, also in the middle of a hop.
    void SetEnableImpl(bool enable) override;

    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

private:
    engine::Sprite* m_pIcon = nullptr;  // borrowed: the icon holder keeps it; null without a holder
    engine::Point m_ptIconRest;         // where the icon was placed; every enabling starts it from here
};

// The loading overlay's loader, registered under "CLoadingCBLayer".
class CLoadingCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
