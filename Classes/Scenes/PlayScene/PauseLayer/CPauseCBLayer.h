#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

namespace engine {
class ControlButton;
}

// The popup over a paused game: continue, back to the menu, and help (the mode's play tutorial). No view
// enables it: the play scene shows it when it pauses the game and hides it when it resumes.
//
// Built from "Pause.ccbi" as layer tag 4 (z-order 30): a dimming colour layer and the three buttons
// "m_pMenuCtrlBt", "m_pContinueCtrlBt" and "m_pHelpCtrlBt" with the handlers "_btGotoMenu", "_btContinue"
// and "_btHelp"; their titles are texts 6, 7 and 78. The layer itself takes no touches: the paused play
// layer lets none through to the board.
class CPauseCBLayer : public CGameLayer
{
public:
    static constexpr int kMenuTextID = 6;
    static constexpr int kContinueTextID = 7;
    static constexpr int kHelpTextID = 78;

    CPauseCBLayer() = default;
    ~CPauseCBLayer() override;

    const char* kindName() const override { return "CPauseCBLayer"; }

    // The scene's SetGamePause(false): the popup closes and the game goes on.
    void _btContinue(engine::RefCounted* sender, engine::ControlEvent event);
    // To the menu scene. The game is dropped: nothing is applied or saved (the equipped items stay used).
    void _btGotoMenu(engine::RefCounted* sender, engine::ControlEvent event);
    // Closes the popup and shows the mode's play tutorial (12 Blitz, 13 Bomb) with the game frozen under it.
    void _btHelp(engine::RefCounted* sender, engine::ControlEvent event);

    // The three buttons follow the layer.
    void SetEnableImpl(bool enable) override;

    bool bindMember(engine::RefCounted* target, const std::string& name, engine::Node* node) override;

    std::span<const char* const> BoundMemberNames() const override;
    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    engine::ControlButton* m_pMenuCtrlBt = nullptr;      // retained
    engine::ControlButton* m_pContinueCtrlBt = nullptr;  // retained
    engine::ControlButton* m_pHelpCtrlBt = nullptr;      // retained
};

// The pause layer's loader, registered under "CPauseCBLayer".
class CPauseCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
