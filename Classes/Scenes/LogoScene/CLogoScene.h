#pragma once

#include "Framework/CGameScene.h"

// Scene 1, the first after start-up: one layer from "Logo.ccbi" (tag 0), which counts down and moves on to
// the log-in scene. It shows no view.
class CLogoScene : public CGameScene
{
public:
    const char* kindName() const override { return "CLogoScene"; }
    void onEnterImpl() override;
};
