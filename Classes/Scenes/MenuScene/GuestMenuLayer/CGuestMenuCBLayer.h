#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

class CRankTableLayer;

namespace engine {
class ControlButton;
}

// The guest's menu (menu scene layer 7, view 3): the player's own row and the row offering the
// social-network log-in, the start (to mode select) and the leaderboard. No tournament, no server
// message. Back asks whether to quit.
//
// "GuestMenu.ccbi": 10 the table holder; 11 ("m_pStartCtrlBt", "_btGotoItemSetScene"); 12
// ("_btGameCenter", hidden and disabled at load).
class CGuestMenuCBLayer : public CGameLayer
{
public:
    CGuestMenuCBLayer() = default;
    ~CGuestMenuCBLayer() override;

    const char* kindName() const override { return "CGuestMenuCBLayer"; }

    void onEnterImpl() override;
    void SetEnableImpl(bool enable) override;
    void SetBackground(bool background) override;
    void Update(float dt) override;
    void backKeyPressed() override;

    void _btGotoItemSetScene(engine::RefCounted* sender, engine::ControlEvent event);
    void _btGameCenter(engine::RefCounted* sender, engine::ControlEvent event);

    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;

    std::span<const char* const> BoundMemberNames() const override;
    engine::ControlHandler resolveControlHandler(engine::RefCounted* target, const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    CRankTableLayer* GetTableLayer() const { return m_pTableLayer; }

    engine::ControlButton* m_pStartCtrlBt = nullptr;  // retained

private:
    void CreateTableLayer();
    void RemoveTableLayer();

    CRankTableLayer* m_pTableLayer = nullptr;  // borrowed: a child of node 10 while it exists
    bool m_bRebuildTable = false;
};

// The guest menu's loader, registered under "CGuestMenuCBLayer".
class CGuestMenuCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
