#pragma once

#include "Scenes/PlayScene/CPlayScene.h"

// Scene 6, the Bomb game.
class CPlayBombScene : public CPlayScene
{
public:
    CPlayBombScene() : CPlayScene("PlayBomb.ccbi") {}
    const char* kindName() const override { return "CPlayBombScene"; }
};
