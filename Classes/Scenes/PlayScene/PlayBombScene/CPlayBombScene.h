#pragma once

#include "Scenes/PlayScene/CPlayScene.h"

// Scene 6, the Bomb game: its play layer is CPlayBombCBLayer from "PlayBomb.ccbi".
class CPlayBombScene : public CPlayScene
{
public:
    CPlayBombScene() : CPlayScene("PlayBomb.ccbi", 4) {}
    const char* kindName() const override { return "CPlayBombScene"; }

protected:
    void AddPlayLayerLoaders(engine::NodeLoaderLibrary* library) const override;
};
