#pragma once

#include <string>

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

class CRankTableLayer;

namespace engine {
class ControlButton;
class SystemFontLabel;
}  // namespace engine

// The social-network player's main menu (menu scene layer 6, view 4): the friends' weekly ranking, the
// count-down to the end of the weekly tournament, the start (to mode select), a refresh that works once
// per menu visit, and the leaderboard. Back asks whether to quit.
//
// "Menu.ccbi": 10 the table holder; buttons 11 ("m_pStartCtrlBt", "_btGotoItemSetScene"), 12
// ("_btRefresh"), 14 ("_btGameCenter", hidden and disabled at load); 13 a label; members
// "m_pTournamentTimeLabel" and "m_pTournamentTitleLabel".
class CMenuCBLayer : public CGameLayer
{
public:
    CMenuCBLayer() = default;
    ~CMenuCBLayer() override;

    const char* kindName() const override { return "CMenuCBLayer"; }

    void onEnterImpl() override;
    void SetEnableImpl(bool enable) override;
    // Rebuilds the ranking on the frame after a return from the background, enabled or not.
    void SetBackground(bool background) override;
    void Update(float dt) override;
    void ServerRecvData(const CServerMessage* message, const CServerParser* parser) override;
    void backKeyPressed() override;

    // Shows the time left as days, hours and minutes (under a minute counts as one).
    void SetTourTime(int seconds);

    void _btGotoItemSetScene(engine::RefCounted* sender, engine::ControlEvent event);
    void _btRefresh(engine::RefCounted* sender, engine::ControlEvent event);
    void _btGameCenter(engine::RefCounted* sender, engine::ControlEvent event);

    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;

    std::span<const char* const> BoundMemberNames() const override;
    engine::ControlHandler resolveControlHandler(engine::RefCounted* target, const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    CRankTableLayer* GetTableLayer() const { return m_pTableLayer; }
    bool IsCounting() const { return m_bCounting; }

    engine::ControlButton* m_pStartCtrlBt = nullptr;              // retained
    engine::SystemFontLabel* m_pTournamentTimeLabel = nullptr;   // retained
    engine::SystemFontLabel* m_pTournamentTitleLabel = nullptr;  // retained; bound, not written

private:
    void CreateTableLayer();
    void RemoveTableLayer();
    // The loading overlay and a tournament check; the menu frame handles the reply.
    void CheckTournament();

    CRankTableLayer* m_pTableLayer = nullptr;  // borrowed: a child of node 10 while it exists
    float m_fSecondTime = 0.0f;
    float m_fLabelTime = 0.0f;
    float m_fTourLeftTime = 0.0f;
    bool m_bCounting = false;
    bool m_bRefreshUsed = false;
    std::string m_strTourTime;
    bool m_bRebuildTable = false;
};

// The main menu's loader, registered under "CMenuCBLayer".
class CMenuCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
