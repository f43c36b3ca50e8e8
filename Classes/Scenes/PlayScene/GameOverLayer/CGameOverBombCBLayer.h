#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"

// The game-over layer of the Bomb scene; everything but its name is the common
// layer's.
class CGameOverBombCBLayer : public CGameOverCBLayer
{
public:
    const char* kindName() const override { return "CGameOverBombCBLayer"; }
};

// Registered under "CGameOverCBLayer" in the Bomb scene's library for tag 2.
class CGameOverBombCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
