#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

namespace engine {
class ControlButton;
}

// The screen after the game-over screen when the game raised the player's level: the new level and its
// score bonus, a timeline and a sound; it leads on to the rank-up screen or the menu (the scene's Next()).
//
// Built from "LevelUp.ccbi" as layer tag 5 (z-order 30), shown in view 12. It binds no members; the file's
// root children: tag 10 the level (a bitmap-font label), 11 the title (any label, text 20), 12 the bonus
// (a bitmap-font label), 13 the lead-on button ("_btGotoMenu", caption text 4), 14 a decoration that
// turns; the timeline "LevelUPEvent".
class CLevelUpCBLayer : public CGameLayer
{
public:
    enum eTAG : int
    {
        eTAG_LEVEL = 10,
        eTAG_TITLE = 11,
        eTAG_BONUS = 12,
        eTAG_GOTO_MENU = 13,
        eTAG_DECORATION = 14,
    };

    static constexpr int kTitleTextID = 20;
    static constexpr int kGotoMenuTextID = 4;
    static constexpr int kSoundLevelUp = 18;
    static constexpr const char* kTimeline = "LevelUPEvent";
    // The analytics label of a level, sent as it stands.
    static constexpr const char* kLevelLabelFormat = "레벨%d";

    CLevelUpCBLayer() = default;

    const char* kindName() const override { return "CLevelUpCBLayer"; }

    // The parent play scene's Next().
    void _btGotoMenu(engine::RefCounted* sender, engine::ControlEvent event);

    // The button follows the layer. Each showing fills the level and the bonus, runs the timeline, turns
    // the decoration, plays the sound and reports the level to analytics.
    void SetEnableImpl(bool enable) override;

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

private:
    engine::ControlButton* GotoMenuButton() const;
};

// The level-up layer's loader, registered under "CLevelUpCBLayer".
class CLevelUpCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
