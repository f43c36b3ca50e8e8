#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

// The tutorial overlay: one help page over the scene, closed by the end of a touch anywhere or by the Back
// key. It takes every touch (priority -1000, swallowing); the Back key is not exclusive, so a screen beneath
// with key input on gets the same press. Closing a play tutorial (12 Blitz, 13 Bomb) lets the game go on.
//
// Built by CGameScene::ShowTutorial from "Tutorial.ccbi" and started by ShowTutorial(id). The file's nodes
// by tag: 10 the line shown with every page (any label), 11 to 14 the pages of the tutorials 10 to 13, each
// with three labels tagged 10, 11, 12.
//
// The overlay is removed from inside its own touch and key handlers; the dispatch keeps it alive until the
// handler returns, and HideTutorial holds it itself for direct callers.
class CTutorialCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_COMMON_LABEL = 10,
        eTAG_PAGE_GIFT = 11,
        eTAG_PAGE_ITEMSET = 12,
        eTAG_PAGE_PLAY_BLITZ = 13,
        eTAG_PAGE_PLAY_BOMB = 14,
    };

    static constexpr int kTouchPriority = -1000;

    CTutorialCBLayer() = default;
    ~CTutorialCBLayer() override = default;

    const char* kindName() const override { return "CTutorialCBLayer"; }

    // Starts the overlay (SetEnableImpl(true), leaving m_bEnable as it is) and shows only the page of the
    // id; an unknown id shows no page, and the overlay still closes as usual.
    void ShowTutorial(int tutorialId);
    // After a play tutorial: the current scene's SetGamePause(false), then its PlayGame(), while the overlay
    // is still up. Then the current scene takes the overlay down. An overlay already taken down does nothing.
    void HideTutorial();
    int GetTutorialID() const { return m_nTutorialID; }

    // Closes on the end of a touch, wherever it ended, so the whole closing touch is consumed.
    void TouchEnded(const engine::Point& location) override;
    // Touch input, then key input.
    void SetEnableImpl(bool enable) override;

    void backKeyPressed() override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

private:
    int m_nTutorialID = 0;  // the id last shown, whatever its value
};

// The tutorial overlay's loader, registered under "CTutorialCBLayer".
class CTutorialCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
