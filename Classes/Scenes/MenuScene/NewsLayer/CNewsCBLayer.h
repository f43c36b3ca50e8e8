#pragma once

#include "Framework/CGameLayer.h"

// The news popup over the menu (layer tag 12, view 17). Only the flag the menu frame sets lives here yet;
// the popup itself comes with its screen.
class CNewsCBLayer : public CGameLayer
{
public:
    const char* kindName() const override { return "CNewsCBLayer"; }

    // Opened by the frame's news button (true) or by the menu on its own after new news (false).
    bool m_bOpenByButton = false;
};
