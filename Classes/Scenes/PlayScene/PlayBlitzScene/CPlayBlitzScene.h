#pragma once

#include "Scenes/PlayScene/CPlayScene.h"

// Scene 5, the Blitz game.
class CPlayBlitzScene : public CPlayScene
{
public:
    CPlayBlitzScene() : CPlayScene("PlayBlitz.ccbi") {}
    const char* kindName() const override { return "CPlayBlitzScene"; }
};
