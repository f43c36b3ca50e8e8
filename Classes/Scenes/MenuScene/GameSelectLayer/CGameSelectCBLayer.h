#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

class CModeRankTableLayer;

// Mode select (menu scene layer 13, view 5): the two play modes with the player's week bests and their
// start buttons, and two buttons that swap the choice for one mode's ranking of the player and the
// friends. A start stores the play mode and goes on to the item set-up.
//
// "GameSelect.ccbi": 12 the title label, 13 Back ("_btBack"), 10 the choice panel, 11 the ranking panel;
// in panel 10: buttons 10 and 13 ("_btStartGame", Blitz and Bomb), labels 11, 12, 14, 15, and the ranking
// buttons 16 ("_btItemRank") and 17 ("_btBombRank").
class CGameSelectCBLayer : public CGameLayer
{
public:
    enum ePANEL
    {
        ePANEL_CHOICE = 1,
        ePANEL_BLITZ_RANK = 2,
        ePANEL_BOMB_RANK = 3,
    };

    CGameSelectCBLayer() = default;
    ~CGameSelectCBLayer() override = default;

    const char* kindName() const override { return "CGameSelectCBLayer"; }

    void SetEnableImpl(bool enable) override;
    void backKeyPressed() override;

    void RemoveTableLayer();
    void CreateTableLayer(int panel);
    // A week best in a label of the choice panel: text 25 for none.
    void SetScore(int labelTag, int score);
    void ChangeLayerView(int panel);

    void _btStartGame(engine::RefCounted* sender, engine::ControlEvent event);
    void _btItemRank(engine::RefCounted* sender, engine::ControlEvent event);
    void _btBombRank(engine::RefCounted* sender, engine::ControlEvent event);
    void _btBack(engine::RefCounted* sender, engine::ControlEvent event);

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target, const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    int GetCurrentPanel() const { return m_nCurrentPanel; }
    CModeRankTableLayer* GetTableLayer() const { return m_pTableLayer; }

private:
    engine::Node* ChoicePanel() const;
    engine::Node* RankPanel() const;
    void SetTitle(int textId) const;

    int m_nCurrentPanel = ePANEL_CHOICE;
    CModeRankTableLayer* m_pTableLayer = nullptr;  // borrowed: a child of the ranking panel while shown
};

// Mode select's loader, registered under "CGameSelectCBLayer".
class CGameSelectCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
