#pragma once

#include <memory>
#include <string>

#include "Engine/scenefile/AnimationManager.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Scenes/PlayScene/CPlayLayer.h"

class CPlayBombCBLayer;

// Tells the Bomb layer the ends of its timelines: "GameStart" starts the game, "GameOver" and
// "GameNoMoves" lead to the result; any other name is ignored.
class CPlayBombLayerAnimationDelegate : public engine::AnimationDelegate
{
public:
    explicit CPlayBombLayerAnimationDelegate(CPlayBombCBLayer& owner) : m_owner(owner) {}
    void animationSequenceEnded(const std::string& sequenceName) override;

private:
    CPlayBombCBLayer& m_owner;  // the layer owns this delegate
};

// The play layer of the Bomb scene (tag 1 of scene 6, from "PlayBomb.ccbi"): the common play protocol
// with the Bomb row of the mode table: the board stands still during the start animation and at the end,
// no hints, and no moves ends the game with "GameNoMoves". The board gets its template (two colours, for
// good) and its owner when the file has loaded; the item slots, the bomb labels and the result step plug
// into the seams of CPlayLayer.
class CPlayBombCBLayer : public CPlayLayer
{
public:
    static const stModeInfo kModeInfo;
    static constexpr int kColorCount = 2;
    static constexpr const char* kTimelineNoMoves = "GameNoMoves";

    CPlayBombCBLayer();
    ~CPlayBombCBLayer() override;

    const char* kindName() const override { return "CPlayBombCBLayer"; }

    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    // Makes the animation delegate and hands it to the manager.
    void SetAnimationManagerImpl(engine::AnimationManager* manager) override;
    // Deletes the animation delegate (the manager was let go before).
    void onExitImpl() override;

private:
    std::unique_ptr<CPlayBombLayerAnimationDelegate> m_pAnimationDelegate;  // owned
};

// The Bomb layer's loader, registered under "CPlayBombCBLayer".
class CPlayBombCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
