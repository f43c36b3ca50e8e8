#pragma once

#include "Scenes/PlayScene/CPlayScene.h"

// Scene 5, the Blitz game: its play layer is CPlayBlitzCBLayer from "PlayBlitz.ccbi".
class CPlayBlitzScene : public CPlayScene
{
public:
    CPlayBlitzScene() : CPlayScene("PlayBlitz.ccbi", 2) {}
    const char* kindName() const override { return "CPlayBlitzScene"; }

protected:
    void AddPlayLayerLoaders(engine::NodeLoaderLibrary* library) const override;
};
