#pragma once

#include "Framework/CPopupCBLayer.h"

// The answer to the quit question of the menus: OK ends the application, Cancel only closes the popup.
class CMenuExit_PopupDelegate : public CPopupDelegate
{
public:
    void OK() override;
};
