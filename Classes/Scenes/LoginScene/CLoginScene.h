#pragma once

#include "Framework/CGameScene.h"

// Scene 2: view 1 the log-in layer (tag 1), view 2 the privacy-consent page (tag 2), which is built the
// first time it is shown.
class CLoginScene : public CGameScene
{
public:
    enum eVIEW_ID : int
    {
        eVIEW_ID_LOGIN = 1,
        eVIEW_ID_PRIVACY = 2,
    };
    enum eLAYER_TAG : int
    {
        eLAYER_TAG_LOGIN = 1,
        eLAYER_TAG_PRIVACY = 2,
    };

    const char* kindName() const override { return "CLoginScene"; }
    // Builds the log-in layer and applies its first view directly, without recording it in the history:
    // the consent page for a Korean player who has not agreed yet, else the log-in layer.
    void onEnterImpl() override;
    void ViewLayerImpl(int viewId) override;
};
