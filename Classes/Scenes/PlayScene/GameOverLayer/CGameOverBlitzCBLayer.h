#pragma once

#include "Engine/scenefile/NodeLoader.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"

// The game-over layer of the Blitz scene; everything but its name is the common
// layer's.
class CGameOverBlitzCBLayer : public CGameOverCBLayer
{
public:
    const char* kindName() const override { return "CGameOverBlitzCBLayer"; }
};

// Registered under "CGameOverCBLayer" in the Blitz scene's library for tag 2.
class CGameOverBlitzCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
